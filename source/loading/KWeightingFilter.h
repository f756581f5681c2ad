#pragma once

/** The K-weighting of ITU-R BS.1770 for one channel at any sample rate: the high-shelf pre-filter
    (the head's boost above about 1.7 kHz) followed by the RLB high-pass (about 38 Hz).

    The recommendation publishes the two biquads at 48 kHz only; these are derived from the analog
    prototypes behind them (shelf f0 1681.97 Hz, gain 4.00 dB, Q 0.7072; high-pass f0 38.135 Hz,
    Q 0.5003) through the bilinear transform, so 44.1 kHz, 96 kHz and the rest weigh a hit as
    48 kHz does. Runs in double: the high-pass poles sit close to the unit circle, where float
    rounding in the coefficients and state would move its corner.

    Not thread-safe: one filter per channel, on whichever thread measures. */
class KWeightingFilter
{
public:
    /** b0, b1, b2 over a0 = 1, a1, a2: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2. */
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    /** The shelf's corner must stay below half the rate; lower rates are refused by whoever
        measures (the bilinear transform folds a corner above Nyquist back into the band). */
    static constexpr double minimumSampleRate = 8000.0;

    static Biquad preFilter (double sampleRate) noexcept;
    static Biquad highPass (double sampleRate) noexcept;

    explicit KWeightingFilter (double sampleRate) noexcept;

    double processSample (double x) noexcept
    {
        // Transposed direct form II: two state words per stage.
        const auto y1 = shelf.b0 * x + s1a;
        s1a = shelf.b1 * x - shelf.a1 * y1 + s1b;
        s1b = shelf.b2 * x - shelf.a2 * y1;

        const auto y2 = rlb.b0 * y1 + s2a;
        s2a = rlb.b1 * y1 - rlb.a1 * y2 + s2b;
        s2b = rlb.b2 * y1 - rlb.a2 * y2;
        return y2;
    }

private:
    Biquad shelf, rlb;
    double s1a = 0.0, s1b = 0.0, s2a = 0.0, s2b = 0.0;
};
