#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** Lists the audio files below a folder, at every depth: walked on the calling thread, the
    paths made into strings on a thread of its own meanwhile. */
class SampleFolderScanner
{
public:
    /** Full path names of the regular files below folder whose extension is .wav, .aiff, .aif,
        .mp3 or .flac in any letter case, in directory order, depth first. Symbolic links are
        followed, but a folder already visited is not entered again, so link loops end.
        Unreadable folders are skipped. */
    static juce::StringArray findSampleFiles (const juce::File& folder);

    /** As findSampleFiles, asking keepGoing every few thousand entries (with the files found so
        far) whether to go on: nothing when it said no. */
    static std::optional<juce::StringArray> findSampleFiles (const juce::File& folder,
                                                             const std::function<bool (int filesFound, size_t entriesSeen)>& keepGoing);

    static bool hasSampleExtension (const std::string& fileName);
};
