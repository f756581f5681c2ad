#pragma once

#include "PadComponent.h"
#include "ValtorineAudioProcessor.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

/** Norvik's window: a welcome screen until a sample folder is chosen, then the twelve pads with
    the Randomize, Lock All and Load Samples controls and the kit bar. The editor is also the
    window's file-drop target, so a folder can be dropped anywhere on it. */
class PluginEditor : public juce::AudioProcessorEditor,
                     private juce::Timer,
                     public juce::FileDragAndDropTarget
{
public:
    static constexpr int windowWidth = 1088;
    static constexpr int windowHeight = 800;
    static constexpr int numPads = ValtorineAudioProcessor::numPads;
    static constexpr int refreshIntervalMs = 33;
    /** Timer ticks for which the "samples loaded" notice stays up (about three seconds). */
    static constexpr int sampleCountNoticeTicks = 90;

    /** Where paint draws the brand mark, in the pad view only. */
    static constexpr int logoX = 984, logoY = 32, logoWidth = 40, logoHeight = 24;

    static inline const juce::String untitledKitName { "untitled kit" };
    static inline const juce::String editedMark { " (Edited)" };

    explicit PluginEditor (ValtorineAudioProcessor&);
    ~PluginEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Hides the sample-count notice after its ticks and flashes the pads whose trigger counters
        moved since the last tick. Public so that tests can drive it tick by tick. */
    void timerCallback() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Hands the folder to the processor and switches the window to the pad view. */
    void loadFolderAndShowUI (const juce::File& folder);

    /** Opens the asynchronous folder chooser shared by the drop zone and Load Samples. */
    void chooseSampleFolder();

    void updateGlobalLockButton();
    void updateGlobalLockButtonLabel();
    void markKitAsEdited();

    // Kit library: listing, loading, saving and deleting kit files live with the kit-file code.
    // These are its entry points on the editor, still empty here.
    void populateKitSelector();
    void saveCurrentKit();
    void loadSelectedKit();
    void askToSaveKit();
    void askToDeleteKit();

    ValtorineAudioProcessor& audioProcessor;

    std::unique_ptr<PadComponent> pads[numPads];
    juce::ImageButton randomizeButton;
    juce::ImageButton lockAllButton;
    juce::ImageButton loadSamplesButton;
    juce::Label versionLabel;
    juce::Label headerRightLabel;
    juce::Image logoImage;
    juce::Image lockedIcon;
    juce::Image unlockedIcon;
    juce::Label sampleCountLabel;
    int sampleCountLabelTicks = 0;
    juce::Label randomizeLabel;
    juce::Label lockAllLabel;
    juce::Label loadSamplesLabel;
    juce::ImageButton welcomeDropZoneButton;
    juce::Label welcomeTitleLabel;
    juce::Label welcomeSubfoldersLabel;
    juce::Label welcomeFormatsLabel;
    juce::ImageButton saveKitButton;
    juce::ImageButton deleteKitButton;
    juce::ComboBox kitSelector;
    int lastSeenTriggerCounts[numPads] {};
    juce::String currentKitName { untitledKitName };
    bool kitEdited = false;

private:
    bool allPadsLocked() const;
    void setLockAllImage (const juce::Image& picture);
    void auditionPad (int padIndex);
    void padLockToggled (int padIndex, bool isNowLocked);
    void randomizeUnlockedPads();
    void setAllLocks (const juce::Image& closedPadlock, const juce::Image& openPadlock);
    void showWelcomeScreen (bool shouldShow);
    static bool isExistingDirectory (const juce::StringArray& files);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
