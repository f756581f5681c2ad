#pragma once

#include "LibraryPacks.h"
#include "PadFilePicker.h"

/** Picks a pad's file within the kit's pack: a free file of the pad's role in the pack; when
    the pack has none, the file of that role whose recording sounds nearest the pack's
    (SoundCharacter); when the library knows nothing of the sound yet, a pick as without a
    pack. Used under the processor's pad state lock. */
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
    PadFilePicker& picker;
    LibraryPacks& packs;
};
