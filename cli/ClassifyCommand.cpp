/*
 * Classifies every sample file below the given folders and prints one tab-separated line per file
 * in scan order. ClassifySurvey first splits the files into those the sample index already knows
 * and those still to analyse. OrderedAnalysis decodes the unknown ones on worker threads while run
 * walks the full list, blocking on each unknown file's result in turn. Fresh results go back to
 * the index in batches, and per-category counts go to standard error at the end.
 */
#include "ClassifyCommand.h"

#include "ArgumentParser.h"
#include "ClassifySurvey.h"
#include "CommandErrors.h"
#include "FieldEscaper.h"
#include "ProgressBar.h"
#include "SoundJudgement.h"
#include "library/SampleIndexDatabase.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace
{
// Analysed files reach the index in batches: one transaction each, as the plug-in writes them.
constexpr size_t indexBatchSize = 64;

/** Analyses the given files' sounds on every core, and hands the results out in the files' order
    as soon as each is ready, so output streams while later files are still being analysed. */
class OrderedAnalysis
{
public:
    using Sound = std::optional<SoundFeatures>;

    explicit OrderedAnalysis (std::vector<juce::File> filesToAnalyse)
        : files (std::move (filesToAnalyse)), results (files.size())
    {
        // There is at most one worker per file, so an empty list starts no thread.
        const auto numWorkers = juce::jmin (juce::SystemStats::getNumCpus(), static_cast<int> (files.size()));

        for (int i = 0; i < numWorkers; ++i)
            workers.emplace_back ([this] { work(); });
    }

    ~OrderedAnalysis()
    {
        // Workers claim indices from nextFile, so pushing it to the end makes each stop after the
        // file it is analysing, and joining waits for those.
        nextFile = files.size(); // any files not yet started are left alone

        for (auto& worker : workers)
            worker.join();
    }

    Sound waitFor (size_t index)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // Blocks until that file's slot is filled. The outer optional marks readiness and the
        // inner one is the analysis result, which may itself be empty. Each index is taken once,
        // since its result is moved out.
        resultReady.wait (lock, [&] { return results[index].has_value(); });
        return std::move (*results[index]);
    }

private:
    void work()
    {
        // Each worker claims the next unstarted index atomically, so no file is analysed twice and
        // files start in list order.
        for (auto index = nextFile++; index < files.size(); index = nextFile++)
        {
            auto sound = SoundJudgement::analyse (files[index]);

            {
                const std::lock_guard<std::mutex> lock (mutex);
                results[index] = std::move (sound);
            }

            // Waiters are woken after the lock is released, and one whose file is still pending
            // goes back to waiting.
            resultReady.notify_all();
        }
    }

    const std::vector<juce::File> files;
    std::vector<std::optional<Sound>> results;
    std::atomic<size_t> nextFile { 0 };
    std::mutex mutex;
    std::condition_variable resultReady;
    std::vector<std::thread> workers;
};

// Keeps the unknown files in survey order, which lets run match its analysed counter to the
// analysis indices.
std::vector<juce::File> filesToAnalyse (const std::vector<ClassifySurvey::File>& files)
{
    std::vector<juce::File> toAnalyse;

    for (const auto& file : files)
        if (! file.known.has_value())
            toAnalyse.emplace_back (file.file.path);

    return toAnalyse;
}
} // namespace

int ClassifyCommand::run (const juce::StringArray& arguments)
{
    const auto parsed = ArgumentParser ({ "--ignore-names" }, {}).parse (arguments);

    if (parsed.failed())
        return CommandErrors::usage (parsed.error);

    if (parsed.operands.isEmpty())
        return CommandErrors::usage ("classify needs at least one folder");

    std::vector<juce::File> roots;

    for (const auto& operand : parsed.operands)
    {
        const auto folder = ArgumentParser::fileNamed (operand);

        if (! folder.isDirectory())
            return CommandErrors::failure ("no such folder: " + operand);

        roots.push_back (folder);
    }

    const auto useNames = ! parsed.hasFlag ("--ignore-names");
    SampleIndexDatabase index;
    const auto files = ClassifySurvey::survey (index, roots, useNames);
    std::array<int, DrumCategories::count> counts {};

    {
        OrderedAnalysis analysis (filesToAnalyse (files));
        size_t analysed = 0;
        std::vector<std::pair<juce::String, SampleIndexDatabase::Entry>> indexBatch;
        ProgressBar progress ("classify", static_cast<int> (files.size()));

        for (size_t i = 0; i < files.size(); ++i)
        {
            const auto& [file, known] = files[i];
            auto result = known;

            if (! result.has_value())
            {
                // analysed counts the unknown files met so far, so it is this file's position in
                // filesToAnalyse's list, which keeps the same order.
                const auto knowledge = LibrarySurvey::knowledgeFrom (file.byName, analysis.waitFor (analysed++));
                result = useNames ? CategoryDecision::Result { knowledge.category, knowledge.source }
                                  : CategoryDecision::decide (std::nullopt, knowledge.features);

                // A file that vanished or changed while listed is not worth remembering.
                if (file.size >= 0)
                    indexBatch.emplace_back (file.path, LibrarySurvey::indexEntryFor (file, knowledge));

                // With 64 per batch, 150 new files are stored as 64 and 64 here and the last 22
                // after the loop.
                if (indexBatch.size() >= indexBatchSize)
                {
                    index.store (indexBatch);
                    indexBatch.clear();
                }
            }

            ++counts[static_cast<size_t> (result->category)];

            const auto line = juce::String (DrumCategories::identifier (result->category)) + "\t"
                              + DrumCategories::identifier (result->source) + "\t"
                              + FieldEscaper::escape (file.path) + "\n";
            std::cout << line.toStdString();

            progress.show (static_cast<int> (i + 1));
        }

        std::cout.flush();
        // Stores the remainder. The block's end then destroys the analysis, joining its threads,
        // before any index problem is reported.
        index.store (indexBatch);
    }

    // The results stand without the index; the next run just analyses again what it missed.
    if (index.getProblem().isNotEmpty())
        std::cerr << "norvik: " << index.getProblem() << '\n';

    // Every category is listed, zeros included, in the order of DrumCategories::all.
    for (const auto category : DrumCategories::all)
        std::cerr << DrumCategories::identifier (category) << '\t' << counts[static_cast<size_t> (category)] << '\n';

    return 0;
}
