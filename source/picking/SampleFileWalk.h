#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DirectoryEntryReader.h"

/** One depth-first pass over a folder tree, handing each sample file's full path to a callback
    in directory order. Links are followed, and a folder already seen (same device and inode)
    is not entered again, so link loops end; folders that cannot be read are skipped. Runs on
    the thread that calls run(). */
class SampleFileWalk
{
public:
    /** Called with a path's bytes (not null-terminated), valid only for the call. */
    using FoundFile = std::function<void (const char* path, size_t length)>;

    explicit SampleFileWalk (FoundFile onFoundFile);

    /** Asked every few thousand entries, with the number of entries seen so far, whether to go
        on; the walk stops when it says no. */
    using KeepGoing = std::function<bool (size_t entriesSeen)>;

    /** True when the whole tree was walked; false when keepGoing stopped it. */
    bool run (const std::string& rootPath, const KeepGoing& keepGoing = {});

    static constexpr size_t entriesBetweenChecks = 1024;

    /** True when name ends in .wav, .aiff, .aif, .mp3 or .flac, in any letter case. */
    static bool hasSampleExtension (const char* name, size_t length) noexcept;

private:
    struct OpenFolder
    {
        DirectoryEntryReader entries;
        size_t pathLength; // of this folder's path, with its closing '/'
    };

    void visit (const DirectoryEntryReader::Entry& entry);
    void addFile (size_t folderPathLength, const DirectoryEntryReader::Entry& entry);
    void enterFolder (const DirectoryEntryReader::Entry& entry, dev_t device, ino_t inode);

    FoundFile onFoundFile;
    std::set<std::pair<dev_t, ino_t>> visitedFolders;
    std::vector<OpenFolder> openFolders;
    std::string path; // the entry at hand's path; each open folder knows where its own path ends
};
