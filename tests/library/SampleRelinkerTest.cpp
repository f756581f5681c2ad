#include "TestAudioFiles.h"
#include "picking/SampleRelinker.h"

#include <gtest/gtest.h>

namespace
{
/** A sample folder in which some names occur once, one twice (with different sizes), and
    others only as parts of longer names or in another case. */
class SampleRelinking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto* path : { "Kicks/Kick 01.wav", "Snares/snare.wav", "Snares/Old/snare.wav",
                                  "Hats/bigclick.wav", "Hats/Hat.WAV", "Toms/tom.wav" })
            files.add (folder.getChild (path).getFullPathName());

        for (int i = 0; i < files.size(); ++i)
        {
            // Sizes differ, so the size tells the two snares apart.
            const auto frames = 64 + 16 * i;
            ASSERT_TRUE (TestAudioFiles::writeClick (juce::File (files[i]), frames));
        }
    }

    juce::int64 sizeOf (const char* path) const { return folder.getChild (path).getSize(); }

    TemporaryFolder folder;
    juce::StringArray files;
};
} // namespace

TEST_F (SampleRelinking, TakesOnlyTheOneFileOfExactlyTheSameName)
{
    const SampleRelinker relinker (files);

    struct Case
    {
        const char* missing;
        juce::int64 knownSize;
        const char* expected; // below the folder; nullptr: nothing found
    };

    const Case cases[] = {
        { "/gone/Kicks/Kick 01.wav", -1, "Kicks/Kick 01.wav" },
        { "/elsewhere/Kick 01.wav", -1, "Kicks/Kick 01.wav" },               // any folder, same name
        { "/gone/Kick 01.wav", sizeOf ("Kicks/Kick 01.wav"), "Kicks/Kick 01.wav" },
        { "/gone/Kick 01.wav", sizeOf ("Kicks/Kick 01.wav") + 1, nullptr },  // same name, other size
        { "/gone/snare.wav", -1, nullptr },                                  // two namesakes: no guess
        { "/gone/snare.wav", sizeOf ("Snares/Old/snare.wav"), "Snares/Old/snare.wav" },
        { "/gone/click.wav", -1, nullptr },                                  // only inside a longer name
        { "/gone/hat.wav", -1, nullptr },                                    // only in another case
        { "/gone/Kick 01.aif", -1, nullptr },                                // another extension
        { "/gone/crash.wav", -1, nullptr },
        { "Kick 01.wav", -1, nullptr },                                      // relative: names no file
        { "", -1, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.missing) + " size " + juce::String (c.knownSize));
        const auto found = relinker.find (c.missing, c.knownSize);

        if (c.expected == nullptr)
            EXPECT_FALSE (found.has_value()) << found->getFullPathName();
        else
            EXPECT_EQ (found.value_or (juce::File()), folder.getChild (c.expected));
    }
}

TEST_F (SampleRelinking, ANamesakeThatVanishedSinceTheScanIsNoCandidate)
{
    folder.getChild ("Snares/snare.wav").deleteFile();

    EXPECT_EQ (SampleRelinker (files).find ("/gone/snare.wav").value_or (juce::File()), folder.getChild ("Snares/Old/snare.wav"));
}
