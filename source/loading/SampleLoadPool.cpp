#include "SampleLoadPool.h"

#include "SampleFormats.h"
#include "threading/BackgroundThreadPriority.h"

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
/** Works through a batch beside runAll's caller. */
class BatchHelper : public juce::ThreadPoolJob
{
public:
    explicit BatchHelper (Batch& batchToWorkOn) : juce::ThreadPoolJob ("Sample batch"), batch (batchToWorkOn) {}

    JobStatus runJob() override
    {
        BackgroundThreadPriority::applyToCallingThread (BackgroundThreadPriority::Level::low);
        batch.work();
        return jobHasFinished;
    }

private:
    Batch& batch;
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
    const auto helperCount = juce::jmin (count - 1, workers.getNumThreads());
    std::vector<std::unique_ptr<BatchHelper>> helpers;

    for (int i = 0; i < helperCount; ++i)
        workers.addJob (helpers.emplace_back (std::make_unique<BatchHelper> (batch)).get(), false);

    batch.work();

    // A helper still queued behind other work is dropped rather than waited for: the workers
    // may be busy with a background load that waits for a lock this caller holds. One that
    // started finds the batch taken and ends at once; it is waited for, as the batch lives on
    // this stack.
    for (auto& helper : helpers)
        workers.removeJob (helper.get(), false, -1);
}

void SampleLoadPool::addJob (std::function<void()> job)
{
    workers.addJob ([job = std::move (job)]
                    {
                        BackgroundThreadPriority::applyToCallingThread (BackgroundThreadPriority::Level::low);
                        job();
                    });
}

int SampleLoadPool::getNumWorkers() const
{
    return workers.getNumThreads();
}
