#pragma once

#include "KitDocument.h"

#include <vector>

/** The per-user folder of kit files: one "<name>.json" per kit, directly inside
    "Tarnwick/Norvik/kits" below the application-data folder.

    Every call resolves the folder afresh and creates it when missing, so a folder removed
    while the plug-in runs comes back on the next use. Kit files are only ever written or
    deleted directly inside that folder: names that would reach elsewhere are refused. */
class KitFolder
{
public:
    static constexpr const char* kitFileExtension = ".json";

    /** Path separators on one platform or another; a name holding one would put the file into
        another folder, or make it unsaveable when the kits move to another system. */
    static constexpr const char* forbiddenNameCharacters = "/\\:";

    /** The kits folder, created with any missing parents if it does not exist. A plain file in
        its place is left alone: listing then finds nothing and saves fail. */
    static juce::File getKitsDirectory();

    struct ListedKit
    {
        int id = 0;         // position in the listing, counted from 1
        juce::String name;  // file name without ".json"
        juce::File file;
    };

    /** The kits in the order the folder listing returns them (unsorted), hidden files included,
        subfolders not searched. A file whose name could not be typed as a kit name (holding a
        forbidden character) is left out, as it could be neither loaded nor deleted by name. */
    static std::vector<ListedKit> listKits();

    /** What a typed kit name stands for. */
    struct NameResolution
    {
        enum class Status { valid, emptyName, unsafeName };

        Status status = Status::emptyName;
        juce::File file;              // the kit file, only when valid (it may not exist yet)
        juce::String refusalMessage;  // the text to show, only for unsafeName

        bool isValid() const noexcept { return status == Status::valid; }
    };

    /** Resolves a name, exactly as typed (no trimming), to its file directly inside the kits
        folder. An empty name is refused without a message; a name holding a forbidden
        character is refused with a message that names them. */
    static NameResolution resolveKitName (const juce::String& name);

    /** Writes kit as the file of the named kit, replacing any file of that name in one step
        (written to a hidden temporary file first), so a failed write never leaves a truncated
        kit behind. Returns false if the name is refused or anything in the write fails. */
    static bool saveKit (const juce::String& name, const KitDocument& kit);

    struct LoadResult
    {
        enum class Status { loaded, notFound, unreadable, notAnObject };

        Status status = Status::notFound;
        KitDocument kit;  // filled only when loaded

        bool succeeded() const noexcept { return status == Status::loaded; }
    };

    /** Reads the named kit's file. notFound covers a refused name and a file that is missing
        or is a directory; notAnObject covers empty files, syntax errors and top-level arrays. */
    static LoadResult loadKit (const juce::String& name);

    /** Deletes the named kit's file. True only if this call removed an existing file: a refused
        name, a missing file or a directory of that name give false and are left alone. */
    static bool deleteKit (const juce::String& name);
};
