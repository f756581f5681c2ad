#include "SampleLoadPool.h"

#include "SampleFormats.h"

#include <atomic>

namespace
{
/** The requests still to take, shared by everyone working on one prepareAll call. */
struct Batch
{
    const std::vector<SampleLoadPool::Request>& requests;
    std::vector<std::optional<PreparedSample>>& results;
    std::atomic<size_t> next { 0 };

    void work()
    {
        juce::AudioFormatManager formats;
        SampleFormats::registerAll (formats);

        for (auto index = next.fetch_add (1); index < requests.size(); index = next.fetch_add (1))
        {
            const auto& request = requests[index];
            results[index] = SampleLoader::prepare (formats, request.file, request.hostRate, request.mix);
        }
    }
};
} // namespace

SampleLoadPool::SampleLoadPool()
    : workers (juce::jmax (1, juce::SystemStats::getNumCpus() - 1), 0, juce::Thread::Priority::low)
{
}

std::vector<std::optional<PreparedSample>> SampleLoadPool::prepareAll (const std::vector<Request>& requests)
{
    std::vector<std::optional<PreparedSample>> results (requests.size());

    if (requests.empty())
        return results;

    Batch batch { requests, results };
    const auto helpers = juce::jmin (static_cast<int> (requests.size()) - 1, workers.getNumThreads());
    std::vector<std::unique_ptr<juce::WaitableEvent>> finished;

    for (int i = 0; i < helpers; ++i)
    {
        auto& done = *finished.emplace_back (std::make_unique<juce::WaitableEvent> (true));
        workers.addJob ([&batch, &done] { batch.work(); done.signal(); });
    }

    batch.work();

    // A worker busy with another instance's batch starts this one's job late and finds nothing
    // left; the wait is for its job to end, as the batch lives on this stack.
    for (auto& done : finished)
        done->wait();

    return results;
}
