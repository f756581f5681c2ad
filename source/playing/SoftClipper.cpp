#include "SoftClipper.h"
#include "playing/WideVectorLoops.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace
{
// Beyond this the fit reaches 1.0f, as tanh does in single precision.
constexpr float saturation = 7.90531110763549805f;

/** The 13/6 rational fit of tanh, for x already within +-saturation. Free of branches, so the
    loops below vectorise. */
inline float rationalTanh (float x) noexcept
{
    const auto x2 = x * x;

    auto numerator = -2.76076847742355e-16f;
    numerator = numerator * x2 + 2.00018790482477e-13f;
    numerator = numerator * x2 - 8.60467152213735e-11f;
    numerator = numerator * x2 + 5.12229709037114e-08f;
    numerator = numerator * x2 + 1.48572235717979e-05f;
    numerator = numerator * x2 + 6.37261928875436e-04f;
    numerator = numerator * x2 + 4.89352455891786e-03f;

    auto denominator = 1.19825839466702e-06f;
    denominator = denominator * x2 + 1.18534705686654e-04f;
    denominator = denominator * x2 + 2.26843463243900e-03f;
    denominator = denominator * x2 + 4.89352518554385e-03f;

    return x * numerator / denominator;
}

/** tanh of every sample of destination, in place. The limits are applied as a pass of their own:
    inside the loop the compiler turns them into branches (it folds the fit at the limits into a
    constant), and a loop with branches does not vectorise. */
NORVIK_WIDE_VECTOR_LOOPS void tanhInPlace (float* destination, int numSamples) noexcept
{
    juce::FloatVectorOperations::clip (destination, destination, -saturation, saturation, numSamples);

    for (int i = 0; i < numSamples; ++i)
        destination[i] = rationalTanh (destination[i]);
}
} // namespace

float SoftClipper::tanh (float x) noexcept
{
    return rationalTanh (std::clamp (x, -saturation, saturation));
}

void SoftClipper::process (const float* source, float* destination, int numSamples) noexcept
{
    juce::FloatVectorOperations::multiply (destination, source, drive, numSamples);
    tanhInPlace (destination, numSamples);
}

void SoftClipper::processMonoMix (const float* left, const float* right, float* destination, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        destination[i] = drive * (0.5f * (left[i] + right[i]));

    tanhInPlace (destination, numSamples);
}
