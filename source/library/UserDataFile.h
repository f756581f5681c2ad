#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

/** One of the user's own JSON files beside the kits, in "Tarnwick/Norvik" below the
    application-data folder. Written atomically, and read again only when its modification time
    or size changed, so every instance sees another's edits for the price of a stat. */
class UserDataFile
{
public:
    explicit UserDataFile (const juce::String& fileName);

    /** The file, below the current user's folder (resolved afresh, so HOME may change). */
    juce::File getFile() const;

    /** True when the file changed (or appeared, or went) since the last read or write; then
        parsed holds its JSON, or void when it is missing or unreadable. */
    bool readIfChanged (juce::var& parsed);

    /** Replaces the file in one step; false if anything in the write failed. */
    bool write (const juce::var& json);

private:
    void remember (const juce::File&);

    juce::String fileName;
    juce::String lastPath;
    std::filesystem::file_time_type lastModified {};
    juce::int64 lastSize = -1;
    bool everRead = false;
};
