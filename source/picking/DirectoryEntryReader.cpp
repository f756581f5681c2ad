#include "DirectoryEntryReader.h"

#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace
{
// Large enough that a folder of a few hundred files is read in one call; a reader lives as long
// as the folder is open, and only the folders on the current path are.
constexpr size_t bufferBytes = 32 * 1024;
} // namespace

DirectoryEntryReader::DirectoryEntryReader (int folderDescriptor) : folder (folderDescriptor), buffer (new char[bufferBytes]) {}

DirectoryEntryReader::~DirectoryEntryReader() { close(); }

DirectoryEntryReader::DirectoryEntryReader (DirectoryEntryReader&& other) noexcept
    : folder (std::exchange (other.folder, -1)), buffer (std::move (other.buffer)),
      position (std::exchange (other.position, 0)), filled (std::exchange (other.filled, 0))
{
}

DirectoryEntryReader& DirectoryEntryReader::operator= (DirectoryEntryReader&& other) noexcept
{
    if (this != &other)
    {
        close();
        folder = std::exchange (other.folder, -1);
        buffer = std::move (other.buffer);
        position = std::exchange (other.position, 0);
        filled = std::exchange (other.filled, 0);
    }

    return *this;
}

void DirectoryEntryReader::close() noexcept
{
    if (folder >= 0)
        ::close (folder);

    folder = -1;
}

bool DirectoryEntryReader::refill()
{
    if (folder < 0)
        return false;

    // getdents64 rather than readdir: readdir copies the same records through a buffer of its
    // own behind a lock, for nothing here.
    const auto bytes = ::getdents64 (folder, buffer.get(), bufferBytes);

    if (bytes <= 0)
    {
        close();
        return false;
    }

    position = 0;
    filled = static_cast<size_t> (bytes);
    return true;
}

bool DirectoryEntryReader::next (Entry& entry)
{
    for (;;)
    {
        if (position >= filled && ! refill())
            return false;

        const auto* record = reinterpret_cast<const dirent64*> (buffer.get() + position);
        position += record->d_reclen;

        const char* name = record->d_name;

        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;

        entry.name = name;
        entry.nameLength = std::strlen (name);
        entry.type = record->d_type;
        return true;
    }
}
