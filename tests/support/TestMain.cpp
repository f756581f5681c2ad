#include "TestAudioFiles.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // A write to a closed pipe or socket must come back as an error the writer reports, not end
    // the test without a word: the sanitizers' symbolizer pipe and the X connection both write
    // from inside a test, and hosts ignore the signal the same way.
    std::signal (SIGPIPE, SIG_IGN);
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    // Every processor analyses its folders into the sample index below the cache folder: keep
    // the tests' index away from the user's.
    TemporaryFolder cacheHome;
    setenv ("XDG_CACHE_HOME", cacheHome.getFolder().getFullPathName().toRawUTF8(), 1);

    return RUN_ALL_TESTS();
}
