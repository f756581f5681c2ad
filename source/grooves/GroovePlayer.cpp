#include "grooves/GroovePlayer.h"

#include "grooves/GrooveLibrary.h"

#include <algorithm>
#include <cmath>

namespace
{
/** As a MIDI file reader works a tick's length out: a tick's share of a beat times a beat's
    seconds, which for every tempo a file holds exactly gives the same double. */
double secondsPerTick (double bpm) noexcept
{
    return (1.0 / GrooveLibrary::ticksPerQuarter) * (60.0 / bpm);
}

/** A block that starts within this many ticks of where the last one ended plays on from there:
    a host's beat position carries rounding of its own. */
constexpr double continuityTicks = 1.0e-3;
} // namespace

GroovePlayer::GroovePlayer()
{
    for (auto& pad : padsByRole)
        pad = GroovePadChoice::noPad;
}

void GroovePlayer::setGroove (int index) noexcept
{
    grooveIndex = index;
}

void GroovePlayer::setTempo (double bpm) noexcept
{
    tempo = bpm;
}

void GroovePlayer::setPads (const GroovePadChoice::PadsByRole& pads) noexcept
{
    for (size_t role = 0; role < pads.size(); ++role)
        padsByRole[role].store (pads[role], std::memory_order_relaxed);
}

void GroovePlayer::start() noexcept
{
    starts.fetch_add (1);
    playing = true;
}

void GroovePlayer::stop() noexcept
{
    playing = false;
}

bool GroovePlayer::isPlaying() const noexcept
{
    return playing.load();
}

template <typename FrameOfTick>
int GroovePlayer::collect (double fromTick, double toTick, int numFrames, FrameOfTick&& frameOfTick, PadHit* hits) noexcept
{
    const auto& grooves = GrooveLibrary::all();
    const auto index = grooveIndex.load (std::memory_order_relaxed);

    if (index < 0 || index >= static_cast<int> (grooves.size()))
        return 0;

    const auto& groove = grooves[static_cast<size_t> (index)];
    const auto loopTicks = static_cast<double> (groove.lengthInTicks());
    int count = 0;

    for (auto loop = std::floor (fromTick / loopTicks); loop * loopTicks < toTick; loop += 1.0)
    {
        const auto loopStart = loop * loopTicks;
        auto hit = std::lower_bound (groove.hits.begin(), groove.hits.end(), fromTick - loopStart,
                                     [] (const GrooveHit& h, double tick) { return h.tick < tick; });

        for (; hit != groove.hits.end(); ++hit)
        {
            const auto tick = loopStart + hit->tick;

            if (tick >= toTick)
                return count;

            const auto frame = frameOfTick (tick);

            if (frame < 0)
                continue;

            if (frame >= numFrames || count == maxHitsPerBlock)
                return count;

            if (const auto pad = padsByRole[static_cast<size_t> (hit->role)].load (std::memory_order_relaxed); pad != GroovePadChoice::noPad)
                hits[count++] = { static_cast<int> (frame), pad, hit->velocity };
        }
    }

    return count;
}

int GroovePlayer::hitsFor (int numFrames, double sampleRate, std::optional<HostPosition> host, PadHit* hits, int& barFrame) noexcept
{
    barFrame = -1;

    if (! playing.load() || numFrames <= 0 || sampleRate <= 0.0)
        return 0;

    if (const auto started = starts.load(); started != startsSeen)
    {
        startsSeen = started;
        framesPlayed = originFrame = 0;
        originTick = originSecondsPerTick = originRate = 0.0;
        hostEndTick.reset();
    }

    const auto blockStart = framesPlayed;
    framesPlayed += numFrames;

    if (host.has_value() && host->bpm > 0.0 && std::isfinite (host->bpm) && std::isfinite (host->beats))
    {
        const auto spt = secondsPerTick (host->bpm);
        auto fromTick = host->beats * GrooveLibrary::ticksPerQuarter;

        if (hostEndTick.has_value() && std::abs (fromTick - *hostEndTick) < continuityTicks)
            fromTick = *hostEndTick;

        const auto endTick = fromTick + numFrames / (spt * sampleRate);
        hostEndTick = endTick;

        // Should the host stop, the groove runs on alone from where the host left it.
        originTick = endTick;
        originFrame = framesPlayed;
        originSecondsPerTick = spt;
        originRate = sampleRate;

        // A hit belongs to the block its rounded frame falls in, as in a MIDI file's render.
        auto frameOfTick = [&] (double tick) { return std::llround ((tick - fromTick) * spt * sampleRate); };
        barFrame = armedBarFrame (endTick, numFrames, frameOfTick);
        return collect (fromTick - 1.0, endTick + 1.0, numFrames, frameOfTick, hits);
    }

    hostEndTick.reset();
    const auto spt = secondsPerTick (juce::jlimit (1.0, 1000.0, tempo.load()));

    // A new tempo or rate counts on from where the groove is, in its own new time.
    if (spt != originSecondsPerTick || sampleRate != originRate)
    {
        if (originSecondsPerTick > 0.0 && originRate > 0.0)
            originTick += static_cast<double> (blockStart - originFrame) / (originSecondsPerTick * originRate);

        originFrame = blockStart;
        originSecondsPerTick = spt;
        originRate = sampleRate;
    }

    const auto ticksPerFrame = 1.0 / (spt * sampleRate);
    const auto fromTick = originTick + static_cast<double> (blockStart - originFrame) * ticksPerFrame;
    const auto endTick = originTick + static_cast<double> (framesPlayed - originFrame) * ticksPerFrame;
    auto frameOfTick = [&] (double tick) { return originFrame + std::llround ((tick - originTick) * spt * sampleRate) - blockStart; };

    barFrame = armedBarFrame (endTick, numFrames, frameOfTick);
    return collect (fromTick - 1.0, endTick + 1.0, numFrames, frameOfTick, hits);
}

template <typename FrameOfTick>
int GroovePlayer::armedBarFrame (double endTick, int numFrames, FrameOfTick&& frameOfTick) noexcept
{
    position.store (endTick, std::memory_order_relaxed);
    const auto bar = armedBar.load();

    if (bar < 0)
        return -1;

    const auto frame = frameOfTick (static_cast<double> (bar) * ticksPerBar);

    // A bar the groove jumped past is met at once; one ahead waits for its block.
    if (frame >= numFrames)
        return -1;

    armedBar.store (-1);
    reachedBar.store (bar);
    return static_cast<int> (std::max<std::int64_t> (0, frame));
}

void GroovePlayer::armBar (std::int64_t bar) noexcept
{
    armedBar = bar;
}

std::int64_t GroovePlayer::takeReachedBar() noexcept
{
    return reachedBar.exchange (-1);
}

std::int64_t GroovePlayer::armedBarNow() const noexcept
{
    return armedBar.load();
}

double GroovePlayer::barsPlayed() const noexcept
{
    return position.load (std::memory_order_relaxed) / ticksPerBar;
}
