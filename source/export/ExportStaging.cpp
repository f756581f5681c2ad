#include "export/ExportStaging.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
/** Written into a staging folder once its entries are complete and about to move into place. */
constexpr const char* committingMark = ".committing";

/** A staging folder without a lock file is another export's in its first moments, or one from an
    earlier version of Norvik: left alone while this young. */
constexpr juce::int64 unlockedFolderGraceMs = 60 * 1000;

constexpr int mostNumbers = 10000;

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

    if (to.exists() || to.isSymbolicLink())
        return juce::Result::fail (to.getFullPathName() + " appeared meanwhile");

    if (std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
        return juce::Result::fail (to.getFullPathName() + ": " + juce::String (std::strerror (errno)));

    return juce::Result::ok();
}

/** Whether anything is at file's path, a dangling link included (which a rename cannot replace). */
bool entryExists (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

bool anyExists (const juce::File& parent, const juce::String& name, const juce::StringArray& suffixes)
{
    for (const auto& suffix : suffixes)
        if (entryExists (parent.getChildFile (name + suffix)))
            return true;

    return false;
}

/** The staging folder that claims name in parent: one name, one folder, so two exports never
    write the same name. */
juce::File stagingFolderFor (const juce::File& parent, const juce::String& name)
{
    const auto hash = static_cast<juce::uint64> (name.hashCode64());
    return parent.getChildFile (juce::String (ExportStaging::folderPrefix) + "-" + juce::String::toHexString (static_cast<juce::int64> (hash))
                                + ExportStaging::folderSuffix);
}

juce::Array<juce::File> entriesOf (const juce::File& staging)
{
    return staging.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);
}
} // namespace

bool ExportStaging::isStagingFolderName (const char* name, size_t length) noexcept
{
    const auto prefixLength = std::strlen (folderPrefix), suffixLength = std::strlen (folderSuffix);
    return length >= prefixLength + suffixLength && std::strncmp (name, folderPrefix, prefixLength) == 0
        && std::strncmp (name + length - suffixLength, folderSuffix, suffixLength) == 0;
}

ExportStaging::ExportStaging (juce::File parent, juce::File staging, juce::String name, StagingFolderLock lock)
    : parentFolder (std::move (parent)), stagingFolder (std::move (staging)), chosenName (std::move (name)), claim (std::move (lock))
{
}

ExportStaging::ExportStaging (ExportStaging&& other) noexcept
    : parentFolder (other.parentFolder), stagingFolder (other.stagingFolder), chosenName (other.chosenName), claim (std::move (other.claim))
{
    other.stagingFolder = juce::File();
}

ExportStaging::~ExportStaging()
{
    if (stagingFolder != juce::File() && stagingFolder.isDirectory())
        stagingFolder.deleteRecursively();
}

void ExportStaging::sweep (const juce::File& parent)
{
    const auto pattern = juce::String (folderPrefix) + "*" + folderSuffix;

    for (const auto& folder : parent.findChildFiles (juce::File::findDirectories, false, pattern))
    {
        if (folder.isSymbolicLink())
            continue;

        if (! folder.getChildFile (StagingFolderLock::fileName).existsAsFile())
        {
            if (juce::Time::getCurrentTime().toMilliseconds() - folder.getLastModificationTime().toMilliseconds() > unlockedFolderGraceMs)
                folder.deleteRecursively();

            continue;
        }

        // Held while it is cleared, so two exports never sweep one folder at once.
        const auto lock = StagingFolderLock::take (folder, StagingFolderLock::Create::no);

        if (! lock.has_value())
            continue; // a running export's

        if (folder.getChildFile (committingMark).existsAsFile())
            for (const auto& entry : entriesOf (folder))
                renameWithoutReplacing (entry, parent.getChildFile (entry.getFileName()));

        folder.deleteRecursively();
    }
}

std::optional<ExportStaging> ExportStaging::begin (const juce::File& parent, const juce::String& baseName,
                                                   const juce::StringArray& suffixes, juce::String& error)
{
    if (! parent.isDirectory())
    {
        error = "no such folder: " + parent.getFullPathName();
        return std::nullopt;
    }

    sweep (parent);

    for (int number = 1; number <= mostNumbers; ++number)
    {
        const auto name = number == 1 ? baseName : baseName + " (" + juce::String (number) + ")";

        if (anyExists (parent, name, suffixes))
            continue;

        // Making the folder is the claim: it fails for a name another export is writing.
        const auto staging = stagingFolderFor (parent, name);

        if (::mkdir (staging.getFullPathName().toRawUTF8(), 0700) != 0)
        {
            if (errno == EEXIST)
                continue;

            error = "cannot write in " + parent.getFullPathName() + ": " + juce::String (std::strerror (errno));
            return std::nullopt;
        }

        auto lock = StagingFolderLock::take (staging, StagingFolderLock::Create::yes);

        if (! lock.has_value())
        {
            error = "cannot write in " + parent.getFullPathName() + ": " + juce::String (std::strerror (errno));
            staging.deleteRecursively();
            return std::nullopt;
        }

        // Another export may have moved its entries of this name into place between the check
        // and the claim.
        if (anyExists (parent, name, suffixes))
        {
            staging.deleteRecursively();
            continue;
        }

        return ExportStaging (parent, staging, name, std::move (*lock));
    }

    error = "every name from " + baseName + " to " + baseName + " (" + juce::String (mostNumbers) + ") is taken in " + parent.getFullPathName();
    return std::nullopt;
}

juce::Result ExportStaging::commit()
{
    const auto entries = entriesOf (stagingFolder);

    // From here on the export is complete: were this process killed while moving, the next
    // export's sweep finishes the move.
    if (const auto marked = stagingFolder.getChildFile (committingMark).create(); marked.failed())
        return juce::Result::fail ("cannot write in " + parentFolder.getFullPathName() + ": " + marked.getErrorMessage());

    juce::Array<juce::File> moved;

    for (const auto& entry : entries)
    {
        const auto target = parentFolder.getChildFile (entry.getFileName());

        if (const auto renamed = renameWithoutReplacing (entry, target); renamed.failed())
        {
            for (const auto& done : moved)
                done.deleteRecursively();

            stagingFolder.getChildFile (committingMark).deleteFile();
            return renamed;
        }

        moved.add (target);
    }

    stagingFolder.deleteRecursively();
    stagingFolder = juce::File();
    return juce::Result::ok();
}
