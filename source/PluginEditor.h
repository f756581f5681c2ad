#pragma once

#include "PadComponent.h"
#include "editor/PadTooltip.h"
#include "ValtorineAudioProcessor.h"
#include "editor/KitBar.h"
#include "editor/BackgroundWorkWatcher.h"
#include "editor/MixChangeRecorder.h"
#include "editor/MixerPads.h"
#include "editor/MixerView.h"
#include "editor/ExportResultBar.h"
#include "editor/GrooveBar.h"
#include "editor/KitExportFlow.h"
#include "editor/PadDragOut.h"
#include "editor/PadMenu.h"
#include "editor/PadMenuActions.h"
#include "editor/ProcessorHooks.h"
#include "editor/TogetherControl.h"
#include "editor/UndoControls.h"
#include "editor/WindowZoom.h"
#include "editor/WelcomeScreen.h"
#include "editor/WindowNotices.h"
#include "kit/ProcessorKitBridge.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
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
    static constexpr int sampleCountNoticeTicks = WindowNotices::noticeTicks;

    /** Where paint draws the brand mark, in the pad view only. */
    static constexpr int logoX = 984, logoY = 32, logoWidth = 40, logoHeight = 24;

    static inline const juce::String& untitledKitName = KitBar::untitledKitName;
    static inline const juce::String& editedMark = KitBar::editedMark;

    explicit PluginEditor (ValtorineAudioProcessor&);
    ~PluginEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** The host's scale for its screen: the user's zoom multiplies it. */
    void setScaleFactor (float newScale) override;

    /** Hides the sample-count notice after its ticks, shows a state the host restored and
        flashes the pads whose trigger counters moved since the last tick. Public so that tests can drive it tick by tick. */
    void timerCallback() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Hands the folder to the processor and switches the window to the pad view. */
    void loadFolderAndShowUI (const juce::File& folder);

    /** Opens the asynchronous folder chooser shared by the drop zone and Load Samples. */
    void chooseSampleFolder();

    void updateGlobalLockButton();
    /** What pad's hover text says of its sample. */
    PadTooltip padTooltipOf (int pad);
    /** Each pad's role or file category at its top left, and its hover text. */
    void showPadCategories();
    /** The pack line's text for the last roll: empty at 0 % Together. */
    juce::String packLineOf (const KitRollPlanner::RollPack& pack);
    LibraryAnalyser::Progress analysisLastShown;
    int ticksSinceCategoriesShown = 0;
    static constexpr int categoryRefreshTicks = 15;
    void describeControls();
    void updateGlobalLockButtonLabel();
    void markKitAsEdited();

    // Undo and redo.

    /** Runs action as one undoable step: if it changed the pads (samples, names, locks, roles,
        GM kit mode or folder), the pads as they were before become the step Undo goes back to,
        and Redo's steps end. Every action that changes the pads for the user goes through
        here, e.g. recordStep ([&] { audioProcessor.setPadRole (pad, role); }); a call made
        inside another's action belongs to the outer step. The caller refreshes the views after. */
    void recordStep (std::function<void()> action);
    /** Ctrl+Z (Cmd+Z on a Mac) and the Undo button; Ctrl+Shift+Z, Ctrl+Y and the Redo button. */
    void undoStep();
    void redoStep();
    bool keyPressed (const juce::KeyPress& key) override;

    // Kit library. The files themselves are KitFolder's; kitBar keeps the selector, the
    // current kit's name and its mark in step with them.

    /** Lists the kits folder into the selector and shows "untitled kit". Clearing queues one
        change notification if the selector showed anything, which loads whatever kit is
        selected by the time it arrives. */
    void populateKitSelector();

    /** Writes the pads as the kit named currentKitName and, only if that worked, rebuilds the
        selector. Returns whether the kit was written. */
    bool saveCurrentKit();

    /** The selector's change handler: loads the chosen kit into the processor and the pads. */
    void loadSelectedKit();

    /** The floppy button: asks for a name (and, for an existing kit, whether to replace it). */
    void askToSaveKit();

    /** The bin button: asks before deleting the current kit's file. */
    void askToDeleteKit();

    ValtorineAudioProcessor& audioProcessor;
    /** Shows every control's tooltip, and each pad's, over the window. */
    juce::TooltipWindow tooltipWindow { this, 700 };

    /** The drop zone and its text until a folder is chosen; the folder chooser. */
    WelcomeScreen welcome { [this] (const juce::File& folder) { loadFolderAndShowUI (folder); } };
    /** The notice under the pads and the analysis status beside it. */
    WindowNotices notices;

    std::unique_ptr<PadComponent> pads[numPads];
    juce::ImageButton randomizeButton;
    juce::ImageButton lockAllButton;
    juce::ImageButton loadSamplesButton;
    juce::Label versionLabel;
    juce::Label headerRightLabel;
    juce::Image logoImage;
    juce::Image lockedIcon;
    juce::Image unlockedIcon;
    juce::Label& sampleCountLabel { notices.noticeLabel };
    const int& sampleCountLabelTicks { notices.noticeTicksShown };
    /** Below the pads' right edge: the library's analysis progress, or a problem with its index. */
    juce::Label& analysisStatusLabel { notices.analysisLabel };
    juce::Label randomizeLabel;
    juce::Label lockAllLabel;
    juce::Label loadSamplesLabel;
    /** Above the pads: the pack the last roll above 0 % Together came from, and the pads it
        filled from elsewhere. */
    juce::Label packLabel;
    /** Under Together: what its two ends mean. */
    juce::Label togetherHint;
    juce::ImageButton& welcomeDropZoneButton { welcome.dropZoneButton };
    juce::Label& welcomeTitleLabel { welcome.titleLabel };
    juce::Label& welcomeSubfoldersLabel { welcome.subfoldersLabel };
    juce::Label& welcomeFormatsLabel { welcome.formatsLabel };
    juce::ImageButton saveKitButton;
    juce::ImageButton deleteKitButton;
    juce::ComboBox kitSelector;
    int lastSeenTriggerCounts[numPads] {};
    BackgroundWorkWatcher backgroundWork { ProcessorHooks::backgroundWork (audioProcessor) };
    int lastSeenStateRestoreCount = 0;
    juce::String currentKitName { untitledKitName };
    bool kitEdited = false;
    juce::TextButton undoButton { "Undo" };
    juce::TextButton redoButton { "Redo" };
    /** Opens padMenu: GM kit, each pad's role, Similar sound, Never pick, corrections, rescan. */
    juce::TextButton padMenuButton { "Pads" };
    PadMenu padMenu { [this] { return ProcessorHooks::padMenuState (audioProcessor); } };
    /** Under the pads: Play/Stop of a built-in groove, its tempo and Roll every. */
    GrooveBar grooveBar { [this]
                          {
                              auto hooks = ProcessorHooks::groove (audioProcessor);
                              hooks.settingsChanged = [this] { markKitAsEdited(); };
                              return hooks;
                          }() };
    /** Roll every's rolls seen: each new one is shown as Randomize's are. */
    int lastSeenGrooveRolls = 0;
    /** The window's size as the user chose it from the Pads menu. */
    WindowZoom zoom { *this };
    /** Above the kit bar: where the last export went, until closed or the pads are rolled. */
    ExportResultBar exportResultBar;
    KitExportFlow kitExport { audioProcessor, [this] (const juce::String& text) { notices.show (text); },
                              [this] { return currentKitName == untitledKitName ? juce::String() : currentKitName; },
                              [this] (const ExportResult& result) { notices.hide(); exportResultBar.show (result); } };
    PadDragOut padDragOut { audioProcessor };
    /** Below Randomize: how much a roll keeps to one pack; each change is one undo step. */
    TogetherControl togetherControl { { [this] { return audioProcessor.getTogether(); },
                                        [this] (int percent) { recordStep ([&] { audioProcessor.setTogether (percent); }); markKitAsEdited(); } } };

    // Mixer. It takes the pad grid's place; the window always opens on the pads.

    /** Switches the pad area between the pads and the mixer. */
    void showMixer (bool shouldShow);
    bool isMixerShown() const noexcept { return mixerShown; }

    /** Shown with the mixer, in the left column; it leads back to the pads. */
    juce::TextButton mixerButton { "Mixer" };
    /** The mixer's reads and changes of the processor's pads. */
    const MixerPads mixerPads { ProcessorHooks::mixerPads (audioProcessor) };
    MixChangeRecorder mixChanges { mixerPads,
                                   { [this] (std::function<void()> action) { recordStep (std::move (action)); },
                                     [this] { mixerView.showPads(); markKitAsEdited(); },
                                     [this] (const juce::String& why) { mixerView.showPads(); notices.show (why); } } };
    MixerView mixerView { mixerPads, mixChanges };

private:
    /** Makes the processor's pads the snapshot and shows them; the kit counts as edited. */
    void showRestoredPads();
    /** Follows the pads' background loads: marks the pads still loading, shows the names of
        those that ended (or went back after a failure), and the failures in the notices. */
    void showBackgroundLoads();
    /** "N samples loaded", where the notices appear. */
    void showSampleCount();
    bool allPadsLocked() const;
    /** Shows every pad's name, lock and missing mark, and the Lock All control, as the
        processor holds them. */
    void showPadStates();
    /** Shows the rolls Roll every made since the last look, as Randomize shows its own. */
    void showGrooveRolls();
    /** What a roll of the unlocked pads shows: their flash, their new names, the kit edited. */
    void showRoll();
    /** Shows the folder and pads of a state the host restored since the last look. */
    void showStateRestoredByHost();
    /** "2 samples relinked", once, after a restore that relinked pads. */
    void showRelinkedAtRestore();
    void setLockAllImage (const juce::Image& picture);
    void padLockToggled (int padIndex, bool isNowLocked);
    void randomizeUnlockedPads();
    void setAllLocks (const juce::Image& closedPadlock, const juce::Image& openPadlock);
    void showWelcomeScreen (bool shouldShow);

    /** The pads, or the mixer in their place, as the window's view says; nothing on the
        welcome screen. */
    void showPadArea (bool padViewShown);
    bool mixerShown = false;

    /** Shows the folder, the relinked pads' notice and the pads of a kit just loaded. */
    void showKitLoaded (const KitApplied& applied);

    KitBar kitBar { kitSelector, saveKitButton, deleteKitButton, currentKitName, kitEdited,
                    { [this] (std::function<void()> action) { recordStep (std::move (action)); },
                      [this] (const KitApplied& applied) { showKitLoaded (applied); },
                      [this] { return ProcessorKitBridge::capture (audioProcessor); },
                      [this] (const KitDocument& kit) { return ProcessorKitBridge::apply (kit, audioProcessor); } } };

    UndoControls undoControls { undoButton, redoButton, ProcessorHooks::history (audioProcessor), [this] { showRestoredPads(); } };

    PadMenuActions padMenuActions { padMenu, ProcessorHooks::padChanges (audioProcessor),
                                    { [this] (std::function<void()> action) { recordStep (std::move (action)); },
                                      [this] { showPadStates(); markKitAsEdited(); },
                                      [this] (int pad) { pads[pad]->flashRandomize(); },
                                      [this] { showBackgroundLoads(); },
                                      [this] { showMixer (! mixerShown); },
                                      [this] { return mixerShown; } },
                                    notices, mixChanges, kitExport, zoom };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
