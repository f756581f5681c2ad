#pragma once

/** The output stage: y = tanh(0.7 x) on every sample. */
class SoftClipper
{
public:
    static constexpr float drive = 0.7f;

    /** Writes tanh(drive * source[i]) to destination[i] for numSamples samples. */
    static void process (const float* source, float* destination, int numSamples) noexcept;

    /** Writes tanh(drive * (left[i] + right[i]) / 2) to destination[i]: the mono mix. */
    static void processMonoMix (const float* left, const float* right, float* destination, int numSamples) noexcept;

    /** Single-precision tanh without a library call, so a block's worth vectorises: a 13/6
        rational fit, within 3.6e-7 of std::tanh everywhere and exactly +-1 far out. */
    static float tanh (float x) noexcept;
};
