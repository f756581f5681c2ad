/*
 * Names each pad by its pitch class; padIndex must be 0 to 11.
 */
#include "PadNotes.h"

const char* PadNotes::nameOf (int padIndex)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[padIndex];
}
