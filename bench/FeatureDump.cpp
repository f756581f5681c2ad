// Prints the sound features of every file named on standard input, one line each:
//   path <TAB> scaled values (what the classifier is fitted on) <TAB> raw values
// or "path <TAB> -" when the file gives none. scripts/fit-sound-classifier.py reads it.
#include "library/SoundFeatures.h"
#include "loading/SampleFormats.h"

#include <iostream>
#include <string>

namespace
{
void printValues (const SoundFeatures::Vector& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        std::cout << (i == 0 ? "" : " ") << values[i];
}
} // namespace

int main()
{
    juce::AudioFormatManager formats;
    SampleFormats::registerAll (formats);

    std::cout.precision (7);
    std::string path;

    while (std::getline (std::cin, path))
    {
        if (path.empty())
            continue;

        std::cout << path << '\t';

        if (const auto features = SoundFeatures::analyse (juce::File (juce::String::fromUTF8 (path.c_str())), formats))
        {
            printValues (features->toScaledVector());
            std::cout << '\t';
            printValues (features->toValues());
        }
        else
        {
            std::cout << '-';
        }

        std::cout << '\n';
    }

    return 0;
}
