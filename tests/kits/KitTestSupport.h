#pragma once

#include "KitDocument.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

/** Points HOME at a fresh folder for each test, so the kits folder below it is new and no
    test can reach the real user's kits. */
class KitsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        setenv ("HOME", home.getFolder().getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    void TearDown() override
    {
        if (previousHome.empty())
            unsetenv ("HOME");
        else
            setenv ("HOME", previousHome.c_str(), 1);
    }

    TemporaryFolder home;

private:
    std::string previousHome;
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
