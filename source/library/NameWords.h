#pragma once

#include <juce_core/juce_core.h>

/** Splits a file or folder name into the lower-case words a sample library's naming puts in it. */
class NameWords
{
public:
    /** Breaks at every character that is neither a letter nor a digit, between a lower-case and
        an upper-case letter ("HatClosed"), before the last capital of a run that goes on in lower
        case ("HHClosed"), and between letters and digits ("BD808"). Digit runs are kept as words. */
    static juce::StringArray split (const juce::String& name);
};
