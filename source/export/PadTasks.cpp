/*
 * Starts one std::thread per job, each lowered to background priority. Each job stores its result
 * in a pre-sized vector slot of its own, so no two threads write the same element. Every thread is
 * joined before any result is read.
 */
#include "export/PadTasks.h"

#include "threading/BackgroundThreadPriority.h"

#include <thread>
#include <vector>

juce::Result PadTasks::runEach (int count, const std::function<juce::Result (int)>& job)
{
    // A negative count gives an empty vector, and the loop below then starts no thread.
    std::vector<juce::Result> results (static_cast<size_t> (juce::jmax (0, count)), juce::Result::ok());
    std::vector<std::thread> threads;
    threads.reserve (results.size());

    for (int i = 0; i < count; ++i)
        threads.emplace_back ([&job, &results, i]
        {
            BackgroundThreadPriority::applyToCallingThread (BackgroundThreadPriority::Level::low);
            results[static_cast<size_t> (i)] = job (i);
        });

    // Joining all threads first keeps job and results alive for as long as any lambda uses them.
    for (auto& thread : threads)
        thread.join();

    // The first failure is taken in index order, not in the order the jobs finished.
    for (const auto& result : results)
        if (result.failed())
            return result;

    return juce::Result::ok();
}
