/*
 * Writes an SFZ kit. write makes samples/ and renders each pad's shaped sample at its own rate on
 * parallel threads, baking in any level above +6 dB. It then writes the .sfz text that sfzText
 * builds from the same fileNames list, in pad order. Each pad becomes a group carrying volume,
 * pan, tune, velocity-curve and choke opcodes, followed by a region per note run. Per-pad
 * ExportNotes record what the file cannot say itself.
 */
#include "export/SfzKitWriter.h"

#include "export/ExportFileWriter.h"
#include "export/PadNoteMap.h"
#include "export/PadTasks.h"

namespace
{
// SFZ group numbers for the hi-hat cut, clear of the choke groups 1 to 4.
constexpr int hatCutGroup = 90;

// Closed and pedal hats cut the open hat in GM kit mode.
bool isHatCutter (const PadRole& role)
{
    return role == DrumCategory::hatClosed || role == DrumCategory::hatPedal;
}

juce::String number (double value)
{
    // Formats with four decimals and drops trailing zeros and the dot, so 0.5 gives "0.5" and 2.0
    // gives "2".
    const auto text = juce::String (value, 4).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text.isEmpty() || text == "-" ? juce::String ("0") : text;
}

/** The opcodes of a pad's choke: its choke group cuts the group's other pads and itself, as a
    new start of a Norvik pad does; in GM kit mode closed and pedal hats cut the open one. */
juce::String chokeOpcodes (const ExportablePad& pad, bool gmKitMode, ExportNotes& notes)
{
    const auto group = pad.mix.chokeGroup;
    const auto hatCuts = gmKitMode && isHatCutter (pad.role);
    const auto hatIsCut = gmKitMode && pad.role == DrumCategory::hatOpen;

    // A region in group g that is also off_by g is cut by any new note in g, itself included.
    if (group != 0)
    {
        if (hatCuts || hatIsCut)
            notes.add ("a hi-hat in a choke group keeps its choke group, not the hi-hat cut (an SFZ region has one of each)", pad.pad);

        return " group=" + juce::String (group) + " off_by=" + juce::String (group);
    }

    // Closed and pedal hats only start group 90.
    if (hatCuts)
        return " group=" + juce::String (hatCutGroup);

    // The open hat is cut by anything in group 90.
    if (hatIsCut)
        return " off_by=" + juce::String (hatCutGroup);

    return {};
}

/** Norvik's gain 1 - a + a * velocity / 127, drawn exactly by a straight velocity curve. */
juce::String velocityOpcodes (const PadMix& mix)
{
    // Zero or negative velocity amount plays every velocity at the same level.
    if (mix.velocityAmount <= 0.0f)
        return " amp_veltrack=0";

    // For example, an amount of 0.5 gives 1 - 0.5 + 0.5/127 ≈ 0.5039. The curve then rises in a
    // straight line from that at velocity 1 to 1 at velocity 127.
    const auto softest = 1.0 - mix.velocityAmount + mix.velocityAmount / 127.0;
    return " amp_veltrack=100 amp_velcurve_1=" + number (softest) + " amp_velcurve_127=1";
}

juce::String regionsOf (const ExportablePad& pad, const juce::String& fileName)
{
    juce::String regions;

    for (const auto& [first, last] : PadNoteMap::runsOf (pad.notes))
    {
        // A one-note run such as (48, 48) gives key=48. A run such as (36, 38) gives lokey=36
        // hikey=38.
        const auto keys = first == last ? "key=" + juce::String (first)
                                        : "lokey=" + juce::String (first) + " hikey=" + juce::String (last);
        regions << "<region> " << keys << " sample=samples/" << fileName << "\n";
    }

    return regions;
}
} // namespace

juce::String SfzKitWriter::sfzText (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::String& kitName,
                                    const juce::StringArray& fileNames, ExportNotes& notes)
{
    juce::String text;
    text << "// " << kitName << ", exported from Norvik\n"
         << "// " << (gmKitMode ? "General MIDI drum map" : "pad n plays every note whose number mod 12 is n") << "\n\n";

    for (size_t i = 0; i < pads.size(); ++i)
    {
        const auto& pad = pads[i];
        // For example, 2 semitones and -30 cents give 170, written as transpose=1 tune=70. -1
        // semitone and +30 cents give -70, written as tune=-70 alone, because C++ division
        // truncates toward zero.
        const auto totalCents = pad.mix.tuneSemitones * 100 + pad.mix.tuneCents;

        // Line breaks in the sample name become spaces so the comment stays on one line.
        text << "// pad " << (pad.pad + 1) << ": " << pad.sampleName.replaceCharacters ("\r\n", "  ") << "\n"
             << "<group> loop_mode=one_shot pitch_keytrack=0"
             << " volume=" << number (juce::jmin (loudestVolumeDb, pad.levelDb));

        if (pad.mix.pan != 0.0f)
            text << " pan=" << number (juce::jlimit (-100.0, 100.0, pad.mix.pan * 100.0));

        // Whole semitones and the cents left over, so tune stays within SFZ 1's ±100 cents.
        if (totalCents / 100 != 0)
            text << " transpose=" << (totalCents / 100);

        if (totalCents % 100 != 0)
            text << " tune=" << (totalCents % 100);

        text << velocityOpcodes (pad.mix) << chokeOpcodes (pad, gmKitMode, notes) << "\n"
             << regionsOf (pad, fileNames[static_cast<int> (i)]) << "\n";

        if (pad.mix.reverse)
            notes.add ("reverse written into the sample", pad.pad);

        if (pad.mix.lengthMs.has_value())
            notes.add ("length written into the sample, with its fade-out", pad.pad);

        if (pad.levelDb > loudestVolumeDb)
            notes.add ("level above SFZ's +6 dB written into the sample (a 32-bit float file where it passes full scale, so nothing clips)", pad.pad);

        if (pad.mix.pan != 0.0f)
            notes.add ("pan follows the SFZ player's pan law", pad.pad);
    }

    return text;
}

juce::Result SfzKitWriter::write (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::File& folder,
                                  const juce::String& kitName, ExportNotes& notes)
{
    const auto kitFolder = folder.getChildFile (kitName);
    const auto samplesFolder = kitFolder.getChildFile ("samples");

    if (const auto created = samplesFolder.createDirectory(); created.failed())
        return juce::Result::fail ("cannot make " + samplesFolder.getFullPathName() + ": " + created.getErrorMessage());

    juce::StringArray fileNames;

    for (const auto& pad : pads)
        fileNames.add (pad.fileStem() + ".wav");

    const auto samplesWritten = PadTasks::runEach (static_cast<int> (pads.size()), [&] (int i)
    {
        const auto& pad = pads[static_cast<size_t> (i)];
        // The sample keeps its original rate, which is why this format takes no export rate.
        auto audio = pad.shapedAtOwnRate (false);

        if (! audio.has_value())
            return juce::Result::fail ("cannot shape the sample of pad " + juce::String (pad.pad + 1));

        if (pad.levelDb > loudestVolumeDb)
            audio->applyGain (juce::Decibels::decibelsToGain (pad.levelDb - loudestVolumeDb));

        return ExportFileWriter::writeWav (samplesFolder.getChildFile (fileNames[i]), *audio, pad.original.sampleRate);
    });

    if (samplesWritten.failed())
        return samplesWritten;

    // The .sfz is written only after every sample succeeded, so it never names a missing file.
    return ExportFileWriter::writeText (kitFolder.getChildFile (kitName + ".sfz"), sfzText (pads, gmKitMode, kitName, fileNames, notes));
}
