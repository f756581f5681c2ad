#include "PadRateChange.h"

#include "pads/PadSlots.h"
#include "playing/PadEngine.h"

#include <vector>

namespace
{
/** The same audio, not owned: a conversion reads the pad's audio through it while the pad keeps
    it (and PadRateChange::retire keeps it alive should the pad let it go). */
juce::AudioBuffer<float> viewOf (const juce::AudioBuffer<float>& audio)
{
    return { const_cast<float* const*> (audio.getArrayOfReadPointers()), audio.getNumChannels(), audio.getNumSamples() };
}
} // namespace

PadRateChange::PadRateChange (juce::CriticalSection& lock, PadSlots& padsToConvert, PadEngine& engineToTell)
    : padStateLock (lock), pads (padsToConvert), engine (engineToTell)
{
}

void PadRateChange::prepare (double sampleRate)
{
    const std::scoped_lock oneChange (oneChangeAtATime);

    struct Conversion
    {
        int pad;
        std::uint32_t generation;
        DecodedSample original;
        juce::AudioBuffer<float> playing;
        PadMix mix;
        PadSlots::PlayableUpdate update;
    };

    std::vector<Conversion> conversions;

    {
        const juce::ScopedLock padStateWriter (padStateLock);
        engine.setSampleRate (sampleRate);

        if (sampleRate <= 0.0 || sampleRate == pads.hostRate())
            return;

        // Set first: whatever loads from now on is prepared for the new rate.
        pads.setHostRate (sampleRate);

        for (int pad = 0; pad < PadSlots::numPads; ++pad)
        {
            pads.keepOriginalIfShaped (pad);

            if (const auto& decoded = pads.originalOf (pad); decoded.sampleRate > 0.0)
                conversions.push_back ({ pad, pads.generationOf (pad), { viewOf (decoded.audio), decoded.sampleRate },
                                         viewOf (pads.playingAudioOf (pad)), pads.mixOf (pad), {} });
        }

        converting = true;
        pads.keepRetiredAudio (true);
    }

    // Every pad converted at once, without the pads' lock: a window action meanwhile does not
    // wait for it, and audio a pad lets go of meanwhile is retired, not freed, until the end.
    pads.loadPool().runAll (static_cast<int> (conversions.size()), [&] (int index)
    {
        auto& conversion = conversions[static_cast<size_t> (index)];
        conversion.update = PadSlots::playableUpdateFrom (conversion.original, conversion.playing,
                                                                         conversion.mix, sampleRate);
    });

    std::vector<juce::AudioBuffer<float>> freed;

    {
        const juce::ScopedLock padStateWriter (padStateLock);

        for (auto& conversion : conversions)
        {
            const auto pad = conversion.pad;

            // Loaded or silenced meanwhile: its audio was made for the new rate already.
            if (pads.generationOf (pad) != conversion.generation)
                continue;

            // Shaped again meanwhile without new audio yet (a new shape on its way in the
            // background): made again with its mix as it is now.
            const auto installed = conversion.mix.shapesLike (pads.mixOf (pad))
                                       ? pads.applyPlayableUpdate (pad, std::move (conversion.update))
                                       : pads.installPlayable (pad);

            // Should a new shape on its way in the background fail, the mix stays as the pad
            // now plays.
            if (installed)
                pads.backgroundLoads().notePlayingShape (pad, pads.mixOf (pad));
        }

        // What the pads let go of, the audio just replaced included, is freed after the lock.
        converting = false;
        pads.keepRetiredAudio (false);
        freed = pads.takeRetiredAudio();
    }
}
