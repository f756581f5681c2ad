/*
 * Writes a folder as a gzip-compressed ustar archive. pack opens and empties the archive file and
 * wraps it in a gzip stream. packEntry then walks the folder depth-first in sorted name order.
 * Each entry gets a 512-byte header from writeHeader, which fills fields through putPath and
 * putOctal, followed for a file by its bytes padded to a whole block. Paths inside the archive
 * start with the folder's own name. Two zero blocks end the archive, and the gzip stream is
 * flushed and destroyed before the file is flushed and checked.
 */
#include "export/TarGzArchive.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t blockSize = 512;
using Header = std::array<char, blockSize>;

void putOctal (Header& header, size_t offset, size_t width, juce::uint64 value)
{
    // width - 1 digits and a terminating NUL, as ustar readers expect.
    std::array<char, 24> text {};
    // For example, width 8 and 0755 give "0000755" plus NUL, and width 12 and a size of 1000 give
    // "00000001750" plus NUL.
    std::snprintf (text.data(), text.size(), "%0*llo", static_cast<int> (width - 1), static_cast<unsigned long long> (value));
    std::memcpy (header.data() + offset, text.data(), width - 1);
    header[offset + width - 1] = '\0';
}

/** Splits path into ustar's prefix (155 bytes) and name (100 bytes) at a slash; false when it fits neither way. */
bool putPath (Header& header, const juce::String& path)
{
    const std::string utf8 (path.toRawUTF8());

    // The header starts zeroed, so a shorter name ends with NUL, and a 100-byte name fills the
    // field exactly.
    if (utf8.size() <= 100)
    {
        std::memcpy (header.data(), utf8.data(), utf8.size());
        return true;
    }

    // Slashes are tried from the left, so the first fit keeps the longest name part. For example,
    // in a 180-byte path with slashes at 60 and 150, the first leaves a 119-byte name, and the
    // second splits into a 150-byte prefix and a 29-byte name.
    for (auto slash = utf8.find ('/'); slash != std::string::npos; slash = utf8.find ('/', slash + 1))
    {
        const auto prefixLength = slash, nameLength = utf8.size() - slash - 1;

        if (prefixLength <= 155 && nameLength <= 100 && nameLength > 0)
        {
            std::memcpy (header.data(), utf8.data() + slash + 1, nameLength);
            // Byte 345 is the start of ustar's prefix field.
            std::memcpy (header.data() + 345, utf8.data(), prefixLength);
            return true;
        }
    }

    return false;
}

bool writeHeader (juce::OutputStream& out, const juce::String& path, bool isFolder, juce::uint64 size, juce::int64 modified)
{
    Header header {};

    if (! putPath (header, path))
        return false;

    putOctal (header, 100, 8, isFolder ? 0755 : 0644);
    putOctal (header, 108, 8, 0);
    putOctal (header, 116, 8, 0);
    putOctal (header, 124, 12, size);
    // The modification time goes from milliseconds to seconds, and times before the epoch are
    // clamped to 0.
    putOctal (header, 136, 12, static_cast<juce::uint64> (juce::jmax<juce::int64> (0, modified / 1000)));
    // Type flag '5' marks a directory and '0' a regular file.
    header[156] = isFolder ? '5' : '0';
    std::memcpy (header.data() + 257, "ustar", 6);
    std::memcpy (header.data() + 263, "00", 2);

    // The checksum is the sum of the header's bytes with its own field read as spaces.
    std::memset (header.data() + 148, ' ', 8);
    unsigned int sum = 0;

    for (const auto byte : header)
        sum += static_cast<unsigned char> (byte);

    std::array<char, 8> checksum {};
    // Six octal digits always suffice, since the largest sum, 512 × 255 = 130560, is below
    // 0777777. Copying 7 bytes puts the NUL at 154, and 155 gets a space.
    std::snprintf (checksum.data(), checksum.size(), "%06o", sum);
    std::memcpy (header.data() + 148, checksum.data(), 7);
    header[155] = ' ';

    return out.write (header.data(), header.size());
}

juce::Result packEntry (juce::OutputStream& out, const juce::File& entry, const juce::String& path)
{
    const auto modified = entry.getLastModificationTime().toMilliseconds();

    if (entry.isDirectory())
    {
        // A directory entry has size 0 and a name ending in a slash.
        if (! writeHeader (out, path + "/", true, 0, modified))
            return juce::Result::fail ("name too long for the archive: " + path);

        auto children = entry.findChildFiles (juce::File::findFilesAndDirectories, false);
        // Sorting makes the archive's order independent of how the file system lists the folder.
        children.sort();

        for (const auto& child : children)
            if (auto packed = packEntry (out, child, path + "/" + child.getFileName()); packed.failed())
                return packed;

        return juce::Result::ok();
    }

    juce::MemoryBlock bytes;

    // The whole file is read first, because its size goes into the header before its bytes.
    if (! entry.loadFileAsData (bytes))
        return juce::Result::fail ("cannot read " + entry.getFullPathName());

    if (! writeHeader (out, path, false, bytes.getSize(), modified))
        return juce::Result::fail ("name too long for the archive: " + path);

    const Header padding {};
    // For example, 1000 bytes need 24 padding bytes to reach 1024, and 1024 bytes need none.
    const auto paddingSize = (blockSize - bytes.getSize() % blockSize) % blockSize;

    if (! out.write (bytes.getData(), bytes.getSize()) || ! out.write (padding.data(), paddingSize))
        return juce::Result::fail ("cannot write the archive");

    return juce::Result::ok();
}
} // namespace

juce::Result TarGzArchive::pack (const juce::File& folder, const juce::File& archive)
{
    juce::FileOutputStream file (archive);

    // A juce::FileOutputStream on an existing file starts at its end, so it is rewound and
    // truncated first.
    if (file.failedToOpen() || ! file.setPosition (0) || file.truncate().failed())
        return juce::Result::fail ("cannot write " + archive.getFullPathName() + ": " + file.getStatus().getErrorMessage());

    {
        // The fastest level: audio gains little from more effort, and the user waits for it.
        juce::GZIPCompressorOutputStream gzip (file, 1, juce::GZIPCompressorOutputStream::windowBitsGZIP);

        if (auto packed = packEntry (gzip, folder, folder.getFileName()); packed.failed())
            return packed;

        // Two empty blocks end a tar archive.
        const std::array<char, 2 * blockSize> end {};

        if (! gzip.write (end.data(), end.size()))
            return juce::Result::fail ("cannot write the archive");

        // Leaving this scope destroys the gzip stream, which finishes its output before the file
        // is flushed below.
        gzip.flush();
    }

    file.flush();

    if (file.getStatus().failed())
        return juce::Result::fail ("cannot write " + archive.getFullPathName() + ": " + file.getStatus().getErrorMessage());

    return juce::Result::ok();
}
