/*
 * Searches the scanned paths for the one existing file whose name matches the vanished path's
 * name, and whose size matches when the size is given; a second match ends the search with
 * nothing.
 */
#include "SampleRelinker.h"

SampleRelinker::SampleRelinker (const juce::StringArray& scannedFiles) : files (scannedFiles) {}

std::optional<juce::File> SampleRelinker::find (const juce::String& missingPath, juce::int64 knownSize) const
{
    const auto name = juce::File (missingPath).getFileName();

    // A relative path, or one with no file name, is never searched.
    if (! juce::File::isAbsolutePath (missingPath) || name.isEmpty())
        return std::nullopt;

    // Compared as the path's tail after a separator, so "kick.wav" never matches "bigkick.wav".
    const auto tail = juce::File::getSeparatorString() + name;
    std::optional<juce::File> found;

    for (const auto& path : files)
    {
        if (! path.endsWith (tail))
            continue;

        const juce::File candidate (path);

        // A knownSize of -1 skips the size check, so the name and the file's existence decide
        // alone.
        if (! candidate.existsAsFile() || (knownSize >= 0 && candidate.getSize() != knownSize))
            continue;

        if (found.has_value())
            return std::nullopt;

        found = candidate;
    }

    return found;
}

juce::String SampleRelinker::noticeFor (int relinkedPads)
{
    return juce::String (relinkedPads) + (relinkedPads == 1 ? " sample relinked" : " samples relinked");
}
