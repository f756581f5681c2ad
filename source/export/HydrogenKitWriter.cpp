/*
 * Writes a Hydrogen drum kit: write makes the kit folder, writes each pad's shaped sample as a WAV
 * in parallel, then drumkit.xml, then packs the folder into an archive beside it. drumkitXml lays
 * out instruments by HydrogenInstrumentLayout, turns each pad's gains into Hydrogen's volume, gain
 * and pan, picks mute groups including a shared hi-hat cut, and adds to notes each setting
 * Hydrogen has no field for. One list of file names serves both the WAV writes and the XML's layer
 * file names, so the two match.
 */
#include "export/HydrogenKitWriter.h"

#include "export/ExportFileWriter.h"
#include "export/PadTasks.h"
#include "export/TarGzArchive.h"
#include "export/HydrogenInstrumentLayout.h"
#include "playing/SoftClipper.h"

#include <algorithm>
#include <map>

namespace
{
// One above numChokeGroups, so it differs from any choke group number up to that count.
constexpr int hatMuteGroup = PadMix::numChokeGroups + 1;

float tuneOf (const PadMix& mix)
{
    // Semitones plus cents as a fraction: 3 semitones and -50 cents give 2.5.
    return static_cast<float> (mix.tuneSemitones) + static_cast<float> (mix.tuneCents) / 100.0f;
}

bool pitchFits (const PadMix& mix)
{
    // A tune within widestPitch goes into the layer's pitch field; beyond it, write puts the tune
    // into the sample and the layer's pitch is 0.
    return std::abs (tuneOf (mix)) <= HydrogenKitWriter::widestPitch;
}

bool isHatCutter (const PadRole& role)
{
    // Closed and pedal hats count as cutters; isHat adds the open hat.
    return role == DrumCategory::hatClosed || role == DrumCategory::hatPedal;
}

bool isHat (const PadRole& role)
{
    return isHatCutter (role) || role == DrumCategory::hatOpen;
}

/** The mute group that carries the GM kit's hi-hat cut: one group for every hat, which is the
    hats' own choke group where they have one that no other pad is in; 0 when the kit needs no
    cut, -1 when the hats' choke groups leave no group that carries it. */
int hatCutGroup (const std::vector<ExportablePad>& pads, bool gmKitMode)
{
    if (! gmKitMode)
        return 0;

    // cutters and open record which hats are present, hatsGroup the last nonzero choke group of a
    // hat, and groupsDiffer whether two hats have different nonzero groups.
    auto cutters = false, open = false, groupsDiffer = false;
    auto hatsGroup = 0;

    for (const auto& pad : pads)
    {
        cutters = cutters || isHatCutter (pad.role);
        open = open || pad.role == DrumCategory::hatOpen;

        if (isHat (pad.role) && pad.mix.chokeGroup != 0)
        {
            groupsDiffer = groupsDiffer || (hatsGroup != 0 && hatsGroup != pad.mix.chokeGroup);
            hatsGroup = pad.mix.chokeGroup;
        }
    }

    // No cut unless the kit has both a cutter and an open hat.
    if (! (cutters && open))
        return 0;

    if (groupsDiffer)
        return -1;

    if (hatsGroup == 0)
        return hatMuteGroup;

    // The hats' shared group is refused when a pad that is not a hat is also in it: hats in group
    // 2 alongside a tom in group 2 give -1.
    for (const auto& pad : pads)
        if (! isHat (pad.role) && pad.mix.chokeGroup == hatsGroup)
            return -1;

    return hatsGroup;
}

void addText (juce::XmlElement& parent, const juce::String& tag, const juce::String& text)
{
    parent.createNewChildElement (tag)->addTextElement (text);
}

juce::String number (double value)
{
    // Six decimals with trailing zeros and point trimmed: 0.5 gives "0.5", 2.0 gives "2"; text
    // left empty or a lone minus sign is written as "0".
    const auto text = juce::String (value, 6).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text.isEmpty() || text == "-" ? juce::String ("0") : text;
}

/** Volume, gain and pan that make Hydrogen play a pad as Norvik does. Hydrogen's default pan law
    keeps the louder side at the instrument's level and lowers the other by 1 - |pan|; Norvik's
    pans by constant power and its output stage, tanh (0.7 x), passes ordinary levels at 0.7. So
    the louder side's gain is the level and the ratio of the sides the pan. */
struct HydrogenLevels
{
    double volume = 1.0, gain = 1.0, pan = 0.0;

    static HydrogenLevels of (const MixGains::Stereo& gains)
    {
        // If the driven left and right are 0.4 and 0.8, volume is 0.8, gain 1 and pan 1 - 0.4 /
        // 0.8 = 0.5, to the right.
        const auto left = static_cast<double> (gains.left) * SoftClipper::drive;
        const auto right = static_cast<double> (gains.right) * SoftClipper::drive;
        const auto louder = std::max (left, right);
        HydrogenLevels levels;

        // A silent pad keeps volume 1, gain 1 and centre pan, and the pan ratio never divides by
        // zero.
        if (louder <= 0.0)
            return levels;

        // Volume is capped at 1 and the rest goes into gain: a driven louder side of 1.4 gives
        // volume 1 and gain 1.4.
        levels.volume = std::min (1.0, louder);
        levels.gain = louder / levels.volume;
        levels.pan = right >= left ? 1.0 - left / right : right / left - 1.0;
        return levels;
    }
};

void addInstrument (juce::XmlElement& instruments, int id, const juce::String& name, const HydrogenLevels& levels, bool velocity,
                    int muteGroup, int note, const juce::String& fileName, float pitch)
{
    // Every field but id, name, levels, velocity, mute group, note and the layer's pitch is
    // written with one fixed value.
    auto* instrument = instruments.createNewChildElement ("instrument");
    addText (*instrument, "id", juce::String (id));
    addText (*instrument, "name", name);
    addText (*instrument, "volume", number (levels.volume));
    addText (*instrument, "isMuted", "false");
    addText (*instrument, "isSoloed", "false");
    addText (*instrument, "pan", number (levels.pan));
    // The tune goes into the layer's pitch, not here.
    addText (*instrument, "pitchOffset", "0");
    addText (*instrument, "randomPitchFactor", "0");
    addText (*instrument, "gain", number (levels.gain));
    addText (*instrument, "applyVelocity", velocity ? "true" : "false");
    addText (*instrument, "filterActive", "false");
    addText (*instrument, "filterCutoff", "1");
    addText (*instrument, "filterResonance", "0");
    addText (*instrument, "Attack", "0");
    addText (*instrument, "Decay", "0");
    addText (*instrument, "Sustain", "1");
    addText (*instrument, "Release", "1000");
    addText (*instrument, "muteGroup", juce::String (muteGroup));
    addText (*instrument, "midiOutChannel", "-1");
    addText (*instrument, "midiOutNote", juce::String (note));
    addText (*instrument, "isStopNote", "false");
    addText (*instrument, "sampleSelectionAlgo", "VELOCITY");
    addText (*instrument, "isHihat", "-1");
    addText (*instrument, "lower_cc", "0");
    addText (*instrument, "higher_cc", "127");

    auto* instrumentComponent = instrument->createNewChildElement ("instrumentComponent");
    addText (*instrumentComponent, "component_id", "0");
    addText (*instrumentComponent, "gain", "1");

    // A place no pad plays keeps its place in the list with no sample.
    if (fileName.isEmpty())
        return;

    // One layer spanning velocities 0 to 1 at gain 1.
    auto* layer = instrumentComponent->createNewChildElement ("layer");
    addText (*layer, "filename", fileName);
    addText (*layer, "min", "0");
    addText (*layer, "max", "1");
    addText (*layer, "gain", "1");
    addText (*layer, "pitch", number (pitch));
}

void addNotes (const ExportablePad& pad, bool gmKitMode, int hatGroup, ExportNotes& notes)
{
    // The reverse, length and out-of-range tune notes match what write puts into each WAV through
    // shapedAtOwnRate.
    if (pad.mix.reverse)
        notes.add ("reverse written into the sample", pad.pad);

    if (pad.mix.lengthMs.has_value())
        notes.add ("length written into the sample", pad.pad);

    if (! pitchFits (pad.mix))
        notes.add ("tune beyond Hydrogen's two octaves written into the sample", pad.pad);

    // Only 0 and 1 carry over exactly: drumkitXml turns on applyVelocity from 0.5 up, so 0.3
    // follows no velocity and 0.7 follows it fully.
    if (pad.mix.velocityAmount != 0.0f && pad.mix.velocityAmount != 1.0f)
        notes.add ("velocity amount between none and full: Hydrogen follows velocity fully or not at all", pad.pad);

    if (! gmKitMode && pad.notes.size() > 1)
        notes.add ("Hydrogen gives an instrument one MIDI note: 36 + the pad's number, not every octave", pad.pad);

    if (pad.mix.pan != 0.0f)
        notes.add ("pan written for Hydrogen's default pan law (a song set to another law balances it otherwise)", pad.pad);

    if (hatGroup > 0 && isHatCutter (pad.role))
        notes.add ("the hi-hats share a mute group: in Hydrogen the open hat also cuts the closed and pedal hats", pad.pad);

    // With hatGroup -1 a hat keeps its own choke group, so the note says the cut is lost.
    if (hatGroup < 0 && isHat (pad.role) && pad.mix.chokeGroup != 0)
        notes.add ("a hi-hat in a choke group keeps its choke group, not the hi-hat cut (a Hydrogen instrument has one mute group)", pad.pad);
}
} // namespace

juce::String HydrogenKitWriter::drumkitXml (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::String& kitName,
                                            const juce::StringArray& fileNames, ExportNotes& notes)
{
    juce::XmlElement root ("drumkit_info");
    root.setAttribute ("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    root.setAttribute ("xmlns", "http://www.hydrogen-music.org/drumkit");
    addText (root, "name", kitName);
    addText (root, "author", "Norvik");
    addText (root, "info", "Exported from Norvik.");
    addText (root, "license", "undefined license");
    addText (root, "image", {});
    addText (root, "imageLicense", "undefined license");

    auto* component = root.createNewChildElement ("componentList")->createNewChildElement ("drumkitComponent");
    addText (*component, "id", "0");
    addText (*component, "name", "Main");
    addText (*component, "volume", "1");

    // Computed before the loop because addNotes needs it for the hi-hat notes.
    const auto hatGroup = hatCutGroup (pads, gmKitMode);
    std::map<int, size_t> indexOfPad;
    std::uint32_t soundingPads = 0;

    for (size_t i = 0; i < pads.size(); ++i)
    {
        // indexOfPad maps a pad number to its index in pads and fileNames; soundingPads gets one
        // bit per pad that has a sample to write.
        indexOfPad[pads[i].pad] = i;
        soundingPads |= 1u << pads[i].pad;
        addNotes (pads[i], gmKitMode, hatGroup, notes);
    }

    auto* instruments = root.createNewChildElement ("instrumentList");
    const auto layout = HydrogenInstrumentLayout::places (gmKitMode, soundingPads);

    for (size_t id = 0; id < layout.size(); ++id)
    {
        const auto& place = layout[id];

        if (place.pad < 0)
        {
            // A silent place still becomes an instrument, with mute group -1 and no layer, so the
            // places after it keep their ids; in pad mode id 2 reads "Pad 3 (empty)".
            addInstrument (*instruments, static_cast<int> (id), gmKitMode ? place.drumName : "Pad " + juce::String (id + 1) + " (empty)",
                           {}, false, -1, place.note, {}, 0.0f);
            continue;
        }

        const auto i = indexOfPad.at (place.pad);
        const auto& pad = pads[i];
        // Choke group 0 means none and is written as -1; a positive hat cut group overrides each
        // hat's own group.
        auto muteGroup = pad.mix.chokeGroup != 0 ? pad.mix.chokeGroup : -1;

        if (hatGroup > 0 && isHat (pad.role))
            muteGroup = hatGroup;

        addInstrument (*instruments, static_cast<int> (id), gmKitMode ? place.drumName + " - " + pad.sampleName : pad.sampleName,
                       HydrogenLevels::of (pad.gains), pad.mix.velocityAmount >= 0.5f, muteGroup, place.note,
                       fileNames[static_cast<int> (i)], pitchFits (pad.mix) ? tuneOf (pad.mix) : 0.0f);
    }

    return root.toString();
}

juce::Result HydrogenKitWriter::write (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::File& folder,
                                       const juce::String& kitName, ExportNotes& notes)
{
    // Samples and drumkit.xml go into a folder named after the kit, which is then packed as
    // kitName + archiveSuffix beside it.
    const auto kitFolder = folder.getChildFile (kitName);

    if (const auto created = kitFolder.createDirectory(); created.failed())
        return juce::Result::fail ("cannot make " + kitFolder.getFullPathName() + ": " + created.getErrorMessage());

    juce::StringArray fileNames;

    // Built before the parallel writes, so each task only reads its own name and drumkitXml lists
    // the same names.
    for (const auto& pad : pads)
        fileNames.add (pad.fileStem() + ".wav");

    const auto samplesWritten = PadTasks::runEach (static_cast<int> (pads.size()), [&] (int i)
    {
        const auto& pad = pads[static_cast<size_t> (i)];
        // The tune goes into the sample only when it does not fit Hydrogen's pitch field; the WAV
        // stays at the sample's own rate.
        const auto audio = pad.shapedAtOwnRate (! pitchFits (pad.mix));

        if (! audio.has_value())
            return juce::Result::fail ("cannot shape the sample of pad " + juce::String (pad.pad + 1));

        return ExportFileWriter::writeWav (kitFolder.getChildFile (fileNames[i]), *audio, pad.original.sampleRate);
    });

    // The XML and the archive are not written when any sample failed.
    if (samplesWritten.failed())
        return samplesWritten;

    // notes are filled while the XML is built, so only once every sample has been written.
    if (auto written = ExportFileWriter::writeText (kitFolder.getChildFile ("drumkit.xml"), drumkitXml (pads, gmKitMode, kitName, fileNames, notes)); written.failed())
        return written;

    return TarGzArchive::pack (kitFolder, folder.getChildFile (kitName + archiveSuffix));
}
