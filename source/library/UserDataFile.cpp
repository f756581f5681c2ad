/*
 * Keeps a JSON file in the user's application data folder, reread only when its path, size or
 * modification time differs from what was last read or written. readIfChanged parses it and
 * reports a change; write swaps in new text through a hidden temporary file. Both record the
 * file's state with remember, so a process's own write is not seen later as a change.
 */
#include "UserDataFile.h"

namespace
{
// Nanosecond times where the file system keeps them: two writes within a second differ.
std::filesystem::file_time_type modificationTime (const juce::File& file)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time (file.getFullPathName().toStdString(), error);
    // A failed query gives the default time, so two failed queries compare equal.
    return error ? std::filesystem::file_time_type {} : time;
}
} // namespace

UserDataFile::UserDataFile (const juce::String& name) : fileName (name) {}

juce::File UserDataFile::getFile() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Tarnwick/Norvik").getChildFile (fileName);
}

void UserDataFile::remember (const juce::File& file)
{
    lastPath = file.getFullPathName();
    lastModified = modificationTime (file);
    // -1 marks a missing file, unlike an empty one of size 0.
    lastSize = file.existsAsFile() ? file.getSize() : -1;
    everRead = true;
}

bool UserDataFile::readIfChanged (juce::var& parsed)
{
    const auto file = getFile();
    const auto size = file.existsAsFile() ? file.getSize() : -1;

    // everRead makes the first call parse even when the initial fields happen to match.
    if (everRead && file.getFullPathName() == lastPath && size == lastSize
        && modificationTime (file) == lastModified)
        return false;

    remember (file);
    // A missing file yields a void var, still reported as a change.
    parsed = size >= 0 ? juce::JSON::parse (file) : juce::var();
    return true;
}

bool UserDataFile::write (const juce::var& json)
{
    const auto file = getFile();

    if (! file.getParentDirectory().createDirectory() || file.isDirectory())
        return false;

    const auto text = juce::JSON::toString (json);
    // Writing beside the target and then swapping it in leaves the old file whole if writing
    // fails.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return false;

    remember (file);
    return true;
}
