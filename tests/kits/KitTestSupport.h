#pragma once

#include "ScopedHomeFolder.h"
#include "TestAudioFiles.h"
#include "kit/KitDocument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

class KitsFolderTest : public ::testing::Test
{
protected:
    ScopedHomeFolder home;
};

inline juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

inline std::string rawBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

inline KitDocument makeKit (std::initializer_list<KitDocument::Pad> pads, const juce::String& folder)
{
    KitDocument kit;
    kit.pads = pads;
    kit.folderPath = folder;
    return kit;
}

/** A kit file that exists but cannot be opened: a file without permissions, or, for root, who
    reads those all the same, a link to a write-only file of the kernel. */
inline bool makeUnreadableFile (const juce::File& file)
{
    const auto opensForReading = [&file] { return juce::FileInputStream (file).openedOk(); };

    if (file.replaceWithText ("{}") && file.setReadOnly (true) && chmod (file.getFullPathName().toRawUTF8(), 0) == 0
        && ! opensForReading())
        return true;

    file.deleteFile();
    const juce::File writeOnly ("/proc/sys/vm/drop_caches");
    return writeOnly.existsAsFile() && writeOnly.createSymbolicLink (file, true) && ! opensForReading();
}

/** Paths below folder, relative to it and sorted, so a test can see what a call created.
    whatToLookFor is juce::File::findFiles or findFilesAndDirectories. */
inline juce::StringArray pathsBelow (const juce::File& folder, int whatToLookFor)
{
    juce::StringArray paths;

    for (const auto& entry : folder.findChildFiles (whatToLookFor, true))
        paths.add (entry.getRelativePathFrom (folder));

    paths.sort (false);
    return paths;
}
