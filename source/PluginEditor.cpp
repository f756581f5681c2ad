#include "PluginEditor.h"

#include "editor/EmbeddedPicture.h"
#include "editor/PlainFont.h"
#include "picking/SampleRelinker.h"
#include "playing/PadNotes.h"

#include <BinaryData.h>

namespace
{
const juce::Colour backgroundColour { 0xff050d04 };
constexpr float labelTextHeight = 16.0f;
constexpr float hoveredButtonOpacity = 0.75f;

/** 50000 as "50,000". */
juce::String withThousandsSeparators (int number)
{
    auto digits = juce::String (number);

    for (auto position = digits.length() - 3; position > (number < 0 ? 1 : 0); position -= 3)
        digits = digits.substring (0, position) + "," + digits.substring (position);

    return digits;
}

juce::Image decode (const void* data, int size) { return EmbeddedPicture::load (data, size); }

/** Every image button shows one picture in all states, dimmed while hovered, scaled into the
    bounds that resized gives it and clickable on its whole rectangle. */
void setButtonPicture (juce::ImageButton& button, const juce::Image& picture)
{
    button.setImages (false, true, true,
                      picture, 1.0f, juce::Colour(),
                      picture, hoveredButtonOpacity, juce::Colour(),
                      picture, 1.0f, juce::Colour());
}

void setUpImageButton (juce::ImageButton& button, const juce::Image& picture)
{
    setButtonPicture (button, picture);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

/** The dark text buttons of the pad view; they leave the keyboard focus where it was, so the
    undo shortcuts keep working after a click. */
void setUpTextButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff161616));
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff444444));
    button.setWantsKeyboardFocus (false);
}

void setUpLabel (juce::Label& label, const juce::String& text,
                 juce::Justification justification = juce::Justification::centred)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (PlainFont::withHeight (labelTextHeight));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (justification);
}
} // namespace

PluginEditor::PluginEditor (ValtorineAudioProcessor& p) : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    const auto dice = decode (BinaryData::dice_png, BinaryData::dice_pngSize);
    const auto closedPadlock = decode (BinaryData::lock_closed_png, BinaryData::lock_closed_pngSize);
    const auto openPadlock = decode (BinaryData::lock_open_png, BinaryData::lock_open_pngSize);
    const auto folder = decode (BinaryData::folder_png, BinaryData::folder_pngSize);
    const auto brandMark = decode (BinaryData::logo_png, BinaryData::logo_pngSize);
    const auto dropZone = decode (BinaryData::drop_zone_png, BinaryData::drop_zone_pngSize);
    const auto floppyDisk = decode (BinaryData::floppy_disk_png, BinaryData::floppy_disk_pngSize);
    const auto wasteBin = decode (BinaryData::waste_bin_png, BinaryData::waste_bin_pngSize);
    const auto padNormal = decode (BinaryData::pad_normal_png, BinaryData::pad_normal_pngSize);
    const auto padRandomizing = decode (BinaryData::pad_randomizing_png, BinaryData::pad_randomizing_pngSize);
    const auto padLocked = decode (BinaryData::pad_locked_png, BinaryData::pad_locked_pngSize);
    const auto padLockedFlash = decode (BinaryData::pad_locked_flash_png, BinaryData::pad_locked_flash_pngSize);
    const auto padFlash = decode (BinaryData::pad_flash_png, BinaryData::pad_flash_pngSize);
    const auto padLockOpen = decode (BinaryData::pad_lock_open_png, BinaryData::pad_lock_open_pngSize);
    const auto padLockClosed = decode (BinaryData::pad_lock_closed_png, BinaryData::pad_lock_closed_pngSize);

    for (int i = 0; i < numPads; ++i)
    {
        pads[i] = std::make_unique<PadComponent> (PadNotes::nameOf (i), padNormal, padRandomizing, padLocked,
                                                  padLockedFlash, padFlash, padLockOpen, padLockClosed);
        addAndMakeVisible (*pads[i]);
        pads[i]->setLocked (audioProcessor.padLocked[i]);
        pads[i]->onClick = [this, i] { audioProcessor.auditionPad (i); };
        pads[i]->onLockToggled = [this, i] (bool isNowLocked) { padLockToggled (i, isNowLocked); };
        pads[i]->onDragOut = [this, i] { padDragOut.dragOut (i, *pads[i]); };
    }

    setUpImageButton (randomizeButton, dice);
    randomizeButton.onClick = [this] { randomizeUnlockedPads(); };
    addAndMakeVisible (randomizeButton);
    addAndMakeVisible (togetherControl);

    setUpImageButton (lockAllButton, allPadsLocked() ? closedPadlock : openPadlock);
    lockAllButton.onClick = [this, closedPadlock, openPadlock] { setAllLocks (closedPadlock, openPadlock); };
    addAndMakeVisible (lockAllButton);

    lockedIcon = closedPadlock;
    unlockedIcon = openPadlock;
    logoImage = brandMark;

    setUpImageButton (loadSamplesButton, folder);
    loadSamplesButton.onClick = [this] { chooseSampleFolder(); };
    addAndMakeVisible (loadSamplesButton);

    setUpImageButton (welcomeDropZoneButton, dropZone);
    welcomeDropZoneButton.onClick = [this] { chooseSampleFolder(); };
    addAndMakeVisible (welcomeDropZoneButton);

    setUpLabel (welcomeTitleLabel, "WELCOME TO NORVIK V" NORVIK_VERSION_STRING);
    addAndMakeVisible (welcomeTitleLabel);
    setUpLabel (welcomeSubfoldersLabel, "ALL SUBFOLDERS WILL BE SCANNED AUTOMATICALLY");
    addAndMakeVisible (welcomeSubfoldersLabel);
    setUpLabel (welcomeFormatsLabel, "SUPPORTS: WAV, AIFF, MP3, FLAC");
    addAndMakeVisible (welcomeFormatsLabel);

    kitSelector.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff161616));
    kitSelector.setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
    kitSelector.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff444444));
    kitSelector.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffffffff));
    kitSelector.onChange = [this] { loadSelectedKit(); };
    addAndMakeVisible (kitSelector);

    setUpImageButton (saveKitButton, floppyDisk);
    saveKitButton.onClick = [this] { askToSaveKit(); };
    addAndMakeVisible (saveKitButton);

    setUpImageButton (deleteKitButton, wasteBin);
    deleteKitButton.onClick = [this] { askToDeleteKit(); };
    addAndMakeVisible (deleteKitButton);

    populateKitSelector();

    setUpLabel (versionLabel, "Norvik v" NORVIK_VERSION_STRING, juce::Justification::centredLeft);
    addAndMakeVisible (versionLabel);
    setUpLabel (headerRightLabel, {}, juce::Justification::centredRight);
    addAndMakeVisible (headerRightLabel);
    setUpLabel (sampleCountLabel, {});
    addAndMakeVisible (sampleCountLabel);
    setUpLabel (analysisStatusLabel, {}, juce::Justification::centredRight);
    analysisStatusLabel.setMinimumHorizontalScale (0.7f);
    addChildComponent (analysisStatusLabel);
    setUpLabel (randomizeLabel, "Randomize");
    addAndMakeVisible (randomizeLabel);
    setUpLabel (lockAllLabel, allPadsLocked() ? "Unlock All" : "Lock All");
    addAndMakeVisible (lockAllLabel);
    setUpLabel (loadSamplesLabel, "Load Samples");
    addAndMakeVisible (loadSamplesLabel);

    setUpTextButton (padMenuButton);
    addChildComponent (padMenuButton);
    padMenuButton.onClick = [this]
    {
        // The menu outlives a click; an editor closed meanwhile must not be called back.
        padMenu.build().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (padMenuButton),
                                       [editor = juce::Component::SafePointer<PluginEditor> (this)] (int itemId)
                                       {
                                           if (editor != nullptr)
                                               editor->padMenu.handle (itemId);
                                       });
    };

    const auto showPadsChanged = [this] { showPadStates(); markKitAsEdited(); };
    padMenu.callbacks.gmKitModeChosen = [this, showPadsChanged] (bool on)
    { recordStep ([&] { audioProcessor.setGmKitMode (on); }); showPadsChanged(); };
    padMenu.callbacks.roleChosen = [this, showPadsChanged] (int pad, PadRole role)
    { recordStep ([&] { audioProcessor.setPadRole (pad, role); }); showPadsChanged(); };
    padMenu.callbacks.similarSoundChosen = [this, showPadsChanged] (int pad)
    { recordStep ([&] { audioProcessor.loadSimilarSample (pad); }); pads[pad]->flashRandomize(); showPadsChanged(); };
    padMenu.callbacks.neverPickChosen = [this, showPadsChanged] (int pad)
    { recordStep ([&] { audioProcessor.neverPickPadSample (pad); }); pads[pad]->flashRandomize(); showPadsChanged(); };
    padMenu.callbacks.categoryCorrected = [this] (int pad, DrumCategory category)
    { audioProcessor.correctPadCategory (pad, category); };
    padMenu.callbacks.neverPickListCleared = [this] { audioProcessor.clearNeverPickList(); };
    padMenu.callbacks.rescanChosen = [this]
    {
        const ValtorineAudioProcessor::BackgroundLoads inBackground (audioProcessor);
        audioProcessor.scanSampleFolder();
        showBackgroundLoads();
    };
    padMenu.callbacks.relinkChosen = [this] (bool on)
    {
        const juce::ScopedLock padStateWriter (audioProcessor.padStateLock);

        if (! audioProcessor.userSettings.setRelinksMissingSamples (on))
            showNotice ("Could not save the relink setting");
    };

    padMenu.callbacks.mixerChosen = [this] { showMixer (! mixerShown); };
    padMenu.callbacks.mixCopied = [this] (int fromPad, int toPad) { mixChanges.copyMix (fromPad, toPad); };
    padMenu.callbacks.isMixerShown = [this] { return mixerShown; };
    padMenu.callbacks.exportChosen = [this] (KitExporter::Format format) { kitExport.start (format); };

    setUpTextButton (mixerButton);
    mixerButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    mixerButton.setClickingTogglesState (false);
    mixerButton.onClick = [this] { showMixer (! mixerShown); };
    addChildComponent (mixerButton);
    addChildComponent (mixerView);

    for (auto* historyButton : { &undoButton, &redoButton })
    {
        setUpTextButton (*historyButton);
        historyButton->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addChildComponent (*historyButton);
    }

    undoButton.onClick = [this] { undoStep(); };
    redoButton.onClick = [this] { redoStep(); };
    updateUndoButtons();

    {
        const juce::ScopedLock padStateReader (audioProcessor.padStateLock);
        lastSeenStateRestoreCount = audioProcessor.stateRestoreCount.load();
        showWelcomeScreen (! audioProcessor.folderLoaded);

        if (audioProcessor.folderLoaded)
        {
            showPadStates();
            showRelinkedAtRestore();
        }

        if (audioProcessor.folderLoaded && audioProcessor.sampleFolder.exists())
            loadSamplesLabel.setText (audioProcessor.sampleFolder.getFileName(), juce::dontSendNotification);
    }

    setSize (windowWidth, windowHeight);
    startTimer (refreshIntervalMs);
}

PluginEditor::~PluginEditor()
{
    for (auto& pad : pads)
        pad.reset();
}

void PluginEditor::showWelcomeScreen (bool shouldShow)
{
    showPadArea (! shouldShow);

    for (auto* padViewChild : std::initializer_list<juce::Component*> {
             &loadSamplesButton, &loadSamplesLabel, &randomizeButton, &randomizeLabel, &togetherControl,
             &lockAllButton, &lockAllLabel, &versionLabel, &headerRightLabel,
             &kitSelector, &saveKitButton, &deleteKitButton, &undoButton, &redoButton, &padMenuButton })
        padViewChild->setVisible (! shouldShow);

    for (auto* welcomeChild : std::initializer_list<juce::Component*> {
             &welcomeDropZoneButton, &welcomeTitleLabel, &welcomeSubfoldersLabel, &welcomeFormatsLabel })
        welcomeChild->setVisible (shouldShow);
}

void PluginEditor::showPadArea (bool padViewShown)
{
    for (auto& pad : pads)
        pad->setVisible (padViewShown && ! mixerShown);

    mixerView.setVisible (padViewShown && mixerShown);
    mixerButton.setVisible (padViewShown);
}

void PluginEditor::showMixer (bool shouldShow)
{
    mixerShown = shouldShow;
    mixerButton.setToggleState (shouldShow, juce::dontSendNotification);

    if (shouldShow)
    {
        mixerView.prepareStrips();
        mixerView.showPads();
        // Peaks from before the mixer opened would flash as if just played.
        mixerView.showLevels();
    }

    showPadArea (! welcomeDropZoneButton.isVisible());
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (! audioProcessor.folderLoaded)
        return;

    g.setOpacity (1.0f);
    g.drawImage (logoImage, logoX, logoY, logoWidth, logoHeight,
                 0, 0, logoImage.getWidth(), logoImage.getHeight(), false);
    g.setOpacity (1.0f);
}

void PluginEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    for (int i = 0; i < numPads; ++i)
        pads[i]->setBounds (160 + 224 * (i % 4), 96 + 224 * (i / 4), 192, 192);

    loadSamplesButton.setBounds (64, 176, 32, 32);
    loadSamplesLabel.setBounds (30, 212, 100, 20);
    randomizeButton.setBounds (64, 398, 32, 37);
    randomizeLabel.setBounds (30, 439, 100, 20);
    togetherControl.setBounds (30, 478, 100, 46);
    lockAllButton.setBounds (64, 619, 32, 43);
    lockAllLabel.setBounds (30, 666, 100, 20);
    undoButton.setBounds (30, 710, 48, 24);
    redoButton.setBounds (82, 710, 48, 24);

    versionLabel.setBounds (160, 32, 200, 20);
    headerRightLabel.setBounds (874, 32, 150, 20);
    kitSelector.setBounds (384, 32, 352, 24);
    saveKitButton.setBounds (744, 32, 24, 24);
    deleteKitButton.setBounds (776, 32, 21, 24);
    padMenuButton.setBounds (806, 32, 60, 24);
    mixerButton.setBounds (30, 120, 100, 24);
    mixerView.setBounds (160, 96, MixerView::width, MixerView::height);

    const auto dropZoneY = (h - 256) / 2;
    welcomeDropZoneButton.setBounds ((w - 400) / 2, dropZoneY, 400, 256);
    welcomeTitleLabel.setBounds ((w - 600) / 2, dropZoneY - 52, 600, 20);
    welcomeSubfoldersLabel.setBounds ((w - 600) / 2, dropZoneY + 288, 600, 20);
    welcomeFormatsLabel.setBounds ((w - 600) / 2, dropZoneY + 316, 600, 20);

    sampleCountLabel.setBounds ((w - 300) / 2, h - 48, 300, 20);
    analysisStatusLabel.setBounds (724, h - 48, 300, 20);
}

void PluginEditor::timerCallback()
{
    if (sampleCountLabel.isVisible())
    {
        const auto ticksShown = sampleCountLabelTicks++;

        if (ticksShown >= sampleCountNoticeTicks - 1)
        {
            sampleCountLabel.setVisible (false);
            sampleCountLabelTicks = 0;
        }
    }

    showStateRestoredByHost();
    showAnalysisStatus();
    showBackgroundLoads();

    if (mixerView.isVisible())
    {
        mixerView.showLevels();
        // Cheap when nothing moved: a strip only touches its controls when its mix changed.
        mixerView.showPads();
    }

    for (int i = 0; i < numPads; ++i)
    {
        // Only a change matters: several triggers between two ticks give one flash.
        const auto count = audioProcessor.padTriggerCounts[i].load (std::memory_order_relaxed);

        if (count != lastSeenTriggerCounts[i])
        {
            pads[i]->flashTrigger();
            lastSeenTriggerCounts[i] = count;
        }
    }
}

void PluginEditor::showPadStates()
{
    const juce::ScopedLock padStateReader (audioProcessor.padStateLock);

    for (int i = 0; i < numPads; ++i)
    {
        pads[i]->setLocked (audioProcessor.padLocked[i]);
        pads[i]->setSampleName (audioProcessor.padSampleNames[i]);
        pads[i]->setSampleMissing (audioProcessor.padSampleMissing[i]);
        pads[i]->setRoleTag (audioProcessor.padRoles[i].has_value() ? PadRoles::readableName (audioProcessor.padRoles[i]) : juce::String(),
                             audioProcessor.padRoleFellBack[i]);
    }

    updateGlobalLockButton();
    updateGlobalLockButtonLabel();
    mixerView.showPads();
}

void PluginEditor::showBackgroundLoads()
{
    // A host restoring on its own thread holds the pads: look again next tick rather than wait.
    const juce::ScopedTryLock padStateReader (audioProcessor.padStateLock);

    if (! padStateReader.isLocked())
        return;

    const auto seen = backgroundWork.look();

    if (seen.padsLoading.has_value())
    {
        for (int i = 0; i < numPads; ++i)
            pads[i]->setLoading ((*seen.padsLoading & (1u << i)) != 0);

        // A failed load puts the pad's earlier name back.
        showPadStates();
    }

    if (seen.filesScanned.has_value())
    {
        showNotice ("Scanning " + withThousandsSeparators (*seen.filesScanned) + " files");
    }
    else if (seen.scanEnded)
    {
        showSampleCount();
        showPadStates();
    }

    if (seen.failureNotice.isNotEmpty())
        showNotice (seen.failureNotice);
}

void PluginEditor::showSampleCount()
{
    showNotice (juce::String (audioProcessor.sampleFiles.size()) + " samples loaded");
}

void PluginEditor::showStateRestoredByHost()
{
    const auto restores = audioProcessor.stateRestoreCount.load();

    if (restores == lastSeenStateRestoreCount)
        return;

    // A restore still running on the host's thread holds the lock: look again next tick rather
    // than make the message thread wait for its decoding.
    const juce::ScopedTryLock padStateReader (audioProcessor.padStateLock);

    if (! padStateReader.isLocked())
        return;

    lastSeenStateRestoreCount = audioProcessor.stateRestoreCount.load();
    // The restore cleared the undo history.
    updateUndoButtons();
    showWelcomeScreen (! audioProcessor.folderLoaded);
    loadSamplesLabel.setText (audioProcessor.folderLoaded ? audioProcessor.sampleFolder.getFileName() : "Load Samples",
                              juce::dontSendNotification);
    showPadStates();
    repaint (logoX, logoY, logoWidth, logoHeight);

    showRelinkedAtRestore();
}

void PluginEditor::showRelinkedAtRestore()
{
    // Taken, so a window opened later does not say it again.
    if (const auto relinked = audioProcessor.samplesRelinkedAtRestore.exchange (0); relinked > 0)
        showNotice (SampleRelinker::noticeFor (relinked));
}

void PluginEditor::showNotice (const juce::String& text)
{
    sampleCountLabelTicks = 0;
    sampleCountLabel.setText (text, juce::dontSendNotification);
    sampleCountLabel.setVisible (true);
}

void PluginEditor::showAnalysisStatus()
{
    const auto progress = audioProcessor.libraryAnalyser.getProgress();
    juce::String status;

    if (progress.running && progress.toAnalyse > 0)
        status = "Analysing " + withThousandsSeparators (progress.analysed) + " of " + withThousandsSeparators (progress.toAnalyse);
    else
        status = audioProcessor.libraryAnalyser.getIndexProblem();

    if (status != analysisStatusLabel.getText())
        analysisStatusLabel.setText (status, juce::dontSendNotification);

    analysisStatusLabel.setVisible (audioProcessor.folderLoaded && status.isNotEmpty());
}

//==============================================================================
// Sample folder

bool PluginEditor::isExistingDirectory (const juce::StringArray& files)
{
    // Only the first item counts: a drag led by a plain file is refused whatever follows it.
    return ! files.isEmpty() && juce::File (files[0]).isDirectory();
}

bool PluginEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return isExistingDirectory (files);
}

void PluginEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (isExistingDirectory (files))
        loadFolderAndShowUI (juce::File (files[0]));
}

void PluginEditor::chooseSampleFolder()
{
    auto chooser = std::make_shared<juce::FileChooser> ("Choose Sample Folder", juce::File(), juce::String(),
                                                        true, false, nullptr);

    // The host may close the window while the dialog is open; the chooser then outlives the
    // editor and its answer must be dropped.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [safeThis = juce::Component::SafePointer<PluginEditor> (this), chooser] (const juce::FileChooser& fc)
                          {
                              const auto folder = fc.getResult();

                              if (safeThis == nullptr || folder == juce::File())
                                  return;

                              safeThis->loadFolderAndShowUI (folder);
                          });
}

void PluginEditor::loadFolderAndShowUI (const juce::File& folder)
{
    // Only a change of folder from the pad view can be undone: nothing leads back to the
    // welcome screen.
    if (welcomeDropZoneButton.isVisible())
    {
        const ValtorineAudioProcessor::BackgroundLoads backgroundLoads (audioProcessor);
        audioProcessor.setSampleFolder (folder);
    }
    else
        recordStep ([this, &folder] { audioProcessor.setSampleFolder (folder); });

    for (auto* welcomeChild : std::initializer_list<juce::Component*> {
             &welcomeDropZoneButton, &welcomeTitleLabel, &welcomeSubfoldersLabel, &welcomeFormatsLabel })
        welcomeChild->setVisible (false);

    showPadArea (true);
    showPadStates();

    loadSamplesLabel.setText (folder.getFileName(), juce::dontSendNotification);

    for (auto* padViewChild : std::initializer_list<juce::Component*> {
             &randomizeButton, &randomizeLabel, &togetherControl, &lockAllButton, &lockAllLabel,
             &loadSamplesButton, &loadSamplesLabel, &versionLabel, &headerRightLabel, &undoButton, &redoButton,
             &padMenuButton })
        padViewChild->setVisible (true);

    // paint draws the brand mark now that a folder is loaded; show all of it at once.
    repaint (logoX, logoY, logoWidth, logoHeight);

    showSampleCount();
    // A folder too large to list within the click says how far its scan has come instead.
    showBackgroundLoads();

    saveKitButton.setVisible (true);
    deleteKitButton.setVisible (true);
    kitSelector.setVisible (true);
}

//==============================================================================
// Randomize and locks

bool PluginEditor::allPadsLocked() const
{
    for (int i = 0; i < numPads; ++i)
        if (! audioProcessor.padLocked[i])
            return false;

    return true;
}

void PluginEditor::setLockAllImage (const juce::Image& picture)
{
    setButtonPicture (lockAllButton, picture);
}

void PluginEditor::updateGlobalLockButton()
{
    setLockAllImage (allPadsLocked() ? lockedIcon : unlockedIcon);
}

void PluginEditor::updateGlobalLockButtonLabel()
{
    // The caption names what a click will do.
    lockAllLabel.setText (allPadsLocked() ? "Unlock All" : "Lock All", juce::dontSendNotification);
}

void PluginEditor::randomizeUnlockedPads()
{
    for (auto& pad : pads)
        if (! pad->isLocked())
            pad->flashRandomize();

    recordStep ([this] { audioProcessor.rerollUnlockedPads(); });

    showPadStates();

    markKitAsEdited();
}

void PluginEditor::padLockToggled (int padIndex, bool isNowLocked)
{
    recordStep ([&] { audioProcessor.setPadLocked (padIndex, isNowLocked); });
    updateGlobalLockButton();
    updateGlobalLockButtonLabel();
    markKitAsEdited();
}

void PluginEditor::setAllLocks (const juce::Image& closedPadlock, const juce::Image& openPadlock)
{
    // A partly locked set is locked completely; only a fully locked one is unlocked.
    const auto newState = ! allPadsLocked();

    recordStep ([&]
    {
        for (int i = 0; i < numPads; ++i)
        {
            pads[i]->setLocked (newState);
            audioProcessor.setPadLocked (i, newState);
        }
    });

    setLockAllImage (allPadsLocked() ? closedPadlock : openPadlock);
    updateGlobalLockButtonLabel();
    markKitAsEdited();
}

//==============================================================================
// Kit library

void PluginEditor::markKitAsEdited() { kitBar.markEdited(); }
void PluginEditor::populateKitSelector() { kitBar.populateSelector(); }
bool PluginEditor::saveCurrentKit() { return kitBar.saveCurrentKit(); }
void PluginEditor::loadSelectedKit() { kitBar.loadSelectedKit(); }
void PluginEditor::askToSaveKit() { kitBar.askToSave(); }
void PluginEditor::askToDeleteKit() { kitBar.askToDelete(); }

void PluginEditor::showKitLoaded (const KitApplied& applied)
{
    if (applied.folderChanged)
        loadSamplesLabel.setText (audioProcessor.sampleFolder.getFileName(), juce::dontSendNotification);

    if (applied.relinkedPads > 0)
        showNotice (SampleRelinker::noticeFor (applied.relinkedPads));

    // Every pad, not only those the kit sets: a new folder re-rolls the unlocked pads beyond a
    // short kit too, and their views must show what they now play.
    showPadStates();
}

//==============================================================================
// Undo and redo

void PluginEditor::recordStep (std::function<void()> action)
{
    // The window never waits for large files: their pads load in the background.
    const ValtorineAudioProcessor::BackgroundLoads backgroundLoads (audioProcessor);
    audioProcessor.recordPadsStep (action);
    updateUndoButtons();
    showBackgroundLoads();
}

void PluginEditor::undoStep()
{
    const ValtorineAudioProcessor::BackgroundLoads backgroundLoads (audioProcessor);

    if (audioProcessor.undoPadsStep())
        showRestoredPads();
}

void PluginEditor::redoStep()
{
    const ValtorineAudioProcessor::BackgroundLoads backgroundLoads (audioProcessor);

    if (audioProcessor.redoPadsStep())
        showRestoredPads();
}

void PluginEditor::showRestoredPads()
{
    const auto folder = audioProcessor.sampleFolder;
    loadSamplesLabel.setText (folder.isDirectory() ? folder.getFileName() : "Load Samples", juce::dontSendNotification);
    showPadStates();
    markKitAsEdited();
    updateUndoButtons();
}

void PluginEditor::updateUndoButtons()
{
    const juce::ScopedLock padStateReader (audioProcessor.padStateLock);
    undoButton.setEnabled (audioProcessor.rollHistory.canUndo());
    redoButton.setEnabled (audioProcessor.rollHistory.canRedo());
}

bool PluginEditor::keyPressed (const juce::KeyPress& key)
{
    const auto command = juce::ModifierKeys::commandModifier;
    const auto commandShift = juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier;

    // The welcome screen has nothing to undo into.
    if (welcomeDropZoneButton.isVisible())
        return false;

    if (key == juce::KeyPress ('z', command, 0))
    {
        undoStep();
        return true;
    }

    if (key == juce::KeyPress ('z', commandShift, 0) || key == juce::KeyPress ('y', command, 0))
    {
        redoStep();
        return true;
    }

    return false;
}
