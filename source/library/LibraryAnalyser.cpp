#include "LibraryAnalyser.h"

#include "LibrarySurvey.h"
#include "SampleIndexDatabase.h"
#include "loading/SampleFormats.h"
#include "threading/BackgroundThreadPriority.h"

namespace
{
// Results reach the catalogue and the index in batches: one transaction per batch, and the
// catalogue's lock taken once per batch.
constexpr size_t batchSize = 64;
} // namespace

LibraryAnalyser::LibraryAnalyser (SampleCatalogue& catalogueToFill, juce::File index)
    : juce::Thread ("Norvik library"), // at most 15 characters, or Linux keeps no name at all
      catalogue (catalogueToFill),
      // Resolved here, on the creating thread: the environment is no place to read from a
      // background thread.
      indexFile (index == juce::File() ? SampleIndexDatabase::defaultLocation() : std::move (index))
{
}

LibraryAnalyser::~LibraryAnalyser()
{
    // A pass checks between files, and one file is at most a second of audio to decode; the
    // index is told to stop too, as reading a large one takes a while.
    signalThreadShouldExit();

    {
        const juce::ScopedLock hold (indexLock);

        if (indexInUse != nullptr)
            indexInUse->interrupt();
    }

    stopThread (10000);
}

void LibraryAnalyser::analyse (const juce::File& root, const juce::StringArray& files)
{
    {
        const juce::ScopedLock hold (requestLock);
        pendingRequest = Request { root, files };
        ++requestedGeneration;
    }

    // The playing host needs the cores more than the analysis does.
    if (! isThreadRunning())
        startThread (juce::Thread::Priority::low);

    notify();
}

LibraryAnalyser::Progress LibraryAnalyser::getProgress() const
{
    return { passRunning.load() || finishedGeneration.load() != requestedGeneration.load(),
             analysedCount.load(), toAnalyseCount.load() };
}

juce::String LibraryAnalyser::getIndexProblem() const
{
    const juce::ScopedLock hold (problemLock);
    return indexProblem;
}

void LibraryAnalyser::waitUntilIdle() const
{
    while (finishedGeneration.load() != requestedGeneration.load() && isThreadRunning())
        juce::Thread::sleep (1);
}

bool LibraryAnalyser::passShouldStop (int generation) const
{
    return threadShouldExit() || requestedGeneration.load() != generation;
}

void LibraryAnalyser::run()
{
    BackgroundThreadPriority::applyToCallingThread (BackgroundThreadPriority::Level::idle);

    while (! threadShouldExit())
    {
        std::optional<Request> request;
        int generation = 0;

        {
            const juce::ScopedLock hold (requestLock);
            request.swap (pendingRequest);
            generation = requestedGeneration.load();
        }

        if (! request.has_value())
        {
            wait (-1);
            continue;
        }

        passRunning = true;
        runPass (*request, generation);
        passRunning = false;

        // A newer request arrived meanwhile: it is pending and the loop takes it next.
        if (! threadShouldExit())
            finishedGeneration = generation;
    }
}

void LibraryAnalyser::setIndexInUse (SampleIndexDatabase* index)
{
    const juce::ScopedLock hold (indexLock);
    indexInUse = index;
}

void LibraryAnalyser::runPass (const Request& request, int generation)
{
    analysedCount = 0;
    toAnalyseCount = 0;
    catalogueWrites.write ([this] { catalogue.clear(); });

    SampleIndexDatabase index (indexFile);
    setIndexInUse (&index);

    // Checked once the index is known to the destructor: a stop from then on interrupts it.
    if (! passShouldStop (generation))
        runPassWith (index, request, generation);

    setIndexInUse (nullptr);
}

void LibraryAnalyser::runPassWith (SampleIndexDatabase& index, const Request& request, int generation)
{
    auto known = LibrarySurvey::catalogueFromIndex (index, request.root, static_cast<size_t> (request.files.size()));

    auto reportIndexProblem = [this, &index]
    {
        const juce::ScopedLock hold (problemLock);
        indexProblem = index.getProblem();
    };

    reportIndexProblem();

    // An interrupted read is incomplete.
    if (passShouldStop (generation))
        return;

    // A known library's categories are there at once; the survey below checks them.
    catalogueWrites.write ([&] { catalogue.add (known.catalogued); });

    // Then what costs no decoding: names, stamps and what the index already knows.
    auto surveyed = LibrarySurvey::survey (request.root, request.files, known,
                                           [this, generation] { return passShouldStop (generation); });
    known = {};

    if (! surveyed.has_value())
        return;

    catalogueWrites.write ([&]
                           {
                               catalogue.add (surveyed->catalogued);
                               catalogue.remove (surveyed->vanished);
                           });
    surveyed->catalogued.clear();
    index.remove (surveyed->vanished);
    toAnalyseCount = static_cast<int> (surveyed->toAnalyse.size());

    // Then the sounds, one file at a time.
    juce::AudioFormatManager formats;
    SampleFormats::registerAll (formats);

    std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> batch;
    std::vector<std::pair<juce::String, SampleIndexDatabase::Entry>> indexBatch;

    auto flush = [&]
    {
        catalogueWrites.write ([&] { catalogue.add (batch); });
        index.store (indexBatch);
        reportIndexProblem();
        analysedCount += static_cast<int> (batch.size());
        batch.clear();
        indexBatch.clear();
    };

    for (const auto& pending : surveyed->toAnalyse)
    {
        if (passShouldStop (generation))
            break;

        const auto knowledge = LibrarySurvey::knowledgeFrom (pending.byName, SoundFeatures::analyse (juce::File (pending.path), formats));
        batch.emplace_back (pending.path, knowledge);

        // A file that vanished or changed while listed is not worth remembering.
        if (pending.size >= 0)
            indexBatch.emplace_back (pending.path, LibrarySurvey::indexEntryFor (pending, knowledge));

        if (batch.size() >= batchSize)
            flush();
    }

    flush();
}
