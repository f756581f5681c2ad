#include "BackgroundPadLoads.h"

static_assert (BackgroundPadLoads::numPads <= BackgroundPadLoader::maximumPads);

BackgroundPadLoads::BackgroundPadLoads (PadAudio padAudio, ShownPads shown, SampleLoadPool& pool)
    : audio (std::move (padAudio)),
      pads (shown),
      loader (pool, [this] (int pad, BackgroundPadLoader::Ticket ticket, const SampleLoadPool::Request& request,
                            std::optional<PreparedSample>&& prepared)
              { finish (pad, ticket, request, std::move (prepared)); })
{
}

void BackgroundPadLoads::start (int pad, const juce::File& file, const PadMix& mix, OnFailure onFailure,
                                std::optional<PadMix> playingShape)
{
    const juce::ScopedLock padStateWriter (pads.lock);

    // A pad asked again before its first load ended still shows, if that fails, the sample it
    // plays.
    if (! shownBefore[pad].has_value())
        shownBefore[pad] = ShownSample { pads.names[pad], pads.paths[pad],
                                         pads.missing[pad], onFailure,
                                         playingShape.value_or (pads.mixes[pad]) };

    shownBefore[pad]->onFailure = onFailure;

    pads.names[pad] = file.getFileNameWithoutExtension();
    pads.paths[pad] = file.getFullPathName();
    pads.missing[pad] = false;
    audio.forgetPrepared (pad);
    loader.request (pad, { file, audio.rateNow(), mix });
}

std::optional<BackgroundPadLoads::OnFailure> BackgroundPadLoads::failureOf (int pad) const
{
    if (const auto& shown = shownBefore[pad])
        return shown->onFailure;

    return {};
}

void BackgroundPadLoads::notePlayingShape (int pad, const PadMix& shape)
{
    if (auto& shown = shownBefore[pad])
        shown->shape = shape;
}

void BackgroundPadLoads::finish (int pad, BackgroundPadLoader::Ticket ticket, const SampleLoadPool::Request& request,
                                 std::optional<PreparedSample>&& prepared)
{
    installs.write ([&] { takeResult (pad, ticket, request, std::move (prepared)); });
}

void BackgroundPadLoads::takeResult (int pad, BackgroundPadLoader::Ticket ticket, const SampleLoadPool::Request& request,
                                     std::optional<PreparedSample>&& prepared)
{
    {
        const juce::ScopedLock padStateWriter (pads.lock);

        if (! loader.isCurrent (pad, ticket))
            return;

        if (! prepared.has_value())
            return showFailure (pad, request);

        ready[pad] = ReadyLoad { ticket, request, std::move (*prepared) };
    }

    // Installing needs the callback lock, which the plug-in clients hold around every block.
    // It is only tried, never waited for, with the pad data let go between tries: an offline
    // block waiting for this pad holds the callback lock and installs the result itself.
    for (;;)
    {
        {
            const juce::ScopedLock padStateWriter (pads.lock);

            if (! ready[pad].has_value() || ready[pad]->ticket != ticket || ! loader.isCurrent (pad, ticket))
                return; // installed by a block, or superseded

            const juce::ScopedTryLock renderLock (pads.callbackLock);

            if (renderLock.isLocked())
            {
                install (pad);
                return;
            }
        }

        juce::Thread::sleep (1);
    }
}

void BackgroundPadLoads::showFailure (int pad, const SampleLoadPool::Request& request)
{
    const auto shown = shownBefore[pad];
    supersede (pad);
    reportFailure (request.file);

    if (! shown.has_value())
        return;

    if (shown->onFailure == OnFailure::showBefore)
        return showAgain (pad, *shown);

    // As a kit or an undo step does with a file it cannot load: silent under the file's name.
    audio.silenceAsMissing (pad);
}

void BackgroundPadLoads::install (int pad)
{
    auto load = std::move (*ready[pad]);
    ready[pad].reset();
    audio.takePrepared (pad, load.request.file, std::move (load.prepared));

    // Prepared for the rate and the mix of the moment it was asked for; either may have
    // changed since.
    if (load.request.hostRate != audio.rateNow() || ! load.request.mix.shapesLike (pads.mixes[pad]))
        audio.remakeForNow (pad);
}

void BackgroundPadLoads::installForOfflineBlock()
{
    // Offline, the host waits for the render, not the other way round: a block does not start
    // while a pad still loads, up to a bound, so an export right after a click in the window
    // has every pad. The pad data is only tried (a thread holding it may be waiting for this
    // block's callback lock); loads whose decode has ended are installed from here, as their
    // worker cannot take the callback lock this thread holds.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + maximumOfflineWaitMs;

    while (padsLoading() != 0 && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        {
            const juce::ScopedTryLock padStateWriter (pads.lock);

            if (padStateWriter.isLocked())
                for (int pad = 0; pad < numPads; ++pad)
                    if (ready[pad].has_value())
                        install (pad);
        }

        if (padsLoading() != 0)
            juce::Thread::sleep (1);
    }
}

void BackgroundPadLoads::supersede (int pad)
{
    loader.cancel (pad);
    ready[pad].reset();
    shownBefore[pad].reset();
}

void BackgroundPadLoads::revertAll()
{
    for (int pad = 0; pad < numPads; ++pad)
    {
        if (const auto shown = shownBefore[pad])
        {
            supersede (pad);
            showAgain (pad, *shown);
        }
    }
}

void BackgroundPadLoads::showAgain (int pad, const ShownSample& shown)
{
    pads.names[pad] = shown.name;
    pads.paths[pad] = shown.path;
    pads.missing[pad] = shown.missing;
    // The mix says again how the audio it plays is shaped; its other settings stay.
    pads.mixes[pad] = pads.mixes[pad].withShapeOf (shown.shape);
}
