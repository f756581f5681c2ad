/*
 * Turns an export request into files. It cleans up the kit name and opens a hidden staging area
 * with a free name under the parent folder. It then collects the pads that sound and hands them to
 * the writer for the chosen format. The staging area is committed only when that writer succeeds.
 * The result carries the written paths, the pads left out, the writer's notes, or an error whose
 * paths point at the user's folder rather than the staging one.
 */
#include "export/KitExporter.h"

#include "export/ExportFileNames.h"
#include "export/ExportNotes.h"
#include "export/ExportStaging.h"
#include "export/ExportablePads.h"
#include "export/HydrogenKitWriter.h"
#include "export/PadSamplesWriter.h"
#include "export/SfzKitWriter.h"

const char* KitExporter::identifier (Format format)
{
    switch (format)
    {
        case Format::hydrogen: return "hydrogen";
        case Format::sfz:      return "sfz";
        case Format::samples:  return "samples";
    }

    // Reached only when format holds a value outside the three named ones. It falls back to the
    // samples identifier so callers always get a known string.
    return "samples";
}

std::optional<KitExporter::Format> KitExporter::formatNamed (const juce::String& name)
{
    for (const auto format : { Format::hydrogen, Format::sfz, Format::samples })
        if (name == identifier (format))
            return format;

    // Any name but the three identifiers gives nothing, since juce::String's == compares case by
    // case, so "SFZ" does not match "sfz".
    return std::nullopt;
}

ExportResult KitExporter::run (const Request& request)
{
    ExportResult result;
    const auto baseName = ExportFileNames::sanitise (request.kitName, "Norvik Kit");
    const auto isHydrogen = request.format == Format::hydrogen;
    // Every format hands begin both the bare name and the archive suffix, so the same free-name
    // choice applies whichever writer runs.
    const juce::StringArray suffixes { "", HydrogenKitWriter::archiveSuffix };

    // result.error goes to begin, so the early return below carries whatever begin put there.
    auto staging = ExportStaging::begin (request.parentFolder, baseName, suffixes, result.error);

    if (! staging.has_value())
        return result;

    auto collected = ExportablePads::collect (request.kit, request.sampleRate);
    // Moved before the empty check so the caller learns which pads were dropped even when nothing
    // is exported.
    result.leftOut = std::move (collected.leftOut);

    if (collected.pads.empty())
    {
        result.error = "no pad has a sample that sounds";
        return result;
    }

    const auto& name = staging->name();
    const auto gmKitMode = request.kit.kit.gmKitMode;
    ExportNotes notes;
    juce::Result written = juce::Result::ok();

    switch (request.format)
    {
        case Format::hydrogen: written = HydrogenKitWriter::write (collected.pads, gmKitMode, staging->folder(), name, notes); break;
        case Format::sfz:      written = SfzKitWriter::write (collected.pads, gmKitMode, staging->folder(), name, notes); break;
        case Format::samples:  written = PadSamplesWriter::write (collected.pads, gmKitMode, staging->folder(), name, request.sampleRate); break;
    }

    // Commit runs only after a successful write, and a failed commit takes the same error path as
    // a failed write.
    if (written.wasOk())
        written = staging->commit();

    if (written.failed())
    {
        // Said of the place the user chose: the hidden folder is gone by the time it is read.
        result.error = written.getErrorMessage().replace (staging->folder().getFullPathName(), request.parentFolder.getFullPathName());
        return result;
    }

    // After commit the kit lives under parentFolder with the staged name, so the reported paths
    // are built from there.
    const auto kitFolder = request.parentFolder.getChildFile (name);

    if (isHydrogen)
        result.written.add (kitFolder, request.parentFolder.getChildFile (name + HydrogenKitWriter::archiveSuffix));
    else if (request.format == Format::sfz)
        result.written.add (kitFolder.getChildFile (name + ".sfz"));
    else
        result.written.add (kitFolder);

    result.notes = notes.lines();
    return result;
}
