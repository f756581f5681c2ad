#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Marks an export's hidden staging folder as in use for as long as the export runs: an
    exclusive lock on a file inside it, which the system lets go of when the process ends, however
    it ends. A folder whose lock can be taken belongs to no running export. Any thread. */
class StagingFolderLock
{
public:
    enum class Create { yes, no };

    /** Takes the lock of folder without waiting; nothing when another holds it, when the lock file
        is not there (and create is no), or when the folder was removed meanwhile. */
    static std::optional<StagingFolderLock> take (const juce::File& folder, Create create);

    /** The name of the lock file inside a staging folder. */
    static constexpr const char* fileName = ".lock";

    StagingFolderLock (StagingFolderLock&& other) noexcept;
    StagingFolderLock& operator= (StagingFolderLock&&) = delete;
    ~StagingFolderLock();

private:
    explicit StagingFolderLock (int descriptor) : fd (descriptor) {}

    int fd = -1;
};
