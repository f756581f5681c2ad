/*
 * Runs a drum-pad instrument: it owns the pad engine that renders audio, the pad slots that load
 * samples (some in the background), a groove player that adds hits, and the picking, listing and
 * analysis of a sample folder. Message-thread calls change pad data under padStateLock, while
 * processBlock takes no lock and reads only what the engine, slots and groove player hold.
 * KitSteps hands KitTarget the processor's pad fields and sends its steps back to processor
 * methods, so KitApplier can apply kits, undo steps and host state. followGroove arms a reroll for
 * a bar line, and processBlock gives the engine an action that swaps in the staged pads there.
 */
#include "ValtorineAudioProcessor.h"

#include "PluginEditor.h"
#include "kit/HostStateFormat.h"
#include "kit/KitApplier.h"
#include "kit/KitTarget.h"
#include "grooves/GrooveLibrary.h"
#include "loading/SampleFormats.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace
{
bool isStereo (const juce::AudioChannelSet& set) { return set == juce::AudioChannelSet::stereo(); }
bool isMono (const juce::AudioChannelSet& set) { return set == juce::AudioChannelSet::mono(); }
} // namespace

// Chooses buses by the wrapper the plug-in is loaded as: an optional stereo input, inactive at
// first, everywhere except LV2, and always an active stereo output.
juce::AudioProcessor::BusesProperties ValtorineAudioProcessor::busesFor (WrapperType format)
{
    BusesProperties buses;

    // LV2 has no bus activation: an inactive input bus would become two optional input ports
    // that hosts leave unconnected, and the LV2 client reads every input port it declares.
    if (format != wrapperType_LV2)
        buses = buses.withInput ("Input", juce::AudioChannelSet::stereo(), false);

    // Active by default: a host that honours the default would otherwise get an instrument
    // with no sound.
    return buses.withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

// Pad arrays and bit sets pass between the processor, engine, slots and kit target, so all four
// pad counts must agree at compile time.
static_assert (ValtorineAudioProcessor::numPads == PadEngine::numPads);
static_assert (ValtorineAudioProcessor::numPads == PadSlots::numPads);
static_assert (ValtorineAudioProcessor::numPads == KitTarget::numPads);

// Adapts the processor to KitTarget: the base gets references to the lock and the pad fields, and
// each override sends a kit step to the processor method that also handles routing, the groove or
// the folder listing.
class ValtorineAudioProcessor::KitSteps final : public KitTarget
{
public:
    explicit KitSteps (ValtorineAudioProcessor& p)
        : KitTarget ({ p.padStateLock, p.padLocked, p.padSampleNames, p.padSamplePaths, p.padSampleMissing, p.padRoles,
                       p.padRoleFellBack, p.padMixes, p.matchLevels, p.sampleFolder, p.sampleFiles, p.folderLoaded,
                       p.rollHistory, p.stateRestoreCount, p.samplesRelinkedAtRestore }),
          processor (p)
    {
    }

    // setTogether locks padStateLock again; juce::CriticalSection is re-entrant, so a caller
    // already holding it does not deadlock. The same holds for the nested locks throughout this
    // file.
    void takeTogether (int percent) override { processor.setTogether (percent); }
    void takeGroove (const GrooveSettings& settings) override { processor.takeGrooveSettings (settings); }
    void routeNotes (bool gmKitMode) override { processor.padEngine.setRouting (processor.padRoles, gmKitMode); }
    void listFolderAgain() override { processor.scanSampleFolder(); }
    void changeFolderSparing (const juce::File& folder, std::uint32_t spared) override { processor.setSampleFolderSparing (folder, spared); }
    bool relinkNamesake (int pad, const juce::String& path, juce::int64 size) override { return processor.relinkSample (pad, path, size); }
    void mixChanged() override { processor.publishMix(); }
    // Kit steps may work in the background only when the processor allows it.
    bool actsForWindow() const override { return processor.mayWorkInBackground(); }

private:
    ValtorineAudioProcessor& processor;
};

ValtorineAudioProcessor::ValtorineAudioProcessor()
    : juce::AudioProcessor (busesFor (juce::PluginHostType::getPluginLoadedAs())),
      kitSteps (std::make_unique<KitSteps> (*this))
{
    // Registered before any load or folder scan can ask formatManager for a reader.
    SampleFormats::registerAll (formatManager);
    // Built here, on the message thread, so the audio thread only ever reads the grooves.
    takeGrooveSettings ({});

    // Every pad starts unlocked, with no length, position -1, unit gain and no triggers counted.
    for (int pad = 0; pad < numPads; ++pad)
    {
        padLocked[pad] = false;
        padLengths[pad] = 0;
        padPositions[pad] = -1;
        padGains[pad] = 1.0f;
        padTriggerCounts[pad] = 0;
    }
}

ValtorineAudioProcessor::~ValtorineAudioProcessor()
{
    // A load or a scan finishing now would reach a processor going away.
    grooveKitWatch.watch (false);
    folderListing.shutDown();
    padSlots.shutDown();
}

std::uint32_t ValtorineAudioProcessor::padsLoading() const
{
    return padSlots.backgroundLoads().padsLoading();
}

juce::StringArray ValtorineAudioProcessor::takeLoadFailures()
{
    const juce::ScopedLock padStateWriter (padStateLock);
    return padSlots.backgroundLoads().takeFailures();
}

// Loads go to the background only when mayWorkInBackground allows it; callers here treat a zero
// result as nothing loaded.
std::uint32_t ValtorineAudioProcessor::loadPads (const std::vector<PadSlots::PadLoad>& loads)
{
    return padSlots.loadPads (loads, mayWorkInBackground());
}

// Stops a folder listing as well, then returns every pad still loading to what it played before.
void ValtorineAudioProcessor::revertBackgroundLoads()
{
    folderListing.cancel();
    padSlots.backgroundLoads().revertAll();
}

const juce::String ValtorineAudioProcessor::getName() const { return "Valtorine"; }

// The block size is not used; only the rate reaches the pads.
void ValtorineAudioProcessor::prepareToPlay (double sampleRate, int)
{
    {
        // A new rate converts the audio the pads play, not audio waiting for a bar line.
        const juce::ScopedLock padStateWriter (padStateLock);
        cancelBarRoll();
    }

    padRateChange.prepare (sampleRate);
}

void ValtorineAudioProcessor::releaseResources() {}

// Goes through the kit target, so a mode change takes the same path as one made by a kit.
void ValtorineAudioProcessor::setGmKitMode (bool shouldBeOn)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    kitSteps->takeGmKitMode (shouldBeOn);
}

bool ValtorineAudioProcessor::isGmKitMode() const noexcept
{
    return padEngine.isGmKitMode();
}

void ValtorineAudioProcessor::setPadRole (int padIndex, PadRole role)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    kitSteps->takeRole (padIndex, role, padEngine.isGmKitMode());
}

// The groove is added here because it lives in the processor, not among the fields KitTarget was
// given.
KitModel ValtorineAudioProcessor::capturePads() const
{
    const juce::ScopedLock padStateReader (padStateLock);
    auto kit = kitSteps->capture (padEngine.isGmKitMode(), padPicks.getTogether());
    kit.groove = groove;
    return kit;
}

void ValtorineAudioProcessor::recordPadsStep (const std::function<void()>& action) { undoSteps.record (action); }
bool ValtorineAudioProcessor::undoPadsStep() { return undoSteps.undo(); }
bool ValtorineAudioProcessor::redoPadsStep() { return undoSteps.redo(); }

bool ValtorineAudioProcessor::canUndo() const { return undoSteps.canUndo(); }
bool ValtorineAudioProcessor::canRedo() const { return undoSteps.canRedo(); }

LibraryAnalyser::Progress ValtorineAudioProcessor::analysisProgress() const { return libraryAnalyser.getProgress(); }
juce::String ValtorineAudioProcessor::sampleIndexProblem() const { return libraryAnalyser.getIndexProblem(); }

bool ValtorineAudioProcessor::relinksMissingSamples()
{
    const juce::ScopedLock padStateReader (padStateLock);
    return userSettings.relinksMissingSamples();
}

bool ValtorineAudioProcessor::setRelinksMissingSamples (bool shouldRelink)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    return userSettings.setRelinksMissingSamples (shouldRelink);
}

bool ValtorineAudioProcessor::isNeverPickListEmpty()
{
    const juce::ScopedLock padStateReader (padStateLock);
    return neverPickList.isEmpty();
}

// Undo snapshots are applied with the undo policy, so KitApplier can treat them differently from
// host state.
void ValtorineAudioProcessor::restorePads (const KitModel& snapshot)
{
    applyKit (snapshot, KitApplyPolicy::undo());
}

KitApplied ValtorineAudioProcessor::applyKit (const KitModel& kit, const KitApplyPolicy& policy)
{
    {
        // A kit, an undo step or the host's state takes over from loads still running: the pads
        // are first what they play, so that the kit's files are compared with those. Let go
        // again at once: a restore decodes its files with the pad data unlocked.
        const juce::ScopedLock padStateWriter (padStateLock);
        revertBackgroundLoads();
        // Heard at once, not at a bar line.
        cancelBarRoll();
    }

    return KitApplier (*kitSteps, padSlots).apply (kit, policy);
}

void ValtorineAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // In real time a block never waits; loads still running are heard once they end.
    if (auto& loads = padSlots.backgroundLoads(); isNonRealtime() && loads.padsLoading() != 0)
        loads.installForOfflineBlock();

    // Stays -1 unless the groove player reports an armed bar line inside this block.
    int barFrame = -1;
    const auto numGrooveHits = grooveHitsFor (buffer.getNumSamples(), barFrame);
    // Made from a captureless lambda and a void pointer, so nothing is allocated on the audio
    // thread; it swaps in the pads staged for the bar at barFrame.
    const PadFrameAction barRoll { barFrame, [] (void* slots) noexcept { static_cast<PadSlots*> (slots)->swapStaged(); }, &padSlots };

    // The buffer also holds the input bus's channels; the output layout decides the mix.
    padEngine.render (buffer, midiMessages, std::min (buffer.getNumChannels(), getTotalNumOutputChannels()),
                      grooveHits.data(), numGrooveHits, barRoll);
}

// Fills grooveHits for this block and returns how many there are; it returns zero, with barFrame
// -1, when the groove is stopped or rendering is offline.
int ValtorineAudioProcessor::grooveHitsFor (int numFrames, int& barFrame)
{
    barFrame = -1;

    // A bounce renders the project's own notes: the groove is only for listening.
    if (! groovePlayer.isPlaying() || isNonRealtime())
        return 0;

    // Stays empty when there is no playhead, the host is stopped, or position or tempo is missing;
    // hitsFor then gets no host position.
    std::optional<GroovePlayer::HostPosition> transport;

    if (auto* host = getPlayHead())
        if (const auto position = host->getPosition(); position.hasValue() && position->getIsPlaying())
            if (const auto beats = position->getPpqPosition(), bpm = position->getBpm(); beats.hasValue() && bpm.hasValue())
                transport = GroovePlayer::HostPosition { *beats, *bpm };

    // The rate the pads are made for: the one prepareToPlay gave.
    const auto rate = padSlots.hostRate() > 0.0 ? padSlots.hostRate() : getSampleRate();
    return groovePlayer.hitsFor (numFrames, rate, transport, grooveHits.data(), barFrame);
}

// Starting and stopping both drop a waiting bar roll and clear rolledForBar, so after a restart
// the first roll boundary can be armed again.
void ValtorineAudioProcessor::setGroovePlaying (bool shouldPlay)
{
    {
        const juce::ScopedLock padStateWriter (padStateLock);
        cancelBarRoll();
        rolledForBar = -1;
    }

    if (shouldPlay)
    {
        // Pads are chosen before start, so the first hits use the current kit.
        chooseGroovePads();
        groovePlayer.start();
    }
    else
    {
        groovePlayer.stop();
    }

    // The kit is watched only while the groove plays; the destructor turns the watch off in the
    // same way.
    grooveKitWatch.watch (shouldPlay);
}

// Disarms the bar and releases held installs, so pads waiting for a bar line install now. Every
// caller here holds padStateLock.
void ValtorineAudioProcessor::cancelBarRoll()
{
    groovePlayer.armBar (-1);
    padSlots.releaseHold();
}

void ValtorineAudioProcessor::followGroove()
{
    // Gives up on this call, rather than waiting, when another thread holds the pad data.
    const juce::ScopedTryLock padStateWriter (padStateLock);

    if (! padStateWriter.isLocked())
        return;

    chooseGroovePads();

    // Swapped in on its bar line: the pads still loading are heard as their loads end.
    if (groovePlayer.takeReachedBar() >= 0)
        padSlots.releaseHold();

    const auto every = groove.rollEveryBars;
    // Whole bars played: 6.3 bars played counts as bar 6.
    const auto bar = static_cast<std::int64_t> (std::floor (groovePlayer.barsPlayed()));
    const auto armed = groovePlayer.armedBarNow();

    // Off, stopped, or a host that jumped back from the bar armed: nothing waits any more.
    if (every == 0 || ! groovePlayer.isPlaying() || armed > bar + every)
    {
        if (armed >= 0)
            cancelBarRoll();

        return;
    }

    // The first roll bar after this one: every 4, bar 6 gives (6 / 4 + 1) * 4 = 8.
    const auto nextRoll = (bar / every + 1) * every;

    // Arms only in the bar just before a roll bar, once per roll bar, and never while one is
    // armed: at bar 6, nextRoll 8 is not 7, so it waits; at bar 7, 8 equals 7 + 1, so bar 8 is
    // armed.
    if (armed >= 0 || nextRoll != bar + 1 || nextRoll == rolledForBar)
        return;

    rolledForBar = nextRoll;
    // Installs for unlocked pads are held, so the reroll can load them while the audio thread
    // keeps playing the old samples until the armed bar.
    padSlots.holdInstalls (padPicks.unlockedPads());
    // Recorded as an undo step; the action keeps a BackgroundLoads alive while it rerolls the
    // unlocked pads.
    recordPadsStep ([this]
                    {
                        const BackgroundLoads inBackground (*this);
                        rerollUnlockedPads();
                    });
    groovePlayer.armBar (nextRoll);
    ++grooveRolls;
}

bool ValtorineAudioProcessor::isGroovePlaying() const noexcept { return groovePlayer.isPlaying(); }

// The player gets the resolved index and tempo; getGroove and getGrooveTempo read the settings
// back through grooveSettings, which relocks the same lock.
void ValtorineAudioProcessor::takeGrooveSettings (const GrooveSettings& settings)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    groove = settings;
    groovePlayer.setGroove (getGroove());
    groovePlayer.setTempo (getGrooveTempo());
}

GrooveSettings ValtorineAudioProcessor::grooveSettings() const
{
    const juce::ScopedLock padStateReader (padStateLock);
    return groove;
}

// Out-of-range indexes are ignored. Index 0 is stored as an empty name, and choosing a groove
// clears any custom tempo, so it plays at its own default.
void ValtorineAudioProcessor::setGroove (int grooveIndex)
{
    const auto& grooves = GrooveLibrary::all();

    if (grooveIndex < 0 || grooveIndex >= static_cast<int> (grooves.size()))
        return;

    auto settings = grooveSettings();
    settings.grooveName = grooveIndex == 0 ? juce::String() : grooves[static_cast<size_t> (grooveIndex)].name;
    settings.bpm = 0;
    takeGrooveSettings (settings);
}

int ValtorineAudioProcessor::getGroove() const
{
    const auto settings = grooveSettings();
    // A groove this version does not know plays the first one, and keeps its name for saves.
    return juce::jmax (0, settings.grooveName.isEmpty() ? 0 : GrooveLibrary::indexOf (settings.grooveName));
}

void ValtorineAudioProcessor::setGrooveTempo (int bpm)
{
    auto settings = grooveSettings();
    // Clamped first; if the groove's default were 120, setting 120 would store 0, and
    // getGrooveTempo would read back 120.
    const auto tempo = juce::jlimit (GrooveSettings::minBpm, GrooveSettings::maxBpm, bpm);
    // The groove's own tempo is stored as none, so the default stays unwritten.
    settings.bpm = tempo == GrooveLibrary::all()[static_cast<size_t> (getGroove())].defaultBpm ? 0 : tempo;
    takeGrooveSettings (settings);
}

int ValtorineAudioProcessor::getGrooveTempo() const
{
    const auto settings = grooveSettings();
    return settings.bpm != 0 ? settings.bpm : GrooveLibrary::all()[static_cast<size_t> (getGroove())].defaultBpm;
}

void ValtorineAudioProcessor::setRollEveryBars (int bars)
{
    auto settings = grooveSettings();
    const auto offered = std::find (std::begin (GrooveSettings::rollChoices), std::end (GrooveSettings::rollChoices), bars);
    // Only values listed in rollChoices are kept; any other value turns rolling off (0).
    settings.rollEveryBars = offered != std::end (GrooveSettings::rollChoices) ? bars : 0;
    takeGrooveSettings (settings);
}

int ValtorineAudioProcessor::getRollEveryBars() const { return grooveSettings().rollEveryBars; }

// A pad is playable when it has a path and its file is not missing; categories are looked up only
// for playable pads. The choice goes to the player and is also returned.
GroovePadChoice::PadsByRole ValtorineAudioProcessor::chooseGroovePads()
{
    const juce::ScopedLock padStateReader (padStateLock);
    std::array<GroovePadChoice::Pad, numPads> pads;

    for (int pad = 0; pad < numPads; ++pad)
    {
        auto& choice = pads[static_cast<size_t> (pad)];
        choice.playable = padSamplePaths[pad].isNotEmpty() && ! padSampleMissing[pad];
        choice.role = padRoles[pad];

        if (choice.playable)
            choice.category = padPicks.categoryOf (padSamplePaths[pad]);
    }

    const auto chosen = GroovePadChoice::choose (pads, padEngine.isGmKitMode());
    groovePlayer.setPads (chosen);
    return chosen;
}

bool ValtorineAudioProcessor::setPadMix (int padIndex, const PadMix& mix)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    return padSlots.setMix (padIndex, mix, mayWorkInBackground());
}

void ValtorineAudioProcessor::setTogether (int percent)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    padPicks.setTogether (percent);
}

int ValtorineAudioProcessor::getTogether() const { return padPicks.getTogether(); }

void ValtorineAudioProcessor::setMatchLevels (bool shouldMatch)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    matchLevels = shouldMatch;
    publishMix();
}

void ValtorineAudioProcessor::publishMix()
{
    std::array<float, numPads> trims {};

    // With matching off, the engine gets zero trims in place of padLevelTrims.
    if (matchLevels)
        std::copy (std::begin (padLevelTrims), std::end (padLevelTrims), trims.begin());

    padEngine.setMix (padMixes, trims);
}

float ValtorineAudioProcessor::takePadPeak (int padIndex)
{
    const juce::ScopedLock padStateReader (padStateLock);
    // The peak is read at the rate the slots were prepared for.
    return padEngine.recentPeak (padIndex, padSlots.hostRate());
}

float ValtorineAudioProcessor::takeOutputPeak() { return padEngine.takeOutputPeak(); }

void ValtorineAudioProcessor::auditionPad (int padIndex)
{
    padEngine.audition (padIndex);
}

double ValtorineAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool ValtorineAudioProcessor::acceptsMidi() const { return true; }
bool ValtorineAudioProcessor::producesMidi() const { return false; }
bool ValtorineAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* ValtorineAudioProcessor::createEditor() { return new PluginEditor (*this); }
bool ValtorineAudioProcessor::hasEditor() const { return true; }

int ValtorineAudioProcessor::getNumPrograms() { return 1; }
int ValtorineAudioProcessor::getCurrentProgram() { return 0; }
void ValtorineAudioProcessor::setCurrentProgram (int) {}
const juce::String ValtorineAudioProcessor::getProgramName (int) { return {}; }
void ValtorineAudioProcessor::changeProgramName (int, const juce::String&) {}

// Only the main output is checked: it must be mono or stereo, and any input layout is accepted.
bool ValtorineAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return isStereo (output) || isMono (output);
}

void ValtorineAudioProcessor::setSampleFolder (const juce::File& folder)
{
    setSampleFolderSparing (folder, 0);
}

// sparedPads has bit n set for pad n. The listing gets its complement, and only after a successful
// list do the unlocked, unspared pads reroll: spared 0b101 keeps pads 0 and 2. folderLoaded is set
// before the listing ends.
void ValtorineAudioProcessor::setSampleFolderSparing (const juce::File& folder, std::uint32_t sparedPads)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    sampleFolder = folder;
    folderLoaded = true;

    if (folderListing.list (~sparedPads, mayWorkInBackground()))
        rerollPads (padPicks.unlockedPads() & ~sparedPads);
}

void ValtorineAudioProcessor::scanSampleFolder()
{
    const juce::ScopedLock padStateWriter (padStateLock);
    // Passes 0 where setSampleFolderSparing passes the pads not spared, and it rerolls nothing
    // here.
    folderListing.list (0, mayWorkInBackground());
}

// Takes the new file list, starts analysis of it within the folder, and tells the picker that the
// list changed; no lock is taken here.
void ValtorineAudioProcessor::useFolderList (juce::StringArray&& files)
{
    sampleFiles = std::move (files);
    libraryAnalyser.analyse (sampleFolder, sampleFiles);
    padPicks.folderListed();
}

std::optional<int> ValtorineAudioProcessor::folderScanProgress() const
{
    return folderListing.progress();
}

void ValtorineAudioProcessor::loadRandomSample (int padIndex)
{
    // A one-pad bit set: pad 3 gives 8. padIndex must be below 32 for the shift to work.
    rerollPads (1u << padIndex);
}

bool ValtorineAudioProcessor::loadSimilarSample (int padIndex)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    const auto next = padPicks.similar (padIndex);
    // The pad keeps its mix; false when there is no similar file or the slots report nothing
    // loaded.
    return next.has_value() && loadPads ({ { padIndex, *next, padMixes[padIndex] } }) != 0;
}

void ValtorineAudioProcessor::neverPickPadSample (int padIndex)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    // Copied before the reroll replaces it; an empty pad is left as it is.
    const auto path = padSamplePaths[padIndex];

    if (path.isEmpty())
        return;

    neverPickList.add (path);
    loadRandomSample (padIndex);
}

void ValtorineAudioProcessor::clearNeverPickList()
{
    const juce::ScopedLock padStateWriter (padStateLock);
    neverPickList.clear();
}

void ValtorineAudioProcessor::correctPadCategory (int padIndex, DrumCategory category)
{
    const juce::ScopedLock padStateWriter (padStateLock);

    // An empty pad records no correction.
    if (padSamplePaths[padIndex].isNotEmpty())
        categoryCorrections.set (padSamplePaths[padIndex], category);
}

std::optional<DrumCategory> ValtorineAudioProcessor::categoryOf (const juce::String& path)
{
    const juce::ScopedLock padStateReader (padStateLock);
    return padPicks.categoryOf (path);
}

void ValtorineAudioProcessor::seedRandomPicks (juce::int64 seed)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    padPicks.seed (seed);
}

void ValtorineAudioProcessor::setPadLocked (int padIndex, bool shouldBeLocked)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    padLocked[padIndex] = shouldBeLocked;
}

bool ValtorineAudioProcessor::loadSampleFromFile (int padIndex, const juce::File& file)
{
    return padSlots.loadFile (padIndex, file);
}

void ValtorineAudioProcessor::rerollUnlockedPads()
{
    // The locks too are the pads' data: a host may be restoring them on its own thread.
    const juce::ScopedLock padStateWriter (padStateLock);
    rerollPads (padPicks.unlockedPads());
}

// Rerolls the unlocked pads that are outside their roles and returns the locked ones still
// outside. For example, outside 0b0110 and unlocked 0b0011 reroll pad 1 and return 0b0100 for pad
// 2.
std::uint32_t ValtorineAudioProcessor::rollPadsIntoTheirRoles()
{
    const juce::ScopedLock padStateWriter (padStateLock);
    const auto outside = padPicks.padsOutsideTheirRoles();
    const auto unlocked = padPicks.unlockedPads();

    if ((outside & unlocked) != 0)
        rerollPads (outside & unlocked);

    return outside & ~unlocked;
}

std::uint32_t ValtorineAudioProcessor::padsOutsideTheirRoles()
{
    const juce::ScopedLock padStateReader (padStateLock);
    return padPicks.padsOutsideTheirRoles();
}

KitRollPlanner::RollPack ValtorineAudioProcessor::lastRollPack()
{
    const juce::ScopedLock padStateReader (padStateLock);
    return padPicks.lastRollPack();
}

void ValtorineAudioProcessor::rerollPads (std::uint32_t pads)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    std::vector<PadSlots::PadLoad> loads;

    // Only the pads the picker returns are loaded, each with its current mix.
    for (const auto& pick : padPicks.roll (pads))
        loads.push_back ({ pick.pad, pick.file, padMixes[pick.pad] });

    loadPads (loads);
}

void ValtorineAudioProcessor::rerollAfterScan (std::uint32_t pads)
{
    // Only unlocked pads among those asked for reroll, with a BackgroundLoads alive for the
    // duration.
    const BackgroundLoads inBackground (*this);
    rerollPads (padPicks.unlockedPads() & pads);
}

bool ValtorineAudioProcessor::relinkSample (int padIndex, const juce::String& missingPath, juce::int64 knownSize)
{
    const juce::ScopedLock padStateWriter (padStateLock);

    // Relinks only after a folder has been set and only while the setting is on.
    if (! folderLoaded || ! userSettings.relinksMissingSamples())
        return false;

    // padPicks.namesake gets the missing path and the known size; a file it finds loads with the
    // pad's mix.
    const auto found = padPicks.namesake (missingPath, knownSize);
    return found.has_value() && loadPads ({ { padIndex, *found, padMixes[padIndex] } }) != 0;
}

void ValtorineAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock padStateReader (padStateLock);
    // Sizes let a later relink tell namesakes apart; only written while relinking is on, so the
    // state is otherwise as it always was.
    const auto state = HostStateFormat::write (capturePads(), userSettings.relinksMissingSamples());
    // The second argument makes the stream append to whatever destData already holds.
    juce::MemoryOutputStream stream (destData, true);
    state.writeToStream (stream);
}

void ValtorineAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Empty data leaves the pads as they are, as does data that readBlob cannot read.
    if (sizeInBytes <= 0)
        return;

    // A restored pad plays its stored file or nothing: never the previous project's sample
    // under the restored name.
    if (const auto kit = HostStateFormat::readBlob (data, static_cast<size_t> (sizeInBytes)))
        applyKit (*kit, KitApplyPolicy::hostState());
}

// JUCE's plug-in wrappers call this for each new instance; the caller owns the returned processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ValtorineAudioProcessor();
}
