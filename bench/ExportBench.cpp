// Exporting a kit of twelve 0.5 s samples (stereo, 24-bit, 44.1 kHz files) to each format: the
// whole export a user waits for, decoding, shaping, writing, packing and the rename into place.
#include "TestAudioFiles.h"
#include "export/KitExporter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double fileRate = 44100.0;

/** The kit and its files, made once for all the benchmarks. */
struct TwelveSampleKit
{
    TemporaryFolder folder;
    PlayingKit playing;

    TwelveSampleKit()
    {
        const auto frames = static_cast<int> (fileRate / 2);

        for (int pad = 0; pad < 12; ++pad)
        {
            const auto file = folder.getChild ("samples/Hit " + juce::String (pad) + ".wav");
            TestAudioFiles::write (file, 2, frames, fileRate, [pad, frames] (int channel, int frame)
            {
                const auto decay = 1.0f - static_cast<float> (frame) / static_cast<float> (frames);
                return decay * 0.5f * std::sin (0.02f * static_cast<float> (frame * (pad + 1 + channel)));
            }, 24);

            auto& kitPad = playing.kit.pads[static_cast<size_t> (pad)];
            kitPad.samplePath = file.getFullPathName();
            kitPad.sampleName = file.getFileNameWithoutExtension();
            // A few pads shaped, as a user's kit would have some.
            kitPad.mix.tuneSemitones = pad % 4 == 1 ? 3 : 0;
            kitPad.mix.reverse = pad % 4 == 2;
            kitPad.mix.pan = static_cast<float> (pad - 6) / 7.0f;
            kitPad.mix.chokeGroup = pad % 4 == 3 ? 1 : 0;
        }
    }
};

TwelveSampleKit& kit()
{
    static TwelveSampleKit instance;
    return instance;
}

void exportKit (benchmark::State& state)
{
    const auto format = static_cast<KitExporter::Format> (state.range (0));
    const auto out = kit().folder.getChild ("out");

    for (auto _ : state)
    {
        state.PauseTiming();
        out.deleteRecursively();
        out.createDirectory();
        state.ResumeTiming();

        const auto result = KitExporter::run ({ kit().playing, format, out, "Bench Kit", 48000.0 });

        if (! result.succeeded())
            state.SkipWithError (result.error.toRawUTF8());
    }

    state.SetLabel (KitExporter::identifier (format));
}
} // namespace

BENCHMARK (exportKit)
    ->Arg (static_cast<int> (KitExporter::Format::hydrogen))
    ->Arg (static_cast<int> (KitExporter::Format::sfz))
    ->Arg (static_cast<int> (KitExporter::Format::samples))
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
