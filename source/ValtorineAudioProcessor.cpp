#include "ValtorineAudioProcessor.h"

#include "PluginEditor.h"
#include "kit/HostStateFormat.h"
#include "kit/KitApplier.h"
#include "loading/HitLoudness.h"
#include "loading/LevelTargets.h"
#include "loading/SampleFormats.h"
#include "loading/SampleLoadPool.h"
#include "loading/SampleLoader.h"
#include "loading/SampleRateConverter.h"
#include "loading/SampleShaper.h"
#include "picking/PadFilePicker.h"
#include "picking/SampleRelinker.h"
#include "playing/GmDrumMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
bool isStereo (const juce::AudioChannelSet& set) { return set == juce::AudioChannelSet::stereo(); }
bool isMono (const juce::AudioChannelSet& set) { return set == juce::AudioChannelSet::mono(); }
} // namespace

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

static_assert (ValtorineAudioProcessor::numPads == PadEngine::numPads);

ValtorineAudioProcessor::ValtorineAudioProcessor()
    : juce::AudioProcessor (busesFor (juce::PluginHostType::getPluginLoadedAs()))
{
    SampleFormats::registerAll (formatManager);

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
    folderListing.shutDown();
    backgroundPadLoads.shutDown();
}

namespace
{
/** The processor whose BackgroundLoads this thread is in, if any: a host restoring a state on
    its own thread meanwhile must still find its pads loaded when the call returns. */
thread_local const ValtorineAudioProcessor* processorLoadingInBackground = nullptr;
} // namespace

ValtorineAudioProcessor::BackgroundLoads::BackgroundLoads (const ValtorineAudioProcessor& owner)
    : previous (std::exchange (processorLoadingInBackground, &owner))
{
}

ValtorineAudioProcessor::BackgroundLoads::~BackgroundLoads()
{
    processorLoadingInBackground = previous;
}

std::uint32_t ValtorineAudioProcessor::padsLoading() const
{
    return backgroundPadLoads.padsLoading();
}

juce::StringArray ValtorineAudioProcessor::takeLoadFailures()
{
    const juce::ScopedLock padStateWriter (padStateLock);
    return backgroundPadLoads.takeFailures();
}

std::uint32_t ValtorineAudioProcessor::loadPads (const std::vector<PadLoad>& loads)
{
    std::uint32_t loaded = 0;

    if (loadsInBackground (loads))
    {
        for (const auto& load : loads)
        {
            backgroundPadLoads.start (load.pad, load.file, load.mix, BackgroundPadLoads::OnFailure::showBefore);
            loaded |= 1u << load.pad;
        }

        return loaded;
    }

    prefetch (loads);

    for (const auto& load : loads)
    {
        if (loadSampleFromFile (load.pad, load.file))
            loaded |= 1u << load.pad;
        else if (mayWorkInBackground())
        {
            // The window says so, as for a large file.
            const juce::ScopedLock padStateWriter (padStateLock);
            backgroundPadLoads.reportFailure (load.file);
        }
    }

    return loaded;
}

bool ValtorineAudioProcessor::mayWorkInBackground() const
{
    return processorLoadingInBackground == this;
}

bool ValtorineAudioProcessor::loadsInBackground (const std::vector<PadLoad>& loads) const
{
    if (loads.empty() || ! mayWorkInBackground())
        return false;

    juce::Array<juce::File> files;

    for (const auto& load : loads)
        files.add (load.file);

    return BackgroundPadLoader::isLargeWork (files);
}

void ValtorineAudioProcessor::revertBackgroundLoads()
{
    folderListing.cancel();
    backgroundPadLoads.revertAll();
}

const juce::String ValtorineAudioProcessor::getName() const { return "Valtorine"; }

void ValtorineAudioProcessor::prepareToPlay (double sampleRate, int)
{
    padRateChange.prepare (sampleRate);
}

void ValtorineAudioProcessor::releaseResources() {}

void ValtorineAudioProcessor::setGmKitMode (bool shouldBeOn)
{
    const juce::ScopedLock padStateWriter (padStateLock);

    for (int pad = 0; pad < numPads; ++pad)
    {
        padRoles[pad] = shouldBeOn ? PadRole (GmDrumMap::roles()[static_cast<size_t> (pad)]) : PadRole();

        if (! shouldBeOn)
            padRoleFellBack[pad] = false;
    }

    padEngine.setRouting (padRoles, shouldBeOn);
}

bool ValtorineAudioProcessor::isGmKitMode() const noexcept
{
    return padEngine.isGmKitMode();
}

void ValtorineAudioProcessor::setPadRole (int padIndex, PadRole role)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    padRoles[padIndex] = role;

    if (! role.has_value())
        padRoleFellBack[padIndex] = false;

    padEngine.setRouting (padRoles, padEngine.isGmKitMode());
}

static_assert (KitModel::numPads == ValtorineAudioProcessor::numPads);

KitModel ValtorineAudioProcessor::capturePads() const
{
    const juce::ScopedLock padStateReader (padStateLock);
    KitModel kit;

    for (int pad = 0; pad < numPads; ++pad)
        kit.pads[static_cast<size_t> (pad)] = { padSamplePaths[pad], padSampleNames[pad], padLocked[pad],
                                                padSampleMissing[pad], padRoles[pad], padRoleFellBack[pad],
                                                -1, padMixes[pad] };

    kit.folderPath = sampleFolder.getFullPathName();
    kit.folderLoaded = folderLoaded;
    kit.gmKitMode = padEngine.isGmKitMode();
    kit.matchLevels = matchLevels;
    kit.together = kitRollPlanner.getTogether();
    return kit;
}

void ValtorineAudioProcessor::recordPadsStep (const std::function<void()>& action)
{
    if (stepsRecording > 0)
    {
        action();
        return;
    }

    auto before = capturePads();
    ++stepsRecording;
    action();
    --stepsRecording;

    // An action that changed nothing (Randomize with every pad locked) is no step.
    if (capturePads() != before)
    {
        const juce::ScopedLock padStateWriter (padStateLock);
        rollHistory.addStep (std::move (before));
    }
}

bool ValtorineAudioProcessor::undoPadsStep() { return takeHistoryStep (&RollHistory::undo); }
bool ValtorineAudioProcessor::redoPadsStep() { return takeHistoryStep (&RollHistory::redo); }

bool ValtorineAudioProcessor::takeHistoryStep (std::optional<KitModel> (RollHistory::*step) (KitModel))
{
    const juce::ScopedLock padStateWriter (padStateLock);
    const auto snapshot = (rollHistory.*step) (capturePads());

    if (snapshot.has_value())
        restorePads (*snapshot);

    return snapshot.has_value();
}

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
    }

    return KitApplier (*this).apply (kit, policy);
}

std::uint32_t ValtorineAudioProcessor::prefetch (const std::vector<PadLoad>& loads)
{
    std::vector<SampleLoadPool::Request> requests;
    const auto rate = hostSampleRate.load();

    for (const auto& load : loads)
        requests.push_back ({ load.file, rate, load.mix });

    // Decoded in parallel, with the pad data unlocked unless the caller holds it: only
    // installing needs it.
    auto results = loadPool->prepareAll (requests);
    std::uint32_t loadable = 0;

    const juce::ScopedLock padStateWriter (padStateLock);

    for (size_t i = 0; i < loads.size(); ++i)
    {
        if (results[i].has_value())
            loadable |= 1u << loads[i].pad;

        prefetchedSamples[loads[i].pad] = Prefetch { loads[i].file.getFullPathName(), rate, std::move (results[i]) };
    }

    return loadable;
}

void ValtorineAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // In real time a block never waits; loads still running are heard once they end.
    if (isNonRealtime() && backgroundPadLoads.padsLoading() != 0)
        backgroundPadLoads.installForOfflineBlock();

    // The buffer also holds the input bus's channels; the output layout decides the mix.
    padEngine.render (buffer, midiMessages, std::min (buffer.getNumChannels(), getTotalNumOutputChannels()));
}

bool ValtorineAudioProcessor::setPadMix (int padIndex, const PadMix& mix)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    const auto previous = std::exchange (padMixes[padIndex], mix);

    if (! previous.shapesLike (mix) && ! reshapePad (padIndex, previous))
    {
        padMixes[padIndex] = previous;
        return false;
    }

    publishMix();
    return true;
}

bool ValtorineAudioProcessor::reshapePad (int padIndex, const PadMix& playingShape)
{
    if (reshapesInBackground (padIndex))
    {
        // Prepared again from the file: the pad's decoded original stays its own meanwhile,
        // and copying it could cost as much as the shaping.
        backgroundPadLoads.start (padIndex, juce::File (padSamplePaths[padIndex]), padMixes[padIndex],
                                  backgroundPadLoads.failureOf (padIndex).value_or (BackgroundPadLoads::OnFailure::showBefore),
                                  playingShape);
        return true;
    }

    if (! installPlayable (padIndex))
        return false;

    // A load still on its way is shaped when it arrives; the pad's audio meanwhile is shaped now.
    backgroundPadLoads.notePlayingShape (padIndex, padMixes[padIndex]);
    return true;
}

bool ValtorineAudioProcessor::reshapesInBackground (int padIndex) const
{
    if (! mayWorkInBackground() || padSampleMissing[padIndex] || ! juce::File::isAbsolutePath (padSamplePaths[padIndex]))
        return false;

    // Its new file is still on its way: that one is to be shaped, not the audio it replaces.
    if ((backgroundPadLoads.padsLoading() & (1u << padIndex)) != 0)
        return true;

    const auto& decoded = padDecodedSamples[padIndex];
    const auto& original = decoded.audio.getNumChannels() > 0 ? decoded.audio : padBuffers[padIndex];
    return BackgroundPadLoader::isLargeReshape (original.getNumSamples());
}

bool ValtorineAudioProcessor::installPlayable (int padIndex)
{
    keepOriginalIfShaped (padIndex);
    return applyPlayableUpdate (padIndex, playableUpdateFor (padIndex));
}

void ValtorineAudioProcessor::keepOriginalIfShaped (int padIndex)
{
    // A pad playing its file as decoded holds the only copy of it in its buffer: keep it as the
    // original every later shape starts from.
    if (auto& decoded = padDecodedSamples[padIndex];
        padMixes[padIndex].shapesSample() && decoded.sampleRate > 0.0 && decoded.audio.getNumChannels() == 0)
        decoded.audio = padBuffers[padIndex];
}

ValtorineAudioProcessor::PlayableUpdate ValtorineAudioProcessor::playableUpdateFor (int padIndex) const
{
    return playableUpdateFrom (padDecodedSamples[padIndex], padBuffers[padIndex], padMixes[padIndex], hostSampleRate.load());
}

ValtorineAudioProcessor::PlayableUpdate ValtorineAudioProcessor::playableUpdateFrom (const DecodedSample& decoded,
                                                                                      const juce::AudioBuffer<float>& playing,
                                                                                      const PadMix& mix, double rate)
{
    if (decoded.sampleRate <= 0.0)
        return {};

    if (mix.shapesSample())
    {
        auto shaped = SampleShaper::shape (decoded, rate, mix);
        return shaped.has_value() ? PlayableUpdate { PlayableUpdate::Kind::install, std::move (*shaped) }
                                  : PlayableUpdate { PlayableUpdate::Kind::refused, {} };
    }

    const auto converts = rate > 0.0 && decoded.sampleRate != rate;

    if (decoded.audio.getNumChannels() > 0)
        return converts ? PlayableUpdate { PlayableUpdate::Kind::install, SampleRateConverter::convert (decoded.audio, decoded.sampleRate, rate) }
                        : PlayableUpdate { PlayableUpdate::Kind::playOriginal, {} };

    // The pad plays its decoded audio as is; that original is kept for later conversions.
    if (converts)
        return { PlayableUpdate::Kind::installKeepingOriginal, SampleRateConverter::convert (playing, decoded.sampleRate, rate) };

    return {};
}

bool ValtorineAudioProcessor::applyPlayableUpdate (int padIndex, PlayableUpdate&& update)
{
    auto& decoded = padDecodedSamples[padIndex];

    switch (update.kind)
    {
        case PlayableUpdate::Kind::none:                   return true;
        case PlayableUpdate::Kind::refused:                return false;
        case PlayableUpdate::Kind::install:                replaceSample (padIndex, std::move (update.audio)); return true;
        case PlayableUpdate::Kind::playOriginal:           replaceSample (padIndex, std::move (decoded.audio)); return true;
        case PlayableUpdate::Kind::installKeepingOriginal: decoded.audio = installSample (padIndex, std::move (update.audio)); return true;
    }

    return true;
}

void ValtorineAudioProcessor::setTogether (int percent)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    kitRollPlanner.setTogether (percent);
}

int ValtorineAudioProcessor::getTogether() const { return kitRollPlanner.getTogether(); }

void ValtorineAudioProcessor::setMatchLevels (bool shouldMatch)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    matchLevels = shouldMatch;
    publishMix();
}

void ValtorineAudioProcessor::publishMix()
{
    std::array<PadMix, numPads> mixes;
    std::array<float, numPads> trims {}, velocityAmounts {};
    std::array<int, numPads> chokeGroups {};

    for (size_t pad = 0; pad < numPads; ++pad)
    {
        mixes[pad] = padMixes[pad];
        trims[pad] = matchLevels ? padLevelTrims[pad] : 0.0f;
        velocityAmounts[pad] = padMixes[pad].velocityAmount;
        chokeGroups[pad] = padMixes[pad].chokeGroup;
    }

    padEngine.setMix (MixGains::compute (mixes, trims), velocityAmounts, chokeGroups);
}

float ValtorineAudioProcessor::takePadPeak (int padIndex)
{
    const juce::ScopedLock padStateReader (padStateLock);
    const auto& audio = padBuffers[padIndex];
    const auto position = padPositions[padIndex].load();

    // Stopped at -1, or at its length when its last frame ended a block.
    if (position <= 0 || position >= padLengths[padIndex] || audio.getNumChannels() == 0)
        return 0.0f;

    // What the window's refresh interval played, or thereabouts.
    const auto rate = hostSampleRate.load() > 0.0 ? hostSampleRate.load() : 48000.0;
    const auto windowStart = std::max (0, position - static_cast<int> (rate / 30.0));
    auto sourcePeak = 0.0f;

    for (int channel = 0; channel < std::min (2, audio.getNumChannels()); ++channel)
        sourcePeak = std::max (sourcePeak, audio.getMagnitude (channel, windowStart, position - windowStart));

    const auto gains = padEngine.mixGainsOf (padIndex);
    return sourcePeak * padGains[padIndex].load() * std::max (std::abs (gains.left), std::abs (gains.right));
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

bool ValtorineAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return isStereo (output) || isMono (output);
}

void ValtorineAudioProcessor::setSampleFolder (const juce::File& folder)
{
    setSampleFolderSparing (folder, 0);
}

void ValtorineAudioProcessor::setSampleFolderSparing (const juce::File& folder, std::uint32_t sparedPads)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    sampleFolder = folder;
    folderLoaded = true;

    if (folderListing.list (~sparedPads))
        rerollPads (unlockedPads() & ~sparedPads);
}

void ValtorineAudioProcessor::scanSampleFolder()
{
    const juce::ScopedLock padStateWriter (padStateLock);
    folderListing.list (0);
}

std::optional<int> ValtorineAudioProcessor::folderScanProgress() const
{
    return folderListing.progress();
}

void ValtorineAudioProcessor::loadRandomSample (int padIndex)
{
    rerollPads (1u << padIndex);
}

bool ValtorineAudioProcessor::loadSimilarSample (int padIndex)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    const auto current = padSamplePaths[padIndex];

    if (current.isEmpty())
        return false;

    const auto role = padRoles[padIndex];
    const auto& roleFiles = role.has_value() ? padFilePicker.filesOfRole (*role, sampleFolder).all : sampleFiles;
    const auto& candidates = roleFiles.isEmpty() ? sampleFiles : roleFiles;
    const auto& neverPicked = neverPickList.paths();
    const auto heldElsewhere = pathsHeldByOtherPads (padIndex);

    const auto isExcluded = [&] (const juce::String& path) { return neverPicked.count (path) > 0 || heldElsewhere.contains (path); };
    // While rolls keep together, the kit's own pack is tried first.
    const auto inKitPack = kitRollPlanner.candidatesInKitPack (candidates, padSamplePaths, padIndex, sampleFiles, sampleFolder);
    auto next = inKitPack.isEmpty() ? juce::String() : similarSoundFinder.findNext (padIndex, current, inKitPack, sampleCatalogue, isExcluded);

    if (next.isEmpty())
        next = similarSoundFinder.findNext (padIndex, current, candidates, sampleCatalogue, isExcluded);

    return next.isNotEmpty() && loadPads ({ { padIndex, juce::File (next), padMixes[padIndex] } }) != 0;
}

void ValtorineAudioProcessor::neverPickPadSample (int padIndex)
{
    const juce::ScopedLock padStateWriter (padStateLock);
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

    if (padSamplePaths[padIndex].isNotEmpty())
        categoryCorrections.set (padSamplePaths[padIndex], category);
}

std::optional<DrumCategory> ValtorineAudioProcessor::categoryOf (const juce::String& path)
{
    const juce::ScopedLock padStateReader (padStateLock);

    if (const auto corrected = categoryCorrections.find (path))
        return corrected;

    if (const auto known = sampleCatalogue.find (path); known.has_value() && SampleCatalogue::knowsCategory (*known))
        return known->category;

    return std::nullopt;
}

void ValtorineAudioProcessor::seedRandomPicks (juce::int64 seed)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    padFilePicker.seed (seed, sampleFiles);
}

void ValtorineAudioProcessor::setPadLocked (int padIndex, bool shouldBeLocked)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    padLocked[padIndex] = shouldBeLocked;
}

bool ValtorineAudioProcessor::loadSampleFromFile (int padIndex, const juce::File& file)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    auto& prefetch = prefetchedSamples[padIndex];
    std::optional<PreparedSample> prepared;

    if (prefetch.has_value() && prefetch->path == file.getFullPathName() && prefetch->hostRate == hostSampleRate.load())
        prepared = std::move (prefetch->sample);
    else
        prepared = SampleLoader::prepare (formatManager, file, hostSampleRate, padMixes[padIndex]);

    prefetch.reset();

    if (! prepared.has_value())
        return false;

    installPrepared (padIndex, file, std::move (*prepared));
    return true;
}

void ValtorineAudioProcessor::installPrepared (int padIndex, const juce::File& file, PreparedSample&& prepared)
{
    replacePadAudio (padIndex, std::move (prepared.playable), std::move (prepared.original));

    // Measured from the file's own audio, before any shaping, and kept until the pad loads
    // again: a trim that changed when the library's analysis caught up would make two renders
    // of one project differ.
    const auto category = padRoles[padIndex].has_value() ? padRoles[padIndex] : categoryOf (file.getFullPathName());
    padLevelTrims[padIndex] = LevelTargets::trimDb (category, prepared.loudnessDb).value_or (0.0f);
    publishMix();

    padSampleNames[padIndex] = file.getFileNameWithoutExtension();
    padSamplePaths[padIndex] = file.getFullPathName();
    padSampleMissing[padIndex] = false;
}

void ValtorineAudioProcessor::rerollUnlockedPads()
{
    rerollPads (unlockedPads());
}

std::uint32_t ValtorineAudioProcessor::unlockedPads() const
{
    std::uint32_t unlocked = 0;

    for (int pad = 0; pad < numPads; ++pad)
        if (! padLocked[pad])
            unlocked |= 1u << pad;

    return unlocked;
}

void ValtorineAudioProcessor::rerollPads (std::uint32_t pads)
{
    const juce::ScopedLock padStateWriter (padStateLock);
    KitRollPlanner::Pads now;

    for (size_t pad = 0; pad < numPads; ++pad)
        now.roles[pad] = padRoles[pad], now.paths[pad] = padSamplePaths[pad], now.locked[pad] = padLocked[pad];

    std::vector<PadLoad> toLoad;

    for (const auto& pick : kitRollPlanner.plan (pads, now, sampleFiles, sampleFolder))
    {
        padRoleFellBack[pick.pad] = pick.roleFellBack;

        // Every file the pad could take is never-picked: it keeps what it has.
        if (pick.path.isNotEmpty())
            toLoad.push_back ({ pick.pad, juce::File (pick.path), padMixes[pick.pad] });
    }

    for (const auto& load : toLoad)
        similarSoundFinder.forget (load.pad);

    loadPads (toLoad);
}

bool ValtorineAudioProcessor::relinkSample (int padIndex, const juce::String& missingPath, juce::int64 knownSize)
{
    const juce::ScopedLock padStateWriter (padStateLock);

    if (! folderLoaded || ! userSettings.relinksMissingSamples())
        return false;

    const auto found = SampleRelinker (sampleFiles).find (missingPath, knownSize);
    return found.has_value() && loadPads ({ { padIndex, *found, padMixes[padIndex] } }) != 0;
}

juce::StringArray ValtorineAudioProcessor::pathsHeldByOtherPads (int padIndex) const
{
    juce::StringArray held;

    for (int other = 0; other < numPads; ++other)
        if (other != padIndex && padSamplePaths[other].isNotEmpty())
            held.add (padSamplePaths[other]);

    return held;
}

void ValtorineAudioProcessor::silencePad (int padIndex)
{
    replacePadAudio (padIndex, {}, {});
}

void ValtorineAudioProcessor::markSampleMissing (int padIndex)
{
    silencePad (padIndex);
    padSampleMissing[padIndex] = true;
}

void ValtorineAudioProcessor::replacePadAudio (int padIndex, juce::AudioBuffer<float>&& playable, DecodedSample&& original)
{
    backgroundPadLoads.supersede (padIndex);
    replaceSample (padIndex, std::move (playable));
    retire (std::move (padDecodedSamples[padIndex].audio));
    padDecodedSamples[padIndex] = std::move (original);
}

void ValtorineAudioProcessor::replaceSample (int padIndex, juce::AudioBuffer<float>&& playable)
{
    retire (installSample (padIndex, std::move (playable)));
}

void ValtorineAudioProcessor::retire (juce::AudioBuffer<float>&& audio)
{
    padRateChange.retire (std::move (audio));
}

juce::AudioBuffer<float> ValtorineAudioProcessor::installSample (int padIndex, juce::AudioBuffer<float>&& playable)
{
    {
        const juce::ScopedLock renderLock (getCallbackLock());
        std::swap (padBuffers[padIndex], playable);
        padLengths[padIndex] = padBuffers[padIndex].getNumSamples();
        padPositions[padIndex] = -1;
    }

    ++padAudioGenerations[padIndex];

    // The pad's previous audio, handed back so that it is freed outside the lock.
    return std::move (playable);
}

void ValtorineAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock padStateReader (padStateLock);
    // Sizes let a later relink tell namesakes apart; only written while relinking is on, so the
    // state is otherwise as it always was.
    const auto state = HostStateFormat::write (capturePads(), userSettings.relinksMissingSamples());
    juce::MemoryOutputStream stream (destData, true);
    state.writeToStream (stream);
}

void ValtorineAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 0)
        return;

    // A restored pad plays its stored file or nothing: never the previous project's sample
    // under the restored name.
    if (const auto kit = HostStateFormat::readBlob (data, static_cast<size_t> (sizeInBytes)))
        applyKit (*kit, KitApplyPolicy::hostState());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ValtorineAudioProcessor();
}
