#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The view of one pad: its frame, padlock, note name and sample name. A press on the padlock
    toggles the lock; a press anywhere else asks for the pad to be auditioned, and a drag from
    there past dragOutDistance asks, once per press, for the pad to be dragged out. The pad's own
    timer ends its two short highlights (trigger flash and randomize highlight). */
class PadComponent : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
{
public:
    static constexpr int triggerFlashMs = 120;
    static constexpr int randomizeHighlightMs = 500;
    static constexpr int nameLength = 8;
    static constexpr float missingNameAlpha = 0.35f;
    static constexpr float loadingNameAlpha = 0.6f;
    /** Pixels a press moves before it is a drag: a click that wobbles still only auditions. */
    static constexpr int dragOutDistance = 6;

    /** The pictures are decoded once by the editor and shared by every pad. */
    PadComponent (const juce::String& noteName,
                  const juce::Image& normalFrame, const juce::Image& randomizingFrame,
                  const juce::Image& lockedFrame, const juce::Image& lockedFlashFrame,
                  const juce::Image& flashFrame, const juce::Image& openPadlock,
                  const juce::Image& closedPadlock);
    ~PadComponent() override;

    void setLocked (bool shouldBeLocked);
    bool isLocked() const;
    void setSampleName (const juce::String& newName);
    /** Draws the sample's name dimmed while its file is missing. */
    void setSampleMissing (bool isMissing);
    /** Draws the sample's name dimmed, with three dots below it, while the file is still on
        its way; the pad plays its earlier sample meanwhile. */
    void setLoading (bool isLoading);
    bool isLoading() const { return loading; }
    /** The pad's role in small text at the top left, empty for none; a role that found no file
        of its own and fell back to the whole folder is marked "?". */
    void setRoleTag (const juce::String& role, bool fellBack);
    /** The text the tag shows, empty when there is none. */
    juce::String getRoleTagText() const;
    void flashTrigger();
    void flashRandomize();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onClick;
    std::function<void (bool)> onLockToggled;
    std::function<void()> onDragOut;

    juce::Image padNormalImage;
    juce::Image padRandomizingImage;
    juce::Image padLockedImage;
    juce::Image padLockedFlashImage;
    juce::Image padFlashImage;
    juce::Image lockOpenIcon;
    juce::Image lockClosedIcon;
    juce::String noteName;
    juce::String sampleName;
    juce::Rectangle<int> padArea;
    juce::Rectangle<int> lockArea;
    bool locked = false;
    bool flashing = false;
    bool randomizing = false;
    bool sampleMissing = false;
    bool loading = false;
    /** The press under way began on the pad, not its padlock, and has not been dragged out yet. */
    bool mayDragOut = false;
    juce::String roleTag;
    bool roleFellBack = false;
    /** Where the role tag is drawn: clear of the padlock, the centred name and the note. */
    juce::Rectangle<int> roleTagArea;

    /** The frame that paint draws for the current flags. */
    const juce::Image& currentFrameImage() const;

    /** Lets tests and the editor's owner tell whether a highlight is still counting down. */
    bool isHighlightTimerRunning() const { return isTimerRunning(); }
    int getHighlightTimerInterval() const { return getTimerInterval(); }

    /** Ends a highlight as the pad's timer would; public so the countdown can be driven directly. */
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadComponent)
};
