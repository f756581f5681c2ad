/*
 * A drum pad tile. It draws a frame image picked from its state (locked, trigger flash, randomize
 * highlight), a padlock icon, its note name, an optional role tag and the loaded sample's name. A
 * press on the padlock area toggles the lock and reports it through onLockToggled. A press
 * elsewhere calls onClick and arms a drag that fires onDragOut once the pointer has moved far
 * enough. The two highlights share one timer, started by flashTrigger and flashRandomize and
 * stopped in timerCallback once neither is on. The pad, lock and tag areas that paint and
 * mouseDown use are laid out in resized.
 */
#include "PadComponent.h"

#include "editor/PlainFont.h"

namespace
{
const juce::Colour lockedTextColour { 0xff6bfe4b };
constexpr float textHeight = 16.0f;
constexpr float hoveredIconOpacity = 0.75f;
// Pixel sizes: the padlock sits lockInset from the top right corner, the note name noteNameInset
// from the bottom left, and the role tag roleTagInset from the top left.
constexpr int lockInset = 16;
constexpr int lockWidth = 23;
constexpr int lockHeight = 32;
constexpr int noteNameInset = 16;
constexpr float roleTagHeight = 12.0f;
constexpr int roleTagInset = 16;
constexpr int roleTagHeightPixels = 14;

} // namespace

PadComponent::PadComponent (const juce::String& name,
                            const juce::Image& normalFrame, const juce::Image& randomizingFrame,
                            const juce::Image& lockedFrame, const juce::Image& lockedFlashFrame,
                            const juce::Image& flashFrame, const juce::Image& openPadlock,
                            const juce::Image& closedPadlock)
    : padNormalImage (normalFrame),
      padRandomizingImage (randomizingFrame),
      padLockedImage (lockedFrame),
      padLockedFlashImage (lockedFlashFrame),
      padFlashImage (flashFrame),
      lockOpenIcon (openPadlock),
      lockClosedIcon (closedPadlock),
      noteName (name)
{
    setInterceptsMouseClicks (true, true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
    // Repaints on mouse activity, so the padlock's hover dimming follows the pointer.
    setRepaintsOnMouseActivity (true);
}

PadComponent::~PadComponent() = default;

void PadComponent::setLocked (bool shouldBeLocked)
{
    locked = shouldBeLocked;
    repaint();
}

bool PadComponent::isLocked() const { return locked; }

void PadComponent::setSampleName (const juce::String& newName)
{
    sampleName = newName;
    repaint();
}

void PadComponent::setSampleMissing (bool isMissing)
{
    sampleMissing = isMissing;
    repaint();
}

void PadComponent::setRoleTag (const juce::String& role, bool fellBack)
{
    // Skips the repaint when nothing changed, since this may be called with the same values again
    // and again.
    if (role == roleTag && fellBack == roleFellBack)
        return;

    roleTag = role;
    roleFellBack = fellBack;
    repaint();
}

juce::String PadComponent::getRoleTagText() const
{
    if (roleTag.isEmpty())
        return {};

    // A role the pad fell back to is shown with a trailing question mark: role X reads "X?".
    return roleFellBack ? roleTag + "?" : roleTag;
}

void PadComponent::flashTrigger()
{
    flashing = true;
    repaint();
    // startTimer restarts a running timer, so repeated triggers extend the flash rather than
    // stacking ticks.
    startTimer (triggerFlashMs);
}

void PadComponent::flashRandomize()
{
    randomizing = true;
    // Shares the trigger flash's timer and restarts it. If a flash is still on, it now ends on a
    // later tick, handled in timerCallback.
    startTimer (randomizeHighlightMs);
    repaint();
}

void PadComponent::setLoading (bool isLoading)
{
    if (loading == isLoading)
        return;

    loading = isLoading;
    repaint();
}

void PadComponent::mouseMove (const juce::MouseEvent&) { repaint(); }
void PadComponent::mouseEnter (const juce::MouseEvent&) { repaint(); }
void PadComponent::mouseExit (const juce::MouseEvent&) { repaint(); }
void PadComponent::mouseUp (const juce::MouseEvent&) { repaint(); }

void PadComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Only a press outside the padlock arms the drag, and it fires at most once per press.
    if (! mayDragOut || event.getDistanceFromDragStart() < dragOutDistance)
        return;

    mayDragOut = false;

    if (onDragOut)
        onDragOut();
}

void PadComponent::mouseDown (const juce::MouseEvent& event)
{
    mayDragOut = ! lockArea.contains (event.getPosition());

    if (lockArea.contains (event.getPosition()))
    {
        // The lock toggles on the press itself, and such a press never calls onClick.
        locked = ! locked;

        if (onLockToggled)
            onLockToggled (locked);

        repaint();
        return;
    }

    repaint();

    if (onClick)
        onClick();
}

const juce::Image& PadComponent::currentFrameImage() const
{
    // A locked pad never shows the randomize highlight: it was not re-rolled.
    if (locked)
        return flashing ? padLockedFlashImage : padLockedImage;

    // On an unlocked pad, the randomize highlight wins over a trigger flash.
    if (randomizing)
        return padRandomizingImage;

    return flashing ? padFlashImage : padNormalImage;
}

void PadComponent::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);

    // An invalid frame image is skipped, leaving only the icon and the texts.
    if (const auto& frame = currentFrameImage(); frame.isValid())
        g.drawImage (frame, padArea.toFloat(), juce::RectanglePlacement::stretchToFit, false);

    g.setOpacity (1.0f);
    // Asking where the pointer is costs a round trip to the display: only for the pad under it.
    g.setOpacity (isMouseOver() && lockArea.contains (getMouseXYRelative()) ? hoveredIconOpacity : 1.0f);

    const auto& icon = locked ? lockClosedIcon : lockOpenIcon;
    // The icon is scaled from its full image size into lockArea.
    g.drawImage (icon, lockArea.getX(), lockArea.getY(), lockArea.getWidth(), lockArea.getHeight(),
                 0, 0, icon.getWidth(), icon.getHeight());

    // Setting a colour also ends the padlock's reduced opacity, so the texts are always opaque.
    const auto textColour = locked ? lockedTextColour : juce::Colours::white;
    g.setColour (textColour);
    g.setFont (PlainFont::withHeight (textHeight));

    // Example: the note name is drawn 16 pixels in from the pad's left and bottom edges.
    const auto noteArea = padArea.toFloat().withTrimmedLeft ((float) noteNameInset)
                                           .withTrimmedBottom ((float) noteNameInset);
    g.drawText (noteName, noteArea, juce::Justification::bottomLeft, false);

    if (const auto tag = getRoleTagText(); tag.isNotEmpty())
    {
        g.setFont (PlainFont::withHeight (roleTagHeight));
        // Clipped to its area with ellipses, so a long role does not run under the padlock.
        g.drawText (tag, roleTagArea.toFloat(), juce::Justification::centredLeft, true);
    }

    if (sampleName.isEmpty())
        return;

    // A sample that could not be found is named dimmed: the pad is silent. One on its way is
    // dimmed less, with a mark below it.
    const auto nameAlpha = sampleMissing ? missingNameAlpha : (loading ? loadingNameAlpha : 1.0f);
    g.setColour (textColour.withAlpha (nameAlpha));
    g.setFont (PlainFont::withHeight (textHeight));
    // Only the first nameLength characters are drawn, without ellipses.
    g.drawText (sampleName.substring (0, nameLength), padArea.toFloat(), juce::Justification::centred, false);

    if (loading)
    {
        constexpr float dotSize = 3.0f, dotGap = 4.0f;
        const auto centre = padArea.toFloat().getCentre().translated (0.0f, textHeight);

        // Three dots at -1, 0 and +1 steps of 7 pixels (3 size plus 4 gap) around the centre, one
        // text height below the name's centre.
        for (int dot = -1; dot <= 1; ++dot)
            g.fillEllipse (centre.x + (float) dot * (dotSize + dotGap) - dotSize / 2, centre.y, dotSize, dotSize);
    }
}

void PadComponent::resized()
{
    padArea = getLocalBounds();
    // Example: on a 200-pixel-wide pad, the padlock sits at x 161, y 16, 23 by 32, and the role
    // tag runs from x 16 to 4 pixels short of it, 141 wide.
    lockArea = { getWidth() - lockInset - lockWidth, lockInset, lockWidth, lockHeight };
    roleTagArea = { roleTagInset, roleTagInset, lockArea.getX() - 4 - roleTagInset, roleTagHeightPixels };
}

void PadComponent::timerCallback()
{
    // One tick ends at most one highlight, the randomize highlight first.
    if (flashing && ! randomizing)
    {
        flashing = false;
        repaint();
        stopTimer();
    }

    // With both highlights on, the first tick clears only randomizing and keeps the timer because
    // flashing is still set. The next tick clears the flash and stops the timer.
    if (randomizing)
    {
        randomizing = false;

        if (! flashing)
            stopTimer();

        repaint();
    }
}
