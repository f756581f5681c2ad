#pragma once

#include <juce_core/juce_core.h>

/** norvik classify [--ignore-names] FOLDER...: one line per sample file in scan order,
    "category<TAB>source<TAB>path", and the number of files per category on standard error. */
class ClassifyCommand
{
public:
    /** arguments are those after the command's name. Returns the process's exit status. */
    static int run (const juce::StringArray& arguments);
};
