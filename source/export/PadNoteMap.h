#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Which MIDI notes play a pad, as the processor routes them: in GM kit mode the General MIDI
    drum map's notes, otherwise every note n with n % 12 equal to the pad. Any thread. */
class PadNoteMap
{
public:
    /** The pad's notes, lowest first. */
    static std::vector<int> notesOf (int pad, bool gmKitMode);

    /** The one note a format with a single note per instrument gets: the General MIDI note of
        the pad's role in GM kit mode (kick 36, snare 38, …), else 36 + pad (C1 to B1). */
    static int mainNoteOf (int pad, bool gmKitMode);

    /** How file names say the pad's note: "C", "C#", … in the ordinary mode (the pad plays that
        note in every octave), the main note's number in GM kit mode. */
    static juce::String labelOf (int pad, bool gmKitMode);

    /** The notes as runs of consecutive numbers, each as its first and last note. */
    static std::vector<std::pair<int, int>> runsOf (const std::vector<int>& notes);
};
