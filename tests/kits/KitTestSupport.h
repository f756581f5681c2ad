#pragma once

#include "KitDocument.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

/** Points HOME at a fresh folder for its lifetime, so the kits folder below it is new and no
    test can reach the real user's kits. */
class ScopedHomeFolder
{
public:
    ScopedHomeFolder()
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        if (const char* previous = std::getenv ("XDG_CONFIG_HOME"))
            previousConfigHome = previous;

        setenv ("HOME", home.getFolder().getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~ScopedHomeFolder()
    {
        restore ("HOME", previousHome);
        restore ("XDG_CONFIG_HOME", previousConfigHome);
    }

    const juce::File& getFolder() const { return home.getFolder(); }
    juce::File getChild (const juce::String& relativePath) const { return home.getChild (relativePath); }

private:
    static void restore (const char* variable, const std::optional<std::string>& value)
    {
        if (value.has_value())
            setenv (variable, value->c_str(), 1);
        else
            unsetenv (variable);
    }

    TemporaryFolder home;
    std::optional<std::string> previousHome, previousConfigHome;
};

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
