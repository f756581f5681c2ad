#include "SampleRateConverter.h"

#include <soxr.h>

#include <cmath>

juce::AudioBuffer<float> SampleRateConverter::convert (const juce::AudioBuffer<float>& source,
                                                       double sourceRate,
                                                       double targetRate)
{
    const auto channels = source.getNumChannels();
    const auto inputFrames = static_cast<size_t> (source.getNumSamples());
    const auto outputFrames = static_cast<size_t> (std::llround (static_cast<double> (inputFrames) * targetRate / sourceRate));

    juce::AudioBuffer<float> converted (channels, static_cast<int> (outputFrames));
    converted.clear();

    if (channels == 0 || inputFrames == 0 || outputFrames == 0)
        return converted;

    const auto ioSpec = soxr_io_spec (SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const auto qualitySpec = soxr_quality_spec (SOXR_HQ, 0);
    size_t framesRead = 0, framesWritten = 0;

    const auto error = soxr_oneshot (sourceRate, targetRate, static_cast<unsigned> (channels),
                                     static_cast<soxr_in_t> (source.getArrayOfReadPointers()), inputFrames, &framesRead,
                                     const_cast<float**> (converted.getArrayOfWritePointers()), outputFrames, &framesWritten,
                                     &ioSpec, &qualitySpec, nullptr);

    if (error != nullptr)
        converted.clear();

    return converted;
}
