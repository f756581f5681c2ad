/*
 * Tests the kit exporter by loading tone samples into the audio processor, capturing its pads, and
 * running the export in the plain-samples, SFZ and Hydrogen formats. Each test then reads the
 * written files back and checks their names, audio, opcodes and instrument settings. Hydrogen kits
 * are also put through the h2cli program, which validates and installs them and renders a song
 * that strikes each instrument; the render's peaks and per-pitch tone powers show which pad
 * sounded. Other tests cover name sanitising, numbering past existing targets, failures on a full
 * disk or a bad parent folder, hi-hat cuts, and concurrent exports that sweep away staging folders
 * left by killed ones. The fixture's SetUp prepares the processor at 48 kHz, and this must happen
 * before any loadPad call.
 */
#include "ProcessorHarness.h"
#include "ScopedHomeFolder.h"
#include "TestAudioFiles.h"
#include "export/ExportFileNames.h"
#include "export/ExportStaging.h"
#include "export/HydrogenKitWriter.h"
#include "export/KitExporter.h"
#include "export/PadNoteMap.h"
#include "export/ProcessorKitCapture.h"
#include "export/StagingFolderLock.h"
#include "playing/GmDrumMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <thread>
#include <tuple>
#include <map>
#include <sys/resource.h>

namespace
{
// The processor runs at this rate and exports are written at it; the samples test expects every
// exported file at 48 kHz, even when the source file was 44.1 kHz.
constexpr double rate = 48000.0;

// Applies change to a default PadMix, so a call site can name only the settings it alters, inside
// a single expression.
PadMix mixWith (const std::function<void (PadMix&)>& change)
{
    PadMix mix;
    change (mix);
    return mix;
}

/** A decaying tone of its own pitch per pad, 0.2 s: each pad is told apart by ear and by peak. */
TestAudioFiles::SampleFunction toneFor (int pad, int numFrames, double fileRate)
{
    // Captures by value because the lambda outlives this call. The pitch is 200 + 60 * pad Hz (pad
    // 0 is 200 Hz, pad 5 is 500 Hz), and tonePower later listens for these same frequencies. The
    // amplitude falls linearly from 0.5 at frame 0 towards 0 at numFrames, and the second channel
    // is 0.8 of the first.
    return [=] (int channel, int frame)
    {
        const auto t = frame / fileRate;
        const auto decay = 1.0 - static_cast<double> (frame) / numFrames;
        return static_cast<float> (0.5 * decay * std::sin (2.0 * juce::MathConstants<double>::pi * (200.0 + 60.0 * pad) * t) * (channel == 0 ? 1.0 : 0.8));
    };
}

/** Runs a program to its end, gives its exit code and output; HOME points at home (Hydrogen
    writes its settings there). */
std::pair<int, juce::String> runProgram (const juce::File& home, juce::StringArray arguments)
{
    // Inserting at index 0 twice gives "env HOME=<home> program args...". The child gets its own
    // HOME this way, and this process's environment is left unchanged.
    arguments.insert (0, "HOME=" + home.getFullPathName());
    arguments.insert (0, "env");
    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "cannot start " + arguments.joinIntoString (" ") };

    // Reads until the child closes its output, then waits up to 120 s; if the child has not
    // finished by then, the exit code read below is whatever the process object reports.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120'000);
    return { static_cast<int> (process.getExitCode()), output };
}

/** The kit's instruments as a song that strikes each one alone, half a second apart at
    velocity 1, so a render shows whether each sounds. */
juce::String songStriking (const juce::XmlElement& drumkit, const juce::String& kitName, int& numInstruments)
{
    // numInstruments is an out-parameter that is reset here. If drumkit has no instrumentList, the
    // song has no instruments or notes and a pattern of 192 ticks.
    juce::String instruments, notes;
    numInstruments = 0;

    if (auto* list = drumkit.getChildByName ("instrumentList"))
    {
        for (auto* instrument : list->getChildWithTagNameIterator ("instrument"))
        {
            // Edits a copy, so the caller's drumkit XML is left as it was.
            juce::XmlElement copy (*instrument);
            auto* kit = new juce::XmlElement ("drumkit");
            kit->addTextElement (kitName);
            auto* lookup = new juce::XmlElement ("drumkitLookup");
            lookup->addTextElement ("0"); // the user's own kits, where h2cli -i installs
            // Inserting at child positions 2 and 3 places the kit name and lookup among the
            // instrument's first elements rather than at the end.
            copy.insertChildElement (kit, 2);
            copy.insertChildElement (lookup, 3);
            instruments << copy.toString (juce::XmlElement::TextFormat().withoutHeader());
            // Instrument n is struck at tick n * 48, with 120 bpm set below; the half-second
            // spacing this song is meant to give makes 48 ticks one beat. The note refers to the
            // instrument by the copy's id text.
            notes << "<note><position>" << numInstruments * 48 << "</position><leadlag>0</leadlag><velocity>1</velocity>"
                  << "<pan>0</pan><pitch>0</pitch><probability>1</probability><key>C0</key><length>-1</length>"
                  << "<instrument>" << copy.getChildElementAllSubText ("id", {}) << "</instrument><note_off>false</note_off></note>";
            ++numInstruments;
        }
    }

    // The pattern is at least 192 ticks and otherwise 48 per instrument. For example, 5
    // instruments give 240 ticks and 2 instruments give 192, so every strike falls inside the one
    // pattern.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song><version>1.2.0</version><bpm>120</bpm><volume>1</volume>"
           "<metronomeVolume>0.5</metronomeVolume><name>check</name><author>Norvik</author><notes></notes><license></license>"
           "<loopEnabled>false</loopEnabled><patternModeMode>true</patternModeMode><mode>song</mode>"
           "<componentList><drumkitComponent><id>0</id><name>Main</name><volume>1</volume></drumkitComponent></componentList>"
           "<instrumentList>" + instruments + "</instrumentList><patternList><pattern><name>p</name><category></category>"
           "<size>" + juce::String (juce::jmax (192, numInstruments * 48)) + "</size><denominator>4</denominator><info></info>"
           "<noteList>" + notes + "</noteList></pattern></patternList><virtualPatternList/>"
           "<patternSequence><group><patternID>p</patternID></group></patternSequence></song>\n";
}

// Takes the largest absolute sample over all channels. The window is clamped to [0, numSamples),
// so a window past the end gives 0 instead of reading out of range.
float peakBetween (const juce::AudioBuffer<float>& audio, int start, int end)
{
    float peak = 0.0f;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = juce::jmax (0, start); i < juce::jmin (end, audio.getNumSamples()); ++i)
            peak = juce::jmax (peak, std::abs (audio.getSample (channel, i)));

    return peak;
}

/** The power of audio's first channel at one frequency between two frames (Goertzel). */
double tonePower (const juce::AudioBuffer<float>& audio, int start, int end, double frequency, double sampleRate)
{
    // The Goertzel coefficient is 2cos(2πf/fs); only channel 0 is read. The power is not
    // normalised, so it means something only when compared across frequencies over one window, as
    // the GM test does.
    const auto coefficient = 2.0 * std::cos (2.0 * juce::MathConstants<double>::pi * frequency / sampleRate);
    double previous = 0.0, beforePrevious = 0.0;

    for (int i = juce::jmax (0, start); i < juce::jmin (end, audio.getNumSamples()); ++i)
    {
        const auto current = audio.getSample (0, i) + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }

    // The squared magnitude at the target frequency, formed from the last two filter states once
    // the whole window has been fed through.
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// Reads the whole file into a buffer with as many channels as the file has. It gives nullopt when
// no registered format recognises the file, and fills fileRate and bits only when the caller asks
// for them.
std::optional<juce::AudioBuffer<float>> readAudio (const juce::File& file, double* fileRate = nullptr, unsigned int* bits = nullptr)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return std::nullopt;

    // The length in samples is narrowed to int, which is plenty for the short test files.
    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    if (fileRate != nullptr)
        *fileRate = reader->sampleRate;

    if (bits != nullptr)
        *bits = reader->bitsPerSample;

    return audio;
}

/** A processor at 48 kHz playing the files written for the pads given, with their mixes. */
class KitExport : public ::testing::Test
{
protected:
    ScopedHomeFolder home;
    TemporaryFolder temporary;
    juce::File samples = temporary.getChild ("samples");
    juce::File out = temporary.getChild ("out");
    // The processor whose pads and mixes each exportAs call captures at the moment it is called.
    ValtorineAudioProcessor processor;

    void SetUp() override
    {
        ASSERT_TRUE (out.createDirectory());
        // The rate and block size are set before prepareToPlay, both at 48 kHz and 512 frames,
        // matching what the render harness and the exports use.
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);
    }

    /** Pad pad plays a 0.2 s tone file (at fileRate) named name, with mix. */
    void loadPad (int pad, const juce::String& name, const PadMix& mix = {}, double fileRate = 44100.0)
    {
        // The file holds 0.2 s of sound: 8820 frames at 44.1 kHz or 9600 at 48 kHz, stereo and
        // 24-bit. A failed ASSERT here returns only from this helper; the calling test carries on,
        // already marked as failed.
        const auto file = samples.getChildFile (name + ".wav");
        const auto frames = static_cast<int> (0.2 * fileRate);
        ASSERT_TRUE (TestAudioFiles::write (file, 2, frames, fileRate, toneFor (pad, frames, fileRate), 24));
        ASSERT_TRUE (processor.loadSampleFromFile (pad, file));
        ASSERT_TRUE (processor.setPadMix (pad, mix));
    }

    /** Six pads with settings across what each format maps, one muted and one silent. */
    void loadMixedKit()
    {
        // Pads 0 to 5 are stereo tones; pad 2's file alone is at 48 kHz. Pad 7 is left empty,
        // which the samples test expects to be reported as "no sample".
        loadPad (0, "Kick Dee");
        // The pad name holds characters the file-name sanitiser replaces. The mix sets level, pan
        // and a tune of 3 semitones minus 20 cents, 280 cents in all, which the SFZ and Hydrogen
        // tests check.
        loadPad (1, "Snare: <Crack>?", mixWith ([] (PadMix& m) { m.levelDb = -6.0f; m.pan = 0.5f; m.tuneSemitones = 3; m.tuneCents = -20; }));
        loadPad (2, "Tom reversed", mixWith ([] (PadMix& m) { m.reverse = true; m.lengthMs = 100.0; m.velocityAmount = 0.5f; }), 48000.0);
        loadPad (3, "Hat A", mixWith ([] (PadMix& m) { m.chokeGroup = 2; m.levelDb = 9.0f; }));
        loadPad (4, "Hat B", mixWith ([] (PadMix& m) { m.chokeGroup = 2; m.velocityAmount = 0.0f; }));
        loadPad (5, "Muted", mixWith ([] (PadMix& m) { m.mute = true; }));

        // Pad 6 gets a mono 16-bit file of 4800 zero frames (0.1 s at 48 kHz), which the export
        // leaves out as silent.
        const auto silent = samples.getChildFile ("Silence.wav");
        ASSERT_TRUE (TestAudioFiles::write (silent, 1, 4800, rate, TestAudioFiles::constant (0.0f), 16));
        ASSERT_TRUE (processor.loadSampleFromFile (6, silent));
    }

    ExportResult exportAs (KitExporter::Format format, const juce::String& name = "Test Kit")
    {
        // Captures the processor's current state and exports it into out at the processing rate.
        // The name picks the target folder, numbered if that name is already taken.
        return KitExporter::run ({ ProcessorKitCapture::capture (processor), format, out, name, rate });
    }

    struct Struck
    {
        juce::AudioBuffer<float> audio;
        // The rate of Hydrogen's rendered file as read back. It can differ from the processor's
        // rate, so windows are measured in frames of this rate.
        double rate = 0.0;
        int numInstruments = 0;
    };

    /** Hydrogen itself installs archive into h2home and renders a song striking each of
        drumkit's instruments alone, half a second apart (songStriking); nothing, with the
        failure reported, when any step fails. */
    std::optional<Struck> strikeEachInstrumentInHydrogen (const juce::File& h2home, const juce::File& archive,
                                                          const juce::XmlElement& drumkit, const juce::String& kitName)
    {
        // The kit is installed first, so the song's drumkit lookup of 0 finds it by name in the
        // user's kits under h2home.
        const auto [installStatus, installOutput] = runProgram (h2home, { "h2cli", "-i", archive.getFullPathName() });

        if (installStatus != 0)
        {
            ADD_FAILURE() << "h2cli -i failed:\n" << installOutput;
            return std::nullopt;
        }

        Struck struck;
        const auto song = temporary.getChild (kitName + ".h2song");
        const auto rendered = temporary.getChild (kitName + ".wav");

        // Writing the song also fills struck.numInstruments, which tells the caller how many
        // half-second windows the render holds.
        if (! song.replaceWithText (songStriking (drumkit, kitName, struck.numInstruments)))
        {
            ADD_FAILURE() << "cannot write " << song.getFullPathName();
            return std::nullopt;
        }

        // Renders with the audio driver set to "auto". The file is read only when h2cli exits with
        // 0, so a failed render never reads a stale or partial file.
        const auto [renderStatus, renderOutput] = runProgram (h2home, { "h2cli", "-s", song.getFullPathName(), "-k", kitName, "-d", "auto", "-o", rendered.getFullPathName() });
        auto audio = renderStatus == 0 ? readAudio (rendered, &struck.rate) : std::nullopt;

        if (! audio.has_value())
        {
            ADD_FAILURE() << "h2cli -s gave no render (" << renderStatus << "):\n" << renderOutput;
            return std::nullopt;
        }

        struck.audio = std::move (*audio);
        return struck;
    }

    /** Exactly what the processor plays for one note of velocity 127 on pad, rung out. */
    juce::AudioBuffer<float> playedHit (int pad)
    {
        // Pad length plus 64 frames includes the ring-out. In GM kit mode the pad's main GM note
        // is played; otherwise notes start at 36 for pad 0, so pad 2 plays note 38. A single
        // velocity-127 note starts at frame 0.
        const auto frames = processor.padLengths[pad] + 64;
        const auto note = processor.isGmKitMode() ? PadNoteMap::mainNoteOf (pad, true) : 36 + pad;
        return ProcessorHarness::render (processor, frames, { { 0, note, 127 } });
    }
};
} // namespace

TEST (ExportFileNames, LeaveNoSeparatorDotsOrRefusedCharacters)
{
    // The expected strings show the rules: separators and refused characters become "_", runs of
    // spaces shrink to one, leading and trailing dots and spaces are trimmed, and a name left
    // empty or made only of dots takes the fallback.
    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        { "Kick Dee", "Kick Dee" },
        { "../../etc/passwd", "_._etc_passwd" },
        { "..", "fallback" },
        { "  .hidden. ", "hidden" },
        { "a\\b:c*d?e\"f<g>h|i=j\tk", "a_b_c_d_e_f_g_h_i_j_k" },
        { "", "fallback" },
        { "Snare #2 $var  Tight   Hit", "Snare _2 _var Tight Hit" }, // what SFZ reads as directives or separators
    };

    for (const auto& c : cases)
        EXPECT_EQ (ExportFileNames::sanitise (c.name, "fallback"), juce::String (c.expected)) << c.name;

    // The input is 200 copies of a two-byte UTF-8 character, 400 bytes in all. The result must fit
    // in maxNameBytes bytes and hold exactly maxNameBytes / 2 characters, so the cut falls on a
    // character boundary.
    const auto longName = ExportFileNames::sanitise (juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 200), "x");
    EXPECT_LE (static_cast<int> (std::strlen (longName.toRawUTF8())), ExportFileNames::maxNameBytes);
    EXPECT_EQ (longName.length(), ExportFileNames::maxNameBytes / 2) << "cut between characters, not inside one";
}

TEST_F (KitExport, SamplesAreEachPadsHitAsTheProcessorPlaysItWithANoteMap)
{
    loadMixedKit();
    // Each pad gets one file, and the files lie in a single folder; only that folder is reported
    // as written.
    const auto result = exportAs (KitExporter::Format::samples);
    ASSERT_TRUE (result.succeeded()) << result.error;
    ASSERT_EQ (result.written.size(), 1);

    const auto folder = out.getChildFile ("Test Kit");
    EXPECT_EQ (result.written[0], folder);

    // operator[] gives an empty string for a pad that is not reported, so a missing entry fails
    // the comparisons below instead of crashing.
    std::map<int, juce::String> leftOut;
    for (const auto& pad : result.leftOut)
        leftOut[pad.pad] = pad.reason;

    EXPECT_EQ (leftOut[5], "muted");
    EXPECT_TRUE (leftOut[6].startsWith ("silent sample")) << leftOut[6];
    EXPECT_EQ (leftOut[7], "no sample");

    // The names are a two-digit pad number, a note name, "any", then the sanitised pad name. The
    // numeric prefix makes sorting by name follow pad order, which the loop below depends on.
    const juce::StringArray expectedFiles { "01 C any - Kick Dee.wav", "02 C# any - Snare_ _Crack_.wav", "03 D any - Tom reversed.wav",
                                            "04 D# any - Hat A.wav", "05 E any - Hat B.wav" };
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.wav");
    files.sort();
    ASSERT_EQ (files.size(), expectedFiles.size());

    for (int pad = 0; pad < expectedFiles.size(); ++pad)
    {
        SCOPED_TRACE (expectedFiles[pad]);
        EXPECT_EQ (files[pad].getFileName(), expectedFiles[pad]);

        double fileRate = 0.0;
        unsigned int bits = 0;
        const auto written = readAudio (files[pad], &fileRate, &bits);
        ASSERT_TRUE (written.has_value());
        // Written at the processing rate and 24-bit for every pad, including the 44.1 kHz sources.
        EXPECT_EQ (fileRate, rate);
        EXPECT_EQ (bits, 24u);

        const auto played = playedHit (pad);
        // The file holds exactly the pad's length; played has 64 more frames, and only the first
        // padLengths[pad] of them are compared.
        ASSERT_EQ (written->getNumSamples(), processor.padLengths[pad]);

        float worst = 0.0f;
        // The channel index is clamped, so a mono file is compared against both of played's
        // channels.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < written->getNumSamples(); ++i)
                worst = juce::jmax (worst, std::abs (written->getSample (juce::jmin (channel, written->getNumChannels() - 1), i) - played.getSample (channel, i)));

        // One 24-bit step is 2^-23, about 1.2e-7, so 1e-6 allows rounding but no audible
        // difference.
        EXPECT_LT (worst, 1.0e-6f) << "within 24-bit rounding of the processor's own hit";
        // The peak check stops a pad from passing only because both buffers are silent.
        EXPECT_GT (peakBetween (*written, 0, written->getNumSamples()), 0.05f);
    }

    const auto map = folder.getChildFile ("notes.txt").loadFileAsString();
    // Each line lists every octave of the pad's note, then a tab and the file. Pad 0 sits at 0,
    // 12, ..., 120, and pad 4 (E) at 4, ..., 124. The leading newline means the line is not the
    // first in the file.
    EXPECT_TRUE (map.contains ("\n0 12 24 36 48 60 72 84 96 108 120\t01 C any - Kick Dee.wav\n")) << map;
    EXPECT_TRUE (map.contains ("\n4 16 28 40 52 64 76 88 100 112 124\t05 E any - Hat B.wav\n")) << map;
}

TEST_F (KitExport, SfzRegionsNameTheirSamplesWithThePadsKeysAndSettings)
{
    loadMixedKit();
    // GM kit mode makes the region keys follow General MIDI notes instead of one key per pad.
    processor.setGmKitMode (true);
    const auto result = exportAs (KitExporter::Format::sfz);
    ASSERT_TRUE (result.succeeded()) << result.error;

    const auto sfz = out.getChildFile ("Test Kit/Test Kit.sfz");
    ASSERT_EQ (result.written[0], sfz);
    const auto text = sfz.loadFileAsString();

    // Each group's opcodes, and its regions' keys and samples, in file order.
    struct Group { std::map<juce::String, juce::String> opcodes; juce::StringArray keys; juce::StringArray samples; };
    std::vector<Group> groups;

    for (auto line : juce::StringArray::fromLines (text))
    {
        // Drops "//" comments and surrounding spaces, so comment lines and trailing notes do not
        // become tokens.
        line = line.upToFirstOccurrenceOf ("//", false, false).trim();

        if (line.startsWith ("<group>"))
        {
            groups.emplace_back();
            // Each space-separated token after <group> is split at its first "=" into opcode and
            // value.
            for (const auto& token : juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("<group>", false, false), " ", {}))
                groups.back().opcodes[token.upToFirstOccurrenceOf ("=", false, false)] = token.fromFirstOccurrenceOf ("=", false, false);
        }
        else if (line.startsWith ("<region>"))
        {
            ASSERT_FALSE (groups.empty());
            // The key text is what lies between "<region> " and " sample=", for example "key=37"
            // or "lokey=35 hikey=36".
            groups.back().keys.add (line.fromFirstOccurrenceOf ("<region> ", false, false).upToFirstOccurrenceOf (" sample=", false, false));
            groups.back().samples.add (line.fromFirstOccurrenceOf ("sample=", false, false));
        }
    }

    // Only pads 0 to 4 give groups; the muted, silent and empty pads give none.
    ASSERT_EQ (groups.size(), 5u) << text;

    struct Expected { const char* shows; const char* keys; std::map<juce::String, juce::String> opcodes; };
    // Rows follow pad order. The half-velocity curve at velocity 1 is 1 - 0.5 * (1 - 1/127) =
    // 0.50394, written as 0.5039, and the kick's 0.0079 is 1/127. The snare's 280 cents appear as
    // transpose 2 and tune 80, and its pan of 0.5 as 50. Hat A's +9 dB is expected as volume=6.
    const Expected expected[] = {
        { "kick: GM 35 and 36", "lokey=35 hikey=36", { { "volume", "0" }, { "amp_veltrack", "100" }, { "amp_velcurve_1", "0.0079" }, { "amp_velcurve_127", "1" } } },
        { "level, pan, tune", "key=37", { { "volume", "-6" }, { "pan", "50" }, { "transpose", "2" }, { "tune", "80" } } },
        { "half velocity amount", "key=38|key=40", { { "amp_velcurve_1", "0.5039" } } },
        { "choke group, level above +6 dB", "key=39", { { "group", "2" }, { "off_by", "2" }, { "volume", "6" } } },
        { "velocity ignored", "key=49|key=52|key=55|key=57", { { "amp_veltrack", "0" }, { "group", "2" } } },
    };

    for (size_t i = 0; i < groups.size(); ++i)
    {
        SCOPED_TRACE (expected[i].shows);
        EXPECT_EQ (groups[i].keys.joinIntoString ("|"), juce::String (expected[i].keys));
        // Every group, whatever its mix, must be one-shot and ignore key tracking.
        EXPECT_EQ (groups[i].opcodes["loop_mode"], "one_shot");
        EXPECT_EQ (groups[i].opcodes["pitch_keytrack"], "0");

        for (const auto& [opcode, value] : expected[i].opcodes)
            EXPECT_EQ (groups[i].opcodes[opcode], value) << opcode;

        for (const auto& sample : groups[i].samples)
        {
            EXPECT_TRUE (sample.startsWith ("samples/")) << sample;
            // Sample paths are relative to the .sfz's folder and lie under samples/.
            EXPECT_TRUE (sfz.getSiblingFile (sample).existsAsFile()) << sample;
        }
    }

    // Reverse and length have no SFZ 1 opcode: the sample holds them (0.1 s, backwards).
    const auto reversed = readAudio (sfz.getSiblingFile (groups[2].samples[0]));
    ASSERT_TRUE (reversed.has_value());
    EXPECT_EQ (reversed->getNumSamples(), 4800);
    EXPECT_LT (std::abs (reversed->getSample (0, 0)), 1.0e-3f) << "the faded cut opens the reversed sample";
    EXPECT_TRUE (result.notes.joinIntoString ("\n").contains ("reverse written into the sample (pad 3)")) << result.notes.joinIntoString ("\n");
}

TEST_F (KitExport, HydrogenKitPassesHydrogensCheckAndEveryInstrumentSoundsInASong)
{
    loadMixedKit();
    const auto result = exportAs (KitExporter::Format::hydrogen, "Norvik Check");
    ASSERT_TRUE (result.succeeded()) << result.error;

    const auto folder = out.getChildFile ("Norvik Check");
    const auto archive = out.getChildFile ("Norvik Check.h2drumkit");
    // Hydrogen gives two entries in order: the kit folder, then the .h2drumkit archive beside it.
    ASSERT_EQ (result.written.size(), 2);
    EXPECT_EQ (result.written[0], folder);
    EXPECT_EQ (result.written[1], archive);

    const auto drumkit = juce::parseXML (folder.getChildFile ("drumkit.xml"));
    ASSERT_NE (drumkit, nullptr);
    EXPECT_EQ (drumkit->getChildElementAllSubText ("name", {}), "Norvik Check");

    // Hydrogen's default pan law keeps the louder side at the instrument's level and lowers the
    // other by 1 - |pan|; Norvik pans by constant power, and its output stage passes ordinary
    // levels at 0.7. The levels written make the two play alike.
    const auto outputStage = 0.7;
    // For the snare, -6 dB is 0.501, times 0.7 gives 0.351. A pan of 0.5 puts the angle at 0.75 of
    // π/2, so left is √2·cos 67.5° ≈ 0.541 and right is √2·sin 67.5° ≈ 1.307. The volume is then
    // 0.351 × 1.307 ≈ 0.459 and the pan is 1 - 0.541/1.307 ≈ 0.586.
    const auto snareLevel = std::pow (10.0, -6.0 / 20.0) * outputStage;
    const auto snareLeft = std::sqrt (2.0) * std::cos (0.75 * juce::MathConstants<double>::pi / 2.0);
    const auto snareRight = std::sqrt (2.0) * std::sin (0.75 * juce::MathConstants<double>::pi / 2.0);

    struct Expected { const char* name; double volume; double gain; double pan; const char* pitch; const char* muteGroup; const char* note; const char* velocity; };
    // Hat A's +9 dB level goes into gain (2.818 × 0.7 ≈ 1.973) with volume 1. Both hats carry
    // their choke group 2 as mute group, and Hat B's velocity amount of 0 turns applyVelocity off.
    // The snare's pitch of 2.8 is 3 semitones minus 20 cents.
    const Expected expected[] = {
        { "Kick Dee", outputStage, 1.0, 0.0, "0", "-1", "36", "true" },
        { "Snare: <Crack>?", snareLevel * snareRight, 1.0, 1.0 - snareLeft / snareRight, "2.8", "-1", "37", "true" },
        { "Tom reversed", outputStage, 1.0, 0.0, "0", "-1", "38", "true" },
        { "Hat A", 1.0, std::pow (10.0, 9.0 / 20.0) * outputStage, 0.0, "0", "2", "39", "true" },
        { "Hat B", outputStage, 1.0, 0.0, "0", "2", "40", "false" },
    };

    int i = 0;
    for (auto* instrument : drumkit->getChildByName ("instrumentList")->getChildWithTagNameIterator ("instrument"))
    {
        // Checked before indexing expected, so a sixth instrument fails the test instead of
        // reading past the array.
        ASSERT_LT (i, 5);
        const auto& e = expected[i++];
        SCOPED_TRACE (e.name);
        auto* layer = instrument->getChildByName ("instrumentComponent")->getChildByName ("layer");
        EXPECT_EQ (instrument->getChildElementAllSubText ("name", {}), e.name);
        EXPECT_NEAR (instrument->getChildElementAllSubText ("volume", {}).getDoubleValue(), e.volume, 1.0e-5);
        EXPECT_NEAR (instrument->getChildElementAllSubText ("gain", {}).getDoubleValue(), e.gain, 1.0e-5);
        EXPECT_NEAR (instrument->getChildElementAllSubText ("pan", {}).getDoubleValue(), e.pan, 1.0e-5);
        EXPECT_EQ (layer->getChildElementAllSubText ("pitch", {}), e.pitch);
        EXPECT_EQ (instrument->getChildElementAllSubText ("muteGroup", {}), e.muteGroup);
        EXPECT_EQ (instrument->getChildElementAllSubText ("midiOutNote", {}), e.note);
        EXPECT_EQ (instrument->getChildElementAllSubText ("applyVelocity", {}), e.velocity);
        // A layer's filename is relative to the kit folder.
        EXPECT_TRUE (folder.getChildFile (layer->getChildElementAllSubText ("filename", {})).existsAsFile());
    }
    EXPECT_EQ (i, 5);

    // Hydrogen itself: its schema check, its install, and a song striking every instrument.
    const auto h2home = temporary.getChild ("h2home");
    ASSERT_TRUE (h2home.createDirectory());
    // h2cli -c checks the archive itself. An exit code of 0 and the words "is valid" must both be
    // present.
    const auto [checkStatus, checkOutput] = runProgram (h2home, { "h2cli", "-c", archive.getFullPathName() });
    ASSERT_EQ (checkStatus, 0) << "h2cli (Debian package hydrogen, scripts/setup.sh --tests) must pass the kit:\n" << checkOutput;
    EXPECT_TRUE (checkOutput.contains ("is valid")) << checkOutput;

    const auto struck = strikeEachInstrumentInHydrogen (h2home, archive, *drumkit, "Norvik Check");
    ASSERT_TRUE (struck.has_value());
    // Instrument n is struck at n half-seconds; the first quarter second after each strike must
    // peak above 0.01. At 44.1 kHz the window is 11025 frames.
    const auto halfSecond = static_cast<int> (struck->rate / 2);

    for (int instrument = 0; instrument < struck->numInstruments; ++instrument)
        EXPECT_GT (peakBetween (struck->audio, instrument * halfSecond, instrument * halfSecond + halfSecond / 2), 0.01f) << "instrument " << instrument << " is silent";
}

TEST_F (KitExport, HydrogensGmSongsStrikeEachInstrumentOnThePadOfItsGeneralMidiNote)
{
    // Hydrogen's GM songs name instruments by their place in its own GM kit's layout.
    const auto gmRockKit = juce::parseXML (juce::File ("/usr/share/hydrogen/data/drumkits/GMRockKit/drumkit.xml"));
    ASSERT_NE (gmRockKit, nullptr) << "Debian's hydrogen-data (scripts/setup.sh --tests) ships GMRockKit";
    // Index n holds the midiOutNote of the GM kit's n-th instrument, since songs that name
    // instruments by place rely on this layout.
    std::vector<int> gmNoteAtPlace;

    for (auto* instrument : gmRockKit->getChildByName ("instrumentList")->getChildWithTagNameIterator ("instrument"))
        gmNoteAtPlace.push_back (instrument->getChildElementAllSubText ("midiOutNote", {}).getIntValue());

    ASSERT_GE (gmNoteAtPlace.size(), 16u);

    processor.setGmKitMode (true);

    // Each pad gets a tone of its own pitch, so the render shows which pad each instrument plays.
    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        loadPad (pad, "Tone " + juce::String (pad));

    const auto result = exportAs (KitExporter::Format::hydrogen, "GM Check");
    ASSERT_TRUE (result.succeeded()) << result.error;
    const auto drumkit = juce::parseXML (result.written[0].getChildFile ("drumkit.xml"));
    ASSERT_NE (drumkit, nullptr);

    const auto h2home = temporary.getChild ("h2home");
    ASSERT_TRUE (h2home.createDirectory());
    const auto struck = strikeEachInstrumentInHydrogen (h2home, result.written[1], *drumkit, "GM Check");
    ASSERT_TRUE (struck.has_value());
    const auto& audio = struck->audio;
    const auto renderRate = struck->rate;
    const auto numInstruments = struck->numInstruments;
    const auto halfSecond = static_cast<int> (renderRate / 2);

    // Every note a pad plays has its instrument; the notes Norvik leaves silent stay silent.
    std::vector<int> notesWritten;
    for (auto* instrument : drumkit->getChildByName ("instrumentList")->getChildWithTagNameIterator ("instrument"))
        notesWritten.push_back (instrument->getChildElementAllSubText ("midiOutNote", {}).getIntValue());

    // Every note that the GM map sends to a pad must have an instrument with that midiOutNote.
    for (int note = 0; note < 128; ++note)
    {
        if (GmDrumMap::padsByNote()[static_cast<size_t> (note)] != GmDrumMap::noPad)
        {
            EXPECT_NE (std::find (notesWritten.begin(), notesWritten.end(), note), notesWritten.end()) << "note " << note;
        }
    }

    ASSERT_EQ (static_cast<int> (notesWritten.size()), numInstruments);

    for (int place = 0; place < numInstruments; ++place)
    {
        // For places the GM kit lists, the note comes from that kit's layout; beyond it, the
        // written note stands, so the check there is only about sound.
        const auto note = place < static_cast<int> (gmNoteAtPlace.size()) ? gmNoteAtPlace[static_cast<size_t> (place)] : notesWritten[static_cast<size_t> (place)];
        const auto expectedPad = GmDrumMap::padsByNote()[static_cast<size_t> (note)];
        SCOPED_TRACE ("place " + juce::String (place) + ", General MIDI note " + juce::String (note));
        EXPECT_EQ (notesWritten[static_cast<size_t> (place)], note);

        const auto start = place * halfSecond;
        // The window is 0.2 s, the length of each tone.
        const auto end = start + static_cast<int> (renderRate / 5);

        if (expectedPad == GmDrumMap::noPad)
        {
            // Instruments for notes no pad plays must render as near silence.
            EXPECT_LT (peakBetween (audio, start, end), 1.0e-4f) << "a drum no pad plays stays silent";
            continue;
        }

        // Each pad's tone has its own pitch: the strongest of them names the pad that sounded.
        ASSERT_GT (peakBetween (audio, start, end), 0.01f);
        auto loudestPad = -1;
        auto loudest = 0.0;

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        {
            // Pads' tones are 60 Hz apart, and a 0.2 s window resolves about 5 Hz, so the loudest
            // of the candidate pitches picks out the pad that sounded.
            const auto power = tonePower (audio, start, end, 200.0 + 60.0 * pad, renderRate);

            if (power > loudest)
                std::tie (loudest, loudestPad) = std::tuple (power, pad);
        }

        EXPECT_EQ (loudestPad, expectedPad);
    }
}

TEST_F (KitExport, AnExistingTargetIsNeverOverwrittenButNumbered)
{
    // One pad is enough: the test is about target names, not content.
    loadPad (0, "Kick");

    for (const auto format : { KitExporter::Format::hydrogen, KitExporter::Format::sfz, KitExporter::Format::samples })
    {
        SCOPED_TRACE (KitExporter::identifier (format));
        out.deleteRecursively();
        ASSERT_TRUE (out.createDirectory());
        // "Kit" is taken by a folder holding the user's file, and "Kit (2).h2drumkit" takes number
        // 2. Every format is expected to land at "Kit (3)", so a number is skipped when either the
        // folder name or the archive name is taken.
        const auto keep = out.getChildFile ("Kit/keep.txt");
        ASSERT_TRUE (keep.create().wasOk() && keep.replaceWithText ("mine"));
        // A Hydrogen export is two entries: the archive's name taken alone also moves it on.
        ASSERT_TRUE (out.getChildFile ("Kit (2).h2drumkit").replaceWithText ("mine too"));

        const auto result = exportAs (format, "Kit");
        ASSERT_TRUE (result.succeeded()) << result.error;
        EXPECT_EQ (keep.loadFileAsString(), "mine");
        EXPECT_EQ (out.getChildFile ("Kit (2).h2drumkit").loadFileAsString(), "mine too");
        EXPECT_EQ (out.getChildFile ("Kit").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        EXPECT_TRUE (result.written[0].getFullPathName().startsWith (out.getChildFile ("Kit (3)").getFullPathName())) << result.written[0].getFullPathName();
        // The entries are Kit, Kit (2).h2drumkit and Kit (3), plus Kit (3).h2drumkit for Hydrogen,
        // giving 4 against 3. Hidden entries are ignored here; the next line checks that none are
        // left.
        EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), format == KitExporter::Format::hydrogen ? 4 : 3);
        EXPECT_EQ (out.findChildFiles (juce::File::findFilesAndDirectories, false, ".*").size(), 0) << "no staging folder left";
    }
}

TEST_F (KitExport, AFailedWriteLeavesNothingBehindAndSaysWhy)
{
    loadPad (0, "Kick");
    loadPad (1, "Snare");

    // A full disk, as the process's file size limit makes it: each write past it fails.
    struct rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);

    for (const auto format : { KitExporter::Format::hydrogen, KitExporter::Format::sfz, KitExporter::Format::samples })
    {
        SCOPED_TRACE (KitExporter::identifier (format));
        struct rlimit small = previous;
        small.rlim_cur = 20'000;
        ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
        const auto result = exportAs (format, "Full");
        // The limit is restored before the EXPECTs, so the test's own output can be written.
        setrlimit (RLIMIT_FSIZE, &previous);

        EXPECT_FALSE (result.succeeded());
        // The error names the target path under out, not the staging folder, and it ends with a
        // reason after the path.
        EXPECT_TRUE (result.error.contains ("cannot write " + out.getFullPathName() + "/Full")) << "names where the kit was going: " << result.error;
        EXPECT_FALSE (result.error.contains (ExportStaging::folderPrefix)) << result.error;
        EXPECT_FALSE (result.error.trimEnd().endsWithChar (':')) << "a reason is given: " << result.error;
        // Nothing is left in out, not even a staging folder.
        EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing half-written, no staging folder";
    }

    std::signal (SIGXFSZ, previousHandler);

    struct Case { const char* shows; juce::File parent; const char* message; };
    const Case cases[] = {
        { "a folder no one may write in", juce::File ("/proc"), "cannot write in /proc" },
        { "a file, not a folder", samples.getChildFile ("Kick.wav"), "no such folder" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shows);
        // Samples format, but with parents that cannot take the kit: an unwritable system folder,
        // and an existing file standing where a folder should be.
        const auto result = KitExporter::run ({ ProcessorKitCapture::capture (processor), KitExporter::Format::samples, c.parent, "Kit", rate });
        EXPECT_FALSE (result.succeeded());
        EXPECT_TRUE (result.error.contains (c.message)) << result.error;
    }
}

TEST (KitExportHats, InGmKitModeClosedAndPedalHatsCutTheOpenOne)
{
    TemporaryFolder temporary;
    const auto sample = temporary.getChild ("Hat.wav");
    ASSERT_TRUE (TestAudioFiles::write (sample, 1, 4800, rate, toneFor (0, 4800, rate), 24));

    // The kit is built by hand, without a processor: four pads share one sample and differ only in
    // role.
    PlayingKit playing;
    playing.kit.gmKitMode = true;

    for (const auto& [pad, role] : { std::pair { 6, DrumCategory::hatClosed }, { 8, DrumCategory::hatPedal }, { 10, DrumCategory::hatOpen }, { 0, DrumCategory::kick } })
    {
        auto& kitPad = playing.kit.pads[static_cast<size_t> (pad)];
        kitPad.samplePath = sample.getFullPathName();
        kitPad.sampleName = "Hat " + juce::String (pad);
        kitPad.role = role;
    }

    const auto sfz = KitExporter::run ({ playing, KitExporter::Format::sfz, temporary.getFolder(), "Hats", rate });
    ASSERT_TRUE (sfz.succeeded()) << sfz.error;
    const auto text = sfz.written[0].loadFileAsString();

    // The group line follows each pad's comment line.
    const auto groupOf = [&text] (int pad) { return text.fromFirstOccurrenceOf ("// pad " + juce::String (pad + 1) + ":", false, false).fromFirstOccurrenceOf ("\n", false, false).upToFirstOccurrenceOf ("\n", false, false); };
    // In the SFZ, the closed and pedal hats form group 90, and the open hat is cut by it; the kick
    // carries neither opcode.
    EXPECT_TRUE (groupOf (6).endsWith (" group=90")) << groupOf (6);
    EXPECT_TRUE (groupOf (8).endsWith (" group=90")) << groupOf (8);
    EXPECT_TRUE (groupOf (10).endsWith (" off_by=90")) << groupOf (10);
    EXPECT_FALSE (groupOf (0).contains (" group=") || groupOf (0).contains (" off_by=")) << groupOf (0);

    // Hydrogen gives an instrument one mute group: the hats' own choke group carries the cut
    // where no other pad shares it; otherwise the cut is given up, and the result says so.
    struct Case { const char* shows; int openHatChoke; int kickChoke; const char* groupsByNote; bool cutGivenUp; };
    // Expected mute groups by MIDI note: 35 and 36 are the kick, 42, 44 and 46 the hats. When the
    // kick shares the open hat's choke group, the group stays with the choke and the closed and
    // pedal hats lose the cut.
    const Case cases[] = {
        { "no choke groups: the hats share a mute group", 0, 0, "35=-1 36=-1 42=5 44=5 46=5", false },
        { "the open hat's choke group carries the cut", 3, 0, "35=-1 36=-1 42=3 44=3 46=3", false },
        { "the kick shares that choke group", 3, 3, "35=3 36=3 42=-1 44=-1 46=3", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shows);
        playing.kit.pads[10].mix.chokeGroup = c.openHatChoke;
        playing.kit.pads[0].mix.chokeGroup = c.kickChoke;
        // Each case exports into the same folder under the same name, so it is numbered anew and
        // written[0] is that case's own kit.
        const auto hydrogen = KitExporter::run ({ playing, KitExporter::Format::hydrogen, temporary.getFolder(), "Hats", rate });
        ASSERT_TRUE (hydrogen.succeeded()) << hydrogen.error;
        const auto drumkit = juce::parseXML (hydrogen.written[0].getChildFile ("drumkit.xml"));
        ASSERT_NE (drumkit, nullptr);
        std::map<int, juce::String> groups;

        // Only instruments that have a layer, that is a sample, are mapped, so notes without a
        // sample are left out of the comparison.
        for (auto* instrument : drumkit->getChildByName ("instrumentList")->getChildWithTagNameIterator ("instrument"))
            if (instrument->getChildByName ("instrumentComponent")->getChildByName ("layer") != nullptr)
                groups[instrument->getChildElementAllSubText ("midiOutNote", {}).getIntValue()] = instrument->getChildElementAllSubText ("muteGroup", {});

        juce::StringArray shown;
        for (const auto& [note, group] : groups)
            shown.add (juce::String (note) + "=" + group);

        EXPECT_EQ (shown.joinIntoString (" "), juce::String (c.groupsByNote));
        EXPECT_EQ (hydrogen.notes.joinIntoString ("\n").contains ("keeps its choke group, not the hi-hat cut"), c.cutGivenUp) << hydrogen.notes.joinIntoString ("\n");
    }
}

TEST_F (KitExport, ExportsAtOnceTakeNamesOfTheirOwnAndKilledExportsAreSweptAway)
{
    loadPad (0, "Kick");

    // What killed exports leave: a staging folder nobody holds, one from before the lock file
    // (an hour old), and one killed while moving its entries into place.
    const auto staging = [this] (const juce::String& name) { auto f = out.getChildFile (juce::String (ExportStaging::folderPrefix) + name + ExportStaging::folderSuffix); f.createDirectory(); return f; };
    // Has a lock file that no one holds, so the sweep removes it.
    const auto killed = staging ("-dead");
    ASSERT_TRUE (killed.getChildFile (StagingFolderLock::fileName).create().wasOk());
    ASSERT_TRUE (killed.getChildFile ("Kit/01 C any - Kick.wav").create().wasOk());
    // Has no lock file at all, and is dated an hour back so the sweep takes it for a leftover.
    const auto old = staging ("7");
    ASSERT_TRUE (old.getChildFile ("Kit/junk.wav").create().wasOk());
    ASSERT_TRUE (old.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1)));
    // Locked but not held, with a ".committing" marker and a finished archive. The sweep is
    // expected to complete the move, placing Half.h2drumkit beside the existing Half folder.
    const auto halfMoved = staging ("-half");
    ASSERT_TRUE (halfMoved.getChildFile (StagingFolderLock::fileName).create().wasOk());
    ASSERT_TRUE (halfMoved.getChildFile (".committing").create().wasOk());
    ASSERT_TRUE (halfMoved.getChildFile ("Half.h2drumkit").replaceWithText ("archive"));
    ASSERT_TRUE (out.getChildFile ("Half").createDirectory());
    // A running export's folder, held as a running export holds it, is left alone.
    const auto running = staging ("-running");
    // Held for the rest of the test, as a live export holds its folder, so the sweep must leave
    // it.
    const auto held = StagingFolderLock::take (running, StagingFolderLock::Create::yes);
    ASSERT_TRUE (held.has_value());
    // A dangling link takes its name as much as a file does.
    ASSERT_TRUE (out.getChildFile ("nowhere").createSymbolicLink (out.getChildFile ("Kit"), false));

    const auto capture = ProcessorKitCapture::capture (processor);
    std::vector<ExportResult> results (3);
    std::vector<std::thread> exports;

    // Three exports of the same capture, under the same name, run at once. The capture is shared
    // by reference and only read, and each thread writes only its own result.
    for (auto& result : results)
        exports.emplace_back ([&result, &capture, this] { result = KitExporter::run ({ capture, KitExporter::Format::hydrogen, out, "Kit", rate }); });

    for (auto& thread : exports)
        thread.join();

    juce::StringArray names;
    for (const auto& result : results)
    {
        ASSERT_TRUE (result.succeeded()) << result.error;
        names.add (result.written[0].getFileName());
        EXPECT_TRUE (result.written[1].existsAsFile()) << "the archive beside " << result.written[0].getFullPathName();
    }

    names.sort (false);
    // Sorted ascending; each export has taken a distinct number, from 2 upwards, past the link.
    EXPECT_EQ (names.joinIntoString ("|"), "Kit (2)|Kit (3)|Kit (4)");
    EXPECT_FALSE (killed.exists());
    EXPECT_FALSE (old.exists());
    EXPECT_FALSE (halfMoved.exists());
    // The killed export's archive has been moved into place with its content intact.
    EXPECT_EQ (out.getChildFile ("Half.h2drumkit").loadFileAsString(), "archive") << "the killed move is finished";
    EXPECT_TRUE (running.isDirectory());

    // A library holding a staging folder never lists what is in it.
    ASSERT_TRUE (running.getChildFile ("Kit").createDirectory().wasOk());
    // A wav inside the held staging folder and one at the top of out; only the top-level one may
    // be listed.
    ASSERT_TRUE (samples.getChildFile ("Kick.wav").copyFileTo (running.getChildFile ("Kit/Copied Kick.wav")));
    ASSERT_TRUE (samples.getChildFile ("Kick.wav").copyFileTo (out.getChildFile ("Listed Kick.wav")));
    // Listing out as the sample folder must find ordinary files but skip every staging folder's
    // contents.
    processor.setSampleFolder (out);
    ASSERT_TRUE (processor.sampleFiles.contains (out.getChildFile ("Listed Kick.wav").getFullPathName())) << processor.sampleFiles.joinIntoString ("\n");

    for (const auto& file : processor.sampleFiles)
        EXPECT_FALSE (file.contains (ExportStaging::folderPrefix)) << file;
}
