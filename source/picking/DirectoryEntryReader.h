#pragma once

#include <cstddef>
#include <memory>

/** Reads one open folder's entries straight from the kernel, a buffer at a time, handing out
    each name with the type the listing gives it, so the caller asks for nothing it can decide
    from the listing alone. Owns the folder's descriptor and closes it. Used by one thread at a
    time: the thread that asked for the scan. */
class DirectoryEntryReader
{
public:
    struct Entry
    {
        const char* name = nullptr; // null-terminated, valid until the next call to next()
        size_t nameLength = 0;
        unsigned char type = 0;     // DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN, ...
    };

    /** Takes over folderDescriptor, which must be open on a folder. */
    explicit DirectoryEntryReader (int folderDescriptor);
    ~DirectoryEntryReader();

    DirectoryEntryReader (DirectoryEntryReader&& other) noexcept;
    DirectoryEntryReader& operator= (DirectoryEntryReader&& other) noexcept;
    DirectoryEntryReader (const DirectoryEntryReader&) = delete;
    DirectoryEntryReader& operator= (const DirectoryEntryReader&) = delete;

    /** The next entry other than "." and "..", in the order the file system lists them; false at
        the end, or when reading fails, which ends the folder there. */
    bool next (Entry& entry);

    int descriptor() const noexcept { return folder; }

private:
    bool refill();
    void close() noexcept;

    int folder = -1;
    std::unique_ptr<char[]> buffer; // left uninitialised: the kernel fills what is read
    size_t position = 0, filled = 0;
};
