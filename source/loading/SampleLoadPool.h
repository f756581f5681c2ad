#pragma once

#include "loading/SampleLoader.h"

#include <functional>
#include <vector>

/** Prepares several sample files at once: on the calling thread and on worker threads (one
    fewer than the cores, at least one, at low priority), so that a kit or a restored project
    loads in parallel and still is done when the call returns. Held through a
    juce::SharedResourcePointer, so every instance in the process shares the workers and they
    end with the last. Any thread but the audio thread; each job decodes with its own format
    manager, as one must not be shared across threads. */
class SampleLoadPool
{
public:
    SampleLoadPool();

    struct Request
    {
        juce::File file;
        double hostRate = 0.0;
        PadMix mix;
    };

    /** One result per request, in order: nothing where SampleLoader::prepare gave nothing. */
    std::vector<std::optional<PreparedSample>> prepareAll (const std::vector<Request>& requests);

    /** Calls job (i) for every i below count, on the calling thread and the workers at once;
        returns when all are done. */
    void runAll (int count, const std::function<void (int)>& job);

    /** Runs job on a worker and returns at once. For work whose caller does not wait, such as
        BackgroundPadLoader's; a job that runs long delays the workers' share of runAll, never
        its end, since runAll's caller works through the batch too. */
    void addJob (std::function<void()> job);

    int getNumWorkers() const;

private:
    juce::ThreadPool workers;
};
