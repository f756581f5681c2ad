#include "TestAudioFiles.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    // Every processor analyses its folders into the sample index below the cache folder: keep
    // the tests' index away from the user's.
    TemporaryFolder cacheHome;
    setenv ("XDG_CACHE_HOME", cacheHome.getFolder().getFullPathName().toRawUTF8(), 1);

    return RUN_ALL_TESTS();
}
