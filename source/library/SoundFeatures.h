#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <optional>

/** A small description of how a one-shot sounds, measured from the start of its file: enough to
    tell a kick from a hat, and to find sounds that resemble each other.

    analyse() decodes at most the first second of a file (mixed to mono) through the given
    format manager, which should know every format the plug-in plays (the basic formats and
    Mpg123AudioFormat: SampleFormats::registerAll). Not for the audio thread.

    toBlob()/fromBlob() store the values and silent in the sample index; a blob written by
    another layout version is refused, and the caller analyses the file again. */
struct SoundFeatures
{
    /** Edges of the band energies, in Hz; the last band runs up to half the sample rate. */
    static constexpr std::array<float, 8> bandEdgesHz { 80.0f, 160.0f, 320.0f, 640.0f, 1250.0f, 2500.0f, 5000.0f, 10000.0f };
    static constexpr int numBands = static_cast<int> (bandEdgesHz.size()) + 1;

    float attackSeconds = 0.0f;       // from the onset to the loudest moment
    float decay20Seconds = 0.0f;      // from the loudest moment until 20 dB quieter
    float decay40Seconds = 0.0f;      // ... until 40 dB quieter (capped by the analysed second)
    float decayDbPerSecond = 0.0f;    // how fast the level falls after the loudest moment, fitted
                                      // over the audible part, so it also tells long tails apart
    float temporalCentroidSeconds = 0.0f; // energy-weighted mean time after the onset
    float centroidHz = 0.0f;          // power-weighted mean frequency
    float spreadHz = 0.0f;            // power-weighted standard deviation around the centroid
    float tailCentroidHz = 0.0f;      // the centroid after the first 40 ms: a drum's body or ring
    float flatness = 0.0f;            // 0 for a pure tone, towards 1 for white noise
    std::array<float, numBands> bandEnergies {}; // share of the power in each band, summing to 1
    float zeroCrossingsPerSecond = 0.0f;         // while the sound is audible
    float durationSeconds = 0.0f;     // the whole file's length, not only the analysed part
    float pitchHz = 0.0f;             // strongest periodicity between 40 Hz and 1 kHz, 0 if none
    float pitchConfidence = 0.0f;     // 0..1: how periodic the sound is at pitchHz
    float lowPeakHz = 0.0f;           // the strongest frequency between 30 Hz and 1 kHz
    float strikeCentroidHz = 0.0f;    // the centroid of the first 46 ms (windowed, so mostly 10-35 ms): the strike
    float hitCount = 0.0f;            // strong attacks in the analysed second: 1 for a one-shot, more for a loop
    float loudSeconds = 0.0f;         // time within 20 dB of the loudest moment: long for sustained sounds

    /** The shape of a spectrum on the ear's pitch scale, whatever its level: coefficients 1 to
        numCepstra of the cosine transform of the dB levels of numMelBands mel bands (each the
        mean power per bin in its triangle, so white noise gives zeros). */
    static constexpr int numMelBands = 20;
    static constexpr int numCepstra = 8;
    std::array<float, numCepstra> strikeCepstrum {}; // of the strike frame (the first 46 ms)
    std::array<float, numCepstra> bodyCepstrum {};   // of everything after it

    float rolloffHz = 0.0f;           // below this lies 85% of the power
    float strikeCrestDb = 0.0f;       // peak over RMS of the strike frame: 3 dB for a sine, more for noise

    /** Nothing a pad could sound (SilenceDetector): judged over the whole file, up to its first
        minute, as a quiet first second may be the start of a slow swell. Not one of the values
        below: it tells whether they describe a sound at all. */
    bool silent = false;

    static constexpr int numValues = 19 + numBands + 2 * numCepstra;
    using Vector = std::array<float, numValues>;

    /** Nullopt when the file cannot be decoded, is empty, or claims a size it cannot hold. */
    static std::optional<SoundFeatures> analyse (const juce::File&, juce::AudioFormatManager&);

    /** The analysis of audio already in memory; totalFrames is the whole sound's length when
        samples holds only its beginning. Nullopt when there are no samples. */
    static std::optional<SoundFeatures> analyse (const float* samples, int numSamples,
                                                 double sampleRate, juce::int64 totalFrames);

    /** The values on scales where equal steps mean similar differences to the ear (logarithms of
        times and frequencies): what the classifier is fitted on. */
    Vector toScaledVector() const;

    /** toScaledVector() standardised with the spread of a large set of drum sounds, so every
        value weighs about the same in distance(). */
    Vector toNormalisedVector() const;

    /** Euclidean distance between normalised vectors: 0 for the same sound, about 1 per
        feature that differs by one typical spread. */
    static float distance (const SoundFeatures&, const SoundFeatures&);

    static constexpr juce::uint8 blobVersion = 4;
    juce::MemoryBlock toBlob() const;

    /** Nullopt for a blob of another version or size, or holding values that are not finite. */
    static std::optional<SoundFeatures> fromBlob (const juce::MemoryBlock&);
    /** The same, read in place from size bytes at data (such as a database's own buffer). */
    static std::optional<SoundFeatures> fromBlob (const void* data, size_t size);

    Vector toValues() const;
    static SoundFeatures fromValues (const Vector&);
};
