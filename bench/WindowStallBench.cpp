// How long a Randomize holds the thread that asked for it (in a plug-in, the host's message
// thread), with the window's background loading and without it:
// - files totalling just below the size that sends a load to the background, which therefore
//   load within the click: the longest the click can take with the smallest files (goal: one
//   frame, 16 ms);
// - twelve 30 s stereo 44.1 kHz loops into a 48 kHz host, which load in the background.
// - choosing a folder of 50,000 or 500,000 files, which is listed in the background;
// - a new tune for a pad playing a 30 s loop, rebuilt in the background;
// - a host's change of rate with twelve 30 s loops on the pads, during which a click waits
//   for the pads' lock at most for the counter longest_click_wait_ms.
// The loads a click leaves running are waited for outside the timing, so that every click
// starts from a quiet loader.
#include "BenchmarkFixtures.h"
#include "ValtorineAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>
#include <time.h>

namespace
{
constexpr double hostRate = 48000.0;

/** CPU time this thread has used: a call's wall time beyond it was spent waiting. */
double threadCpuMs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) * 1000.0 + static_cast<double> (now.tv_nsec) / 1.0e6;
}

/** The machine's own bound beside a call's: a call that works cpuMs of CPU and waits on
    nothing, timed on the same thread in the same place. On a loaded machine its wall time is
    what the scheduler alone adds. */
double wallMsOfPlainWork (double cpuMs)
{
    const auto start = std::chrono::steady_clock::now();
    const auto until = threadCpuMs() + cpuMs;
    volatile double sink = 0.0;

    while (threadCpuMs() < until)
        for (int i = 0; i < 1000; ++i)
            sink = sink + 1.0;

    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

/** A decaying stereo tone of frames frames at 44.1 kHz, 16-bit. */
bool writeStereoTone (const juce::File& file, int frames, int seed)
{
    return TestAudioFiles::write (file, 2, frames, 44100.0, [seed] (int channel, int frame)
    {
        return 0.5f * std::exp (-frame / 20000.0f) * std::sin (0.03f * static_cast<float> (frame * (seed + channel + 1)));
    });
}

/** Fourteen files, so each roll has files to change to; together twelve of them stay just below
    the background threshold. */
juce::File folderBelowThreshold()
{
    return BenchmarkFixtures::folderMadeOnce ("norvik-bench-below-threshold", [] (const juce::File& root)
    {
        const auto bytesPerFile = BackgroundPadLoader::largeWorkBytes / 12;
        const auto frames = static_cast<int> ((bytesPerFile - 512) / 4); // room for the header; stereo 16-bit frames

        for (int i = 0; i < 14; ++i)
            writeStereoTone (root.getChildFile ("hit" + juce::String (i) + ".wav"), frames, i);
    });
}

juce::File folderOfLoops()
{
    return BenchmarkFixtures::folderMadeOnce ("norvik-bench-loops", [] (const juce::File& root)
    {
        for (int i = 0; i < 14; ++i)
            writeStereoTone (root.getChildFile ("loop" + juce::String (i) + ".wav"), 30 * 44100, i);
    });
}

void waitForLoads (const ValtorineAudioProcessor& processor)
{
    while (processor.padsLoading() != 0)
        juce::Thread::sleep (1);
}

/** Waits for a folder's scan in the background, then for the loads of the roll after it. */
void waitForScanAndLoads (ValtorineAudioProcessor& processor)
{
    for (;;)
    {
        {
            const juce::ScopedLock padStateReader (processor.padStateLock);

            if (! processor.folderScanProgress().has_value())
                break;
        }

        juce::Thread::sleep (5);
    }

    waitForLoads (processor);
}

/** Times step as one undo step, made as the processor's own call (arg 0, done when it
    returns) or as the window's (arg 1). The loads a step leaves running are waited for
    outside the timing. */
void timeSteps (benchmark::State& state, ValtorineAudioProcessor& processor, const std::function<void()>& step)
{
    const auto fromWindow = state.range (0) != 0;

    for (auto _ : state)
    {
        {
            std::optional<ValtorineAudioProcessor::BackgroundLoads> inBackground;

            if (fromWindow)
                inBackground.emplace (processor);

            processor.recordPadsStep (step);
        }

        state.PauseTiming();
        waitForLoads (processor);
        state.ResumeTiming();
    }
}

void randomize (benchmark::State& state, const juce::File& folder)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (hostRate, 512);
    processor.setSampleFolder (folder);
    timeSteps (state, processor, [&] { processor.rerollUnlockedPads(); });
}

/** Choosing the folder NORVIK_STALL_TREE names (a tree from scripts/make-scan-tree.py) from the
    window, which lists the first entries within the click and the rest in the background; the
    scan and the roll after it are waited for outside the timing. */
void chooseLargeFolder (benchmark::State& state)
{
    const auto* tree = std::getenv ("NORVIK_STALL_TREE");

    if (tree == nullptr || ! juce::File (tree).isDirectory())
    {
        state.SkipWithError ("NORVIK_STALL_TREE names no folder");
        return;
    }

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (hostRate, 512);

    for (auto _ : state)
    {
        {
            const ValtorineAudioProcessor::BackgroundLoads inBackground (processor);
            processor.setSampleFolder (juce::File (tree));
        }

        state.PauseTiming();

        waitForScanAndLoads (processor);
        state.ResumeTiming();
    }
}

/** Each time the pad's tune goes from nothing to a fifth up or back, which rebuilds the pad's
    30 s of audio; arg 0 the processor's own call, arg 1 the mixer's. */
void tuneLoopPad (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (hostRate, 512);
    processor.loadSampleFromFile (0, folderOfLoops().getChildFile ("loop0.wav"));
    PadMix mix;

    timeSteps (state, processor, [&]
    {
        mix.tuneSemitones = mix.tuneSemitones == 0 ? 7 : 0;
        processor.setPadMix (0, mix);
    });
}

/** The host changes the rate back and forth (96 and 48 kHz) with a 30 s loop on every pad; a
    thread standing in for the window takes the pads' lock, as a click does, every millisecond
    meanwhile, and the longest it waited is reported. */
void rateChangeWithTwelveLoops (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (hostRate, 512);

    for (int pad = 0; pad < 12; ++pad)
        processor.loadSampleFromFile (pad, folderOfLoops().getChildFile ("loop" + juce::String (pad) + ".wav"));

    std::atomic<bool> running { true };
    std::atomic<double> longestWaitMs { 0.0 };
    std::thread window ([&]
    {
        while (running)
        {
            const auto start = std::chrono::steady_clock::now();
            {
                const juce::ScopedLock click (processor.padStateLock);
            }
            const std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - start;
            longestWaitMs = std::max (longestWaitMs.load(), waited.count());
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    auto rate = hostRate;

    for (auto _ : state)
    {
        rate = rate == hostRate ? 96000.0 : hostRate;
        processor.prepareToPlay (rate, 512);
    }

    running = false;
    window.join();
    state.counters["longest_click_wait_ms"] = longestWaitMs.load();
}

/** Roll every 1 bar at 120 bpm while the groove plays, on the folder NORVIK_STALL_TREE names
    (else the fourteen files just below the background threshold). Each iteration plays one bar
    (188 blocks of 512 frames under the callback lock, not timed) and times the watch's call on
    the message thread that makes the next bar's roll. Counters: the longest such call, the
    longest block of the audio thread meanwhile, and the share of rolls heard on their bar line (a roll swaps in at the bar
    line's frame, whole where every load of it ended before the bar line). The blocks come at
    the pace of real time, as a host's would, so each roll's loads have the bar they would have. */
void grooveRollEveryBar (benchmark::State& state)
{
    const auto* tree = std::getenv ("NORVIK_STALL_TREE");
    const auto folder = tree != nullptr && juce::File (tree).isDirectory() ? juce::File (tree) : folderBelowThreshold();

    ValtorineAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (hostRate, 512);
    processor.prepareToPlay (hostRate, 512);

    {
        const ValtorineAudioProcessor::BackgroundLoads inBackground (processor);
        processor.setSampleFolder (folder);
    }

    waitForScanAndLoads (processor);
    processor.setGroove (0);
    processor.setGrooveTempo (120);
    processor.setRollEveryBars (1);
    processor.setGroovePlaying (true);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer none;
    double longestBlockMs = 0.0, longestRollCallMs = 0.0, cpuOfLongestCall = 0.0, longestPlainWorkMs = 0.0;
    int rolls = 0, heard = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        const auto barStart = std::chrono::steady_clock::now();

        for (int block = 0; block < 188; ++block)
        {
            std::this_thread::sleep_until (barStart + std::chrono::microseconds (block * 512 * 1'000'000LL / 48'000));
            const auto start = std::chrono::steady_clock::now();
            {
                const juce::ScopedLock renderLock (processor.getCallbackLock());
                processor.processBlock (buffer, none);
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longestBlockMs = std::max (longestBlockMs, took.count());

            // Just before the bar line the roll swaps in on: had every load of it ended?
            if (block == 186 && rolls > 0)
                heard += processor.padsLoading() == 0 ? 1 : 0;
        }

        state.ResumeTiming();
        const auto callStart = std::chrono::steady_clock::now();
        const auto cpuStart = threadCpuMs();
        processor.followGroove();
        const auto cpu = threadCpuMs() - cpuStart;
        const std::chrono::duration<double, std::milli> call = std::chrono::steady_clock::now() - callStart;

        if (call.count() > longestRollCallMs)
            longestRollCallMs = call.count(), cpuOfLongestCall = cpu;

        state.PauseTiming();
        longestPlainWorkMs = std::max (longestPlainWorkMs, wallMsOfPlainWork (cpu));
        state.ResumeTiming();
        ++rolls;
    }

    state.counters["longest_block_ms"] = longestBlockMs;
    // The goal is a bound on every call, which the mean of the iterations hides.
    state.counters["longest_roll_call_ms"] = longestRollCallMs;
    state.counters["cpu_of_longest_roll_call_ms"] = cpuOfLongestCall;
    // The same CPU work with nothing to wait for: what the machine's load alone makes of it.
    state.counters["longest_plain_work_ms"] = longestPlainWorkMs;
    state.counters["rolls_loaded_before_their_bar"] = rolls > 1 ? static_cast<double> (heard) / (rolls - 1) : 0.0;
}

void randomizeBelowThreshold (benchmark::State& state) { randomize (state, folderBelowThreshold()); }
void randomizeTwelveLoops (benchmark::State& state) { randomize (state, folderOfLoops()); }
} // namespace

BENCHMARK (chooseLargeFolder)->Unit (benchmark::kMillisecond)->Iterations (3)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (grooveRollEveryBar)->Unit (benchmark::kMillisecond)->Iterations (8)->Repetitions (3)->ReportAggregatesOnly (true)
    ->ComputeStatistics ("max", [] (const std::vector<double>& v) { return *std::max_element (v.begin(), v.end()); });
BENCHMARK (randomizeBelowThreshold)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (randomizeTwelveLoops)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (tuneLoopPad)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (6)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (rateChangeWithTwelveLoops)->Unit (benchmark::kMillisecond)->Iterations (4)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK_MAIN();
