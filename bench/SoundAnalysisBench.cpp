// Analysing one-shots for the sample index: the drum kits Debian installs (WAV, FLAC, AIFF at
// their own rates and lengths), and generated one-second hits where those are not installed.
#include "TestAudioFiles.h"
#include "library/SoundClassifier.h"
#include "library/SoundFeatures.h"
#include "loading/SampleFormats.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// Collects every WAV, FLAC and AIFF file under the drum-kit folder, subfolders included. If the
// folder is absent, the list is empty and analyseFiles skips the benchmark with an error.
juce::Array<juce::File> installedDrumKitFiles()
{
    juce::Array<juce::File> files;
    const juce::File kits ("/usr/share/hydrogen/data/drumkits");

    for (const auto& entry : juce::RangedDirectoryIterator (kits, true, "*.wav;*.flac;*.aiff;*.aif"))
        files.add (entry.getFile());

    files.sort(); // the same order on every run
    return files;
}

juce::Array<juce::File> generatedHits (const TemporaryFolder& folder)
{
    juce::Array<juce::File> files;

    for (int i = 0; i < 16; ++i)
    {
        const auto file = folder.getChild ("hit" + juce::String (i) + ".wav");
        // Each hit gets its own pitch, stepping by 40 Hz: hit 0 is at 50 Hz and hit 15 at 50 + 40
        // × 15 = 650 Hz.
        const auto frequency = 50.0f + 40.0f * static_cast<float> (i);
        // Seeding the noise with i gives each file the same noise on every run. The lambda is
        // mutable because nextFloat advances its copy.
        juce::Random noise (i);
        TestAudioFiles::write (file, 2, 44100, 44100.0, [=] (int, int frame) mutable
        {
            const auto t = static_cast<float> (frame) / 44100.0f;
            const auto tone = std::sin (juce::MathConstants<float>::twoPi * frequency * t);
            // Each frame mixes 70% tone with 30% white noise under an exp(-8t) envelope. At 0.5 s
            // the envelope has fallen to e^-4, about 1.8% of its start.
            return 0.8f * std::exp (-8.0f * t) * (0.7f * tone + 0.3f * (noise.nextFloat() * 2.0f - 1.0f));
        });
        files.add (file);
    }

    return files;
}

void analyseFiles (benchmark::State& state, const juce::Array<juce::File>& files)
{
    juce::AudioFormatManager formats;
    SampleFormats::registerAll (formats);

    if (files.isEmpty())
    {
        state.SkipWithError ("no files to analyse");
        return;
    }

    int next = 0;
    int analysed = 0;

    for (auto _ : state)
    {
        // Cycles through the files in turn. The modulo wraps next, so sixteen files restart after
        // the sixteenth.
        const auto features = SoundFeatures::analyse (files.getReference (next), formats);
        benchmark::DoNotOptimize (features);
        // An empty result counts as a failed analysis, so analysed_share is the fraction of
        // iterations that yielded features.
        analysed += features.has_value() ? 1 : 0;
        next = (next + 1) % files.size();
    }

    state.SetItemsProcessed (state.iterations());
    state.counters["files"] = files.size();
    state.counters["analysed_share"] = static_cast<double> (analysed) / static_cast<double> (state.iterations());
}

void analyseInstalledDrumKits (benchmark::State& state)
{
    static const auto files = installedDrumKitFiles();
    analyseFiles (state, files);
}

void analyseGeneratedHits (benchmark::State& state)
{
    // Being static, the sixteen WAVs are written once per process and outlive every run of this
    // benchmark.
    static const TemporaryFolder folder;
    static const auto files = generatedHits (folder);
    analyseFiles (state, files);
}

void classifyFeatures (benchmark::State& state)
{
    SoundFeatures features;
    features.centroidHz = 3000.0f;
    features.durationSeconds = 0.4f;

    for (auto _ : state)
    {
        // Passing the input through DoNotOptimize stops the compiler from treating the features as
        // constants and folding the classification away.
        benchmark::DoNotOptimize (features);
        benchmark::DoNotOptimize (SoundClassifier::classify (features));
    }
}
} // namespace

BENCHMARK (analyseInstalledDrumKits)->Unit (benchmark::kMillisecond)->MinTime (5.0);
BENCHMARK (analyseGeneratedHits)->Unit (benchmark::kMillisecond);
BENCHMARK (classifyFeatures);

BENCHMARK_MAIN();
