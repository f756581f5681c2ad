// Soak: renders N seconds of 48 kHz audio in 256-frame blocks, paced at real time, with random
// note-ons, while another thread re-rolls pads every 20 ms. Prints the worst block's render
// time as a fraction of its real-time budget. Usage: NorvikSoak [seconds=600]
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

namespace
{
/** Hosts render on a real-time thread; so does the soak where the system allows it. */
bool makeThisThreadRealtime()
{
    // Ten below the SCHED_FIFO maximum. If the call fails, the thread stays at normal priority and
    // false is returned, which the report then states.
    sched_param parameters {};
    parameters.sched_priority = sched_get_priority_max (SCHED_FIFO) - 10;
    return pthread_setschedparam (pthread_self(), SCHED_FIFO, &parameters) == 0;
}

/** CPU time of the calling thread: a block's own work, without the time the scheduler gave
    other processes while it ran. */
double threadCpuSeconds()
{
    // Counts only this thread's CPU time, so time spent waiting for the lock or preempted is left
    // out. The seconds and nanoseconds are joined into one double.
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
}
} // namespace

int main (int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // With the default 600 s: 600 × 48000 / 256 = 112500 blocks, each with a budget of 256 / 48000
    // ≈ 5333 us.
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 600.0;
    const auto totalBlocks = static_cast<long> (seconds * sampleRate / blockSize);
    const std::chrono::duration<double> budget (blockSize / sampleRate);

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    TemporaryFolder folder;

    for (int i = 0; i < 24; ++i)
        TestAudioFiles::write (folder.getChild ("hit" + juce::String (i) + ".wav"), 2, 4410 * (1 + i % 5),
                               i % 2 == 0 ? 44100.0 : 48000.0, TestAudioFiles::ramp());

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setSampleFolder (folder.getFolder());

    std::atomic<bool> finished { false };
    std::atomic<long> rerolls { 0 };

    // Loads one random pad about every 20 ms, roughly 50 times a second, while blocks render.
    std::thread rerollThread ([&]
    {
        juce::Random random (3);

        while (! finished.load())
        {
            processor.loadRandomSample (random.nextInt (12));
            ++rerolls;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    });

    // This is called after the re-roll thread has started, so that thread keeps normal priority.
    const auto realtime = makeThisThreadRealtime();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    juce::Random random (4);
    std::vector<double> wallSeconds, cpuSeconds;
    // Reserved up front so that recording each block's times never reallocates inside the timed
    // loop.
    wallSeconds.reserve (static_cast<size_t> (totalBlocks));
    cpuSeconds.reserve (static_cast<size_t> (totalBlocks));
    bool bounded = true;
    auto deadline = Clock::now();

    for (long block = 0; block < totalBlocks; ++block)
    {
        midi.clear();

        // On average one block in four gets a note-on, at a random frame.
        if (random.nextInt (4) == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, random.nextInt (128), static_cast<juce::uint8> (1 + random.nextInt (127))),
                           random.nextInt (blockSize));

        const auto start = Clock::now();
        const auto cpuStart = threadCpuSeconds();
        {
            // Another thread holding the callback lock delays the render. Wall time includes that
            // wait, but thread CPU time does not.
            const juce::ScopedLock renderLock (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
        }
        cpuSeconds.push_back (threadCpuSeconds() - cpuStart);
        wallSeconds.push_back (std::chrono::duration<double> (Clock::now() - start).count());

        // Only channel 0 is checked for finite samples of magnitude at most 1.
        for (int i = 0; i < blockSize; ++i)
            bounded = bounded && std::isfinite (buffer.getSample (0, i)) && std::abs (buffer.getSample (0, i)) <= 1.0f;

        // Each deadline advances by a fixed budget from the first one, not from now, so the
        // average pace stays at real time. A block that runs late shortens the next sleep, or
        // skips it entirely.
        deadline += std::chrono::duration_cast<Clock::duration> (budget);
        std::this_thread::sleep_until (deadline);
    }

    finished = true;
    rerollThread.join();

    auto report = [&] (const char* what, std::vector<double>& durations)
    {
        // Sorts in place so percentiles can be read by index. With 112500 blocks, the 99.9th
        // percentile is index 112386 (0.999 × 112499, truncated) and the median is index 56250.
        std::sort (durations.begin(), durations.end());
        const auto percentOfBudget = [&] (double s) { return 100.0 * s / budget.count(); };
        const auto p999 = durations[static_cast<size_t> (0.999 * static_cast<double> (durations.size() - 1))];
        std::cout << what << ": worst " << durations.back() * 1e6 << " us (" << percentOfBudget (durations.back())
                  << " % of the " << budget.count() * 1e6 << " us budget), 99.9th percentile " << p999 * 1e6
                  << " us (" << percentOfBudget (p999) << " %), median " << durations[durations.size() / 2] * 1e6 << " us\n";
    };

    std::cout << "blocks: " << totalBlocks << ", re-rolls: " << rerolls.load() << ", render thread "
              << (realtime ? "real-time (SCHED_FIFO)" : "at normal priority (no real-time permission)") << "\n";
    report ("wall-clock time per block", wallSeconds);
    report ("thread CPU time per block", cpuSeconds);

    // The exit code is 1 only if a checked sample was non-finite or out of range. Timing never
    // fails the run.
    return bounded ? 0 : 1;
}
