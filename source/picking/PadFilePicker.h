#pragma once

#include "CategoryCorrections.h"
#include "NeverPickList.h"
#include "values/PadRoles.h"
#include "RoleFileLists.h"
#include "library/SampleCatalogue.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Chooses the file a pad rolls: among its role's files (those the names place first, with
    the user's corrections applied), else among the whole folder, passing over files other pads
    hold, never-picked files and files the library found silent (RefusedFiles). Seeded picks
    draw from a sorted list, so a seed gives the same kit whatever order the file system lists
    files in. Used under the processor's padStateLock. */
class PadFilePicker
{
public:
    PadFilePicker (const SampleCatalogue& catalogue, CategoryCorrections& corrections, NeverPickList& neverPicks);

    struct Pick
    {
        juce::String path;         // empty when every candidate is never-picked or silent
        bool roleFellBack = false; // the role had no free file and the whole folder was drawn from
    };

    /** A file of folderFiles (the scan of folder) for a pad of the given role. */
    Pick pick (const PadRole& role, const juce::StringArray& folderFiles, const juce::File& folder,
               const juce::StringArray& heldElsewhere);

    /** A free file of candidates that inPack holds (every candidate, when inPack is empty),
        drawn at random: neither held elsewhere nor refused. Empty when there is none; nothing
        else is tried. */
    juce::String pickWithin (const juce::StringArray& candidates, const std::function<bool (const juce::String&)>& inPack,
                             const juce::StringArray& heldElsewhere);

    /** Tells whether a pick may take a file: neither held elsewhere nor refused (never-picked
        or silent). Reads the never-pick list and the silent files once; heldElsewhere must
        outlive it. */
    std::function<bool (const juce::String&)> takeable (const juce::StringArray& heldElsewhere);

    /** The folder's files in the order seeded picks draw from (sorted), else as given. */
    const juce::StringArray& pickOrder (const juce::StringArray& folderFiles) const;

    const SampleCatalogue& getCatalogue() const { return catalogue; }

    /** The file's category: the user's correction, else the library's once it knows. */
    std::optional<DrumCategory> categoryOf (const juce::String& path);

    /** The generator every pick draws from: the seeded one while picks are seeded. */
    juce::Random& generator();

    /** The role's files with the user's corrections applied: a file corrected into the role
        counts as decided by names, one corrected out of it leaves both lists. Each list refers
        to the role lists' own when no correction touches it, else to a corrected copy kept here
        until the next call. */
    RoleFileLists::Files filesOfRole (DrumCategory role, const juce::File& folder);

    /** Makes every later pick a function of seed and the set of files. */
    void seed (juce::int64 seed, const juce::StringArray& folderFiles);
    /** Keeps the seeded picks' sorted list in step with a new scan. */
    void folderScanned (const juce::StringArray& folderFiles);

private:
    const SampleCatalogue& catalogue;
    CategoryCorrections& corrections; // both reread their files when another instance wrote them
    NeverPickList& neverPicks;

    juce::Random seededRandom;
    bool picksAreSeeded = false;
    juce::StringArray sortedFolderFiles; // kept only while picks are seeded
    RoleFileLists roleFileLists;
    juce::StringArray correctedRoleFilesByNames, correctedRoleFiles;
};
