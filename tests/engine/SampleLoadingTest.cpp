/*
 * Tests loadSampleFromFile: decoding each supported format into a two-channel pad buffer, channel
 * mapping, empty files, and loads that must fail without disturbing a playing pad. It also checks
 * that the reader is chosen by content before extension, that a load stops the pad but keeps its
 * gain and trigger count, that MP3 decodes gapless, and that samples are converted to the host
 * rate on load and again on each prepareToPlay. OverlongFormat is registered into a processor's
 * formatManager to fake a file too long to index. firstFrameAbove and measureFrequency analyse
 * decoded buffers.
 */
#include "ProcessorHarness.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The fixtures folder holds click.wav and click.mp3, used for the MP3 checks.
const juce::File fixtures (NORVIK_TEST_FIXTURES_DIR);

/** A format that claims files far longer than a pad can index, to check they are refused
    before anything is allocated for them. */
class OverlongFormat : public juce::AudioFormat
{
public:
    OverlongFormat() : juce::AudioFormat ("Overlong", ".overlong") {}

    juce::Array<int> getPossibleSampleRates() override { return { 44100 }; }
    juce::Array<int> getPossibleBitDepths() override { return { 16 }; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool) override
    {
        struct Reader : juce::AudioFormatReader
        {
            explicit Reader (juce::InputStream* s) : juce::AudioFormatReader (s, "Overlong")
            {
                sampleRate = 44100;
                numChannels = 2;
                bitsPerSample = 16;
                // One frame more than an int can index, so the load must refuse on the reported
                // length alone.
                lengthInSamples = juce::int64 (std::numeric_limits<int>::max()) + 1;
            }

            // Returns success without writing anything; the refusal must come before any read.
            bool readSamples (int* const*, int, int, juce::int64, int) override { return true; }
        };

        return new Reader (stream);
    }

    using juce::AudioFormat::createWriterFor;
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }
};

// Index of the first frame on channel 0 whose magnitude exceeds the threshold, or -1 if none does.
int firstFrameAbove (const juce::AudioBuffer<float>& audio, float threshold)
{
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (0, i)) > threshold)
            return i;

    return -1;
}

/** Frequency of a sine from its upward zero crossings, ignoring the first and last few. */
double measureFrequency (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    std::vector<double> crossings;

    for (int i = 1; i < audio.getNumSamples(); ++i)
    {
        const auto a = audio.getSample (0, i - 1), b = audio.getSample (0, i);

        if (a < 0.0f && b >= 0.0f)
            crossings.push_back (static_cast<double> (i - 1) + static_cast<double> (a / (a - b)));
    }

    // Five crossings are dropped at each end. Crossings 5 to n-6 span n-11 whole periods, so the
    // frequency is periods times rate over the span in frames. This needs at least 12 crossings.
    const auto first = crossings[5], last = crossings[crossings.size() - 6];
    return (static_cast<double> (crossings.size()) - 11.0) * sampleRate / (last - first);
}
} // namespace

TEST (SampleLoading, DecodesEveryFormatIntoTwoChannelsStopped)
{
    TemporaryFolder folder;

    for (const auto* name : { "a.wav", "b.aiff", "c.aif", "d.flac", "e.ogg", "KICK.WAV" })
    {
        ValtorineAudioProcessor processor;
        const auto file = folder.getChild (name);
        ASSERT_TRUE (TestAudioFiles::write (file, 2, 1000, 44100.0, TestAudioFiles::constant (0.25f))) << name;

        // A position of 5 makes the pad look mid-play; the load must reset it to -1.
        processor.padPositions[3] = 5;
        processor.loadSampleFromFile (3, file);

        EXPECT_EQ (processor.padLengths[3], 1000) << name;
        EXPECT_EQ (processor.padBuffers[3].getNumChannels(), 2) << name;
        EXPECT_EQ (processor.padBuffers[3].getNumSamples(), 1000) << name;
        // The tolerance leaves room for lossy Ogg encoding of the constant 0.25.
        EXPECT_NEAR (processor.padBuffers[3].getSample (1, 500), 0.25f, 0.02f) << name;
        EXPECT_EQ (processor.padPositions[3].load(), -1) << name;
        EXPECT_EQ (processor.padSampleNames[3], file.getFileNameWithoutExtension()) << name;
        EXPECT_EQ (processor.padSamplePaths[3], file.getFullPathName()) << name;
    }
}

TEST (SampleLoading, MapsChannelsToLeftAndRight)
{
    TemporaryFolder folder;
    ValtorineAudioProcessor processor;

    const auto mono = folder.getChild ("mono.wav");
    TestAudioFiles::write (mono, 1, 100, 44100.0, TestAudioFiles::constant (0.5f));
    processor.loadSampleFromFile (0, mono);
    EXPECT_FLOAT_EQ (processor.padBuffers[0].getSample (0, 10), 0.5f);
    EXPECT_FLOAT_EQ (processor.padBuffers[0].getSample (1, 10), 0.5f);

    const auto sixChannels = folder.getChild ("six.wav");
    // Channel k holds 0.1 times (k+1), so only the first two channels, 0.1 and 0.2, must reach
    // left and right.
    TestAudioFiles::write (sixChannels, 6, 100, 44100.0, [] (int channel, int) { return 0.1f * static_cast<float> (channel + 1); });
    processor.loadSampleFromFile (1, sixChannels);
    EXPECT_EQ (processor.padBuffers[1].getNumChannels(), 2);
    EXPECT_NEAR (processor.padBuffers[1].getSample (0, 10), 0.1f, 1e-4f);
    EXPECT_NEAR (processor.padBuffers[1].getSample (1, 10), 0.2f, 1e-4f);
}

TEST (SampleLoading, AcceptsAFileWithoutFrames)
{
    TemporaryFolder folder;
    ValtorineAudioProcessor processor;
    const auto empty = folder.getChild ("empty.wav");
    ASSERT_TRUE (TestAudioFiles::write (empty, 2, 0, 44100.0, TestAudioFiles::constant (0.0f)));

    processor.loadSampleFromFile (0, empty);

    EXPECT_EQ (processor.padLengths[0], 0);
    EXPECT_EQ (processor.padSampleNames[0], "empty");
    // Note 36 maps to pad 0; a zero-length sample must play as silence.
    EXPECT_EQ (ProcessorHarness::render (processor, 32, { { 0, 36, 127 } }).getMagnitude (0, 32), 0.0f);
}

TEST (SampleLoading, FailedLoadsLeaveThePadPlaying)
{
    TemporaryFolder folder;
    ValtorineAudioProcessor processor;
    processor.formatManager.registerFormat (new OverlongFormat(), false);

    const auto good = folder.getChild ("good.wav");
    TestAudioFiles::write (good, 1, 500, 44100.0, TestAudioFiles::constant (0.5f));
    folder.getChild ("text.wav").replaceWithText ("not audio at all");
    folder.getChild ("song.overlong").replaceWithText ("claims more frames than an int holds");
    folder.getChild ("folder.wav").createDirectory();

    struct Case { const char* what; juce::File file; };
    const Case cases[] = {
        { "missing file", folder.getChild ("missing.wav") },
        { "empty path", juce::File() },
        { "directory", folder.getChild ("folder.wav") },
        { "text named .wav", folder.getChild ("text.wav") },
        { "unknown extension", folder.getChild ("text.txt") },
        { "longer than a pad can index", folder.getChild ("song.overlong") },
    };

    processor.loadSampleFromFile (0, good);
    // Rendering 16 frames after the note leaves pad 0 at position 16. Each failed load below must
    // keep it there.
    ProcessorHarness::render (processor, 16, { { 0, 36, 127 } });

    for (const auto& c : cases)
    {
        processor.loadSampleFromFile (0, c.file);
        EXPECT_EQ (processor.padSamplePaths[0], good.getFullPathName()) << c.what;
        EXPECT_EQ (processor.padLengths[0], 500) << c.what;
        EXPECT_EQ (processor.padPositions[0].load(), 16) << c.what << ": still playing";
    }
}

TEST (SampleLoading, TheFilesBytesChooseItsReaderBeforeItsName)
{
    // Sample packs ship AIFF data named .wav and the like; the extension decides only when the
    // bytes name no format, as for MP3.
    TemporaryFolder folder;

    for (const auto* name : { "src.wav", "src.aiff", "src.flac", "src.ogg" })
        ASSERT_TRUE (TestAudioFiles::write (folder.getChild (name), 2, 1000, 44100.0, TestAudioFiles::constant (0.25f))) << name;

    const auto text = folder.getChild ("src.txt");
    // The text begins with the IFF chunk name FORM, so it must be refused by decoding rather than
    // by a quick look at its first bytes.
    ASSERT_TRUE (text.replaceWithText ("FORM letters make no sample of this text"));

    struct Case { const char* what; juce::File source; const char* named; bool loads; };
    const Case cases[] = {
        { "AIFF named .wav", folder.getChild ("src.aiff"), "aiff.wav", true },
        { "WAV named .aif", folder.getChild ("src.wav"), "wav.aif", true },
        { "FLAC named .wav", folder.getChild ("src.flac"), "flac.wav", true },
        { "Ogg named .flac", folder.getChild ("src.ogg"), "ogg.flac", true },
        { "MP3 named .mp3", fixtures.getChildFile ("click.mp3"), "hit.mp3", true },
        { "text named .wav", text, "text.wav", false },
    };

    const auto kept = folder.getChild ("kept.wav");
    // A 64-frame click marks the pad. A longer length afterwards means the new file replaced it,
    // and 64 means the failed load left it alone.
    ASSERT_TRUE (TestAudioFiles::writeClick (kept, 64));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.getChild (c.named);
        ASSERT_TRUE (c.source.copyFileTo (file));

        ValtorineAudioProcessor processor;
        ASSERT_TRUE (processor.loadSampleFromFile (0, kept));
        EXPECT_EQ (processor.loadSampleFromFile (0, file), c.loads);
        EXPECT_EQ (processor.padSamplePaths[0], (c.loads ? file : kept).getFullPathName());

        if (! c.loads)
        {
            EXPECT_EQ (processor.padLengths[0], 64);
            continue;
        }

        EXPECT_GT (processor.padLengths[0], 64);
        const auto block = ProcessorHarness::render (processor, 512, { { 0, 36, 127 } });
        // Frames 100 to 499 lie past the click, so sound there comes only from the newly loaded
        // file.
        EXPECT_GT (block.getMagnitude (0, 100, 400), 0.1f) << "past the click's 64 frames, the file plays";
    }
}

TEST (SampleLoading, LoadStopsAPlayingPadAndKeepsGainAndCount)
{
    TemporaryFolder folder;
    ValtorineAudioProcessor processor;
    const auto file = folder.getChild ("hit.wav");
    TestAudioFiles::write (file, 1, 500, 44100.0, TestAudioFiles::constant (0.5f));

    processor.loadSampleFromFile (2, file);
    // Note 38 triggers pad 2 at velocity 64, which sets a gain of 64/127 and a count of one. Both
    // must survive the reload.
    ProcessorHarness::render (processor, 16, { { 0, 38, 64 } });
    processor.loadSampleFromFile (2, file);

    EXPECT_EQ (processor.padPositions[2].load(), -1);
    EXPECT_FLOAT_EQ (processor.padGains[2].load(), 64.0f / 127.0f);
    EXPECT_EQ (processor.padTriggerCounts[2].load(), 1);
}

TEST (SampleLoading, Mp3DecodesGaplessLikeItsSourceWav)
{
    ValtorineAudioProcessor processor;
    processor.loadSampleFromFile (0, fixtures.getChildFile ("click.wav"));
    processor.loadSampleFromFile (1, fixtures.getChildFile ("click.mp3"));

    ASSERT_EQ (processor.padSampleNames[1], "click");
    // The MP3 must decode within four frames of the WAV's length and onset, with no added lead-in.
    EXPECT_NEAR (processor.padLengths[1], processor.padLengths[0], 4);

    const auto wavOnset = firstFrameAbove (processor.padBuffers[0], 0.3f);
    const auto mp3Onset = firstFrameAbove (processor.padBuffers[1], 0.3f);
    EXPECT_EQ (wavOnset, 0);
    EXPECT_NEAR (mp3Onset, wavOnset, 4);
}

TEST (SampleRateConversion, KeepsPitchAndDurationAtAnotherHostRate)
{
    TemporaryFolder folder;
    const auto sine = folder.getChild ("sine.wav");
    TestAudioFiles::write (sine, 1, 44100, 44100.0, [] (int, int frame) {
        return 0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * frame / 44100.0));
    }, 24);

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.loadSampleFromFile (0, sine);

    // 44,100 frames at 44.1 kHz become 48,000 at 48 kHz: the same second, with the 1 kHz tone
    // unchanged.
    EXPECT_EQ (processor.padLengths[0], 48000) << "one second at the host's rate";
    EXPECT_NEAR (measureFrequency (processor.padBuffers[0], 48000.0), 1000.0, 0.5);
}

TEST (SampleRateConversion, HostRateChangeConvertsLoadedPadsAgain)
{
    TemporaryFolder folder;
    const auto sine = folder.getChild ("sine.wav");
    TestAudioFiles::write (sine, 1, 22050, 44100.0, [] (int, int frame) {
        return 0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * frame / 44100.0));
    }, 24);

    ValtorineAudioProcessor processor;
    processor.loadSampleFromFile (0, sine);
    EXPECT_EQ (processor.padLengths[0], 22050) << "no host rate yet: the file's own rate";

    const double rates[] = { 48000.0, 96000.0, 44100.0, 48000.0 };

    for (const auto rate : rates)
    {
        processor.prepareToPlay (rate, 512);
        // Expected lengths are 24000, 48000, 22050 and 24000. Returning to 44.1 kHz gives exactly
        // 22050, and the tone stays at 440 Hz, so one conversion does not compound on top of
        // another.
        EXPECT_EQ (processor.padLengths[0], static_cast<int> (std::lround (22050 * rate / 44100.0))) << rate;
        EXPECT_EQ (processor.padBuffers[0].getNumSamples(), processor.padLengths[0]) << rate;
        EXPECT_NEAR (measureFrequency (processor.padBuffers[0], rate), 440.0, 0.5) << rate;
        EXPECT_EQ (processor.padSampleNames[0], "sine");
    }
}
