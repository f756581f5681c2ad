#pragma once

#include "export/ExportNotes.h"
#include "export/ExportablePads.h"

/** Writes an SFZ instrument: a folder named as the kit holding "<kit>.sfz" and a samples/
    folder it names by relative paths. Each pad is one <group> (sample, level, pan, tune,
    velocity response, choke) with a <region> per run of its notes. Only SFZ 1 opcodes, so any
    SFZ player reads it; length and reverse, which SFZ 1 cannot say without a click or at all,
    are written into the sample. Any thread but the audio thread. */
class SfzKitWriter
{
public:
    /** SFZ 1's loudest volume; a louder pad gets the rest written into its sample. */
    static constexpr float loudestVolumeDb = 6.0f;

    /** Writes folder/kitName/kitName.sfz and folder/kitName/samples/. */
    static juce::Result write (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::File& folder,
                               const juce::String& kitName, ExportNotes& notes);

    /** The .sfz file's text for pads whose samples are named fileNames (inside samples/). */
    static juce::String sfzText (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::String& kitName,
                                 const juce::StringArray& fileNames, ExportNotes& notes);
};
