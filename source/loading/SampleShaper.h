#pragma once

#include "loading/DecodedSample.h"
#include "values/PadMix.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** Builds the audio a pad plays from its decoded sample and its mix: the length kept, reversed,
    then tuned and brought to the host's rate in one conversion. Any thread but the audio
    thread: it allocates and converts the whole sample. */
class SampleShaper
{
public:
    /** No host or recording runs faster than this; beyond it a rate is a damaged value, and
        libsoxr is not asked to convert from or to it. */
    static constexpr double maximumSampleRate = 1'000'000.0;
    /** Long enough that a cut through a loud sample does not click, short enough not to be
        heard as a fade. */
    static constexpr double fadeOutMs = 5.0;

    /** The stereo audio to play at hostRate (0: at the sample's own rate). The first
        mix.lengthMs of the sample are kept at its own pitch, faded out over their last
        fadeOutMs when that cut the sample short; reverse plays that kept part backwards; the
        tune resamples it by pitchRatio() in the same conversion as the change of rate.
        A mix that does not shape the sample gives exactly makePlayable's audio.

        Nothing when a rate or the tune is not finite or out of range, or when the result
        would not fit a pad; that is decided before the result is allocated. */
    static std::optional<juce::AudioBuffer<float>> shape (const DecodedSample& original, double hostRate,
                                                          const PadMix& mix);

    /** The audio to play at hostRate (0: as decoded): converted when the rates differ, else
        decoded's own audio, moved out of it. */
    static juce::AudioBuffer<float> makePlayable (DecodedSample& decoded, double hostRate);
};
