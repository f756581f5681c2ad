#pragma once

#include "export/StagingFolderLock.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Writes an export where nothing half-written can look complete: everything goes into a hidden
    folder beside the target, and commit moves each finished entry into place in one rename
    that never replaces what is there. The hidden folder also claims the export's name, so
    exports running at once into one folder each take a name of their own. Until commit, or when
    it fails, the hidden folder and what it holds are removed; one left by an export that was
    killed is swept away by the next export into that folder, and one killed while moving its
    entries into place has the move finished, so a kit's folder and its archive appear together.
    Any thread but the audio thread. */
class ExportStaging
{
public:
    /** Hidden staging folders are named folderPrefix…folderSuffix. */
    static constexpr const char* folderPrefix = ".norvik-export";
    static constexpr const char* folderSuffix = ".part";

    /** True for the name of a staging folder, which a scan of a sample library never enters. */
    static bool isStagingFolderName (const char* name, size_t length) noexcept;

    /** Chooses a name for the export in parent: baseName, or "baseName (2)", "(3)", … when an
        entry of that name (with any of the suffixes, "" meaning the bare name) exists or another
        export is writing it, and makes the hidden folder. Sweeps parent's stale staging folders
        first. Nothing, with error set, when parent is no folder or cannot be written. */
    static std::optional<ExportStaging> begin (const juce::File& parent, const juce::String& baseName,
                                               const juce::StringArray& suffixes, juce::String& error);

    /** Removes the staging folders in parent that no running export holds, first finishing the
        move of one whose export was killed while moving its entries into place. */
    static void sweep (const juce::File& parent);

    ExportStaging (ExportStaging&&) noexcept;
    ExportStaging& operator= (ExportStaging&&) = delete;
    ~ExportStaging();

    /** The name chosen for the export, without suffix. */
    const juce::String& name() const { return chosenName; }
    /** Where the entries are written: staging().getChildFile (name() + suffix). */
    const juce::File& folder() const { return stagingFolder; }
    /** The folder the export goes into. */
    const juce::File& parent() const { return parentFolder; }

    /** Moves every entry of the hidden folder into parent, each under its own name; on any
        failure moves back none of them, takes away those already moved, and says why. */
    juce::Result commit();

private:
    ExportStaging (juce::File parent, juce::File staging, juce::String name, StagingFolderLock lock);

    juce::File parentFolder, stagingFolder;
    juce::String chosenName;
    StagingFolderLock claim;
};
