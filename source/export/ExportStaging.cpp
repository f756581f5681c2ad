#include "export/ExportStaging.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
#endif

namespace
{
/** Renames from to to unless to exists, atomically where the system can. */
juce::Result renameWithoutReplacing (const juce::File& from, const juce::File& to)
{
#if JUCE_LINUX
    if (::renameat2 (AT_FDCWD, from.getFullPathName().toRawUTF8(), AT_FDCWD, to.getFullPathName().toRawUTF8(), RENAME_NOREPLACE) == 0)
        return juce::Result::ok();

    // Some file systems cannot promise the no-replace: they get the check below.
    if (errno != EINVAL && errno != ENOSYS)
        return juce::Result::fail (to.getFullPathName() + ": " + juce::String (std::strerror (errno)));
#endif

    if (to.exists())
        return juce::Result::fail (to.getFullPathName() + " appeared meanwhile");

    if (std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
        return juce::Result::fail (to.getFullPathName() + ": " + juce::String (std::strerror (errno)));

    return juce::Result::ok();
}

bool anyExists (const juce::File& parent, const juce::String& name, const juce::StringArray& suffixes)
{
    for (const auto& suffix : suffixes)
        if (parent.getChildFile (name + suffix).exists())
            return true;

    return false;
}
} // namespace

ExportStaging::ExportStaging (juce::File parent, juce::File staging, juce::String name)
    : parentFolder (std::move (parent)), stagingFolder (std::move (staging)), chosenName (std::move (name))
{
}

ExportStaging::ExportStaging (ExportStaging&& other) noexcept
    : parentFolder (other.parentFolder), stagingFolder (other.stagingFolder), chosenName (other.chosenName)
{
    other.stagingFolder = juce::File();
}

ExportStaging::~ExportStaging()
{
    if (stagingFolder != juce::File() && stagingFolder.isDirectory())
        stagingFolder.deleteRecursively();
}

std::optional<ExportStaging> ExportStaging::begin (const juce::File& parent, const juce::String& baseName,
                                                   const juce::StringArray& suffixes, juce::String& error)
{
    if (! parent.isDirectory())
    {
        error = "no such folder: " + parent.getFullPathName();
        return std::nullopt;
    }

    auto name = baseName;

    for (int number = 2; anyExists (parent, name, suffixes); ++number)
        name = baseName + " (" + juce::String (number) + ")";

    const auto staging = parent.getNonexistentChildFile (".norvik-export", ".part", false);

    if (const auto created = staging.createDirectory(); created.failed() || ! staging.isDirectory())
    {
        error = "cannot write in " + parent.getFullPathName() + (created.failed() ? ": " + created.getErrorMessage() : juce::String());
        return std::nullopt;
    }

    return ExportStaging (parent, staging, name);
}

juce::Result ExportStaging::commit()
{
    juce::Array<juce::File> moved;
    const auto entries = stagingFolder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);

    for (const auto& entry : entries)
    {
        const auto target = parentFolder.getChildFile (entry.getFileName());

        if (const auto renamed = renameWithoutReplacing (entry, target); renamed.failed())
        {
            for (const auto& done : moved)
                done.deleteRecursively();

            return renamed;
        }

        moved.add (target);
    }

    stagingFolder.deleteRecursively();
    stagingFolder = juce::File();
    return juce::Result::ok();
}
