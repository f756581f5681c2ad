#pragma once

#include <juce_core/juce_core.h>

/** Packs a folder into a gzipped tar archive (POSIX ustar), the folder itself as the archive's
    one top-level entry: what Hydrogen takes as a .h2drumkit. Any thread but the audio thread.
    Written here rather than with an archive library: a plug-in should not carry one for the
    few headers a folder of samples needs. */
class TarGzArchive
{
public:
    /** Writes folder, its files and subfolders (sorted by name, links not followed) to archive.
        Fails, saying why, on a path too long for a ustar header or any failed read or write. */
    static juce::Result pack (const juce::File& folder, const juce::File& archive);
};
