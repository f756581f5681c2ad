/*
 * Maps pads to MIDI notes by scanning one of two pad-by-note tables, the GM one or the chromatic
 * one, chosen by gmKitMode. runsOf then folds an ascending note list into ranges so a writer can
 * give one region per range.
 */
#include "export/PadNoteMap.h"

#include "playing/GmDrumMap.h"
#include "playing/PadNotes.h"

std::vector<int> PadNoteMap::notesOf (int pad, bool gmKitMode)
{
    const auto& padsByNote = gmKitMode ? GmDrumMap::padsByNote() : GmDrumMap::chromaticPadsByNote();
    std::vector<int> notes;

    // Walking notes upward leaves the list ascending, which runsOf needs to merge neighbours.
    for (size_t note = 0; note < padsByNote.size(); ++note)
        if (padsByNote[note] == pad)
            notes.push_back (static_cast<int> (note));

    return notes;
}

int PadNoteMap::mainNoteOf (int pad, bool gmKitMode)
{
    // The note a General MIDI drum part uses most for each pad's role (Bass Drum 1, not the
    // acoustic bass drum below it).
    static constexpr int gmMainNotes[GmDrumMap::numPads] { 36, 37, 38, 39, 49, 41, 42, 45, 44, 48, 46, 51 };
    // An out-of-range pad is clamped. For example, pad 15 uses index 11 and gives note 47 in the
    // ordinary mode.
    const auto index = juce::jlimit (0, GmDrumMap::numPads - 1, pad);
    return gmKitMode ? gmMainNotes[index] : 36 + index;
}

juce::String PadNoteMap::labelOf (int pad, bool gmKitMode)
{
    return gmKitMode ? juce::String (mainNoteOf (pad, true)) : juce::String (PadNotes::nameOf (pad));
}

std::vector<std::pair<int, int>> PadNoteMap::runsOf (const std::vector<int>& notes)
{
    std::vector<std::pair<int, int>> runs;

    for (const auto note : notes)
    {
        // For example, {36, 37, 38, 48} gives (36, 38) and (48, 48). A repeated note starts a run
        // of its own.
        if (! runs.empty() && runs.back().second + 1 == note)
            runs.back().second = note;
        else
            runs.emplace_back (note, note);
    }

    return runs;
}
