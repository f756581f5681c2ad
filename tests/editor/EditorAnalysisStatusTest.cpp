// The pad view's line about the library's background analysis.
#include "EditorTestSupport.h"

#include <cmath>
#include <regex>

using EditorAnalysisStatus = EditorTest::EditorFixture;

// Twelve hundred one-channel files keep the background analysis running long enough to catch the
// label mid-count; the text must read a comma-grouped count over "1,200".
TEST_F (EditorAnalysisStatus, CountsTheFilesAnalysedThenDisappearsWithoutCoveringAnything)
{
    // Enough sound for the analysis to take a while.
    const auto folder = temp.getChild ("Big Library");

    for (int i = 0; i < 1200; ++i)
        ASSERT_TRUE (TestAudioFiles::write (folder.getChildFile ("hit " + juce::String (i) + ".wav"), 1, 11025, 44100.0,
                                            [i] (int, int frame) { return 0.5f * std::sin (0.01f * static_cast<float> ((i + 1) * frame)); }));

    auto& e = openEditor();
    e.loadFolderAndShowUI (folder);

    // Polls up to 20000 times, ticking the editor and sleeping 1 ms each round, until the label
    // appears; the ASSERT below stops the test if it never does.
    for (int attempt = 0; attempt < 20000 && ! e.analysisStatusLabel.isVisible(); ++attempt)
    {
        tick();
        juce::Thread::sleep (1);
    }

    ASSERT_TRUE (e.analysisStatusLabel.isVisible());
    const auto text = e.analysisStatusLabel.getText().toStdString();
    EXPECT_TRUE (std::regex_match (text, std::regex ("Analysing [0-9,]+ of 1,200"))) << text;

    // Below the pads' right edge, clear of every other control.
    EXPECT_EQ (e.analysisStatusLabel.getBounds(), juce::Rectangle<int> (724, 752, 300, 20));

    for (auto* child : EditorTest::visibleChildren (e))
    {
        if (child != &e.analysisStatusLabel)
        {
            // Every visible child except the label is checked for overlap, and a failure names the
            // child.
            EXPECT_FALSE (child->getBounds().intersects (e.analysisStatusLabel.getBounds())) << child->getName();
        }
    }

    // Once the analyser is idle, a single tick must hide the label.
    processor.libraryAnalyser.waitUntilIdle();
    tick();
    EXPECT_FALSE (e.analysisStatusLabel.isVisible());
}

TEST_F (EditorAnalysisStatus, AnIndexThatCannotBeUsedIsNamedWhileThePadsWorkOn)
{
    // The sample index's folder cannot be made: its parent is a plain file.
    const auto cacheHome = temp.getChild ("cache");
    ASSERT_TRUE (cacheHome.createDirectory());
    ASSERT_TRUE (cacheHome.getChildFile ("Tarnwick").replaceWithText ("in the way"));
    // The third argument 1 overwrites any existing value, so the cache folder resolves under the
    // blocked path.
    setenv ("XDG_CACHE_HOME", cacheHome.getFullPathName().toRawUTF8(), 1);

    // Built after the environment change, whereas the fixture's processor already exists before
    // the test body runs.
    ValtorineAudioProcessor blocked;
    PluginEditor e (blocked);
    blocked.setSampleFolder (makeSampleFolder ("Kit", 12));
    e.loadFolderAndShowUI (blocked.sampleFolder);
    blocked.libraryAnalyser.waitUntilIdle();
    // timerCallback is called directly because this editor is not the fixture's, which tick
    // drives.
    e.timerCallback();

    EXPECT_TRUE (e.analysisStatusLabel.isVisible());
    EXPECT_EQ (e.analysisStatusLabel.getText(), "Sample index unavailable: analysing without it");
    // All 12 files still reach the catalogue and every pad gets a nonzero length, so the work went
    // on without the index.
    EXPECT_EQ (blocked.sampleCatalogue.size(), 12);

    for (int i = 0; i < PluginEditor::numPads; ++i)
        EXPECT_GT (blocked.padLengths[i], 0) << i;
}
