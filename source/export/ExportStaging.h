#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Writes an export where nothing half-written can look complete: everything goes into a hidden
    folder beside the target, and commit moves each finished entry into place in one rename
    that never replaces what is there. Until commit, or when it fails, the hidden folder and
    what it holds are removed. Any thread but the audio thread. */
class ExportStaging
{
public:
    /** Chooses a name for the export in parent: baseName, or "baseName (2)", "(3)", … when an
        entry of that name (with any of the suffixes, "" meaning the bare name) exists, and
        makes the hidden folder. Nothing, with error set, when parent is no folder or cannot be
        written. */
    static std::optional<ExportStaging> begin (const juce::File& parent, const juce::String& baseName,
                                               const juce::StringArray& suffixes, juce::String& error);

    ExportStaging (ExportStaging&&) noexcept;
    ExportStaging& operator= (ExportStaging&&) = delete;
    ~ExportStaging();

    /** The name chosen for the export, without suffix. */
    const juce::String& name() const { return chosenName; }
    /** Where the entries are written: staging().getChildFile (name() + suffix). */
    const juce::File& folder() const { return stagingFolder; }

    /** Moves every entry of the hidden folder into parent, each under its own name; on any
        failure moves back none of them, takes away those already moved, and says why. */
    juce::Result commit();

private:
    ExportStaging (juce::File parent, juce::File staging, juce::String name);

    juce::File parentFolder, stagingFolder;
    juce::String chosenName;
};
