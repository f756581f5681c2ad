/*
 * Runs the window: it builds the pads and side controls, wires each control to the processor,
 * switches between the welcome screen, the pad grid and the mixer, and polls the processor on a
 * timer. A user's change to the pads goes through recordStep, which makes it one undoable step,
 * and the views are then redrawn from the processor, mostly by showPadStates. Each timer tick
 * compares counters (pad triggers, host restores, groove rolls, analysis progress, background
 * loads) with the values last seen and redraws only what moved. The processor's padStateLock is
 * shared with the host's thread: showPadStates waits for it, but the paths the timer starts with
 * only try for it and skip the tick if it is held.
 */
#include "PluginEditor.h"

#include "editor/EmbeddedPicture.h"
#include "editor/PadCategoryTag.h"
#include "editor/PadPictures.h"
#include "editor/PlainFont.h"
#include "editor/WindowStyle.h"
#include "picking/SampleRelinker.h"
#include "playing/PadNotes.h"

#include <BinaryData.h>

namespace
{
// The whole window is filled with this before anything else is drawn.
const juce::Colour backgroundColour { 0xff050d04 };

// Every picture the editor owns is decoded through EmbeddedPicture::load.
juce::Image decode (const void* data, int size) { return EmbeddedPicture::load (data, size); }

using WindowStyle::setUpImageButton;
using WindowStyle::setUpLabel;
using WindowStyle::setUpTextButton;
} // namespace

PluginEditor::PluginEditor (ValtorineAudioProcessor& p) : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    // These pictures are decoded once, here; the padlock pictures are also kept in members and in
    // the Lock All button's callback.
    const auto dice = decode (BinaryData::dice_png, BinaryData::dice_pngSize);
    const auto closedPadlock = decode (BinaryData::lock_closed_png, BinaryData::lock_closed_pngSize);
    const auto openPadlock = decode (BinaryData::lock_open_png, BinaryData::lock_open_pngSize);
    const auto folder = decode (BinaryData::folder_png, BinaryData::folder_pngSize);
    const auto brandMark = decode (BinaryData::logo_png, BinaryData::logo_pngSize);
    // One decoded set serves every pad.
    const auto pictures = PadPictures::decode();

    for (int i = 0; i < numPads; ++i)
    {
        // Each pad is named after its note, from its index.
        pads[i] = std::make_unique<PadComponent> (PadNotes::nameOf (i), pictures.normal, pictures.randomizing, pictures.locked,
                                                  pictures.lockedFlash, pictures.flash, pictures.lockOpen, pictures.lockClosed);
        addAndMakeVisible (*pads[i]);
        // Shows the processor's lock before any folder is loaded; showPadStates reads it again
        // under the lock when a folder is.
        pads[i]->setLocked (audioProcessor.padLocked[i]);
        // Each callback captures the pad's index by value, so it acts on its own pad.
        pads[i]->onClick = [this, i] { audioProcessor.auditionPad (i); };
        pads[i]->onLockToggled = [this, i] (bool isNowLocked) { padLockToggled (i, isNowLocked); };
        // The pad component is handed over as the drag's source.
        pads[i]->onDragOut = [this, i] { padDragOut.dragOut (i, *pads[i]); };
    }

    setUpImageButton (randomizeButton, dice);
    randomizeButton.onClick = [this] { randomizeUnlockedPads(); };
    addAndMakeVisible (randomizeButton);
    addAndMakeVisible (togetherControl);

    // The picture shows the current state: a closed padlock only when every pad is locked.
    setUpImageButton (lockAllButton, allPadsLocked() ? closedPadlock : openPadlock);
    // Both pictures are captured by value, so setAllLocks can switch between them on every click.
    lockAllButton.onClick = [this, closedPadlock, openPadlock] { setAllLocks (closedPadlock, openPadlock); };
    addAndMakeVisible (lockAllButton);

    // Kept for updateGlobalLockButton, which is called with no pictures of its own.
    lockedIcon = closedPadlock;
    unlockedIcon = openPadlock;
    logoImage = brandMark;

    setUpImageButton (loadSamplesButton, folder);
    loadSamplesButton.onClick = [this] { chooseSampleFolder(); };
    addAndMakeVisible (loadSamplesButton);

    welcome.addTo (*this);

    kitBar.addTo (*this);

    // The version text is joined from string literals when the code is built.
    setUpLabel (versionLabel, "Norvik v" NORVIK_VERSION_STRING, juce::Justification::centredLeft);
    addAndMakeVisible (versionLabel);
    setUpLabel (headerRightLabel, {}, juce::Justification::centredRight);
    addAndMakeVisible (headerRightLabel);
    notices.addTo (*this);
    setUpLabel (randomizeLabel, "Randomize");
    addAndMakeVisible (randomizeLabel);
    setUpLabel (lockAllLabel, allPadsLocked() ? "Unlock All" : "Lock All");
    addAndMakeVisible (lockAllLabel);
    setUpLabel (loadSamplesLabel, "Load Samples");
    addAndMakeVisible (loadSamplesLabel);
    setUpLabel (packLabel, {}, juce::Justification::centredLeft);
    packLabel.setFont (PlainFont::withHeight (14.0f));
    packLabel.setColour (juce::Label::textColourId, juce::Colour (0xffc8d8c4));
    addAndMakeVisible (packLabel);
    setUpLabel (togetherHint, "0 %: any pack\n100 %: one kit");
    togetherHint.setFont (PlainFont::withHeight (12.0f));
    togetherHint.setColour (juce::Label::textColourId, juce::Colour (0xffa8b8a4));
    togetherHint.setJustificationType (juce::Justification::centredTop);
    togetherHint.setBorderSize ({});
    addAndMakeVisible (togetherHint);

    // Added hidden: showWelcomeScreen decides when it shows.
    setUpTextButton (padMenuButton);
    addChildComponent (padMenuButton);
    padMenuButton.onClick = [this] { padMenuActions.showMenu (padMenuButton); };

    setUpTextButton (mixerButton);
    mixerButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Only showMixer sets the toggle state, so the button's look always follows mixerShown.
    mixerButton.setClickingTogglesState (false);
    mixerButton.onClick = [this] { showMixer (! mixerShown); };
    // Hidden at first, like the mixer: showPadArea shows one or the other.
    addChildComponent (mixerButton);
    addChildComponent (mixerView);

    undoControls.addTo (*this);
    addChildComponent (exportResultBar);
    addChildComponent (grooveBar);
    // Rolls made before the window opened are not flashed as new.
    lastSeenGrooveRolls = audioProcessor.grooveRollCount();
    kitExport.centreDialogOn (this);
    describeControls();

    {
        // The restore count, folderLoaded and the folder are read as one state under the lock;
        // showPadStates takes the same JUCE CriticalSection again, which is re-entrant on one
        // thread.
        const juce::ScopedLock padStateReader (audioProcessor.padStateLock);
        // From here on, only restores after this count are shown by the timer.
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

    // Called once every child exists, because resized lays them all out.
    setSize (windowWidth, windowHeight);

    // Zoom is applied only when the chosen percent differs from the first step.
    if (zoom.percent() != WindowZoom::steps.front())
        zoom.apply();

    // At 33 ms the timer runs about thirty times a second.
    startTimer (refreshIntervalMs);
}

void PluginEditor::setScaleFactor (float newScale)
{
    // The host's scale goes to the zoom, which multiplies it by the user's own.
    zoom.setHostScale (newScale);
}

void PluginEditor::describeControls()
{
    randomizeButton.setTooltip ("Randomize: a new sample on every unlocked pad (Undo takes it back)");
    lockAllButton.setTooltip ("Lock every pad, so Randomize keeps them all; click again to unlock them all");
    loadSamplesButton.setTooltip ("Choose the folder of drum samples the pads pick from");
    padMenuButton.setTooltip ("Mixer, GM kit mode, each pad's role, Similar sound, Never pick, export and more");
    mixerButton.setTooltip ("Shows the mixer; click again to go back to the pads");
    undoButton.setTooltip ("Undo the last change to the pads (Ctrl+Z)");
    redoButton.setTooltip ("Redo what Undo took back (Ctrl+Shift+Z)");
    kitSelector.setTooltip ("Your saved kits: choose one to load it");
    saveKitButton.setTooltip ("Save these twelve pads as a kit under a name");
    deleteKitButton.setTooltip ("Delete the kit shown in the selector");
    welcomeDropZoneButton.setTooltip ("Click to choose a folder of drum samples, or drop one here");
}

PluginEditor::~PluginEditor()
{
    // The pads are destroyed here, in the body, before any member is destroyed.
    for (auto& pad : pads)
        pad.reset();
}

void PluginEditor::showWelcomeScreen (bool shouldShow)
{
    // The pad area goes first; the mixer button is left out of the list below because showPadArea
    // sets it.
    showPadArea (! shouldShow);

    for (auto* padViewChild : std::initializer_list<juce::Component*> {
             &loadSamplesButton, &loadSamplesLabel, &randomizeButton, &randomizeLabel, &togetherControl, &togetherHint, &packLabel,
             &lockAllButton, &lockAllLabel, &versionLabel, &headerRightLabel,
             &kitSelector, &saveKitButton, &deleteKitButton, &undoButton, &redoButton, &padMenuButton, &grooveBar })
        padViewChild->setVisible (! shouldShow);

    welcome.show (shouldShow);
}

void PluginEditor::showPadArea (bool padViewShown)
{
    // Pads and mixer never show together: with mixerShown true and the pad view shown, pads hide
    // and the mixer shows.
    for (auto& pad : pads)
        pad->setVisible (padViewShown && ! mixerShown);

    mixerView.setVisible (padViewShown && mixerShown);
    mixerButton.setVisible (padViewShown);
}

void PluginEditor::showMixer (bool shouldShow)
{
    // Set first, because showPadArea below reads it.
    mixerShown = shouldShow;
    mixerButton.setToggleState (shouldShow, juce::dontSendNotification);
    // The way back is said where the way in was.
    mixerButton.setButtonText (shouldShow ? "Back to Pads" : "Mixer");
    mixerButton.setTooltip (shouldShow ? "Back to the pads" : "Shows the mixer; click again to go back to the pads");

    if (shouldShow)
    {
        // Strips are prepared before showPads fills them.
        mixerView.prepareStrips();
        mixerView.showPads();
        // Peaks from before the mixer opened would flash as if just played.
        mixerView.showLevels();
    }

    // The mixer never appears over the welcome screen: with it shown, both pads and mixer stay
    // hidden.
    showPadArea (! welcome.isShown());
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // The welcome screen gets only the background; the brand mark needs a loaded folder.
    if (! audioProcessor.folderLoaded)
        return;

    g.setOpacity (1.0f);
    // The whole picture is scaled into the 40 by 24 box at logoX, logoY, whatever its own size.
    g.drawImage (logoImage, logoX, logoY, logoWidth, logoHeight,
                 0, 0, logoImage.getWidth(), logoImage.getHeight(), false);
    g.setOpacity (1.0f);
}

void PluginEditor::resized()
{
    // w and h are only for the welcome screen and notices; everything else uses fixed positions
    // that the zoom scales.
    const auto w = getWidth();
    const auto h = getHeight();

    for (int i = 0; i < numPads; ++i)
        pads[i]->setBounds (160 + 224 * (i % 4), 96 + 224 * (i / 4), 192, 192);

    loadSamplesButton.setBounds (64, 176, 32, 32);
    loadSamplesLabel.setBounds (30, 212, 100, 20);
    randomizeButton.setBounds (64, 398, 32, 37);
    randomizeLabel.setBounds (30, 439, 100, 20);
    togetherControl.setBounds (30, 478, 100, 46);
    togetherHint.setBounds (30, 528, 100, 30);
    packLabel.setBounds (160, 66, 864, 20);
    exportResultBar.setBounds (160, 4, 864, 24);
    grooveBar.setBounds (160, 776, 864, 22);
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

    // Both lay themselves out from the window's whole size.
    welcome.layOut (w, h);
    notices.layOut (w, h);
}

void PluginEditor::timerCallback()
{
    // The notice's countdown advances on every tick, whatever else happens.
    notices.tick();
    showStateRestoredByHost();
    showGrooveRolls();
    const auto analysis = audioProcessor.analysisProgress();
    notices.showAnalysis (analysis, audioProcessor.sampleIndexProblem(), audioProcessor.folderLoaded);
    showBackgroundLoads();

    // The library tells what files are as it analyses them: the pads' texts follow, about twice
    // a second rather than on every tick.
    if (analysis.running != analysisLastShown.running
        || (analysis.analysed != analysisLastShown.analysed && ++ticksSinceCategoriesShown >= categoryRefreshTicks))
    {
        // Tick counting only happens while the analysed count changes, as the ++ is reached only
        // then: at 15 ticks of 33 ms the texts follow about every half second, while a start or
        // end of analysis shows at once.
        analysisLastShown = analysis;
        ticksSinceCategoriesShown = 0;
        showPadCategories();
    }

    // Levels and strips are only read while the mixer is on screen.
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

        // Counts are compared only for inequality, so a counter that wraps still flashes.
        if (count != lastSeenTriggerCounts[i])
        {
            pads[i]->flashTrigger();
            lastSeenTriggerCounts[i] = count;
        }
    }
}

void PluginEditor::showGrooveRolls()
{
    const auto rolls = audioProcessor.grooveRollCount();

    // Nothing new since the last tick: no refresh.
    if (rolls == lastSeenGrooveRolls)
        return;

    lastSeenGrooveRolls = rolls;
    // The undo buttons are refreshed, then the roll is shown as a Randomize click shows it.
    undoControls.refresh();
    showRoll();
}

void PluginEditor::showPadStates()
{
    // This one waits for the lock rather than skip, so the pads never show half a change; calls
    // from the timer paths below already hold it.
    const juce::ScopedLock padStateReader (audioProcessor.padStateLock);
    grooveBar.showGroove();

    for (int i = 0; i < numPads; ++i)
    {
        pads[i]->setLocked (audioProcessor.padLocked[i]);
        pads[i]->setSampleName (audioProcessor.padSampleNames[i]);
        pads[i]->setSampleMissing (audioProcessor.padSampleMissing[i]);
    }

    // Runs under this lock, so its own try for it succeeds on this thread.
    showPadCategories();

    updateGlobalLockButton();
    updateGlobalLockButtonLabel();
    mixerView.showPads();
}

void PluginEditor::showPadCategories()
{
    // A host restoring on its own thread holds the pads: look again next tick rather than wait.
    const juce::ScopedTryLock padStateReader (audioProcessor.padStateLock);

    // Skipped this tick; the next tick tries again.
    if (! padStateReader.isLocked())
        return;

    // fromElsewhere holds one bit per pad: bit i set means pad i was filled from outside the pack.
    const auto rollPack = audioProcessor.lastRollPack();
    packLabel.setText (packLineOf (rollPack), juce::dontSendNotification);

    // Each file's category is looked up once, for the hover text, and the tag shows the same.
    std::vector<PadTooltip> tips;
    std::vector<PadCategoryTag> tags;

    for (int i = 0; i < numPads; ++i)
    {
        tips.push_back (padTooltipOf (i));
        // With fromElsewhere 0b101, pads 0 and 2 are marked as from outside the pack.
        tips.back().fromOutsideThePack = (rollPack.fromElsewhere & (1u << i)) != 0;
        tags.push_back (PadCategoryTag::of (audioProcessor.padRoles[i], audioProcessor.padRoleFellBack[i], tips.back().category,
                                            audioProcessor.padLocked[i]));
    }

    // The tags are given all pads' names and paths together, so each tag is settled against the
    // others, with the name length a pad draws.
    PadCategoryTag::setApart (tags, juce::StringArray (audioProcessor.padSampleNames, numPads),
                              juce::StringArray (audioProcessor.padSamplePaths, numPads), PadComponent::nameLength);

    for (int i = 0; i < numPads; ++i)
    {
        pads[i]->setRoleTag (tags[(size_t) i].text, tags[(size_t) i].fellBack);
        pads[i]->setTooltip (tips[(size_t) i].text());
    }
}

juce::String PluginEditor::packLineOf (const KitRollPlanner::RollPack& pack)
{
    // No pack or 0 % Together gives an empty line, which hides the text.
    if (pack.name.isEmpty() || audioProcessor.getTogether() == 0)
        return {};

    juce::StringArray elsewhere;

    for (int pad = 0; pad < numPads; ++pad)
        if ((pack.fromElsewhere & (1u << pad)) != 0)
            elsewhere.add (PadNotes::nameOf (pad));

    // With pack P and bits 1 and 3 set: "Rolled from P; pads <note 1>, <note 3> from elsewhere
    // (the pack has no file for them)"; one pad reads "pad <note> ... for it".
    auto line = "Rolled from " + pack.name;

    if (! elsewhere.isEmpty())
        line << "; pad" << (elsewhere.size() > 1 ? "s " : " ") << elsewhere.joinIntoString (", ")
             << " from elsewhere (the pack has no file for " << (elsewhere.size() > 1 ? "them" : "it") << ")";

    return line;
}

PadTooltip PluginEditor::padTooltipOf (int pad)
{
    PadTooltip tip;
    tip.noteName = PadNotes::nameOf (pad);
    tip.samplePath = audioProcessor.padSamplePaths[pad];
    tip.missing = audioProcessor.padSampleMissing[pad];

    // A pad with no sample gets only its note, path and missing flag.
    if (tip.samplePath.isEmpty())
        return tip;

    // A user's correction wins over anything the catalogue knows.
    if (const auto corrected = audioProcessor.categoryCorrections.find (tip.samplePath))
    {
        tip.category = *corrected;
        tip.categoryKnownBy = "your correction";
    }
    else if (const auto known = audioProcessor.sampleCatalogue.find (tip.samplePath); known.has_value() && SampleCatalogue::knowsCategory (*known))
    {
        tip.category = known->category;
        // Any source other than name or folder is reported as the sound.
        tip.categoryKnownBy = known->source == CategorySource::name ? "its name" : known->source == CategorySource::folder ? "its folder" : "its sound";
    }

    // Length is padLengths over the sample rate: 22050 at 44100 Hz gives 0.5 seconds; with no rate
    // yet, the length is left as it was.
    if (const auto rate = audioProcessor.getSampleRate(); rate > 0.0)
        tip.lengthSeconds = audioProcessor.padLengths[pad] / rate;

    return tip;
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
        // padsLoading is one bit per pad: bit i set marks pad i as loading, clear shows its name.
        for (int i = 0; i < numPads; ++i)
            pads[i]->setLoading ((*seen.padsLoading & (1u << i)) != 0);

        // A failed load puts the pad's earlier name back.
        showPadStates();
    }

    if (seen.filesScanned.has_value())
    {
        // A scan under way shows its progress; only when it ends do the count and names show.
        notices.showScanProgress (*seen.filesScanned);
    }
    else if (seen.scanEnded)
    {
        showSampleCount();
        showPadStates();
    }

    // A failure is shown after the count, in the same tick.
    if (seen.failureNotice.isNotEmpty())
        notices.show (seen.failureNotice);
}

void PluginEditor::showSampleCount()
{
    // The count is the processor's file list at the time of the call.
    notices.show (juce::String (audioProcessor.sampleFiles.size()) + " samples loaded");
}

void PluginEditor::showStateRestoredByHost()
{
    // A cheap read without the lock decides whether anything needs doing.
    const auto restores = audioProcessor.stateRestoreCount.load();

    if (restores == lastSeenStateRestoreCount)
        return;

    // A restore still running on the host's thread holds the lock: look again next tick rather
    // than make the message thread wait for its decoding.
    const juce::ScopedTryLock padStateReader (audioProcessor.padStateLock);

    if (! padStateReader.isLocked())
        return;

    // Read again under the lock: a restore that ended between the two reads is counted here too,
    // so it is not shown twice.
    lastSeenStateRestoreCount = audioProcessor.stateRestoreCount.load();
    // The restore cleared the undo history.
    undoControls.refresh();
    // A restored state may have no folder, which brings the welcome screen back.
    showWelcomeScreen (! audioProcessor.folderLoaded);
    loadSamplesLabel.setText (audioProcessor.folderLoaded ? audioProcessor.sampleFolder.getFileName() : "Load Samples",
                              juce::dontSendNotification);
    showPadStates();
    // Only the brand mark's box is redrawn: paint's logo depends on folderLoaded, which the
    // restore may have changed.
    repaint (logoX, logoY, logoWidth, logoHeight);

    showRelinkedAtRestore();
}

void PluginEditor::showRelinkedAtRestore()
{
    // Taken, so a window opened later does not say it again.
    if (const auto relinked = audioProcessor.samplesRelinkedAtRestore.exchange (0); relinked > 0)
        notices.show (SampleRelinker::noticeFor (relinked));
}

//==============================================================================
// Sample folder

bool PluginEditor::isInterestedInFileDrag (const juce::StringArray& files) { return WelcomeScreen::bringsFolder (files); }
// Drops are accepted only when WelcomeScreen::bringsFolder agrees; the welcome screen handles
// them.
void PluginEditor::filesDropped (const juce::StringArray& files, int, int) { welcome.dropped (files); }
void PluginEditor::chooseSampleFolder() { welcome.chooseFolder(); }

void PluginEditor::loadFolderAndShowUI (const juce::File& folder)
{
    // Only a change of folder from the pad view can be undone: nothing leads back to the
    // welcome screen.
    if (welcome.isShown())
    {
        // Large files still load in the background for as long as this object lives, but no undo
        // step is made.
        const ValtorineAudioProcessor::BackgroundLoads backgroundLoads (audioProcessor);
        audioProcessor.setSampleFolder (folder);
    }
    else
        recordStep ([this, &folder] { audioProcessor.setSampleFolder (folder); });

    // The pad view is shown before the pads are redrawn and the count shown.
    showWelcomeScreen (false);
    showPadStates();
    loadSamplesLabel.setText (folder.getFileName(), juce::dontSendNotification);
    // paint draws the brand mark now that a folder is loaded; show all of it at once.
    repaint (logoX, logoY, logoWidth, logoHeight);

    showSampleCount();
    // A folder too large to list within the click says how far its scan has come instead.
    showBackgroundLoads();
}

//==============================================================================
// Randomize and locks

bool PluginEditor::allPadsLocked() const
{
    // Stops at the first unlocked pad; true only when every pad is locked.
    for (int i = 0; i < numPads; ++i)
        if (! audioProcessor.padLocked[i])
            return false;

    return true;
}

void PluginEditor::setLockAllImage (const juce::Image& picture)
{
    // Goes through WindowStyle, as every image button here is set up.
    WindowStyle::setButtonPicture (lockAllButton, picture);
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
    // The reroll is one undo step; showRoll then shows which pads changed.
    recordStep ([this] { audioProcessor.rerollUnlockedPads(); });
    showRoll();
}

void PluginEditor::showRoll()
{
    // Locked pads keep their sample, so only unlocked ones flash.
    for (auto& pad : pads)
        if (! pad->isLocked())
            pad->flashRandomize();

    // The kit exported is not the one playing any more.
    exportResultBar.dismiss();
    showPadStates();
    markKitAsEdited();
}

void PluginEditor::padLockToggled (int padIndex, bool isNowLocked)
{
    // The pad has already redrawn its padlock; this only changes the processor, as one undo step.
    recordStep ([&] { audioProcessor.setPadLocked (padIndex, isNowLocked); });
    updateGlobalLockButton();
    updateGlobalLockButtonLabel();
    markKitAsEdited();
}

// With 3 of 12 pads locked a click locks all twelve; only with all locked does it unlock them all.
void PluginEditor::setAllLocks (const juce::Image& closedPadlock, const juce::Image& openPadlock)
{
    // A partly locked set is locked completely; only a fully locked one is unlocked.
    const auto newState = ! allPadsLocked();

    recordStep ([&]
    {
        for (int i = 0; i < numPads; ++i)
        {
            // Pad views and processor are set together inside the step, so the views match even
            // before showPadStates.
            pads[i]->setLocked (newState);
            audioProcessor.setPadLocked (i, newState);
        }
    });

    // The picture is chosen from the state read again after the step.
    setLockAllImage (allPadsLocked() ? closedPadlock : openPadlock);
    updateGlobalLockButtonLabel();
    markKitAsEdited();
}

//==============================================================================
// Kit library

void PluginEditor::markKitAsEdited() { kitBar.markEdited(); }
// The kit library's work is all kitBar's; these are the editor's entry points to it.
void PluginEditor::populateKitSelector() { kitBar.populateSelector(); }
bool PluginEditor::saveCurrentKit() { return kitBar.saveCurrentKit(); }
void PluginEditor::loadSelectedKit() { kitBar.loadSelectedKit(); }
void PluginEditor::askToSaveKit() { kitBar.askToSave(); }
void PluginEditor::askToDeleteKit() { kitBar.askToDelete(); }

void PluginEditor::showKitLoaded (const KitApplied& applied)
{
    // The folder label changes only when the kit brought a different folder.
    if (applied.folderChanged)
        loadSamplesLabel.setText (audioProcessor.sampleFolder.getFileName(), juce::dontSendNotification);

    // A relinked pad gets a notice saying how many.
    if (applied.relinkedPads > 0)
        notices.show (SampleRelinker::noticeFor (applied.relinkedPads));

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
    // The action runs under this scope, so large files go to background loads, not this thread.
    audioProcessor.recordPadsStep (action);
    undoControls.refresh();
    // Marks at once the pads the step sent to background loading.
    showBackgroundLoads();
}

void PluginEditor::undoStep() { undoControls.undo(); }
void PluginEditor::redoStep() { undoControls.redo(); }

void PluginEditor::showRestoredPads()
{
    const auto folder = audioProcessor.sampleFolder;
    // An undo can return to a state without a valid folder, which shows "Load Samples" again.
    loadSamplesLabel.setText (folder.isDirectory() ? folder.getFileName() : "Load Samples", juce::dontSendNotification);
    showPadStates();
    // Undo and redo leave the pads different from the saved kit.
    markKitAsEdited();
    undoControls.refresh();
}

// On the welcome screen it returns false, leaving the key to others; otherwise it returns whether
// undoControls used it.
bool PluginEditor::keyPressed (const juce::KeyPress& key)
{
    // The welcome screen has nothing to undo into.
    return ! welcome.isShown() && undoControls.handleShortcut (key);
}
