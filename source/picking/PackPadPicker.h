#pragma once

#include "LibraryPacks.h"
#include "PadFilePicker.h"

/** Picks a pad's file within the kit's pack. A pad with a role takes a free file the names
    place in the role from the pack; else one of the pack's whose names left a few categories
    open, the role among them, and whose sound is sure of the role; when the pack has neither, the
    named one whose recording sounds nearest the pack's (SoundCharacter); only then a file its
    sound alone places in the role, in the pack or nearest it, as a pick without a pack prefers
    the names too. When the
    library knows nothing of the sound yet, a pick as without a pack. Used under the
    processor's pad state lock. */
class PackPadPicker
{
public:
    PackPadPicker (PadFilePicker& picker, LibraryPacks& packs);

    /** A file for a pad of the role in pack, a pack of what packs.packs() last returned;
        folderFiles (in the picker's pick order) are what it was given. */
    PadFilePicker::Pick pick (int pack, const PadRole& role, const juce::StringArray& folderFiles,
                              const juce::File& folder, const juce::StringArray& heldElsewhere);

    /** Of candidates, the takeable file outside the pack whose recording is nearest the pack's;
        empty when the sound of the pack or of every candidate is unknown. */
    juce::String nearestToPack (int pack, const juce::StringArray& candidates,
                                const std::function<bool (const juce::String&)>& takeable);

private:
    /** Whether the file's names, read below folder, leave its category open among a few that
        include category, and its sound is sure it is category among them. */
    bool namesNarrowedAndSoundIsSure (const juce::String& path, const juce::File& folder, DrumCategory category);

    /** The belief among what the names allow from which a choice the sound made stands with
        the pack's named files. */
    static constexpr float sureBelief = 0.55f;

    PadFilePicker& picker;
    LibraryPacks& packs;
};
