// Damaged and hostile files must leave the pad as it was and the plug-in running.
#include "HostileHeaders.h"
#include "ProcessorHarness.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

namespace
{
// The fixture folder's path is fixed at build time by NORVIK_TEST_FIXTURES_DIR.
const juce::File fixtures (NORVIK_TEST_FIXTURES_DIR);

/** A minimal PCM WAV header whose data chunk claims dataBytes, followed by realBytes of audio. */
juce::MemoryBlock wavWithClaimedData (juce::uint32 dataBytes, int realBytes, int channels = 2, int bits = 16,
                                      int sampleRate = 44100)
{
    // Writes the 44-byte canonical header: a RIFF size of 36 + dataBytes, a 16-byte PCM fmt chunk,
    // and a data chunk whose declared size can differ from the realBytes that follow. For stereo
    // 16-bit, blockAlign = 2 * 16 / 8 = 4 bytes per frame.
    juce::MemoryOutputStream out;
    const auto blockAlign = channels * bits / 8;
    out.write ("RIFF", 4);
    out.writeInt (static_cast<int> (36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (static_cast<short> (channels));
    out.writeInt (sampleRate);
    out.writeInt (sampleRate * blockAlign);
    out.writeShort (static_cast<short> (blockAlign));
    out.writeShort (static_cast<short> (bits));
    out.write ("data", 4);
    out.writeInt (static_cast<int> (dataBytes));
    out.writeRepeatedByte (0x11, static_cast<size_t> (realBytes));
    return out.getMemoryBlock();
}

juce::MemoryBlock firstBytesOf (const juce::File& file, double fraction)
{
    juce::MemoryBlock whole;
    file.loadFileAsData (whole);
    // Keeps the leading fraction of the file's bytes, rounded down; 0.5 keeps the first half.
    return juce::MemoryBlock (whole.getData(), static_cast<size_t> (static_cast<double> (whole.getSize()) * fraction));
}
} // namespace

TEST (BadInput, DamagedFilesLeaveThePadAsItWas)
{
    TemporaryFolder folder;

    // Well-formed sources to cut short.
    for (const auto* name : { "src.wav", "src.aiff", "src.flac", "src.ogg" })
        TestAudioFiles::write (folder.getChild (name), 2, 44100, 44100.0, TestAudioFiles::ramp());

    struct Case { const char* what; const char* fileName; juce::MemoryBlock bytes; };
    // The first case declares 1,000,000,000 data bytes but writes only 56. A reader trusting the
    // header would size its buffer for 250 million stereo 16-bit frames.
    const Case cases[] = {
        { "WAV claiming 1 GB in a 100-byte file", "claims.wav", wavWithClaimedData (1000000000u, 56) },
        { "WAV claiming twice what it holds", "half.wav", wavWithClaimedData (8000, 4000) },
        { "WAV with zero channels", "nochannels.wav", wavWithClaimedData (400, 400, 0) },
        { "WAV cut inside its header", "header.wav", firstBytesOf (folder.getChild ("src.wav"), 0.0001) },
        { "truncated WAV", "cut.wav", firstBytesOf (folder.getChild ("src.wav"), 0.5) },
        { "truncated AIFF", "cut.aiff", firstBytesOf (folder.getChild ("src.aiff"), 0.5) },
        { "zero-length WAV", "zero.wav", {} },
        { "zero-length AIFF", "zero.aiff", {} },
        { "zero-length FLAC", "zero.flac", {} },
        { "zero-length Ogg", "zero.ogg", {} },
        { "zero-length MP3", "zero.mp3", {} },
        { "MP3 of random bytes", "noise.mp3", juce::MemoryBlock (4000, true) },
    };

    const auto kept = folder.getChild ("kept.wav");
    // A 64-sample click is loaded first, so a refused file shows up as pad 0 still holding this
    // path and length.
    TestAudioFiles::writeClick (kept, 64);

    for (const auto& c : cases)
    {
        const auto file = folder.getChild (c.fileName);
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());

        // Each case gets a fresh processor, so one damaged file cannot affect the state the next
        // case starts from.
        ValtorineAudioProcessor processor;
        processor.loadSampleFromFile (0, kept);
        // The return value is ignored here; only the pad's state afterwards is checked.
        processor.loadSampleFromFile (0, file);

        EXPECT_EQ (processor.padSamplePaths[0], kept.getFullPathName()) << c.what;
        EXPECT_EQ (processor.padLengths[0], 64) << c.what;
    }
}

TEST (BadInput, TruncatedCompressedFilesLoadWhatTheyHoldOrNothing)
{
    TemporaryFolder folder;
    TestAudioFiles::write (folder.getChild ("src.flac"), 2, 44100, 44100.0, TestAudioFiles::ramp());
    TestAudioFiles::write (folder.getChild ("src.ogg"), 2, 44100, 44100.0, TestAudioFiles::ramp());

    struct Case { const char* what; juce::File source; const char* fileName; };
    const Case cases[] = {
        { "truncated FLAC", folder.getChild ("src.flac"), "cut.flac" },
        { "truncated Ogg", folder.getChild ("src.ogg"), "cut.ogg" },
        { "truncated MP3", fixtures.getChildFile ("click.mp3"), "cut.mp3" },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChild (c.fileName);
        // Each compressed source is cut to its first half, which a decoder may partly read or
        // refuse.
        const auto bytes = firstBytesOf (c.source, 0.5);
        file.replaceWithData (bytes.getData(), bytes.getSize());

        ValtorineAudioProcessor processor;
        processor.loadSampleFromFile (0, file);

        // Either refused, or loaded with finite audio no longer than the original.
        EXPECT_LE (processor.padLengths[0], 44100) << c.what;

        // Only a pad that loaded has audio to check. A peak of at most 1 rules out garbage from
        // decoding past the cut.
        if (processor.padLengths[0] > 0)
        {
            const auto& audio = processor.padBuffers[0];
            EXPECT_LE (audio.getMagnitude (0, audio.getNumSamples()), 1.0f) << c.what;
        }

        // Whether or not the pad loaded, rendering the note must stay within ±1.
        const auto block = ProcessorHarness::render (processor, 512, { { 0, 36, 127 } });
        EXPECT_LE (block.getMagnitude (0, 512), 1.0f) << c.what;
    }
}

TEST (BadInput, NonFiniteSamplesPlayAsSilence)
{
    TemporaryFolder folder;
    const auto file = folder.getChild ("nan.wav");
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    // Frames 0, 1 and 2 are NaN, +infinity and -infinity; frame 3 is 0.5.
    ASSERT_TRUE (TestAudioFiles::write (file, 2, 4, 44100.0, [=] (int, int frame) {
        return frame == 0 ? nan : (frame == 1 ? infinity : (frame == 2 ? -infinity : 0.5f));
    }, 32));

    ValtorineAudioProcessor processor;
    processor.loadSampleFromFile (0, file);
    ASSERT_EQ (processor.padLengths[0], 4);

    const auto block = ProcessorHarness::render (processor, 4, { { 0, 36, 127 } });

    // Each non-finite frame must come out as exact silence, not spread into the output.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ (block.getSample (0, frame), 0.0f) << frame;

    // The one finite frame, 0.5, is expected as tanh (0.35): scaled to 0.35, then passed through
    // the soft clipper.
    EXPECT_NEAR (block.getSample (0, 3), std::tanh (0.35f), 1e-6f);
}

TEST (BadInput, RatesThatWouldConvertToHugeSamplesAreRefused)
{
    TemporaryFolder folder;
    const auto kept = folder.getChild ("kept.wav");
    TestAudioFiles::writeClick (kept);

    // 50,000 real 16-bit mono frames under headers claiming various rates, at a 48 kHz host.
    struct Case { const char* what; int claimedRate; bool loads; };
    // 100,000 bytes of 16-bit mono audio are 50,000 frames. At 48 kHz these become 50,000 × 48,000
    // / rate frames: 2.4 billion at 1 Hz, but 300,000 at 8 kHz.
    const Case cases[] = {
        { "1 Hz: 2.4 billion frames once converted", 1, false },
        { "7 Hz: 343 million frames, two hours", 7, false },
        { "999 Hz: below any recording's rate", 999, false },
        { "8 kHz: a real if rough rate", 8000, true },
        { "44.1 kHz", 44100, true },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChild ("rate" + juce::String (c.claimedRate) + ".wav");
        const auto bytes = wavWithClaimedData (100000, 100000, 1, 16, c.claimedRate);
        file.replaceWithData (bytes.getData(), bytes.getSize());

        ValtorineAudioProcessor processor;
        // The host rate must be set before loading, because it decides the converted length.
        processor.prepareToPlay (48000.0, 512);
        ASSERT_TRUE (processor.loadSampleFromFile (0, kept));

        EXPECT_EQ (processor.loadSampleFromFile (0, file), c.loads) << c.what;
        EXPECT_EQ (processor.padSamplePaths[0], (c.loads ? file : kept).getFullPathName()) << c.what;

        if (c.loads)
        {
            // The pad's length must be within two frames of the converted count; at 44.1 kHz that
            // is 50,000 × 48,000 / 44,100 ≈ 54,422.
            EXPECT_NEAR (processor.padLengths[0], 50000.0 * 48000.0 / c.claimedRate, 2.0) << c.what;
        }
    }
}

TEST (BadInput, HostileHeadersAreRefusedBeforeAnythingIsRead)
{
    TemporaryFolder folder;
    const auto kept = folder.getChild ("kept.wav");
    TestAudioFiles::writeClick (kept);

    // Runs once without prepareToPlay, at host rate 0, and once at 48 kHz, so the refusal must not
    // depend on a host rate being known.
    for (const auto hostRate : { 0.0, 48000.0 })
    {
        for (const auto& hostile : HostileHeaders::all (folder.getFolder()))
        {
            SCOPED_TRACE (hostile.what + (hostRate > 0.0 ? " at 48 kHz" : " at no host rate"));
            const auto file = folder.getChild (hostile.fileName);
            ASSERT_TRUE (file.replaceWithData (hostile.bytes.getData(), hostile.bytes.getSize()));

            ValtorineAudioProcessor processor;
            if (hostRate > 0.0)
                processor.prepareToPlay (hostRate, 512);
            ASSERT_TRUE (processor.loadSampleFromFile (0, kept));
            // The click's length is recorded after loading, since loading at 48 kHz may convert
            // it.
            const auto keptLength = processor.padLengths[0];

            EXPECT_FALSE (processor.loadSampleFromFile (0, file));
            EXPECT_EQ (processor.padSamplePaths[0], kept.getFullPathName());
            EXPECT_EQ (processor.padLengths[0], keptLength);

            // The pad plays on: its click, at the note's velocity, through the soft clipper.
            const auto block = ProcessorHarness::render (processor, 512, { { 0, 36, 127 } });
            // The pad still plays its kept click, and the output stays inside ±1.
            EXPECT_GT (block.getMagnitude (0, 512), 0.0f);
            EXPECT_LE (block.getMagnitude (0, 512), 1.0f);
        }
    }
}

TEST (BadInput, HostileHeadersAreRefusedUnderAnotherFormatsName)
{
    // The bytes choose the reader, so a misnamed hostile file must meet the same checks.
    TemporaryFolder folder;
    const auto kept = folder.getChild ("kept.wav");
    TestAudioFiles::writeClick (kept);

    for (const auto& hostile : HostileHeaders::all (folder.getFolder()))
    {
        SCOPED_TRACE (hostile.what);
        // The extension is swapped: a hostile .wav is saved as .aiff, and every other file is
        // saved as .wav.
        const auto otherExtension = hostile.fileName.endsWithIgnoreCase (".wav") ? ".aiff" : ".wav";
        const auto misnamed = folder.getChild (hostile.fileName).withFileExtension (otherExtension);
        ASSERT_TRUE (misnamed.replaceWithData (hostile.bytes.getData(), hostile.bytes.getSize()));

        ValtorineAudioProcessor processor;
        ASSERT_TRUE (processor.loadSampleFromFile (0, kept));

        // The load must fail even under a name that points to another reader, and pad 0 must keep
        // its click.
        EXPECT_FALSE (processor.loadSampleFromFile (0, misnamed));
        EXPECT_EQ (processor.padSamplePaths[0], kept.getFullPathName());
    }
}
