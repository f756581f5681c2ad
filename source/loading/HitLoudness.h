#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** Measures how loud a decoded drum hit sounds, so that a pad can be trimmed toward its role's
    level when its sample loads. Called on the loading thread (never the audio thread: it
    allocates a window of memory); holds no state, so any number of threads may call it.

    The measure is the loudest stretch of the hit: the highest mean square of the K-weighted
    signal (ITU-R BS.1770) over a sliding window, in dB on the recommendation's scale
    (-0.691 + 10 log10 of the mean squares summed over the channels), so a full-scale 997 Hz sine
    on both channels reads 0 dB.

    Why a 100 ms window: the ear sums an impact's loudness over roughly 100 to 200 ms. The
    recommendation's 400 ms momentary window is longer than most drum hits, so it averages a
    kick or a rim shot with the silence after it and under-reads short hits against long ones
    (a 50 ms click by about 9 dB against a sustained sound of the same level). The 400 ms
    figure is kept for comparison.

    Choices the recommendation leaves open, made here for a sampler:
    - The hit is treated as silence before its first and after its last frame, and the filters
      ring out into that silence. A hit shorter than the window is thus measured over a whole
      window, its energy divided by the full window length: a 50 ms hit reads the same trimmed
      to 50 ms as followed by a second of silence, and a short hit is not read as if it lasted.
    - Channels are counted as a pad plays them: a mono file plays at full level on both sides,
      so it counts twice and reads as its two-channel copy does (without this, every mono hit
      would be trimmed 3 dB louder than the same hit stored as stereo). Beyond two channels,
      only the first two are heard, and only they are measured.

    The level pads are matched by (matchingLevelDb) takes both windows into account. A hit whose
    energy falls within 100 ms reads 6.02 dB lower over 400 ms, as the window is four times as
    long; a sustained one (an 808-style kick's long sine tail, a crash) reads about the same by
    both. Matched by the 100 ms measure alone, a long kick would sit level with a short one there
    but up to 6 dB above it over 400 ms, and the ear, which goes on summing past 100 ms, hears
    it louder: below about 200 ms a sound's loudness grows by some 10 dB per tenfold duration,
    about 3 dB from 100 to 200 ms. The matching level is the louder of the 100 ms measure and
    the 400 ms measure raised by those 3 dB, half the 6 dB: short hits (nearly every acoustic
    kick, snare and closed hat on Debian's Hydrogen kits reads 5 to 6 dB apart) are matched by
    their 100 ms measure as before, sustained ones partly by their 400 ms, and two hits of a
    role end up at most about 3 dB apart by either measure, however long each rings.

    No measure (nullopt, never NaN or infinity) for: no channels; a rate that is not finite or
    below KWeightingFilter::minimumSampleRate; fewer frames than minimumSeconds; a hit below
    the absolute gate of -70 dB; or a non-finite sample anywhere in the hit. */
class HitLoudness
{
public:
    static constexpr double shortTermSeconds = 0.1;
    static constexpr double momentarySeconds = 0.4;

    /** Shorter than this, a file is a click or damage rather than a hit. */
    static constexpr double minimumSeconds = 0.01;

    /** BS.1770's absolute gate: below it a sound is taken as silence. */
    static constexpr float gateDb = -70.0f;

    /** How far above its 400 ms measure a hit's matching level reaches: half the 6.02 dB a
        hit within 100 ms reads lower over 400 ms. */
    static constexpr float momentaryAllowanceDb = 3.0f;

    /** The loudest 100 ms. One pass over the hit. */
    static std::optional<float> peakShortTermDb (const juce::AudioBuffer<float>& hit, double sampleRate);

    /** The loudest 400 ms: BS.1770's momentary loudness at its maximum. */
    static std::optional<float> peakMomentaryDb (const juce::AudioBuffer<float>& hit, double sampleRate);

    /** The level the pads are matched by: the louder of peakShortTermDb and peakMomentaryDb +
        momentaryAllowanceDb, from one pass over the hit. No measure when the 100 ms one has none. */
    static std::optional<float> matchingLevelDb (const juce::AudioBuffer<float>& hit, double sampleRate);

private:
    struct Peaks
    {
        std::optional<float> shortTermDb, momentaryDb;
    };

    /** The 100 ms peak, and the 400 ms one when withMomentary. */
    static Peaks measure (const juce::AudioBuffer<float>& hit, double sampleRate, bool withShortTerm, bool withMomentary);
};
