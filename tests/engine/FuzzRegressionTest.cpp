// Replays every input the fuzzers once crashed on (tests/fuzz/regressions/<target>/).
#include "../fuzz/FuzzTargets.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
// Feeds every file directly inside the target's folder to run, one call per file, so a folder with
// no files passes with nothing replayed.
void replayAll (const char* target, void (*run) (const std::uint8_t*, std::size_t))
{
    // The regressions folder is found beside the test fixtures folder the build names, under
    // fuzz/regressions/<target>.
    const auto folder = juce::File (NORVIK_TEST_FIXTURES_DIR).getSiblingFile ("fuzz/regressions").getChildFile (target);

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        juce::MemoryBlock input;
        entry.getFile().loadFileAsData (input);
        // Names the file in any failure reported while it replays.
        SCOPED_TRACE (entry.getFile().getFileName());
        run (static_cast<const std::uint8_t*> (input.getData()), input.getSize());
    }
}
} // namespace

TEST (FuzzRegressions, StateInputsReplayCleanly) { replayAll ("state", FuzzTargets::restoreState); }
TEST (FuzzRegressions, SampleFileInputsReplayCleanly) { replayAll ("sample", FuzzTargets::loadSampleFile); }
TEST (FuzzRegressions, KitInputsReplayCleanly) { replayAll ("kit", FuzzTargets::readKitText); }
