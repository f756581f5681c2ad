/*
 * Runs the render command. It checks the options, reads the song (a MIDI file or a built-in
 * groove) and the kit, opens the output file early, then drives the plug-in's processor offline,
 * block by block, into an in-memory stereo buffer that it writes as a 32-bit float WAV. It then
 * prints one line per pad with its note, library category and escaped path. The kit must be filled
 * before a groove becomes MIDI, because the groove's pads come from the rolled kit, and before the
 * length is measured, because the length uses the loaded pads' sample lengths.
 */
#include "RenderCommand.h"

#include "ArgumentParser.h"
#include "CommandErrors.h"
#include "FieldEscaper.h"
#include "GrooveMidiFile.h"
#include "KitChoice.h"
#include "MidiSchedule.h"
#include "ProgressBar.h"
#include "SoundJudgement.h"
#include "ValtorineAudioProcessor.h"
#include "kit/ProcessorKitBridge.h"
#include "library/FileCategoriser.h"
#include "playing/PadNotes.h"

#include <iostream>
#include <variant>

namespace
{
/** The rendered length: up to the last note plus the longest pad's sample, so every hit rings out. */
juce::int64 renderLength (const ValtorineAudioProcessor& processor, const MidiSchedule& schedule)
{
    // With no note-on there is nothing to ring out, so the length is 0 and the WAV holds no
    // frames.
    const auto lastNote = schedule.lastNoteFrame();

    if (! lastNote.has_value())
        return 0;

    int longestPad = 0;

    for (const auto length : processor.padLengths)
        longestPad = juce::jmax (longestPad, length);

    // Example: a last note at frame 96000 and a longest pad of 30000 give 126000 frames.
    return *lastNote + longestPad;
}

void render (ValtorineAudioProcessor& processor, const MidiSchedule& schedule, juce::AudioBuffer<float>& output, int blockSize)
{
    const auto length = output.getNumSamples();
    juce::MidiBuffer blockEvents;
    ProgressBar progress ("render", length);

    for (int start = 0; start < length; start += blockSize)
    {
        // The last block may be short: 1000 frames at block size 512 run as blocks of 512 and 488.
        const auto frames = juce::jmin (blockSize, length - start);
        // This buffer refers to output's own channel memory from start on and allocates nothing,
        // so the processor writes straight into output.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, frames);

        blockEvents.clear();
        schedule.addBlockEvents (blockEvents, start, frames);
        // The events come at offsets within this block, as addBlockEvents places them.
        processor.processBlock (block, blockEvents);
        progress.show (start + frames);
    }
}

/** The category the library gave the file; a file it has not settled (a kit's file from
    elsewhere, or one still waiting for its sound's analysis) is categorised here instead. */
DrumCategory categoryOf (const ValtorineAudioProcessor& processor, const FileCategoriser& categoriser, const juce::String& path)
{
    // A catalogue entry is used only when its category is settled. Otherwise the file is
    // categorised afresh against the processor's sample folder.
    if (const auto known = processor.sampleCatalogue.find (path); known.has_value() && SampleCatalogue::knowsCategory (*known))
        return known->category;

    return categoriser.categorise (juce::File (path), processor.sampleFolder).category;
}

void printKit (const ValtorineAudioProcessor& processor)
{
    const FileCategoriser categoriser (SoundJudgement::analyse, true);

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        const auto& path = processor.padSamplePaths[pad];
        // A pad without a sample prints "-" as its category and an empty path field.
        const auto category = path.isEmpty() ? juce::String ("-")
                                             : juce::String (DrumCategories::identifier (categoryOf (processor, categoriser, path)));

        // The path is escaped so a tab or line break in a file name cannot split the tab-separated
        // line.
        const auto line = juce::String (pad) + "\t" + PadNotes::nameOf (pad) + "\t" + category + "\t" + FieldEscaper::escape (path) + "\n";
        std::cout << line.toStdString();
    }

    std::cout.flush();
}

int listGrooves()
{
    // One line per groove: name, bar count and default tempo, each followed by its unit.
    for (const auto& groove : GrooveLibrary::all())
        std::cout << (groove.name + "\t" + juce::String (groove.bars) + " bars\t" + juce::String (groove.defaultBpm) + " bpm\n").toStdString();

    return 0;
}

/** What render plays: a MIDI file, or a groove with its tempo and length. */
struct Song
{
    std::optional<MidiSchedule> midi;
    // -1 means no groove is chosen, and the song is the MIDI file.
    int groove = -1;
    int bpm = 0;
    int bars = 0;
};

/** The song the arguments ask for, or the exit status of the error they make. */
std::variant<Song, int> readSong (const ParsedArguments& parsed, double rate)
{
    Song song;

    // Equal means both or neither were given, and exactly one is required.
    if (parsed.hasValue ("--midi") == parsed.hasValue ("--groove"))
        return CommandErrors::usage ("render needs --midi or --groove, one of them");

    if (parsed.hasValue ("--midi"))
    {
        // --bpm and --bars only shape a groove, so with --midi they are refused rather than
        // ignored.
        if (parsed.hasValue ("--bpm") || parsed.hasValue ("--bars"))
            return CommandErrors::usage ("--bpm and --bars go with --groove, not --midi");

        song.midi = MidiSchedule::load (ArgumentParser::fileNamed (parsed.valueOf ("--midi")), rate);

        if (! song.midi.has_value())
            return CommandErrors::failure ("cannot read MIDI file: " + parsed.valueOf ("--midi"));

        return song;
    }

    song.groove = GrooveLibrary::indexOf (parsed.valueOf ("--groove"));

    if (song.groove < 0)
        return CommandErrors::usage ("no groove named " + parsed.valueOf ("--groove").quoted() + " (norvik render --list-grooves lists them)");

    const auto& groove = GrooveLibrary::all()[static_cast<size_t> (song.groove)];
    // A left-out option falls back to the groove's own tempo or length. A given one that is not a
    // whole number leaves the optional empty, and the check below reports it.
    const auto bpm = parsed.hasValue ("--bpm") ? ArgumentParser::wholeNumber (parsed.valueOf ("--bpm")) : groove.defaultBpm;
    const auto bars = parsed.hasValue ("--bars") ? ArgumentParser::wholeNumber (parsed.valueOf ("--bars")) : groove.bars;

    if (! bpm.has_value() || *bpm < GrooveSettings::minBpm || *bpm > GrooveSettings::maxBpm)
        return CommandErrors::usage ("--bpm must be a whole number of beats per minute, 40 to 240");

    if (! bars.has_value() || *bars < 1 || *bars > 1000)
        return CommandErrors::usage ("--bars must be a whole number of bars, 1 to 1000");

    song.bpm = static_cast<int> (*bpm);
    song.bars = static_cast<int> (*bars);
    return song;
}
} // namespace

int RenderCommand::run (const juce::StringArray& arguments)
{
    // The first list holds flags that take no value. The second holds options that take one.
    const auto parsed = ArgumentParser ({ "--gm-kit", "--match-levels", "--list-grooves" },
                                        { "--folder", "--midi", "--groove", "--bpm", "--bars", "--out", "--rate", "--block", "--seed", "--kit", "--together" })
                            .parse (arguments);

    if (parsed.failed())
        return CommandErrors::usage (parsed.error);

    if (! parsed.operands.isEmpty())
        return CommandErrors::usage ("render takes no operand: " + parsed.operands[0]);

    if (parsed.hasFlag ("--list-grooves"))
        return arguments.size() == 1 ? listGrooves() : CommandErrors::usage ("--list-grooves takes no other option");

    for (const auto* required : { "--folder", "--out" })
        if (! parsed.hasValue (required))
            return CommandErrors::usage (juce::String ("render needs ") + required);

    // The defaults, 48000 Hz and 512 frames, become optionals through the ternary, so given and
    // default values pass the same range checks.
    const auto rate = parsed.hasValue ("--rate") ? ArgumentParser::wholeNumber (parsed.valueOf ("--rate")) : 48000;
    const auto blockSize = parsed.hasValue ("--block") ? ArgumentParser::wholeNumber (parsed.valueOf ("--block")) : 512;

    if (! rate.has_value() || *rate < 1 || *rate > 768000)
        return CommandErrors::usage ("--rate must be a whole number of frames per second, 1 to 768000");

    if (! blockSize.has_value() || *blockSize < 1 || *blockSize > 65536)
        return CommandErrors::usage ("--block must be a whole number of frames, 1 to 65536");

    // Kit options are checked before the song, so their errors are reported first.
    const auto options = KitChoice::readOptions (parsed);

    if (const auto* failed = std::get_if<int> (&options))
        return *failed;

    const auto& kitOptions = std::get<KitChoice::Options> (options);

    auto song = readSong (parsed, static_cast<double> (*rate));

    if (const auto* failed = std::get_if<int> (&song))
        return *failed;

    // A reference into song. For a groove it is still empty here and is filled below, once the kit
    // is known.
    auto& schedule = std::get<Song> (song).midi;

    std::optional<KitDocument> kit;

    if (parsed.hasValue ("--kit"))
    {
        auto read = KitChoice::read (parsed.valueOf ("--kit"));

        if (! read.kit.has_value())
            return CommandErrors::failure (read.error);

        kit = std::move (read.kit);
    }

    // Opened before the long work, so a path that cannot be written fails at once.
    const auto outFile = ArgumentParser::fileNamed (parsed.valueOf ("--out"));
    auto outStream = std::make_unique<juce::FileOutputStream> (outFile);

    // setPosition (0) and truncate drop an existing file's old content, because a JUCE
    // FileOutputStream opens an existing file at its end.
    if (outFile.isDirectory() || outStream->failedToOpen() || ! outStream->setPosition (0) || outStream->truncate().failed())
        return CommandErrors::failure ("cannot write " + parsed.valueOf ("--out"));

    ValtorineAudioProcessor processor;
    // Offline mode, rate and block size are all set before prepareToPlay, so the processor
    // prepares for exactly what the render loop feeds it.
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (static_cast<double> (*rate), static_cast<int> (*blockSize));
    processor.prepareToPlay (static_cast<double> (*rate), static_cast<int> (*blockSize));

    KitChoice::fill (processor, kitOptions, kit);

    // Only a warning: a locked pad that plays nothing does not stop the render.
    for (const auto& line : KitChoice::silentLockedPads (processor, kit))
        std::cerr << ("norvik: " + line + "\n").toStdString();

    // The trims were measured as each pad loaded; the switch only applies them.
    if (parsed.hasFlag ("--match-levels"))
        processor.setMatchLevels (true);

    // A groove is played as the MIDI file of its notes for the kit as rolled: its drums on the
    // pads the plug-in's groove would play them on, by the categories the whole analysis gives.
    if (const auto& chosen = std::get<Song> (song); chosen.groove >= 0)
    {
        // The analysis must finish first, so chooseGroovePads sees every file's category.
        processor.libraryAnalyser.waitUntilIdle();
        schedule = MidiSchedule::of (GrooveMidiFile::write (GrooveLibrary::all()[static_cast<size_t> (chosen.groove)], chosen.bars,
                                                            chosen.bpm, processor.chooseGroovePads(), processor.isGmKitMode()),
                                     static_cast<double> (*rate));
    }

    // schedule holds a value here: a MIDI file that failed to load returned earlier, and a groove
    // has just filled it.
    const auto length = renderLength (processor, *schedule);

    // The buffer and the writer count frames in int, so a longer render is refused before anything
    // is allocated.
    if (length > std::numeric_limits<int>::max())
        return CommandErrors::failure ("the render would be longer than a WAV file can hold");

    // Cleared so any frames the processor does not write stay silent.
    juce::AudioBuffer<float> output (2, static_cast<int> (length));
    output.clear();
    render (processor, *schedule, output, static_cast<int> (*blockSize));

    // A 32-bit WAV written from the float buffer, with no metadata and quality index 0.
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (outStream.get(), static_cast<double> (*rate), 2, 32, {}, 0));

    if (writer == nullptr)
        return CommandErrors::failure ("cannot write " + parsed.valueOf ("--out"));

    outStream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (output, 0, output.getNumSamples()))
        return CommandErrors::failure ("cannot write " + parsed.valueOf ("--out"));

    // Destroying the writer finishes the WAV header and closes the file before the kit is printed.
    writer.reset();
    printKit (processor);
    return 0;
}
