#include "PadRateChange.h"

#include "ValtorineAudioProcessor.h"

namespace
{
/** The same audio, not owned: a conversion reads the pad's audio through it while the pad keeps
    it (and PadRateChange::retire keeps it alive should the pad let it go). */
juce::AudioBuffer<float> viewOf (const juce::AudioBuffer<float>& audio)
{
    return { const_cast<float* const*> (audio.getArrayOfReadPointers()), audio.getNumChannels(), audio.getNumSamples() };
}
} // namespace

PadRateChange::PadRateChange (ValtorineAudioProcessor& processorToPrepare) : processor (processorToPrepare) {}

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
        ValtorineAudioProcessor::PlayableUpdate update;
    };

    std::vector<Conversion> conversions;

    {
        const juce::ScopedLock padStateWriter (processor.padStateLock);
        processor.padEngine.setSampleRate (sampleRate);

        if (sampleRate <= 0.0 || sampleRate == processor.hostSampleRate)
            return;

        // Set first: whatever loads from now on is prepared for the new rate.
        processor.hostSampleRate = sampleRate;

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        {
            processor.keepOriginalIfShaped (pad);

            if (const auto& decoded = processor.padDecodedSamples[pad]; decoded.sampleRate > 0.0)
                conversions.push_back ({ pad, processor.padAudioGenerations[pad], { viewOf (decoded.audio), decoded.sampleRate },
                                         viewOf (processor.padBuffers[pad]), processor.padMixes[pad], {} });
        }

        converting = true;
    }

    // Every pad converted at once, without the pads' lock: a window action meanwhile does not
    // wait for it, and audio a pad lets go of meanwhile is retired, not freed, until the end.
    processor.loadPool->runAll (static_cast<int> (conversions.size()), [&] (int index)
    {
        auto& conversion = conversions[static_cast<size_t> (index)];
        conversion.update = ValtorineAudioProcessor::playableUpdateFrom (conversion.original, conversion.playing,
                                                                         conversion.mix, sampleRate);
    });

    std::vector<juce::AudioBuffer<float>> freed;

    {
        const juce::ScopedLock padStateWriter (processor.padStateLock);

        for (auto& conversion : conversions)
        {
            const auto pad = conversion.pad;

            // Loaded or silenced meanwhile: its audio was made for the new rate already.
            if (processor.padAudioGenerations[pad] != conversion.generation)
                continue;

            // Shaped again meanwhile without new audio yet (a new shape on its way in the
            // background): made again with its mix as it is now.
            const auto installed = conversion.mix.shapesLike (processor.padMixes[pad])
                                       ? processor.applyPlayableUpdate (pad, std::move (conversion.update))
                                       : processor.installPlayable (pad);

            // Should a new shape on its way in the background fail, the mix stays as the pad
            // now plays.
            if (installed)
                processor.backgroundPadLoads.notePlayingShape (pad, processor.padMixes[pad]);
        }

        // What the pads let go of, the audio just replaced included, is freed after the lock.
        converting = false;
        freed.swap (retired);
    }
}

void PadRateChange::retire (juce::AudioBuffer<float>&& audio)
{
    // The conversion may be reading it: kept until the change ends. Otherwise freed here,
    // outside the callback lock.
    if (converting)
        retired.push_back (std::move (audio));
    else
        juce::AudioBuffer<float> freedNow (std::move (audio));
}
