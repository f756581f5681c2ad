#include "KWeightingFilter.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
// The prototype values that reproduce the recommendation's 48 kHz coefficients to 1e-14; the
// shelf's Vb exponent places its midpoint as the published filter has it.
constexpr double shelfHz = 1681.974450955533;
constexpr double shelfGainDb = 3.999843853973347;
constexpr double shelfQ = 0.7071752369554196;
constexpr double shelfMidpointExponent = 0.4996667741545416;
constexpr double highPassHz = 38.13547087602444;
constexpr double highPassQ = 0.5003270373238773;
} // namespace

KWeightingFilter::Biquad KWeightingFilter::preFilter (double sampleRate) noexcept
{
    const auto k = std::tan (juce::MathConstants<double>::pi * shelfHz / sampleRate);
    const auto vh = std::pow (10.0, shelfGainDb / 20.0);
    const auto vb = std::pow (vh, shelfMidpointExponent);
    const auto a0 = 1.0 + k / shelfQ + k * k;

    Biquad q;
    q.b0 = (vh + vb * k / shelfQ + k * k) / a0;
    q.b1 = 2.0 * (k * k - vh) / a0;
    q.b2 = (vh - vb * k / shelfQ + k * k) / a0;
    q.a1 = 2.0 * (k * k - 1.0) / a0;
    q.a2 = (1.0 - k / shelfQ + k * k) / a0;
    return q;
}

KWeightingFilter::Biquad KWeightingFilter::highPass (double sampleRate) noexcept
{
    const auto k = std::tan (juce::MathConstants<double>::pi * highPassHz / sampleRate);
    const auto a0 = 1.0 + k / highPassQ + k * k;

    // The numerator stays 1, -2, 1 as published rather than divided by a0: the +0.04 dB this
    // leaves in the pass band is included in what the -0.691 dB offset calibrates. Other rates
    // move it by under 0.005 dB.
    Biquad q;
    q.b0 = 1.0;
    q.b1 = -2.0;
    q.b2 = 1.0;
    q.a1 = 2.0 * (k * k - 1.0) / a0;
    q.a2 = (1.0 - k / highPassQ + k * k) / a0;
    return q;
}

KWeightingFilter::KWeightingFilter (double sampleRate) noexcept
    : shelf (preFilter (sampleRate)), rlb (highPass (sampleRate))
{
}
