// Opening the window: building the editor (creating its controls, decoding the pictures it
// shows) plus its first full paint of the pad view, the mixer's first opening, and the heap the
// open editor holds.

#include "PluginEditor.h"
#include "ScopedHomeFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace
{
/** A processor that shows the pad view without scanning a folder. */
void prepareForPadView (ValtorineAudioProcessor& processor)
{
    processor.folderLoaded = true;

    for (int i = 0; i < ValtorineAudioProcessor::numPads; ++i)
        processor.padSampleNames[i] = "Sample " + juce::String (i + 1);
}

size_t heapInUse() { return mallinfo2().uordblks; }

void paintWindow (PluginEditor& editor, juce::Image& target)
{
    juce::Graphics g (target);
    editor.paintEntireComponent (g, true);
}

long residentKiB()
{
    long pages = 0, resident = 0;

    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;

        std::fclose (statm);
    }

    return resident * (long) sysconf (_SC_PAGESIZE) / 1024;
}

/** The first window of the process, fonts and glyph caches still cold: what a user waits for. */
void BM_FirstOpenInProcess (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    prepareForPadView (processor);
    juce::Image window (juce::Image::ARGB, PluginEditor::windowWidth, PluginEditor::windowHeight, true);
    std::unique_ptr<PluginEditor> editor;
    long residentBefore = 0, residentAfter = 0;

    for (auto _ : state)
    {
        residentBefore = residentKiB();
        editor = std::make_unique<PluginEditor> (processor);
        paintWindow (*editor, window);
        residentAfter = residentKiB();
    }

    state.counters["rss_growth_KiB"] = (double) (residentAfter - residentBefore);
}

void BM_OpenEditorAndPaintPadView (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    prepareForPadView (processor);

    for (auto _ : state)
    {
        juce::Image window (juce::Image::ARGB, PluginEditor::windowWidth, PluginEditor::windowHeight, true);
        PluginEditor editor (processor);
        paintWindow (editor, window);
        benchmark::DoNotOptimize (window.getPixelAt (500, 400));
    }
}

void BM_RepaintPadView (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    prepareForPadView (processor);
    PluginEditor editor (processor);
    juce::Image window (juce::Image::ARGB, PluginEditor::windowWidth, PluginEditor::windowHeight, true);

    for (auto _ : state)
    {
        paintWindow (editor, window);
        benchmark::DoNotOptimize (window.getPixelAt (500, 400));
    }
}

/** The mixer's strips are made when it first opens, not with the window: that first opening
    and its paint. */
void BM_OpenMixerFirstTime (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    prepareForPadView (processor);
    juce::Image window (juce::Image::ARGB, PluginEditor::windowWidth, PluginEditor::windowHeight, true);

    for (auto _ : state)
    {
        state.PauseTiming();
        auto editor = std::make_unique<PluginEditor> (processor);
        paintWindow (*editor, window);
        state.ResumeTiming();

        editor->padMenu.handle (PadMenu::mixerItem);
        paintWindow (*editor, window);

        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

/** Heap held by an open editor after its first paint, the paint target not counted. */
void BM_EditorHeapFootprint (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    prepareForPadView (processor);
    juce::Image window (juce::Image::ARGB, PluginEditor::windowWidth, PluginEditor::windowHeight, true);

    // Fonts and glyph caches are the process's, filled once; keep them out of the figure.
    {
        PluginEditor warmUp (processor);
        paintWindow (warmUp, window);
    }

    double bytes = 0.0;

    for (auto _ : state)
    {
        const auto before = heapInUse();
        auto editor = std::make_unique<PluginEditor> (processor);
        paintWindow (*editor, window);
        bytes = (double) heapInUse() - (double) before;
        editor.reset();
    }

    state.counters["editor_heap_KiB"] = bytes / 1024.0;
}
} // namespace

BENCHMARK (BM_FirstOpenInProcess)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_OpenEditorAndPaintPadView)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintPadView)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OpenMixerFirstTime)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorHeapFootprint)->Unit (benchmark::kMillisecond)->Iterations (20);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    // The kit selector lists the kits folder below HOME: measure with an empty one, never the
    // user's own.
    ScopedHomeFolder home;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
