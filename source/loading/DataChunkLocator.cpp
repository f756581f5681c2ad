#include "DataChunkLocator.h"

#include "SampleFormatSniffer.h"

#include <cstring>

namespace
{
/** More chunks than any real file has; a file of empty chunks cannot keep the walk going. */
constexpr int maxChunks = 10000;

bool hasId (const char* bytes, const char* id) { return std::memcmp (bytes, id, 4) == 0; }

std::optional<juce::int64> findInRiff (juce::InputStream& in)
{
    std::optional<juce::int64> dataStart;
    juce::int64 position = 12;

    for (int chunk = 0; chunk < maxChunks && position + 8 <= in.getTotalLength(); ++chunk)
    {
        char id[4];

        if (! in.setPosition (position) || in.read (id, 4) != 4)
            break;

        const auto size = static_cast<juce::int64> (static_cast<juce::uint32> (in.readInt()));

        if (hasId (id, "data"))
            dataStart = position + 8;

        // RF64 keeps the real data size in its ds64 chunk and writes 0xffffffff here; the data
        // chunk is then the last one the walk needs.
        if (hasId (id, "data") && size == 0xffffffff)
            break;

        position += 8 + size + (size & 1);
    }

    return dataStart;
}

std::optional<juce::int64> findInForm (juce::InputStream& in, juce::int64 formEnd)
{
    std::optional<juce::int64> dataStart;
    juce::int64 position = 12;

    for (int chunk = 0; chunk < maxChunks && position < formEnd && position + 8 <= in.getTotalLength(); ++chunk)
    {
        char id[4];

        if (! in.setPosition (position) || in.read (id, 4) != 4)
            break;

        const auto size = static_cast<juce::int64> (static_cast<juce::uint32> (in.readIntBigEndian()));

        // The SSND body starts with an offset to the first frame and a block size.
        if (hasId (id, "SSND"))
            dataStart = position + 16 + in.readIntBigEndian();

        // The framework's reader stops at a version it does not know, before any later SSND.
        if (hasId (id, "FVER"))
            if (const auto version = static_cast<juce::uint32> (in.readIntBigEndian()); version != 0 && version != 0xa2805140)
                break;

        // Chunks start at even positions, counted from the start of the file as the reader does.
        const auto chunkEnd = position + 8 + size;
        position = chunkEnd + (chunkEnd & 1);
    }

    return dataStart;
}
} // namespace

std::optional<juce::int64> DataChunkLocator::findDataStart (juce::InputStream& file)
{
    char header[12];

    if (! file.setPosition (0) || file.read (header, 12) != 12)
        return std::nullopt;

    // Told apart as the reader's format is chosen, so this walk and the reader agree on what a file is.
    const auto container = SampleFormatSniffer::containerOf (header, sizeof (header));

    if (container == SampleFormatSniffer::Container::wav && hasId (header + 8, "WAVE"))
        return findInRiff (file);

    if (container == SampleFormatSniffer::Container::aiff && (hasId (header + 8, "AIFF") || hasId (header + 8, "AIFC")))
    {
        // The form's own length bounds the chunks the framework's reader walks.
        const auto formLength = static_cast<juce::int32> (juce::ByteOrder::bigEndianInt (header + 4));
        return findInForm (file, 8 + static_cast<juce::int64> (formLength));
    }

    return std::nullopt;
}
