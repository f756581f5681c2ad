#pragma once

#include <juce_core/juce_core.h>

/** Reports a command's errors on standard error, as "norvik: message", and gives its exit status. */
class CommandErrors
{
public:
    /** For a command typed wrongly: status 2, with a pointer to the help. */
    static int usage (const juce::String& message);
    /** For a command that could not do its work: status 1. */
    static int failure (const juce::String& message);
};
