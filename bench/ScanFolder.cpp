// Runs the folder scan alone on the folder named, for timing it as a whole process against
// find(1) on the same tree: prints how many sample files it found; with --list each path, one a
// line, so two builds' results can be compared byte for byte; with --memory also the heap the
// result holds, in all and per file found.
#include "picking/SampleFolderScanner.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace
{
size_t heapInUse()
{
    const auto info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}
} // namespace

int main (int argc, char* argv[])
{
    const bool list = argc == 3 && std::strcmp (argv[1], "--list") == 0;
    const bool memory = argc == 3 && std::strcmp (argv[1], "--memory") == 0;

    if (argc != 2 && ! list && ! memory)
    {
        std::fprintf (stderr, "usage: NorvikScanFolder [--list | --memory] FOLDER\n");
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[argc - 1]));
    const auto heapBefore = heapInUse();
    const auto files = SampleFolderScanner::findSampleFiles (folder);
    const auto heapHeld = heapInUse() - heapBefore;

    if (list)
        for (const auto& path : files)
            std::printf ("%s\n", path.toRawUTF8());
    else
        std::printf ("%d\n", files.size());

    if (memory)
        std::printf ("result holds %zu bytes, %.1f per file found\n", heapHeld, files.isEmpty() ? 0.0 : double (heapHeld) / files.size());

    return 0;
}
