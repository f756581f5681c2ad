#pragma once

#include "export/ExportResult.h"
#include "export/PlayingKit.h"

#include <optional>

/** Exports a kit as it plays to another sampler's format, into a folder of the user's, without
    ever replacing what is there: the export takes a free name ("Kit", "Kit (2)", …) and appears
    whole or not at all. Any thread but the audio thread; it decodes and writes every sample,
    so the window runs it in the background. */
class KitExporter
{
public:
    enum class Format { hydrogen, sfz, samples };

    /** "hydrogen", "sfz", "samples". */
    static const char* identifier (Format);
    static std::optional<Format> formatNamed (const juce::String& identifier);

    struct Request
    {
        PlayingKit kit;
        Format format = Format::samples;
        /** The folder the export goes into; it must exist. */
        juce::File parentFolder;
        /** Made safe for a file name; "Norvik Kit" when nothing is left of it. */
        juce::String kitName;
        /** The rate the samples format renders at: the host's when the plug-in runs. */
        double sampleRate = 48000.0;
    };

    static ExportResult run (const Request& request);
};
