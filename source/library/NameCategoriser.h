#pragma once

#include "values/DrumCategory.h"

#include <optional>
#include <vector>

/** Decides a sample's category from the words in its file name and in the names of the folders
    that hold it, when those words say what it is. */
class NameCategoriser
{
public:
    struct Decision
    {
        DrumCategory category;
        CategorySource source; // name or folder
        /** Empty when the names are sure. Otherwise the categories they leave open, category
            being the first named: "Crash Ride 18" (crash or ride), or a hi-hat no name gives
            the playing of ("HH 01": closed by default, open or pedal too). The sound may
            choose better among them. */
        DrumCategorySet leftOpen {};
    };

    /** What one name (a file name without its extension, or a folder name) says. */
    struct Reading
    {
        std::optional<DrumCategory> category;
        /** True when the category is a hi-hat, whose playing a nearer name may correct. */
        bool isHat = false;
        /** The playing of a hi-hat the name gives, even when it names no instrument ("Open"). */
        std::optional<DrumCategory> hatPlaying;
        /** Every category the name's instrument words could mean, when more than one. */
        DrumCategorySet leftOpen {};
    };

    static Reading read (const juce::String& name);

    /** The file name decides if it can; otherwise the nearest folder between root and the file
        that can. Folders at or above root never count: their names describe where the library
        lives, not its sounds. A hi-hat named without its playing takes the playing from the
        nearest name that gives one ("Open Hats/Closed 1.wav" is closed), and is closed when
        none does, leaving the playing open. Nothing when no name decides. */
    static std::optional<Decision> categorise (const juce::File& file, const juce::File& root);

    /** What the names of folder and its parents up to, not including, root say; nearest first.
        A folder's files share these, so a survey of many files reads each folder once. */
    static std::vector<Reading> readFolders (const juce::File& folder, const juce::File& root);

    /** categorise() from readings already made: the file name's and its folders'. */
    static std::optional<Decision> decide (const Reading& fileName, const std::vector<Reading>& folders);
};
