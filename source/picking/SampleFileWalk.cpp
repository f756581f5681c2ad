#include "SampleFileWalk.h"

#include "export/ExportStaging.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

namespace
{
char lowerCase (char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
}
} // namespace

SampleFileWalk::SampleFileWalk (FoundFile onFound) : onFoundFile (std::move (onFound)) {}

bool SampleFileWalk::hasSampleExtension (const char* name, size_t length) noexcept
{
    // Decided on the raw name from the listing, so a file that is not audio costs no string.
    auto fromEnd = [name, length] (size_t back) { return lowerCase (name[length - back]); };

    if (length >= 4 && fromEnd (4) == '.')
    {
        const char a = fromEnd (3), b = fromEnd (2), c = fromEnd (1);
        return (a == 'w' && b == 'a' && c == 'v') || (a == 'a' && b == 'i' && c == 'f') || (a == 'm' && b == 'p' && c == '3');
    }

    if (length >= 5 && fromEnd (5) == '.')
    {
        const char a = fromEnd (4), b = fromEnd (3), c = fromEnd (2), d = fromEnd (1);
        return (a == 'a' && b == 'i' && c == 'f' && d == 'f') || (a == 'f' && b == 'l' && c == 'a' && d == 'c');
    }

    return false;
}

bool SampleFileWalk::run (const std::string& rootPath, const KeepGoing& keepGoing)
{
    struct stat info {};
    if (::stat (rootPath.c_str(), &info) != 0)
        info = {};

    visitedFolders.insert ({ info.st_dev, info.st_ino });

    const int root = ::open (rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (root < 0)
        return true;

    path = rootPath;

    if (path.empty() || path.back() != '/')
        path += '/';

    openFolders.push_back ({ DirectoryEntryReader (root), path.size() });

    size_t entriesSeen = 0;

    while (! openFolders.empty())
    {
        DirectoryEntryReader::Entry entry;

        if (! openFolders.back().entries.next (entry))
        {
            openFolders.pop_back();
            continue;
        }

        if (++entriesSeen % entriesBetweenChecks == 0 && keepGoing && ! keepGoing (entriesSeen))
        {
            openFolders.clear();
            return false;
        }

        visit (entry);
    }

    return true;
}

void SampleFileWalk::visit (const DirectoryEntryReader::Entry& entry)
{
    const auto& folder = openFolders.back();

    // The listing's type settles files and folders; only links and file systems that give no
    // type cost a stat, which follows links as find -L does.
    if (entry.type == DT_REG)
    {
        if (hasSampleExtension (entry.name, entry.nameLength))
            addFile (folder.pathLength, entry);

        return;
    }

    if (entry.type != DT_DIR && entry.type != DT_LNK && entry.type != DT_UNKNOWN)
        return;

    // An export's hidden staging folder holds a kit being written, or one left by a killed
    // export: never samples of the library.
    if (ExportStaging::isStagingFolderName (entry.name, entry.nameLength))
        return;

    // Paths the rest of the program could not open are not entered, as a walk by full path
    // could not enter them either.
    if (folder.pathLength + entry.nameLength >= PATH_MAX)
        return;

    struct stat info {};
    if (::fstatat (folder.entries.descriptor(), entry.name, &info, 0) != 0)
        return;

    if (S_ISDIR (info.st_mode))
        enterFolder (entry, info.st_dev, info.st_ino);
    else if (S_ISREG (info.st_mode) && hasSampleExtension (entry.name, entry.nameLength))
        addFile (folder.pathLength, entry);
}

void SampleFileWalk::addFile (size_t folderPathLength, const DirectoryEntryReader::Entry& entry)
{
    path.resize (folderPathLength);
    path.append (entry.name, entry.nameLength);
    onFoundFile (path.data(), path.size());
}

void SampleFileWalk::enterFolder (const DirectoryEntryReader::Entry& entry, dev_t device, ino_t inode)
{
    // Marked before it is opened, so a folder that cannot be read is tried once.
    if (! visitedFolders.insert ({ device, inode }).second)
        return;

    const int descriptor = ::openat (openFolders.back().entries.descriptor(), entry.name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (descriptor < 0)
        return;

    path.resize (openFolders.back().pathLength);
    path.append (entry.name, entry.nameLength);
    path += '/';
    openFolders.push_back ({ DirectoryEntryReader (descriptor), path.size() });
}
