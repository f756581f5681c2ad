#include "playing/PadEngine.h"

#include "playing/SoftClipper.h"
#include "playing/WideVectorLoops.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Output is built in chunks of this many frames on the stack, so any block size renders
// without allocating and a mono output can be mixed down before the soft clip.
constexpr int renderChunkFrames = 256;

static_assert (PadEngine::numPads <= HatChoke::maximumPads);

/** The level of a block's samples, as a gain. */
float peakOf (const float* samples, int numSamples) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    return std::max (-range.getStart(), range.getEnd());
}

/** Raises the meter to level; the message thread resets it when it reads. */
void raisePeak (std::atomic<float>& peak, float level) noexcept
{
    if (level > peak.load (std::memory_order_relaxed))
        peak.store (level, std::memory_order_relaxed);
}
} // namespace

PadEngine::PadEngine (PadVoices padVoices) : voices (padVoices)
{
    for (int pad = 0; pad < numPads; ++pad)
    {
        gainsLeft[pad] = 1.0f;
        gainsRight[pad] = 1.0f;
        velocityAmounts[pad] = 1.0f;
    }
}

void PadEngine::setMix (const PadMix (&mixes)[numPads], const std::array<float, numPads>& trimsDb)
{
    std::array<PadMix, numPads> settings;
    std::array<int, numPads> chokeGroups {};
    std::copy (std::begin (mixes), std::end (mixes), settings.begin());
    const auto gains = MixGains::compute (settings, trimsDb);

    for (size_t pad = 0; pad < numPads; ++pad)
    {
        gainsLeft[pad].store (gains[pad].left, std::memory_order_relaxed);
        gainsRight[pad].store (gains[pad].right, std::memory_order_relaxed);
        velocityAmounts[pad].store (mixes[pad].velocityAmount, std::memory_order_relaxed);
        chokeGroups[pad] = mixes[pad].chokeGroup;
    }

    hatChoke.setChokeGroups (chokeGroups.data(), numPads);
}

float PadEngine::recentPeak (int padIndex, double sampleRate) const noexcept
{
    const auto& audio = voices.buffers[padIndex];
    const auto position = voices.positions[padIndex].load();

    // Stopped at -1, or at its length when its last frame ended a block.
    if (position <= 0 || position >= voices.lengths[padIndex] || audio.getNumChannels() == 0)
        return 0.0f;

    // What the window's refresh interval played, or thereabouts.
    const auto rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    const auto windowStart = std::max (0, position - static_cast<int> (rate / 30.0));
    auto sourcePeak = 0.0f;

    for (int channel = 0; channel < std::min (2, audio.getNumChannels()); ++channel)
        sourcePeak = std::max (sourcePeak, audio.getMagnitude (channel, windowStart, position - windowStart));

    const auto gains = mixGainsOf (padIndex);
    return sourcePeak * voices.gains[padIndex].load() * std::max (std::abs (gains.left), std::abs (gains.right));
}

MixGains::Stereo PadEngine::mixGainsOf (int padIndex) const noexcept
{
    return { gainsLeft[padIndex].load (std::memory_order_relaxed), gainsRight[padIndex].load (std::memory_order_relaxed) };
}

float PadEngine::takeOutputPeak() noexcept
{
    return outputPeak.exchange (0.0f, std::memory_order_relaxed);
}

void PadEngine::setSampleRate (double sampleRate) noexcept
{
    hatChoke.setSampleRate (sampleRate);
}

void PadEngine::setRouting (const PadRole (&roles)[numPads], bool shouldUseGmMap) noexcept
{
    std::uint32_t cutting = 0, cut = 0;

    for (int pad = 0; pad < numPads; ++pad)
    {
        if (roles[pad] == DrumCategory::hatClosed || roles[pad] == DrumCategory::hatPedal)
            cutting |= 1u << pad;
        else if (roles[pad] == DrumCategory::hatOpen)
            cut |= 1u << pad;
    }

    hatChoke.setPads (cutting, cut);
    gmKitMode = shouldUseGmMap;
    hatChoke.setEnabled (shouldUseGmMap);
}

bool PadEngine::isGmKitMode() const noexcept
{
    return gmKitMode.load();
}

void PadEngine::startPad (int padIndex, float velocityGain) noexcept
{
    // 1 - a + a * v: at the default amount of 1 exactly v, the gain a pad had before amounts.
    const auto amount = velocityAmounts[padIndex].load (std::memory_order_relaxed);
    voices.positions[padIndex].store (0);
    voices.gains[padIndex].store (1.0f - amount + amount * velocityGain);
    voices.triggerCounts[padIndex].fetch_add (1);
    cutPadsChokedBy (padIndex);
}

void PadEngine::audition (int padIndex) noexcept
{
    voices.positions[padIndex].store (0);
    voices.gains[padIndex].store (1.0f);
    voices.triggerCounts[padIndex].fetch_add (1);
    pendingAuditions.fetch_or (1u << padIndex);
}

void PadEngine::cutPadsChokedBy (int padIndex) noexcept
{
    // The fade starts at this note's frame: everything before it is rendered already.
    if (const auto cutPads = hatChoke.padsCutBy (padIndex); cutPads != 0)
    {
        for (int pad = 0; pad < numPads; ++pad)
        {
            const auto position = voices.positions[pad].load();

            if ((cutPads & (1u << pad)) != 0 && position >= 0 && position < voices.lengths[pad])
                hatChoke.startFade (pad, voices.triggerCounts[pad].load());
        }
    }
}

NORVIK_WIDE_VECTOR_LOOPS void PadEngine::renderPads (float* left, float* right, int startFrame, int endFrame, bool endsBlock) noexcept
{
    const auto frames = endFrame - startFrame;

    for (int pad = 0; pad < numPads; ++pad)
    {
        const auto startPosition = voices.positions[pad].load();
        const auto length = voices.lengths[pad];

        if (startPosition < 0 || startPosition >= length)
            continue;

        const auto& source = voices.buffers[pad];
        const auto* sourceLeft = source.getReadPointer (0, startPosition);
        const auto* sourceRight = source.getReadPointer (source.getNumChannels() > 1 ? 1 : 0, startPosition);
        const auto gain = voices.gains[pad].load();
        const auto gainLeft = gain * gainsLeft[pad].load (std::memory_order_relaxed);
        const auto gainRight = gain * gainsRight[pad].load (std::memory_order_relaxed);
        auto framesToPlay = std::min (frames, length - startPosition);
        const auto fadeLeft = hatChoke.framesLeft (pad, voices.triggerCounts[pad].load (std::memory_order_relaxed));
        bool fadedOut = false;

        if (fadeLeft > 0)
        {
            // A choked pad: the gain falls linearly to 0, and the pad stops where it reaches it.
            framesToPlay = std::min (framesToPlay, fadeLeft);
            const auto step = hatChoke.fadeStep (pad);

            for (int i = 0; i < framesToPlay; ++i)
            {
                // Multiplied in the order a pad without mix settings always used, so that at the
                // defaults the result is the same to the bit.
                const auto framesAfter = static_cast<float> (fadeLeft - i - 1);
                left[startFrame + i] += sourceLeft[i] * (gainLeft * step * framesAfter);
                right[startFrame + i] += sourceRight[i] * (gainRight * step * framesAfter);
            }

            hatChoke.advance (pad, framesToPlay);
            fadedOut = framesToPlay == fadeLeft;
        }
        else
        {
            for (int i = 0; i < framesToPlay; ++i)
            {
                left[startFrame + i] += sourceLeft[i] * gainLeft;
                right[startFrame + i] += sourceRight[i] * gainRight;
            }
        }

        auto endPosition = startPosition + framesToPlay;

        // A sample that runs out before the block's last frame stops at -1; one whose last
        // frame is the block's last keeps position == length, which also means stopped.
        if (fadedOut || (endPosition == length && (framesToPlay < frames || ! endsBlock)))
            endPosition = -1;

        // An audition from the message thread may have restarted the pad meanwhile: keep it.
        auto expected = startPosition;
        voices.positions[pad].compare_exchange_strong (expected, endPosition);
    }
}

void PadEngine::render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numOutputs,
                        const PadHit* hits, int numHits, PadFrameAction action) noexcept
{
    const auto numFrames = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    const auto lastFrame = std::max (0, numFrames - 1);

    auto midiEvent = midi.cbegin();
    const auto midiEnd = midi.cend();

    // Events stamped outside the block belong to its first or last frame.
    auto frameOf = [&] (const juce::MidiMessageMetadata& event) { return juce::jlimit (0, lastFrame, event.samplePosition); };

    const auto& padsByNote = gmKitMode.load() ? GmDrumMap::padsByNote() : GmDrumMap::chromaticPadsByNote();

    // Pads clicked in the window started at once; their choke starts with this block.
    if (const auto auditioned = pendingAuditions.exchange (0); auditioned != 0)
        for (int pad = 0; pad < numPads; ++pad)
            if ((auditioned & (1u << pad)) != 0)
                cutPadsChokedBy (pad);

    int nextHit = 0;
    auto hitsLeft = [&] { return hits != nullptr && nextHit < numHits; };

    // Starts the pads of every note-on and hit due at or before frame, in frame order. Raw
    // bytes are read so that no event, however long, is copied on the audio thread.
    auto actionDue = action.run != nullptr && action.frame >= 0 && action.frame < std::max (1, numFrames);

    auto applyNoteOnsUpTo = [&] (int frame)
    {
        if (actionDue && action.frame <= frame)
        {
            actionDue = false;
            action.run (action.context);
        }

        for (;;)
        {
            const auto midiDue = midiEvent != midiEnd && frameOf (*midiEvent) <= frame;
            const auto hitDue = hitsLeft() && hits[nextHit].frame <= frame;

            if (hitDue && (! midiDue || hits[nextHit].frame < frameOf (*midiEvent)))
            {
                const auto& hit = hits[nextHit++];
                startPad (hit.pad, static_cast<float> (hit.velocity & 0x7f) / 127.0f);
                continue;
            }

            if (! midiDue)
                return;

            const auto event = *midiEvent;
            ++midiEvent;

            if (event.numBytes < 3 || (event.data[0] & 0xf0) != 0x90 || event.data[2] == 0)
                continue;

            if (const auto pad = padsByNote[event.data[1] & 0x7f]; pad != GmDrumMap::noPad)
                startPad (pad, static_cast<float> (event.data[2] & 0x7f) / 127.0f);
        }
    };

    if (numFrames < 1)
    {
        applyNoteOnsUpTo (0);
        return;
    }

    float mixLeft[renderChunkFrames];
    float mixRight[renderChunkFrames];

    for (int chunkStart = 0; chunkStart < numFrames; chunkStart += renderChunkFrames)
    {
        const auto chunkFrames = std::min (renderChunkFrames, numFrames - chunkStart);
        std::fill (mixLeft, mixLeft + chunkFrames, 0.0f);
        std::fill (mixRight, mixRight + chunkFrames, 0.0f);

        // Render up to each note-on's frame, so every hit starts exactly where it was played.
        for (int rendered = 0; rendered < chunkFrames;)
        {
            applyNoteOnsUpTo (chunkStart + rendered);

            auto segmentEnd = chunkFrames;

            if (midiEvent != midiEnd)
                segmentEnd = std::min (segmentEnd, frameOf (*midiEvent) - chunkStart);

            if (hitsLeft())
                segmentEnd = std::min (segmentEnd, hits[nextHit].frame - chunkStart);

            if (actionDue)
                segmentEnd = std::min (segmentEnd, action.frame - chunkStart);

            renderPads (mixLeft, mixRight, rendered, segmentEnd, chunkStart + segmentEnd == numFrames);
            rendered = segmentEnd;
        }

        raisePeak (outputPeak, std::max (peakOf (mixLeft, chunkFrames), peakOf (mixRight, chunkFrames)));

        if (numOutputs >= 2)
        {
            SoftClipper::process (mixLeft, buffer.getWritePointer (0, chunkStart), chunkFrames);
            SoftClipper::process (mixRight, buffer.getWritePointer (1, chunkStart), chunkFrames);
        }
        else if (numOutputs == 1)
        {
            SoftClipper::processMonoMix (mixLeft, mixRight, buffer.getWritePointer (0, chunkStart), chunkFrames);
        }
    }

    // Input audio on further channels never reaches the output.
    for (int channel = std::min (numOutputs, 2); channel < numChannels; ++channel)
        buffer.clear (channel, 0, numFrames);
}
