#pragma once

#include <juce_core/juce_core.h>

/** What to call a pack when telling the user where a roll came from: the folder most of its
    files sit in. Any thread. */
class PackName
{
public:
    static juce::String of (const juce::StringArray& files);
};
