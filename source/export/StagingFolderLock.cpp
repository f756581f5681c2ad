#include "export/StagingFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<StagingFolderLock> StagingFolderLock::take (const juce::File& folder, Create create)
{
    const auto path = folder.getChildFile (fileName).getFullPathName();
    const auto flags = O_RDWR | O_CLOEXEC | (create == Create::yes ? O_CREAT : 0);
    const int descriptor = ::open (path.toRawUTF8(), flags, 0600);

    if (descriptor < 0)
        return std::nullopt;

    StagingFolderLock lock (descriptor);

    if (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;

    // Whoever held the lock before may have removed the folder between our open and our lock:
    // then the file locked is no longer the one at the path, and the lock guards nothing.
    struct stat held {}, atPath {};

    if (::fstat (descriptor, &held) != 0 || ::stat (path.toRawUTF8(), &atPath) != 0
        || held.st_dev != atPath.st_dev || held.st_ino != atPath.st_ino)
        return std::nullopt;

    return lock;
}

StagingFolderLock::StagingFolderLock (StagingFolderLock&& other) noexcept : fd (other.fd)
{
    other.fd = -1;
}

StagingFolderLock::~StagingFolderLock()
{
    if (fd >= 0)
        ::close (fd); // lets go of the lock
}
