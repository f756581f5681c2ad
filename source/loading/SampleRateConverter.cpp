#include "SampleRateConverter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
/** Input frames handed to the resampler per call. Given a whole sample at once, libsoxr grows
    its internal buffers to the sample's length by repeated reallocation, which costs more than
    the filtering; in steps this size they stay small and warm, and the filter sees the same
    stream, so the output is the same bit for bit. (A whole sample in one call also stopped
    short of its end when converting down, by as much as all of a short hit.) */
constexpr size_t inputFramesPerStep = 1024;

struct ResamplerDeleter
{
    void operator() (soxr_t resampler) const { soxr_delete (resampler); }
};

using Resampler = std::unique_ptr<std::remove_pointer_t<soxr_t>, ResamplerDeleter>;
} // namespace

juce::AudioBuffer<float> SampleRateConverter::convert (const juce::AudioBuffer<float>& source,
                                                       double sourceRate,
                                                       double targetRate)
{
    const auto channels = source.getNumChannels();
    const auto inputFrames = static_cast<size_t> (source.getNumSamples());
    const auto outputFrames = static_cast<size_t> (std::llround (static_cast<double> (inputFrames) * targetRate / sourceRate));

    juce::AudioBuffer<float> converted (channels, static_cast<int> (outputFrames));

    if (channels == 0 || inputFrames == 0 || outputFrames == 0)
    {
        converted.clear();
        return converted;
    }

    const auto ioSpec = soxr_io_spec (SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const auto qualitySpec = soxr_quality_spec (SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    const Resampler resampler (soxr_create (sourceRate, targetRate, static_cast<unsigned> (channels),
                                            &error, &ioSpec, &qualitySpec, nullptr));

    if (error != nullptr || resampler == nullptr)
    {
        converted.clear();
        return converted;
    }

    // Room for a step's output and more: asked for the whole rest at once, libsoxr would grow
    // its output buffers to it as well.
    const auto outputFramesPerStep = static_cast<size_t> (std::ceil (static_cast<double> (inputFramesPerStep) * targetRate / sourceRate))
                                     + inputFramesPerStep;
    std::vector<const float*> input (static_cast<size_t> (channels));
    std::vector<float*> output (static_cast<size_t> (channels));
    size_t framesRead = 0, framesWritten = 0;

    while (framesWritten < outputFrames)
    {
        // Once the input is used up, calls with no input flush the filter's tail.
        const auto step = std::min (inputFramesPerStep, inputFrames - framesRead);

        for (int channel = 0; channel < channels; ++channel)
        {
            input[static_cast<size_t> (channel)] = source.getReadPointer (channel) + framesRead;
            output[static_cast<size_t> (channel)] = converted.getWritePointer (channel) + framesWritten;
        }

        size_t stepRead = 0, stepWritten = 0;
        error = soxr_process (resampler.get(), step > 0 ? static_cast<soxr_in_t> (input.data()) : nullptr, step, &stepRead,
                              static_cast<soxr_out_t> (output.data()), std::min (outputFramesPerStep, outputFrames - framesWritten),
                              &stepWritten);

        if (error != nullptr)
        {
            converted.clear();
            return converted;
        }

        framesRead += stepRead;
        framesWritten += stepWritten;

        if (stepRead == 0 && stepWritten == 0)
            break;
    }

    // A tail the resampler did not fill is silence.
    if (framesWritten < outputFrames)
        for (int channel = 0; channel < channels; ++channel)
            converted.clear (channel, static_cast<int> (framesWritten), static_cast<int> (outputFrames - framesWritten));

    return converted;
}
