#pragma once

/** How a kit model is applied, which differs by where it comes from: a host restores a project
    exactly as saved, a kit file is a fresh roll with the kit's choices on top, undo goes back to
    what the pads were. One apply (ValtorineAudioProcessor::applyKit) follows these rules. */
struct KitApplyPolicy
{
    enum class Folder
    {
        fromStoredFlag,      // the stored folder and flag; a folder gone or relative loads nothing
        keepCurrentWhenGone, // an existing folder becomes the sample folder and re-rolls every
                             // unlocked pad, so a pad whose sample is gone keeps a fresh pick;
                             // a folder gone leaves the current one
        exact,               // the model's folder, gone or not
    };

    enum class Roles
    {
        exact,               // mode, roles and fallback marks of every pad as the model has them
        modeThenListedPads,  // the mode gives every pad its roles, then the listed pads take the model's
    };

    Folder folder;
    Roles roles;
    /** A pad already playing the model's file keeps its audio rather than decoding it again. */
    bool keepsPadsOfTheSameFile;
    /** A sample that cannot be loaded leaves the pad as it is (else the pad is silent and
        marked missing under the stored name and path, so a later save keeps the reference). */
    bool unplayableSampleKeepsPad;
    /** A sample that is gone may be relinked to its one namesake in the folder (a user setting). */
    bool relinks;
    /** The undo history is cleared, and an open window told: the host replaced the pads wholesale. */
    bool isHostRestore;
    /** A locked pad whose sample cannot be loaded is silent and marked missing even where
        unplayableSampleKeepsPad holds: the command renders exactly the kit's locked files, since
        what the pad held before was only the command's own random fill. */
    bool lockedPadsKeepTheKitsWord = false;
    /** The model's groove settings become the groove's; undo leaves them as the user has them. */
    bool takesGroove = true;

    static KitApplyPolicy hostState() { return { Folder::fromStoredFlag, Roles::exact, false, false, true, true, false }; }
    static KitApplyPolicy kitFile() { return { Folder::keepCurrentWhenGone, Roles::modeThenListedPads, false, true, true, false, false }; }
    static KitApplyPolicy kitFileForCommand() { return { Folder::keepCurrentWhenGone, Roles::modeThenListedPads, false, true, true, false, true }; }
    static KitApplyPolicy undo() { return { Folder::exact, Roles::exact, true, false, false, false, false, false }; }
};

/** What an apply did that the window reports. */
struct KitApplied
{
    bool folderChanged = false; // the kit's folder became the sample folder
    int relinkedPads = 0;       // pads given the one file of their missing sample's name
};
