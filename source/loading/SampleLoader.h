#pragma once

#include "loading/DecodedSample.h"
#include "values/PadMix.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

/** A file made ready for a pad: the audio the pad plays, the original it was made from (empty
    when the pad plays the decoded audio itself, which then is the original) and the file's
    matching level (HitLoudness), for the level match. */
struct PreparedSample
{
    DecodedSample original;
    juce::AudioBuffer<float> playable;
    std::optional<float> loudnessDb;
};

/** Turns a sample file into the audio a pad plays: decoded through the reader guard, then
    converted to the host's rate. Any thread but the audio thread; an AudioFormatManager must
    not be shared across threads. */
class SampleLoader
{
public:
    /** The whole file as two channels (a mono file on both), with NaN and infinite samples
        made silent; nothing when the file cannot be read or would not fit a pad once
        converted to playbackRate (0: played as decoded). */
    static std::optional<DecodedSample> decode (juce::AudioFormatManager& formats, const juce::File& file,
                                                double playbackRate);

    /** Decodes, measures and makes playable in one go, shaped by mix: all a pad's load does
        before the pad takes the result. Nothing when the file cannot be decoded or its audio
        would not fit a pad. */
    static std::optional<PreparedSample> prepare (juce::AudioFormatManager& formats, const juce::File& file,
                                                  double hostRate, const PadMix& mix);
};
