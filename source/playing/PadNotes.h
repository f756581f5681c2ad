#pragma once

/** The note names of the twelve pads, C to B: pad i plays every note whose number mod 12 is i. */
class PadNotes
{
public:
    /** "C", "C#", … "B" for pads 0 to 11. */
    static const char* nameOf (int padIndex);
};
