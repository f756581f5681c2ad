#pragma once

#include "picking/KitRollPlanner.h"
#include "picking/PadFilePicker.h"
#include "picking/SimilarSoundFinder.h"
#include "values/PadRoles.h"

#include <juce_core/juce_core.h>

/** Chooses the file Similar sound moves a pad to: the nearest-sounding file of the pad's role
    (any file for a pad without one), from the kit's pack first while rolls keep together,
    passing over files other pads hold, never-picked and silent files and the pad's last few
    files. Message thread, under the pads' lock. */
class SimilarSampleChoice
{
public:
    SimilarSampleChoice (PadFilePicker& picker, KitRollPlanner& planner, int numPads);

    /** The file for pad, given every pad's path (numPads of them) and the folder's files; empty
        when the pad's sound is unknown or nothing qualifies. The pad's walk goes on from it
        once the caller has loaded it. */
    juce::String next (int pad, const PadRole& role, const juce::String* padPaths,
                       const juce::StringArray& folderFiles, const juce::File& folder);

    /** The pad took a file for another reason (a roll): its walk starts afresh. */
    void forget (int pad) { finder.forget (pad); }

private:
    PadFilePicker& picker;
    KitRollPlanner& planner;
    SimilarSoundFinder finder;
};
