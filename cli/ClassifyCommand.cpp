#include "ClassifyCommand.h"

#include "ArgumentParser.h"
#include "CommandErrors.h"
#include "FieldEscaper.h"
#include "ProgressBar.h"
#include "SoundJudgement.h"
#include "library/FileCategoriser.h"
#include "picking/SampleFolderScanner.h"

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
struct FoundFile
{
    juce::File file;
    juce::File root;
};

/** Categorises files on every core, and hands the results out in the files' order as soon as
    each is ready, so output streams while later files are still being analysed. */
class OrderedCategorising
{
public:
    OrderedCategorising (const std::vector<FoundFile>& filesToCategorise, const FileCategoriser& fileCategoriser)
        : files (filesToCategorise), categoriser (fileCategoriser), results (files.size())
    {
        const auto numWorkers = juce::jmax (1, juce::jmin (juce::SystemStats::getNumCpus(), static_cast<int> (files.size())));

        for (int i = 0; i < numWorkers; ++i)
            workers.emplace_back ([this] { work(); });
    }

    ~OrderedCategorising()
    {
        nextFile = files.size(); // any files not yet started are left alone

        for (auto& worker : workers)
            worker.join();
    }

    FileCategoriser::Result waitFor (size_t index)
    {
        std::unique_lock<std::mutex> lock (mutex);
        resultReady.wait (lock, [&] { return results[index].has_value(); });
        return *results[index];
    }

private:
    void work()
    {
        for (auto index = nextFile++; index < files.size(); index = nextFile++)
        {
            const auto result = categoriser.categorise (files[index].file, files[index].root);

            {
                const std::lock_guard<std::mutex> lock (mutex);
                results[index] = result;
            }

            resultReady.notify_all();
        }
    }

    const std::vector<FoundFile>& files;
    const FileCategoriser& categoriser;
    std::vector<std::optional<FileCategoriser::Result>> results;
    std::atomic<size_t> nextFile { 0 };
    std::mutex mutex;
    std::condition_variable resultReady;
    std::vector<std::thread> workers;
};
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

    std::vector<FoundFile> files;

    for (const auto& root : roots)
        for (const auto& path : SampleFolderScanner::findSampleFiles (root))
            files.push_back ({ juce::File (path), root });

    const FileCategoriser categoriser (SoundJudgement::analyse, ! parsed.hasFlag ("--ignore-names"));
    std::array<int, DrumCategories::count> counts {};

    {
        OrderedCategorising categorising (files, categoriser);
        ProgressBar progress ("classify", static_cast<int> (files.size()));

        for (size_t i = 0; i < files.size(); ++i)
        {
            const auto result = categorising.waitFor (i);
            ++counts[static_cast<size_t> (result.category)];

            const auto line = juce::String (DrumCategories::identifier (result.category)) + "\t"
                              + DrumCategories::identifier (result.source) + "\t"
                              + FieldEscaper::escape (files[i].file.getFullPathName()) + "\n";
            std::cout << line.toStdString();

            progress.show (static_cast<int> (i + 1));
        }

        std::cout.flush();
    }

    for (const auto category : DrumCategories::all)
        std::cerr << DrumCategories::identifier (category) << '\t' << counts[static_cast<size_t> (category)] << '\n';

    return 0;
}
