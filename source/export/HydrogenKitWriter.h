#pragma once

#include "export/ExportNotes.h"
#include "export/ExportablePads.h"

/** Writes a Hydrogen drum kit: a folder named as the kit holding drumkit.xml and one sample per
    pad, and beside it the same folder as a .h2drumkit archive. The instruments stand where
    HydrogenInstrumentLayout places them, so Hydrogen's GM songs play the right drums. Level and
    pan become the instrument's volume (and gain above unity) and pan, matched to Hydrogen's pan
    law; tune its layer's pitch and choke groups its mute group; length and reverse, which
    Hydrogen has no field for, are written into the sample. Any thread but the audio thread. */
class HydrogenKitWriter
{
public:
    static constexpr const char* archiveSuffix = ".h2drumkit";
    /** Hydrogen's pitch knob reaches two octaves either way; a tune beyond goes into the sample. */
    static constexpr float widestPitch = 24.0f;

    /** Writes folder/kitName and folder/kitName.h2drumkit. */
    static juce::Result write (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::File& folder,
                               const juce::String& kitName, ExportNotes& notes);

    /** drumkit.xml's text for pads whose samples are named fileNames. */
    static juce::String drumkitXml (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::String& kitName,
                                    const juce::StringArray& fileNames, ExportNotes& notes);
};
