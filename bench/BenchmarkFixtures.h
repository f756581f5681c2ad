#pragma once

#include "ValtorineAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

/** Set-up shared by several benchmark programs. */
namespace BenchmarkFixtures
{
/** Fills every pad with ten seconds of a steady tone, a different pitch per pad, so every pad
    sounds for the whole of a render. */
inline void fillPadsWithTones (ValtorineAudioProcessor& processor, double sampleRate)
{
    const auto length = static_cast<int> (sampleRate * 10);

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        juce::AudioBuffer<float> sample (2, length);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                sample.setSample (ch, i, 0.3f * std::sin (0.01f * static_cast<float> (i * (pad + 1))));

        processor.padBuffers[pad] = std::move (sample);
        processor.padLengths[pad] = length;
    }
}

/** Times find(1) over root with the folder scan's five patterns, then extraArguments (such as a
    -printf that makes it stat every file), its output thrown away. */
inline void timeFindWithSamplePatterns (benchmark::State& state, const juce::File& root, const char* extraArguments = "")
{
    const auto command = "find '" + root.getFullPathName()
                         + "' -type f \\( -iname '*.wav' -o -iname '*.aiff' -o -iname '*.aif' -o -iname '*.mp3' -o -iname '*.flac' \\) "
                         + extraArguments + " > /dev/null";

    for (auto _ : state)
        if (std::system (command.toRawUTF8()) != 0)
            state.SkipWithError ("find failed");
}
} // namespace BenchmarkFixtures
