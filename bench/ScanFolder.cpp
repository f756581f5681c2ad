// Runs the folder scan alone on the folder named, for timing it as a whole process against
// find(1) on the same tree: prints how many sample files it found, or with --list each path,
// one a line, so two builds' results can be compared byte for byte.
#include "picking/SampleFolderScanner.h"

#include <cstdio>
#include <cstring>

int main (int argc, char* argv[])
{
    const bool list = argc == 3 && std::strcmp (argv[1], "--list") == 0;

    if (argc != 2 && ! list)
    {
        std::fprintf (stderr, "usage: NorvikScanFolder [--list] FOLDER\n");
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[argc - 1]));
    const auto files = SampleFolderScanner::findSampleFiles (folder);

    if (list)
        for (const auto& path : files)
            std::printf ("%s\n", path.toRawUTF8());
    else
        std::printf ("%d\n", files.size());

    return 0;
}
