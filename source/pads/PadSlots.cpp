#include "PadSlots.h"

#include "loading/BackgroundPadLoader.h"
#include "loading/LevelTargets.h"
#include "loading/SampleRateConverter.h"
#include "loading/SampleShaper.h"

#include <utility>

PadSlots::PadSlots (PadData padData, Hooks hooksToUse) : pads (padData), hooks (std::move (hooksToUse)) {}

std::uint32_t PadSlots::loadPads (const std::vector<PadLoad>& loads, bool inBackground)
{
    std::uint32_t loaded = 0;

    if (loadsInBackground (loads, inBackground))
    {
        for (const auto& load : loads)
        {
            background.start (load.pad, load.file, load.mix, BackgroundPadLoads::OnFailure::showBefore);
            loaded |= 1u << load.pad;
        }

        return loaded;
    }

    prefetch (loads);

    for (const auto& load : loads)
    {
        if (loadFile (load.pad, load.file))
            loaded |= 1u << load.pad;
        else if (inBackground)
        {
            // The window says so, as for a large file.
            const juce::ScopedLock padStateWriter (pads.lock);
            background.reportFailure (load.file);
        }
    }

    return loaded;
}

bool PadSlots::loadsInBackground (const std::vector<PadLoad>& loads, bool inBackground) const
{
    if (loads.empty() || ! inBackground)
        return false;

    // A roll held for its bar line has until then: it never decodes within the window's call.
    for (const auto& load : loads)
        if ((heldPads & (1u << load.pad)) != 0)
            return true;

    juce::Array<juce::File> files;

    for (const auto& load : loads)
        files.add (load.file);

    return BackgroundPadLoader::isLargeWork (files);
}

std::uint32_t PadSlots::prefetch (const std::vector<PadLoad>& loads)
{
    std::vector<SampleLoadPool::Request> requests;
    const auto hostRateNow = rate.load();

    for (const auto& load : loads)
        requests.push_back ({ load.file, hostRateNow, load.mix });

    // Decoded in parallel, with the pad data unlocked unless the caller holds it: only
    // installing needs it.
    auto results = pool->prepareAll (requests);
    std::uint32_t loadable = 0;

    const juce::ScopedLock padStateWriter (pads.lock);

    for (size_t i = 0; i < loads.size(); ++i)
    {
        if (results[i].has_value())
            loadable |= 1u << loads[i].pad;

        prefetched[loads[i].pad] = Prefetch { loads[i].file.getFullPathName(), hostRateNow, std::move (results[i]) };
    }

    return loadable;
}

void PadSlots::dropAllPrefetched()
{
    for (auto& unused : prefetched)
        unused.reset();
}

bool PadSlots::loadFile (int pad, const juce::File& file)
{
    const juce::ScopedLock padStateWriter (pads.lock);
    auto& ahead = prefetched[pad];
    std::optional<PreparedSample> prepared;

    if (ahead.has_value() && ahead->path == file.getFullPathName() && ahead->hostRate == rate.load())
        prepared = std::move (ahead->sample);
    else
        prepared = SampleLoader::prepare (pads.formats, file, rate.load(), pads.mixes[pad]);

    ahead.reset();

    if (! prepared.has_value())
        return false;

    installPrepared (pad, file, std::move (*prepared));
    return true;
}

void PadSlots::installPrepared (int pad, const juce::File& file, PreparedSample&& prepared)
{
    replacePadAudio (pad, std::move (prepared.playable), std::move (prepared.original));

    // Measured from the file's own audio, before any shaping, and kept until the pad loads
    // again: a trim that changed when the library's analysis caught up would make two renders
    // of one project differ.
    const auto category = pads.roles[pad].has_value() ? pads.roles[pad] : hooks.categoryOf (file.getFullPathName());
    pads.levelTrims[pad] = LevelTargets::trimDb (category, prepared.loudnessDb).value_or (0.0f);
    hooks.mixChanged();

    pads.names[pad] = file.getFileNameWithoutExtension();
    pads.paths[pad] = file.getFullPathName();
    pads.missing[pad] = false;
}

bool PadSlots::setMix (int pad, const PadMix& mix, bool inBackground)
{
    const auto previous = std::exchange (pads.mixes[pad], mix);

    if (! previous.shapesLike (mix) && ! reshape (pad, previous, inBackground))
    {
        pads.mixes[pad] = previous;
        return false;
    }

    hooks.mixChanged();
    return true;
}

bool PadSlots::reshape (int pad, const PadMix& playingShape, bool inBackground)
{
    if (inBackground && reshapesInBackground (pad))
    {
        // Prepared again from the file: the pad's decoded original stays its own meanwhile,
        // and copying it could cost as much as the shaping.
        background.start (pad, juce::File (pads.paths[pad]), pads.mixes[pad],
                          background.failureOf (pad).value_or (BackgroundPadLoads::OnFailure::showBefore), playingShape);
        return true;
    }

    if (! installPlayable (pad))
        return false;

    // A load still on its way is shaped when it arrives; the pad's audio meanwhile is shaped now.
    background.notePlayingShape (pad, pads.mixes[pad]);
    return true;
}

bool PadSlots::reshapesInBackground (int pad) const
{
    if (pads.missing[pad] || ! juce::File::isAbsolutePath (pads.paths[pad]))
        return false;

    // Its new file is still on its way: that one is to be shaped, not the audio it replaces.
    if ((background.padsLoading() & (1u << pad)) != 0)
        return true;

    const auto& original = decoded[pad].audio.getNumChannels() > 0 ? decoded[pad].audio : pads.buffers[pad];
    return BackgroundPadLoader::isLargeReshape (original.getNumSamples());
}

bool PadSlots::installPlayable (int pad)
{
    keepOriginalIfShaped (pad);
    return applyPlayableUpdate (pad, playableUpdateFrom (decoded[pad], pads.buffers[pad], pads.mixes[pad], rate.load()));
}

void PadSlots::keepOriginalIfShaped (int pad)
{
    // A pad playing its file as decoded holds the only copy of it in its buffer: keep it as the
    // original every later shape starts from.
    if (auto& original = decoded[pad];
        pads.mixes[pad].shapesSample() && original.sampleRate > 0.0 && original.audio.getNumChannels() == 0)
        original.audio = pads.buffers[pad];
}

PadSlots::PlayableUpdate PadSlots::playableUpdateFrom (const DecodedSample& original, const juce::AudioBuffer<float>& playing,
                                                       const PadMix& mix, double hostRate)
{
    if (original.sampleRate <= 0.0)
        return {};

    if (mix.shapesSample())
    {
        auto shaped = SampleShaper::shape (original, hostRate, mix);
        return shaped.has_value() ? PlayableUpdate { PlayableUpdate::Kind::install, std::move (*shaped) }
                                  : PlayableUpdate { PlayableUpdate::Kind::refused, {} };
    }

    const auto converts = hostRate > 0.0 && original.sampleRate != hostRate;

    if (original.audio.getNumChannels() > 0)
        return converts ? PlayableUpdate { PlayableUpdate::Kind::install, SampleRateConverter::convert (original.audio, original.sampleRate, hostRate) }
                        : PlayableUpdate { PlayableUpdate::Kind::playOriginal, {} };

    // The pad plays its decoded audio as is; that original is kept for later conversions.
    if (converts)
        return { PlayableUpdate::Kind::installKeepingOriginal, SampleRateConverter::convert (playing, original.sampleRate, hostRate) };

    return {};
}

bool PadSlots::applyPlayableUpdate (int pad, PlayableUpdate&& update)
{
    auto& original = decoded[pad];

    switch (update.kind)
    {
        case PlayableUpdate::Kind::none:                   return true;
        case PlayableUpdate::Kind::refused:                return false;
        case PlayableUpdate::Kind::install:                replaceSample (pad, std::move (update.audio)); return true;
        case PlayableUpdate::Kind::playOriginal:           replaceSample (pad, std::move (original.audio)); return true;
        case PlayableUpdate::Kind::installKeepingOriginal: original.audio = installSample (pad, std::move (update.audio)); return true;
    }

    return true;
}

void PadSlots::silence (int pad)
{
    replacePadAudio (pad, {}, {});
}

void PadSlots::markSampleMissing (int pad)
{
    silence (pad);
    pads.missing[pad] = true;
}

void PadSlots::replacePadAudio (int pad, juce::AudioBuffer<float>&& playable, DecodedSample&& original)
{
    background.supersede (pad);
    replaceSample (pad, std::move (playable));
    retire (std::move (decoded[pad].audio));
    decoded[pad] = std::move (original);
}

void PadSlots::replaceSample (int pad, juce::AudioBuffer<float>&& playable)
{
    retire (installSample (pad, std::move (playable)));
}

void PadSlots::retire (juce::AudioBuffer<float>&& audio)
{
    // A rate change may be reading it: kept until the change ends. Otherwise freed here,
    // outside the callback lock.
    if (keepingRetired)
        retired.push_back (std::move (audio));
    else
        juce::AudioBuffer<float> freedNow (std::move (audio));
}

juce::AudioBuffer<float> PadSlots::installSample (int pad, juce::AudioBuffer<float>&& playable)
{
    const auto bit = 1u << pad;
    juce::AudioBuffer<float> overtaken;

    {
        const juce::ScopedLock renderLock (pads.callbackLock);

        if ((heldPads & bit) != 0)
        {
            // Waits for its bar line; what waited before (normally nothing) is let go.
            heldPads &= ~bit;
            stagedPads |= bit;
            swappedPads &= ~bit;
            std::swap (staged[pad], playable);
            ++generations[pad];
            return std::move (playable);
        }

        // An install of now overtakes audio waiting for a bar line.
        if (((stagedPads | swappedPads) & bit) != 0)
        {
            stagedPads &= ~bit;
            swappedPads &= ~bit;
            std::swap (staged[pad], overtaken);
        }

        std::swap (pads.buffers[pad], playable);
        pads.lengths[pad] = pads.buffers[pad].getNumSamples();
        pads.positions[pad] = -1;
    }

    retire (std::move (overtaken));

    ++generations[pad];

    // The pad's previous audio, handed back so that it is freed outside the lock.
    return std::move (playable);
}

void PadSlots::swapStaged() noexcept
{
    for (int pad = 0; pad < numPads; ++pad)
    {
        if ((stagedPads & (1u << pad)) != 0)
        {
            std::swap (pads.buffers[pad], staged[pad]);
            pads.lengths[pad] = pads.buffers[pad].getNumSamples();
            pads.positions[pad] = -1;
        }
    }

    swappedPads |= stagedPads;
    stagedPads = 0;
}

void PadSlots::releaseHold()
{
    heldPads = 0;
    juce::AudioBuffer<float> replaced[numPads];

    {
        const juce::ScopedLock renderLock (pads.callbackLock);
        swapStaged();

        for (int pad = 0; pad < numPads; ++pad)
            if ((swappedPads & (1u << pad)) != 0)
                std::swap (staged[pad], replaced[pad]);

        swappedPads = 0;
    }

    // Freed here, outside the callback lock.
    for (auto& audio : replaced)
        retire (std::move (audio));
}
