#include "export/HydrogenKitWriter.h"

#include "export/ExportFileWriter.h"
#include "export/PadTasks.h"
#include "export/TarGzArchive.h"

namespace
{
constexpr int hatMuteGroup = PadMix::numChokeGroups + 1;

float tuneOf (const PadMix& mix)
{
    return static_cast<float> (mix.tuneSemitones) + static_cast<float> (mix.tuneCents) / 100.0f;
}

bool pitchFits (const PadMix& mix)
{
    return std::abs (tuneOf (mix)) <= HydrogenKitWriter::widestPitch;
}

bool isHatCutter (const PadRole& role)
{
    return role == DrumCategory::hatClosed || role == DrumCategory::hatPedal;
}

/** The GM kit's hi-hat cut, as one Hydrogen mute group, when no hat has a choke group of its own. */
bool hatsShareAMuteGroup (const std::vector<ExportablePad>& pads, bool gmKitMode)
{
    if (! gmKitMode)
        return false;

    auto cutters = false, open = false;

    for (const auto& pad : pads)
    {
        const auto isHat = isHatCutter (pad.role) || pad.role == DrumCategory::hatOpen;

        if (isHat && pad.mix.chokeGroup != 0)
            return false;

        cutters = cutters || isHatCutter (pad.role);
        open = open || pad.role == DrumCategory::hatOpen;
    }

    return cutters && open;
}

void addText (juce::XmlElement& parent, const juce::String& tag, const juce::String& text)
{
    parent.createNewChildElement (tag)->addTextElement (text);
}

juce::String number (double value)
{
    const auto text = juce::String (value, 6).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text.isEmpty() || text == "-" ? juce::String ("0") : text;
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

    const auto hatsGrouped = hatsShareAMuteGroup (pads, gmKitMode);
    auto* instruments = root.createNewChildElement ("instrumentList");

    for (size_t i = 0; i < pads.size(); ++i)
    {
        const auto& pad = pads[i];
        const auto linear = static_cast<double> (juce::Decibels::decibelsToGain (pad.levelDb, -1000.0f));
        const auto volume = juce::jmin (1.0, linear);
        auto muteGroup = pad.mix.chokeGroup != 0 ? pad.mix.chokeGroup : -1;

        if (hatsGrouped && (isHatCutter (pad.role) || pad.role == DrumCategory::hatOpen))
            muteGroup = hatMuteGroup;

        auto* instrument = instruments->createNewChildElement ("instrument");
        addText (*instrument, "id", juce::String (i));
        addText (*instrument, "name", pad.sampleName);
        addText (*instrument, "volume", number (volume));
        addText (*instrument, "isMuted", "false");
        addText (*instrument, "isSoloed", "false");
        addText (*instrument, "pan", number (juce::jlimit (-1.0f, 1.0f, pad.mix.pan)));
        addText (*instrument, "pitchOffset", "0");
        addText (*instrument, "randomPitchFactor", "0");
        addText (*instrument, "gain", number (linear / volume));
        addText (*instrument, "applyVelocity", pad.mix.velocityAmount >= 0.5f ? "true" : "false");
        addText (*instrument, "filterActive", "false");
        addText (*instrument, "filterCutoff", "1");
        addText (*instrument, "filterResonance", "0");
        addText (*instrument, "Attack", "0");
        addText (*instrument, "Decay", "0");
        addText (*instrument, "Sustain", "1");
        addText (*instrument, "Release", "1000");
        addText (*instrument, "muteGroup", juce::String (muteGroup));
        addText (*instrument, "midiOutChannel", "-1");
        addText (*instrument, "midiOutNote", juce::String (pad.mainNote));
        addText (*instrument, "isStopNote", "false");
        addText (*instrument, "sampleSelectionAlgo", "VELOCITY");
        addText (*instrument, "isHihat", "-1");
        addText (*instrument, "lower_cc", "0");
        addText (*instrument, "higher_cc", "127");

        auto* instrumentComponent = instrument->createNewChildElement ("instrumentComponent");
        addText (*instrumentComponent, "component_id", "0");
        addText (*instrumentComponent, "gain", "1");
        auto* layer = instrumentComponent->createNewChildElement ("layer");
        addText (*layer, "filename", fileNames[static_cast<int> (i)]);
        addText (*layer, "min", "0");
        addText (*layer, "max", "1");
        addText (*layer, "gain", "1");
        addText (*layer, "pitch", number (pitchFits (pad.mix) ? tuneOf (pad.mix) : 0.0f));

        if (pad.mix.reverse)
            notes.add ("reverse written into the sample", pad.pad);

        if (pad.mix.lengthMs.has_value())
            notes.add ("length written into the sample", pad.pad);

        if (! pitchFits (pad.mix))
            notes.add ("tune beyond Hydrogen's two octaves written into the sample", pad.pad);

        if (pad.mix.velocityAmount != 0.0f && pad.mix.velocityAmount != 1.0f)
            notes.add ("velocity amount between none and full: Hydrogen follows velocity fully or not at all", pad.pad);

        if (pad.notes.size() > 1)
            notes.add (juce::String ("Hydrogen gives an instrument one MIDI note: ")
                           + (gmKitMode ? "the pad's General MIDI note only" : "36 + the pad's number, not every octave"), pad.pad);

        if (pad.mix.pan != 0.0f)
            notes.add ("pan follows the song's pan law in Hydrogen", pad.pad);

        if (hatsGrouped && isHatCutter (pad.role))
            notes.add ("the hi-hats share a mute group: in Hydrogen the open hat also cuts the closed and pedal hats", pad.pad);
    }

    return root.toString();
}

juce::Result HydrogenKitWriter::write (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::File& folder,
                                       const juce::String& kitName, ExportNotes& notes)
{
    const auto kitFolder = folder.getChildFile (kitName);

    if (const auto created = kitFolder.createDirectory(); created.failed())
        return juce::Result::fail ("cannot make " + kitFolder.getFullPathName() + ": " + created.getErrorMessage());

    juce::StringArray fileNames;

    for (const auto& pad : pads)
        fileNames.add (pad.fileStem() + ".wav");

    const auto samplesWritten = PadTasks::runEach (static_cast<int> (pads.size()), [&] (int i)
    {
        const auto& pad = pads[static_cast<size_t> (i)];
        const auto audio = pad.shapedAtOwnRate (! pitchFits (pad.mix));

        if (! audio.has_value())
            return juce::Result::fail ("cannot shape the sample of pad " + juce::String (pad.pad + 1));

        return ExportFileWriter::writeWav (kitFolder.getChildFile (fileNames[i]), *audio, pad.original.sampleRate);
    });

    if (samplesWritten.failed())
        return samplesWritten;

    if (auto written = ExportFileWriter::writeText (kitFolder.getChildFile ("drumkit.xml"), drumkitXml (pads, gmKitMode, kitName, fileNames, notes)); written.failed())
        return written;

    return TarGzArchive::pack (kitFolder, folder.getChildFile (kitName + archiveSuffix));
}
