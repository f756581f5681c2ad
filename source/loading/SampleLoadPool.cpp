#include "SampleLoadPool.h"

#include "SampleFormats.h"

#include <atomic>

namespace
{
/** The indices still to take, shared by everyone working on one runAll call. */
struct Batch
{
    int count;
    const std::function<void (int)>& job;
    std::atomic<int> next { 0 };

    void work()
    {
        for (auto index = next.fetch_add (1); index < count; index = next.fetch_add (1))
            job (index);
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

    runAll (static_cast<int> (requests.size()), [&] (int index)
    {
        // Its own format manager, as one must not be shared across threads; making one costs
        // little beside a decode.
        juce::AudioFormatManager formats;
        SampleFormats::registerAll (formats);

        const auto& request = requests[static_cast<size_t> (index)];
        results[static_cast<size_t> (index)] = SampleLoader::prepare (formats, request.file, request.hostRate, request.mix);
    });

    return results;
}

void SampleLoadPool::runAll (int count, const std::function<void (int)>& job)
{
    if (count <= 0)
        return;

    Batch batch { count, job };
    const auto helpers = juce::jmin (count - 1, workers.getNumThreads());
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
}
