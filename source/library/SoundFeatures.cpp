/*
 * Turns the start of a sound into a fixed set of numbers describing its envelope, spectrum, timbre
 * and pitch, and packs them into a compact blob. The file overload decodes up to a second, checks
 * every channel for silence (reading further when needed), mixes to mono and hands the buffer to
 * the sample overload. That overload finds the onset and the loudest block, builds a smoothed RMS
 * envelope, power spectra of the strike frame and of the frames after it, mel cepstra and an
 * autocorrelation pitch. toValues, fromValues and toScaledVector share one field order, which the
 * blob layout and the model's means and scales also follow.
 */
#include "SoundFeatures.h"

#include "SilenceDetector.h"
#include "SoundClassifierModel.h"
#include "loading/SampleReaderGuard.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace
{
// Only this much from the start is analysed; a longer file adds nothing beyond its length, which
// goes into durationSeconds.
constexpr double analysedSeconds = 1.0;
constexpr double silenceSearchSeconds = 60.0; // a long silent file costs a bounded read
// At 44.1 kHz the 60 s search is at most ceil(2,646,000 / 16384) = 162 reads.
constexpr int silenceSearchBlockFrames = 16384;
// Envelope blocks of 2 ms: 88 samples at 44.1 kHz (88.2 rounded), and never fewer than 8.
constexpr double envelopeBlockSeconds = 0.002;
constexpr int envelopeSmoothingBlocks = 5; // RMS over 11 blocks (22 ms), longer than a 45 Hz period
// The onset is the first sample that reaches this fraction of the peak.
constexpr float onsetLevel = 0.03f;        // -30 dB below the loudest sample
constexpr float minPitchHz = 40.0f;
constexpr float maxPitchHz = 1000.0f;
// A peak below this counts as no signal: analyse then returns only the duration and silent.
constexpr float silenceLevel = 1.0e-6f;
constexpr double melLowHz = 40.0;
constexpr double melHighHz = 16000.0; // the same bands at every rate from 32 kHz up

// Returns the smallest order from 1 up with 2^order >= size: 1764 (40 ms at 44.1 kHz) gives 11, a
// 2048-point frame.
int nextPowerOfTwoOrder (double size)
{
    int order = 1;
    while ((1 << order) < size)
        ++order;
    return order;
}

/** Loudness over time: the RMS of short blocks, smoothed over a window long enough that a
    low tone's own waveform does not show in it. */
struct Envelope
{
    int blockSize = 1;
    std::vector<float> blockRms;
    std::vector<float> smoothedRms;

    // Each block's mean square is kept in double; blockRms is its root, and smoothedRms is the
    // root of the mean over up to 11 neighbouring blocks.
    Envelope (const float* samples, int numSamples, double sampleRate)
    {
        blockSize = std::max (8, static_cast<int> (std::lround (sampleRate * envelopeBlockSeconds)));
        // Rounds up, so a short last block is still measured: 44100 samples in 88-sample blocks
        // give 502 blocks, the last holding 12 samples and averaged over those 12 only.
        const auto numBlocks = (numSamples + blockSize - 1) / blockSize;
        std::vector<double> energies (static_cast<size_t> (numBlocks), 0.0);

        for (int block = 0; block < numBlocks; ++block)
        {
            const auto start = block * blockSize;
            const auto end = std::min (numSamples, start + blockSize);
            double sum = 0.0;

            for (int i = start; i < end; ++i)
                sum += static_cast<double> (samples[i]) * samples[i];

            energies[static_cast<size_t> (block)] = sum / (end - start);
        }

        blockRms.resize (energies.size());
        smoothedRms.resize (energies.size());

        for (size_t block = 0; block < energies.size(); ++block)
        {
            blockRms[block] = static_cast<float> (std::sqrt (energies[block]));

            // The window is clamped at both ends, so block 0 averages blocks 0 to 5 only.
            const auto first = block >= envelopeSmoothingBlocks ? block - envelopeSmoothingBlocks : 0;
            const auto last = std::min (energies.size() - 1, block + envelopeSmoothingBlocks);
            double sum = 0.0;

            for (auto i = first; i <= last; ++i)
                sum += energies[i];

            smoothedRms[block] = static_cast<float> (std::sqrt (sum / static_cast<double> (last - first + 1)));
        }
    }

    /** The fall of the level in dB per second, fitted by least squares over the given blocks. */
    float decayDbPerSecond (int firstBlock, int numBlocks, float secondsPerBlock) const
    {
        // Fewer than three points give no usable slope.
        if (numBlocks < 3)
            return 0.0f;

        double sumT = 0.0, sumL = 0.0, sumTT = 0.0, sumTL = 0.0;

        for (int i = 0; i < numBlocks; ++i)
        {
            const auto t = i * static_cast<double> (secondsPerBlock);
            // The level is floored at 1e-9 (-180 dB), so a silent block does not take the log to
            // minus infinity.
            const auto level = 20.0 * std::log10 (std::max (1.0e-9f, smoothedRms[static_cast<size_t> (firstBlock + i)]));
            sumT += t;
            sumL += level;
            sumTT += t * t;
            sumTL += t * level;
        }

        // The least-squares slope is (n·ΣtL − Σt·ΣL) / (n·Σtt − (Σt)²); it is negated so that a
        // falling level comes out positive, and a rising one is clamped to 0.
        const auto denominator = numBlocks * sumTT - sumT * sumT;
        return denominator > 0.0 ? static_cast<float> (std::max (0.0, -(numBlocks * sumTL - sumT * sumL) / denominator)) : 0.0f;
    }

    float temporalCentroidSeconds (int onsetBlock, float secondsPerBlock) const
    {
        double weighted = 0.0, total = 0.0;

        // Starts at the onset block, so leading silence does not shift the result; returns the
        // energy-weighted mean time after that block.
        for (auto block = static_cast<size_t> (onsetBlock); block < blockRms.size(); ++block)
        {
            const auto energy = static_cast<double> (blockRms[block]) * blockRms[block];
            weighted += energy * static_cast<double> (block - static_cast<size_t> (onsetBlock));
            total += energy;
        }

        return total > 0.0 ? static_cast<float> (weighted / total) * secondsPerBlock : 0.0f;
    }

    /** Attacks: rises of 12 dB above the quietest level since the last one had died down by
        12 dB, to within 20 dB of the loudest block. A one-shot has one, however it rings. */
    int countHits (int peakBlock) const
    {
        // 0.1 in amplitude is 20 dB below the peak block.
        const auto loudEnough = smoothedRms[static_cast<size_t> (peakBlock)] * 0.1f;
        auto trough = 0.0f; // silence before the file
        auto hitPeak = 0.0f;
        auto inHit = false;
        int hits = 0;

        for (const auto level : smoothedRms)
        {
            if (inHit)
            {
                hitPeak = std::max (hitPeak, level);

                // A hit ends once the level falls to a quarter (-12 dB) of its own highest; that
                // level becomes the trough the next rise is measured from.
                if (level <= hitPeak * 0.25f)
                {
                    inHit = false;
                    trough = level;
                }
            }
            else
            {
                trough = std::min (trough, level);

                // Between hits the trough follows the level down, so a new hit must climb 4× (+12
                // dB) above the lowest point since the last one ended. Because the trough starts
                // at 0, the first level that reaches loudEnough always counts. A decay that never
                // climbs back gives 1.
                if (level >= loudEnough && level >= trough * 4.0f)
                {
                    ++hits;
                    inHit = true;
                    hitPeak = level;
                }
            }
        }

        return hits;
    }

    /** Blocks louder than peak * ratio, wherever they are: a ringing tail counts, and so do
        the hits of a loop. */
    int blocksAbove (int peakBlock, float ratio) const
    {
        // Counts every block at or above the threshold, before or after the peak.
        const auto threshold = smoothedRms[static_cast<size_t> (peakBlock)] * ratio;
        return static_cast<int> (std::count_if (smoothedRms.begin(), smoothedRms.end(), [&] (float level) { return level >= threshold; }));
    }

    /** Blocks from the loudest one until the last one louder than peak * ratio. */
    int blocksUntilLastAbove (int peakBlock, float ratio) const
    {
        const auto threshold = smoothedRms[static_cast<size_t> (peakBlock)] * ratio;

        // Scans back from the end, so a dip followed by a later swell still extends the count.
        // With the peak at block 10 and the last loud block at 30 it returns 21, and it returns 1
        // when nothing after the peak is loud enough.
        for (auto block = static_cast<int> (smoothedRms.size()) - 1; block > peakBlock; --block)
            if (smoothedRms[static_cast<size_t> (block)] >= threshold)
                return block - peakBlock + 1;

        return 1;
    }
};

/** The power spectrum summed over consecutive Hann-windowed frames from the onset on: the
    first frame (the strike) and the ones after it (the body) apart. */
struct PowerSpectra
{
    std::vector<float> strike, body;
};

PowerSpectra measurePowerSpectra (const float* samples, int numSamples, int order)
{
    // Frames do not overlap: each starts size samples after the last one, and the final frame is
    // zero-padded.
    const auto size = 1 << order;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window (static_cast<size_t> (size), juce::dsp::WindowingFunction<float>::hann, false);
    // Twice the frame size, as the frequency-only transform needs.
    std::vector<float> frame (static_cast<size_t> (size) * 2);
    PowerSpectra spectra { std::vector<float> (static_cast<size_t> (size / 2 + 1), 0.0f),
                           std::vector<float> (static_cast<size_t> (size / 2 + 1), 0.0f) };

    for (int start = 0; start < numSamples; start += size)
    {
        const auto length = std::min (size, numSamples - start);
        // Cleared for every frame, because the transform overwrites the whole buffer and a short
        // last frame must see zeros past its end.
        std::fill (frame.begin(), frame.end(), 0.0f);
        std::copy (samples + start, samples + start + length, frame.begin());
        window.multiplyWithWindowingTable (frame.data(), static_cast<size_t> (size));
        // The magnitudes land in the first size/2 + 1 entries; squaring them below turns them into
        // power.
        fft.performFrequencyOnlyForwardTransform (frame.data(), true);

        // When the audio from the onset fits in one frame, body stays all zeros, and everything
        // measured from it is 0.
        auto& power = start == 0 ? spectra.strike : spectra.body;
        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += frame[bin] * frame[bin];
    }

    return spectra;
}

/** Triangular bands spaced evenly in mels, each weighing the bins under it by their distance
    from its peak. */
class MelFilterBank
{
public:
    MelFilterBank (int numBins, double binHz, double lowHz, double highHz)
    {
        // The usual mel formula; toHz is its inverse.
        auto toMel = [] (double hz) { return 2595.0 * std::log10 (1.0 + hz / 700.0); };
        auto toHz = [] (double mel) { return 700.0 * (std::pow (10.0, mel / 2595.0) - 1.0); };
        std::array<double, SoundFeatures::numMelBands + 2> edgesHz {};

        // numMelBands + 2 edges spaced evenly in mel from lowHz to highHz. Band i rises from edge
        // i to a peak at edge i+1 and falls to edge i+2, so neighbouring bands overlap by half.
        for (size_t i = 0; i < edgesHz.size(); ++i)
            edgesHz[i] = toHz (toMel (lowHz) + (toMel (highHz) - toMel (lowHz)) * static_cast<double> (i) / static_cast<double> (edgesHz.size() - 1));

        for (size_t band = 0; band < bands.size(); ++band)
        {
            auto& triangle = bands[band];
            const auto low = edgesHz[band], centre = edgesHz[band + 1], high = edgesHz[band + 2];
            // The first bin at or above the band's low edge. At 2048 points and 44.1 kHz a bin is
            // about 21.5 Hz wide, wider than the lowest bands.
            triangle.firstBin = static_cast<int> (std::ceil (low / binHz));

            // Weights run from 0 at the low edge to 1 at the centre and back towards 0 at the high
            // edge; bins past the spectrum's end are never used.
            for (auto bin = triangle.firstBin; bin < numBins && bin * binHz < high; ++bin)
            {
                const auto hz = bin * binHz;
                triangle.weights.push_back (static_cast<float> (hz < centre ? (hz - low) / (centre - low) : (high - hz) / (high - centre)));
            }

            // A band narrower than a bin still takes the bin nearest its peak.
            if (triangle.weights.empty() || std::accumulate (triangle.weights.begin(), triangle.weights.end(), 0.0f) <= 0.0f)
            {
                // Clamped to the last bin, so a band near the top stays inside the spectrum.
                triangle.firstBin = std::min (numBins - 1, static_cast<int> (std::lround (centre / binHz)));
                triangle.weights.assign (1, 1.0f);
            }
        }
    }

    /** The cepstral coefficients 1 to numCepstra of a power spectrum; zeros for silence. */
    std::array<float, SoundFeatures::numCepstra> cepstrum (const std::vector<float>& power) const
    {
        std::array<float, SoundFeatures::numCepstra> coefficients {};
        std::array<double, SoundFeatures::numMelBands> levels {};
        double loudest = 0.0;

        for (size_t band = 0; band < bands.size(); ++band)
        {
            double sum = 0.0, weight = 0.0;

            for (size_t i = 0; i < bands[band].weights.size(); ++i)
            {
                sum += bands[band].weights[i] * static_cast<double> (power[static_cast<size_t> (bands[band].firstBin) + i]);
                weight += bands[band].weights[i];
            }

            // A weighted mean rather than a sum, so wide high bands do not outweigh narrow low
            // ones. The weight is positive, because a band with no weight was given one bin of
            // weight 1 above.
            levels[band] = sum / weight;
            loudest = std::max (loudest, levels[band]);
        }

        // An all-zero spectrum, such as the body of a one-frame sound, leaves every coefficient at
        // 0.
        if (loudest <= 0.0)
            return coefficients;

        // 100 dB below the loudest band, so digital silence in a few bands does not dominate.
        for (auto& level : levels)
            level = 10.0 * std::log10 (std::max (level, loudest * 1.0e-10));

        const auto numLevels = static_cast<double> (levels.size());
        // A DCT-II with orthonormal scaling sqrt(2/N), starting at coefficient 1. Coefficient 0,
        // the mean level, is left out, so the result describes the spectrum's shape rather than
        // its loudness.
        for (size_t k = 0; k < coefficients.size(); ++k)
        {
            double sum = 0.0;

            for (size_t band = 0; band < levels.size(); ++band)
                sum += levels[band] * std::cos (juce::MathConstants<double>::pi * static_cast<double> (k + 1) * (static_cast<double> (band) + 0.5) / numLevels);

            coefficients[k] = static_cast<float> (std::sqrt (2.0 / numLevels) * sum);
        }

        return coefficients;
    }

private:
    struct Triangle
    {
        int firstBin = 0;
        std::vector<float> weights;
    };

    std::array<Triangle, SoundFeatures::numMelBands> bands;
};

// Peak over RMS in dB: a full sine gives about 3 dB, and a click much more. An all-zero stretch
// gives 0.
float crestDb (const float* samples, int numSamples)
{
    float peak = 0.0f;
    double energy = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        peak = std::max (peak, std::abs (samples[i]));
        energy += static_cast<double> (samples[i]) * samples[i];
    }

    return energy > 0.0 ? static_cast<float> (20.0 * std::log10 (peak / std::sqrt (energy / numSamples))) : 0.0f;
}

double centroidOf (const std::vector<float>& power, double binHz)
{
    double total = 0.0, weighted = 0.0;

    // Bin 0 (DC) is skipped, so an offset in the signal does not pull the centroid down.
    for (size_t bin = 1; bin < power.size(); ++bin)
    {
        total += power[bin];
        weighted += static_cast<double> (bin) * binHz * power[bin];
    }

    return total > 0.0 ? weighted / total : 0.0;
}

/** 0 for a pure tone, towards 1 for white noise: the geometric over the arithmetic mean of
    the power from 30 Hz to 16 kHz (or half the sample rate). */
double flatnessOf (const std::vector<float>& power, double binHz)
{
    // The upper limit is 16 kHz or the top bin, whichever is lower.
    const auto topHz = std::min (16000.0, binHz * static_cast<double> (power.size() - 1));
    const auto total = std::accumulate (power.begin() + 1, power.end(), 0.0);
    // A floor of a billionth of the mean bin power keeps an empty bin from sending the log to
    // minus infinity and the ratio to 0.
    const auto floor = total / static_cast<double> (power.size()) * 1.0e-9;
    double logSum = 0.0, flatSum = 0.0;
    int flatBins = 0;

    if (total <= 0.0)
        return 0.0;

    for (size_t bin = 1; bin < power.size(); ++bin)
    {
        const auto hz = static_cast<double> (bin) * binHz;

        if (hz >= 30.0 && hz <= topHz)
        {
            logSum += std::log (power[bin] + floor);
            flatSum += power[bin] + floor;
            ++flatBins;
        }
    }

    // Equal power in every bin gives 1; one bin holding all the power drives the geometric mean
    // towards the floor and the ratio towards 0.
    return flatBins > 0 ? std::exp (logSum / flatBins) / (flatSum / flatBins) : 0.0;
}

void measureSpectrum (SoundFeatures& features, const std::vector<float>& power, double sampleRate)
{
    // power holds frameSize/2 + 1 bins, so this equals sampleRate / frameSize.
    const auto binHz = sampleRate / (2.0 * static_cast<double> (power.size() - 1));
    double total = 0.0, weighted = 0.0;
    std::array<double, SoundFeatures::numBands> bands {};

    for (size_t bin = 1; bin < power.size(); ++bin)
    {
        const auto hz = static_cast<double> (bin) * binHz;
        // upper_bound gives the number of edges at or below hz, so a bin lying exactly on an edge
        // belongs to the band above it.
        const auto band = std::upper_bound (SoundFeatures::bandEdgesHz.begin(), SoundFeatures::bandEdgesHz.end(), hz)
                        - SoundFeatures::bandEdgesHz.begin();
        total += power[bin];
        weighted += hz * power[bin];
        bands[static_cast<size_t> (band)] += power[bin];
    }

    // A spectrum without energy leaves every spectral field at its default.
    if (total <= 0.0)
        return;

    const auto centroid = weighted / total;
    double variance = 0.0;

    for (size_t bin = 1; bin < power.size(); ++bin)
    {
        const auto hz = static_cast<double> (bin) * binHz;
        variance += (hz - centroid) * (hz - centroid) * power[bin];
    }

    // The strongest bin between 30 Hz and 1 kHz. It stays 0, making lowPeakHz 0, when no bin lies
    // in that range.
    size_t lowPeakBin = 0;
    for (size_t bin = 1; bin < power.size() && static_cast<double> (bin) * binHz <= 1000.0; ++bin)
        if (static_cast<double> (bin) * binHz >= 30.0 && (lowPeakBin == 0 || power[bin] > power[lowPeakBin]))
            lowPeakBin = bin;

    features.lowPeakHz = static_cast<float> (static_cast<double> (lowPeakBin) * binHz);
    features.centroidHz = static_cast<float> (centroid);
    features.spreadHz = static_cast<float> (std::sqrt (variance / total));

    features.flatness = static_cast<float> (flatnessOf (power, binHz));

    for (size_t band = 0; band < bands.size(); ++band)
        features.bandEnergies[band] = static_cast<float> (bands[band] / total);

    double below = 0.0;
    // Rolloff is the first bin by which 85% of the energy has built up; the sum starts at bin 1,
    // as total did.
    for (size_t bin = 1; bin < power.size(); ++bin)
    {
        below += power[bin];

        if (below >= 0.85 * total)
        {
            features.rolloffHz = static_cast<float> (static_cast<double> (bin) * binHz);
            break;
        }
    }
}

/** The strongest repetition period of a frame, from its autocorrelation: the highest peak
    after the first negative value, so a tone's own short-lag similarity is not taken for it. */
void measurePitch (SoundFeatures& features, const float* samples, int numSamples, double sampleRate)
{
    // At 44.1 kHz the lags searched run from 44 (1 kHz) to 1102 (40 Hz). The frame holds up to
    // 4096 samples, at least twice the longest period.
    const auto maxLag = static_cast<int> (sampleRate / minPitchHz);
    const auto minLag = std::max (2, static_cast<int> (sampleRate / maxPitchHz));
    const auto frameOrder = nextPowerOfTwoOrder (2.0 * maxLag);
    const auto length = std::min (numSamples, 1 << frameOrder);

    // Too short to hold two of the shortest periods, so no pitch is measured.
    if (length < 2 * minLag)
        return;

    const auto order = frameOrder + 1; // room for a linear, not circular, autocorrelation
    const auto size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (static_cast<size_t> (size) * 2, 0.0f);
    std::copy (samples, samples + length, data.begin());
    fft.performRealOnlyForwardTransform (data.data(), true);

    // Turns the spectrum into power in the packed real layout; its inverse transform is the
    // autocorrelation (Wiener–Khinchin), with data[lag] holding that lag's sum. Any constant scale
    // from the inverse cancels in the division by data[0].
    for (int bin = 0; bin <= size / 2; ++bin)
    {
        auto& re = data[static_cast<size_t> (2 * bin)];
        auto& im = data[static_cast<size_t> (2 * bin + 1)];
        re = re * re + im * im;
        im = 0.0f;
    }

    fft.performRealOnlyInverseTransform (data.data());

    // data[0] is the zero-lag value, the frame's energy, and every lag is measured relative to it.
    // For example, with length 4096 the value at lag 1000 is scaled by 4096/3096 ≈ 1.32.
    const auto energy = data[0];
    if (energy <= 0.0f)
        return;

    // Corrects the fall of the plain sum with the lag, so long periods are not penalised.
    auto normalised = [&] (int lag) { return data[static_cast<size_t> (lag)] / energy * static_cast<float> (length) / static_cast<float> (length - lag); };

    // Lags stop at half the frame, so at least half of it overlaps: a 1500-sample sound searches
    // lags up to 750.
    const auto lastLag = std::min (maxLag, length / 2);
    int lag = 1;
    // Skips the main lobe around lag 0. An autocorrelation that never goes negative runs past
    // lastLag, which leaves no candidate, highest at 0 and no pitch.
    while (lag <= lastLag && data[static_cast<size_t> (lag)] > 0.0f)
        ++lag;

    const auto firstCandidate = std::max (lag, minLag);
    float highest = 0.0f;

    for (lag = firstCandidate; lag <= lastLag; ++lag)
        highest = std::max (highest, normalised (lag));

    // The first peak nearly as high as the highest: a steady tone repeats at every multiple of
    // its period, and the shortest one is its pitch.
    int bestLag = 0;
    float best = 0.0f;

    // Starts one past firstCandidate and stops before lastLag, so both neighbours of every
    // candidate lie in the searched range.
    for (lag = firstCandidate + 1; lag < lastLag && highest > 0.0f; ++lag)
    {
        const auto value = normalised (lag);

        if (value >= 0.9f * highest && value >= normalised (lag - 1) && value >= normalised (lag + 1))
        {
            best = value;
            bestLag = lag;
            break;
        }
    }

    if (bestLag == 0)
        return;

    // A parabola through the peak and its neighbours places it between samples.
    auto refinedLag = static_cast<double> (bestLag);
    // Uses the raw sums rather than the normalised values; only a downward-curving triple moves
    // the estimate.
    if (bestLag > 1 && bestLag < size - 1)
    {
        const double left = data[static_cast<size_t> (bestLag - 1)];
        const double centre = data[static_cast<size_t> (bestLag)];
        const double right = data[static_cast<size_t> (bestLag + 1)];
        const auto curvature = left - 2.0 * centre + right;

        if (curvature < 0.0)
            refinedLag += 0.5 * (left - right) / curvature;
    }

    // A refined lag of 100.3 at 44.1 kHz gives about 439.7 Hz. The confidence is the normalised
    // autocorrelation at the chosen peak, clamped to 0..1.
    features.pitchHz = static_cast<float> (sampleRate / refinedLag);
    features.pitchConfidence = juce::jlimit (0.0f, 1.0f, best);
}

/** Reads on from frame from while the detector has not heard enough, up to
    silenceSearchSeconds into the file. A block that fails to read ends the search. */
void listenOn (juce::AudioFormatReader& reader, juce::int64 from, SilenceDetector& silence)
{
    // Never past the file's end, and never more than 60 s in.
    const auto end = std::min (reader.lengthInSamples, static_cast<juce::int64> (std::ceil (reader.sampleRate * silenceSearchSeconds)));

    if (from >= end || silence.heardEnough())
        return;

    // One buffer is reused for every block; only frames of it are filled and counted, so a short
    // last block's leftover samples are never looked at.
    juce::AudioBuffer<float> block (static_cast<int> (reader.numChannels), silenceSearchBlockFrames);

    for (auto start = from; start < end && ! silence.heardEnough(); start += silenceSearchBlockFrames)
    {
        const auto frames = static_cast<int> (std::min<juce::int64> (silenceSearchBlockFrames, end - start));

        // A failed read stops the search; what was counted so far stands, so the file may then be
        // judged silent.
        if (! reader.read (&block, 0, frames, start, true, true))
            return;

        silence.add (block.getArrayOfReadPointers(), block.getNumChannels(), frames);
    }
}

// Log scales for the model: max turns negatives into 0 and the offset keeps 0 finite, so
// scaledLog10(0, 0.001) = -3.
float scaledLog10 (float value, float offset) { return std::log10 (std::max (0.0f, value) + offset); }
float scaledLog2 (float value, float offset) { return std::log2 (std::max (0.0f, value) + offset); }

constexpr std::array<char, 3> blobMagic { 'N', 'S', 'F' };
constexpr size_t blobValuesSize = SoundFeatures::numValues * sizeof (float);
// Blob layout: 3 magic bytes, a version byte, numValues floats, then the silent byte. fromBlob
// accepts exactly this size.
constexpr size_t blobSize = blobMagic.size() + 1 + blobValuesSize + 1; // then silent, as 0 or 1
} // namespace

std::optional<SoundFeatures> SoundFeatures::analyse (const juce::File& file, juce::AudioFormatManager& formats)
{
    // A file that fails to open, or an empty file, gives no features.
    const auto reader = SampleReaderGuard::open (formats, file);

    if (reader == nullptr || reader->lengthInSamples <= 0)
        return std::nullopt;

    // At most one second: 44100 frames at 44.1 kHz, fewer for a shorter file.
    const auto frames = static_cast<int> (std::min<juce::int64> (reader->lengthInSamples,
                                                                 static_cast<juce::int64> (std::ceil (reader->sampleRate * analysedSeconds))));
    const auto channels = static_cast<int> (reader->numChannels);
    juce::AudioBuffer<float> buffer (channels, frames);

    if (! reader->read (&buffer, 0, frames, 0, true, true))
        return std::nullopt;

    // Every channel as it is, before the mix to mono could cancel opposite ones out.
    SilenceDetector silence (reader->sampleRate);
    silence.add (buffer.getArrayOfReadPointers(), channels, frames);
    // Resumes at the first frame not yet read, so the 60 s search carries on where the analysed
    // second ended.
    listenOn (*reader, frames, silence);

    // Channels are summed into channel 0 and then divided by their count, so the mono mix is their
    // mean.
    for (int channel = 1; channel < channels; ++channel)
        buffer.addFrom (0, 0, buffer, channel, 0, frames);

    if (channels > 1)
        buffer.applyGain (0, 0, frames, 1.0f / static_cast<float> (channels));

    // The whole file's length is passed, so durationSeconds is the file's own and not that of the
    // analysed second.
    auto features = analyse (buffer.getReadPointer (0), frames, reader->sampleRate, reader->lengthInSamples);

    // Replaces the mono verdict with the one taken from every channel and from the further
    // reading.
    if (features.has_value())
        features->silent = silence.isSilent();

    return features;
}

std::optional<SoundFeatures> SoundFeatures::analyse (const float* samples, int numSamples,
                                                     double sampleRate, juce::int64 totalFrames)
{
    if (samples == nullptr || numSamples <= 0 || sampleRate <= 0.0)
        return std::nullopt;

    SoundFeatures features;
    // The longer of the stated length and the samples given, so a totalFrames of 0 still yields
    // the buffer's own duration.
    features.durationSeconds = static_cast<float> (static_cast<double> (std::max<juce::int64> (totalFrames, numSamples)) / sampleRate);

    SilenceDetector silence (sampleRate);
    silence.add (&samples, 1, numSamples);
    // Looks at these samples only; the file overload replaces this verdict.
    features.silent = silence.isSilent();

    float peakSample = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        peakSample = std::max (peakSample, std::abs (samples[i]));

    // NaN or infinite samples (a broken decoder) make every measure meaningless.
    if (! std::isfinite (peakSample) || peakSample < silenceLevel)
        return features;

    int onset = 0;
    // This loop always ends: peakSample is at least silenceLevel and onsetLevel is below 1, so the
    // peak sample itself passes the test.
    while (std::abs (samples[onset]) < peakSample * onsetLevel)
        ++onset;

    const Envelope envelope (samples, numSamples, sampleRate);
    const auto& smoothed = envelope.smoothedRms;
    // The smoothed peak is the reference for every decay, hit and loudness measure; the raw-RMS
    // peak below dates the attack.
    const auto peakBlock = static_cast<int> (std::max_element (smoothed.begin(), smoothed.end()) - smoothed.begin());
    const auto secondsPerBlock = static_cast<float> (envelope.blockSize / sampleRate);

    const auto loudestBlock = static_cast<int> (std::max_element (envelope.blockRms.begin(), envelope.blockRms.end()) - envelope.blockRms.begin());
    // Takes the centre of that block: with 88-sample blocks, block 5 gives sample 484.
    const auto loudestSample = loudestBlock * envelope.blockSize + envelope.blockSize / 2;
    features.attackSeconds = static_cast<float> (std::max (0, loudestSample - onset) / sampleRate);
    // The time from the peak until the envelope is last within 20 dB of it; decay40 below uses 40
    // dB (0.01).
    features.decay20Seconds = static_cast<float> (envelope.blocksUntilLastAbove (peakBlock, 0.1f)) * secondsPerBlock;

    const auto audibleBlocks = envelope.blocksUntilLastAbove (peakBlock, 0.01f);
    features.decay40Seconds = static_cast<float> (audibleBlocks) * secondsPerBlock;

    const auto fittedBlocks = std::min (audibleBlocks, static_cast<int> (smoothed.size()) - peakBlock);
    // The fit covers the same stretch as decay40, from the peak block on.
    features.decayDbPerSecond = envelope.decayDbPerSecond (peakBlock, fittedBlocks, secondsPerBlock);
    // onset / blockSize is the block that holds the onset sample.
    features.temporalCentroidSeconds = envelope.temporalCentroidSeconds (onset / envelope.blockSize, secondsPerBlock);

    features.hitCount = static_cast<float> (envelope.countHits (peakBlock));
    features.loudSeconds = static_cast<float> (envelope.blocksAbove (peakBlock, 0.1f)) * secondsPerBlock;

    // Crossings are counted only from the onset to the end of the audible (40 dB) stretch, so
    // leading silence and a quiet tail do not dilute the rate.
    const auto audibleEnd = std::min (numSamples, (peakBlock + audibleBlocks) * envelope.blockSize);
    int crossings = 0;
    for (int i = onset + 1; i < audibleEnd; ++i)
        crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;

    // A rate per second over the samples spanned; left at its default when that stretch is shorter
    // than two samples.
    if (audibleEnd > onset + 1)
        features.zeroCrossingsPerSecond = static_cast<float> (crossings * sampleRate / (audibleEnd - onset));

    // About 46 ms frames at 44.1 kHz, and the same duration at other rates.
    const auto spectrumOrder = nextPowerOfTwoOrder (sampleRate * 0.04);
    const auto frameSize = 1 << spectrumOrder;
    const auto binHz = sampleRate / frameSize;
    // Starts at the onset, so the strike frame begins at the attack.
    auto spectra = measurePowerSpectra (samples + onset, numSamples - onset, spectrumOrder);
    features.tailCentroidHz = static_cast<float> (centroidOf (spectra.body, binHz));
    features.strikeCentroidHz = static_cast<float> (centroidOf (spectra.strike, binHz));

    // The top band edge is capped at half the sample rate: a 22.05 kHz file's bands reach only
    // 11.025 kHz.
    const MelFilterBank melBands (static_cast<int> (spectra.strike.size()), binHz, melLowHz, std::min (melHighHz, sampleRate / 2.0));
    features.strikeCepstrum = melBands.cepstrum (spectra.strike);
    features.bodyCepstrum = melBands.cepstrum (spectra.body);
    // The crest is taken over the strike frame only: frameSize samples from the onset, or fewer if
    // the sound ends first.
    features.strikeCrestDb = crestDb (samples + onset, std::min (frameSize, numSamples - onset));

    // Strike and body are summed into one spectrum for the whole-sound measures; strike is not
    // used on its own after this.
    for (size_t bin = 0; bin < spectra.strike.size(); ++bin)
        spectra.strike[bin] += spectra.body[bin];

    measureSpectrum (features, spectra.strike, sampleRate);

    // Pitch is measured from the start of the loudest smoothed block, kept at least one sample
    // inside the buffer.
    const auto pitchStart = std::min (numSamples - 1, peakBlock * envelope.blockSize);
    measurePitch (features, samples + pitchStart, numSamples - pitchStart, sampleRate);

    return features;
}

SoundFeatures::Vector SoundFeatures::toValues() const
{
    Vector values {};
    auto* out = values.data();

    // The field order here must match fromValues and toScaledVector, and through them the blob and
    // the model's means and scales.
    for (auto value : { attackSeconds, decay20Seconds, decay40Seconds, decayDbPerSecond, temporalCentroidSeconds,
                        centroidHz, spreadHz, tailCentroidHz, flatness })
        *out++ = value;

    for (auto value : bandEnergies)
        *out++ = value;

    for (auto value : { zeroCrossingsPerSecond, durationSeconds, pitchHz, pitchConfidence, lowPeakHz,
                        strikeCentroidHz, hitCount, loudSeconds, rolloffHz, strikeCrestDb })
        *out++ = value;

    // The strike cepstrum comes first, then the body's.
    for (const auto* group : { strikeCepstrum.data(), bodyCepstrum.data() })
        out = std::copy (group, group + numCepstra, out);

    return values;
}

SoundFeatures SoundFeatures::fromValues (const Vector& values)
{
    SoundFeatures features;
    auto* in = values.data();

    // Reads back in toValues' order; silent is not part of the vector and stays at its default.
    for (auto* value : { &features.attackSeconds, &features.decay20Seconds, &features.decay40Seconds,
                         &features.decayDbPerSecond, &features.temporalCentroidSeconds,
                         &features.centroidHz, &features.spreadHz, &features.tailCentroidHz, &features.flatness })
        *value = *in++;

    for (auto& value : features.bandEnergies)
        value = *in++;

    for (auto* value : { &features.zeroCrossingsPerSecond, &features.durationSeconds,
                         &features.pitchHz, &features.pitchConfidence, &features.lowPeakHz,
                         &features.strikeCentroidHz, &features.hitCount, &features.loudSeconds,
                         &features.rolloffHz, &features.strikeCrestDb })
        *value = *in++;

    for (auto* group : { features.strikeCepstrum.data(), features.bodyCepstrum.data() })
    {
        std::copy (in, in + numCepstra, group);
        in += numCepstra;
    }

    return features;
}

SoundFeatures::Vector SoundFeatures::toScaledVector() const
{
    Vector scaled {};
    // Logs compress durations and frequencies, whose differences are heard as ratios; the offsets
    // keep zeros finite, so a pitch of 0 Hz becomes log2(20) ≈ 4.32.
    auto* out = scaled.data();

    *out++ = scaledLog10 (attackSeconds, 0.001f);
    *out++ = scaledLog10 (decay20Seconds, 0.001f);
    *out++ = scaledLog10 (decay40Seconds, 0.001f);
    *out++ = scaledLog10 (decayDbPerSecond, 1.0f);
    *out++ = scaledLog10 (temporalCentroidSeconds, 0.001f);
    *out++ = scaledLog2 (centroidHz, 50.0f);
    *out++ = scaledLog2 (spreadHz, 50.0f);
    *out++ = scaledLog2 (tailCentroidHz, 50.0f);
    *out++ = scaledLog10 (flatness, 1.0e-4f);

    // Each band's share of the energy, offset by 1e-4 so an empty band gives -4.
    for (auto energy : bandEnergies)
        *out++ = scaledLog10 (energy, 1.0e-4f);

    *out++ = scaledLog2 (zeroCrossingsPerSecond, 50.0f);
    *out++ = scaledLog10 (durationSeconds, 0.001f);
    *out++ = scaledLog2 (pitchHz, 20.0f);
    *out++ = pitchConfidence;
    *out++ = scaledLog2 (lowPeakHz, 20.0f);
    *out++ = scaledLog2 (strikeCentroidHz, 50.0f);
    *out++ = scaledLog2 (hitCount, 1.0f);
    *out++ = scaledLog10 (loudSeconds, 0.001f);
    *out++ = scaledLog2 (rolloffHz, 50.0f);
    *out++ = strikeCrestDb;

    // Already logarithmic (dB levels), and a difference of shapes is heard as such.
    for (const auto* group : { strikeCepstrum.data(), bodyCepstrum.data() })
        out = std::copy (group, group + numCepstra, out);

    return scaled;
}

SoundFeatures::Vector SoundFeatures::toNormalisedVector() const
{
    static_assert (SoundClassifierModel::featureMeans.size() == numValues, "the model was fitted on another layout");

    auto vector = toScaledVector();

    // A z-score with the fitted means and scales: a value equal to its mean becomes 0, and one a
    // scale above it becomes 1.
    for (size_t i = 0; i < vector.size(); ++i)
        vector[i] = (vector[i] - SoundClassifierModel::featureMeans[i]) / SoundClassifierModel::featureScales[i];

    return vector;
}

float SoundFeatures::distance (const SoundFeatures& a, const SoundFeatures& b)
{
    // Euclidean distance in the normalised space, so each feature counts in units of its
    // featureScales entry.
    const auto first = a.toNormalisedVector();
    const auto second = b.toNormalisedVector();
    float sum = 0.0f;

    for (size_t i = 0; i < first.size(); ++i)
        sum += (first[i] - second[i]) * (first[i] - second[i]);

    return std::sqrt (sum);
}

juce::MemoryBlock SoundFeatures::toBlob() const
{
    juce::MemoryOutputStream stream;
    // Writes magic, version, values and then the silent byte, the layout fromBlob checks byte for
    // byte.
    stream.write (blobMagic.data(), blobMagic.size());
    stream.writeByte (static_cast<char> (blobVersion));

    for (auto value : toValues())
        stream.writeFloat (value); // little-endian on every machine

    stream.writeByte (silent ? 1 : 0);
    return stream.getMemoryBlock();
}

std::optional<SoundFeatures> SoundFeatures::fromBlob (const juce::MemoryBlock& blob)
{
    return fromBlob (blob.getData(), blob.getSize());
}

std::optional<SoundFeatures> SoundFeatures::fromBlob (const void* data, size_t size)
{
    // Rejects anything but the exact size, magic and version, so a blob of another layout is
    // treated as absent.
    if (size != blobSize
        || std::memcmp (data, blobMagic.data(), blobMagic.size()) != 0
        || static_cast<juce::uint8> (static_cast<const char*> (data)[blobMagic.size()]) != blobVersion)
        return std::nullopt;

    // Read in place, not through a stream: a large library's index decodes every blob at once.
    const auto* stored = static_cast<const char*> (data) + blobMagic.size() + 1;
    // The silent byte is the last one, right after the values.
    const auto silentByte = static_cast<juce::uint8> (stored[blobValuesSize]);

    if (silentByte > 1)
        return std::nullopt;

    Vector values {};

    for (auto& value : values)
    {
        // Each float is rebuilt from its little-endian bits, whatever the machine's byte order; a
        // NaN or infinity rejects the whole blob.
        const auto bits = juce::ByteOrder::littleEndianInt (stored);
        std::memcpy (&value, &bits, sizeof (value));
        stored += sizeof (value);

        if (! std::isfinite (value))
            return std::nullopt;
    }

    auto features = fromValues (values);
    features.silent = silentByte == 1;
    return features;
}
