/*
 * Each reporter writes "norvik: message" to standard error and returns status 2 or 1.
 */
#include "CommandErrors.h"

#include <iostream>

int CommandErrors::usage (const juce::String& message)
{
    std::cerr << "norvik: " << message << "\nTry 'norvik help'.\n";
    return 2;
}

int CommandErrors::failure (const juce::String& message)
{
    std::cerr << "norvik: " << message << '\n';
    return 1;
}
