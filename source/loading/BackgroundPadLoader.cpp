#include "BackgroundPadLoader.h"

#include "SampleFormats.h"

BackgroundPadLoader::BackgroundPadLoader (SampleLoadPool& loadPool, Finished whenFinished)
    : pool (loadPool), onFinished (std::move (whenFinished)), maximumRunning (juce::jmax (1, loadPool.getNumWorkers()))
{
}

BackgroundPadLoader::~BackgroundPadLoader()
{
    shutDown();
}

BackgroundPadLoader::Ticket BackgroundPadLoader::request (int pad, const SampleLoadPool::Request& request)
{
    jassert (pad >= 0 && pad < maximumPads);
    const std::lock_guard<std::mutex> lock (mutex);

    if (shutDownCalled)
        return 0;

    const auto ticket = ++lastTicket;
    currentTickets[pad] = ticket;
    waiting.push_back ({ pad, ticket, request });

    if (workersRunning < maximumRunning)
    {
        ++workersRunning;
        pool.addJob ([this] { work(); });
    }

    return ticket;
}

void BackgroundPadLoader::cancel (int pad)
{
    const std::lock_guard<std::mutex> lock (mutex);
    currentTickets[pad] = 0;
}

bool BackgroundPadLoader::isCurrent (int pad, Ticket ticket) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return ticket != 0 && isCurrentLocked (pad, ticket);
}

std::uint32_t BackgroundPadLoader::padsLoading() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    std::uint32_t loading = 0;

    for (int pad = 0; pad < maximumPads; ++pad)
        if (currentTickets[pad] != 0)
            loading |= 1u << pad;

    return loading;
}

void BackgroundPadLoader::shutDown()
{
    std::unique_lock<std::mutex> lock (mutex);
    shutDownCalled = true;
    waiting.clear();

    for (auto& ticket : currentTickets)
        ticket = 0;

    workersIdle.wait (lock, [this] { return workersRunning == 0; });
}

void BackgroundPadLoader::work()
{
    // Its own format manager, as one must not be shared across threads.
    juce::AudioFormatManager formats;
    SampleFormats::registerAll (formats);

    for (;;)
    {
        Job job;

        {
            const std::lock_guard<std::mutex> lock (mutex);

            // Superseded requests are dropped before they cost a decode.
            while (! waiting.empty() && ! isCurrentLocked (waiting.front().pad, waiting.front().ticket))
                waiting.pop_front();

            if (waiting.empty())
            {
                --workersRunning;
                workersIdle.notify_all();
                return;
            }

            job = std::move (waiting.front());
            waiting.pop_front();
        }

        auto prepared = SampleLoader::prepare (formats, job.request.file, job.request.hostRate, job.request.mix);

        // Checked again by the owner under its own lock; this only spares it stale results.
        if (isCurrent (job.pad, job.ticket))
            onFinished (job.pad, job.ticket, job.request, std::move (prepared));
    }
}

bool BackgroundPadLoader::isLargeWork (const juce::Array<juce::File>& files)
{
    juce::int64 weightedBytes = 0;

    for (const auto& file : files)
    {
        // Uncompressed audio decodes to about its own size in floats at twice the bytes; a
        // compressed format to several times more, and costs more per byte to decode.
        const auto extension = file.getFileExtension().toLowerCase();
        const auto isCompressed = extension == ".flac" || extension == ".ogg" || extension == ".mp3";
        weightedBytes += file.getSize() * (isCompressed ? 8 : 1);

        if (weightedBytes > largeWorkBytes)
            return true;
    }

    return false;
}
