#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Sample files whose headers lie: sizes a reader cannot read, channel counts and rates no
    recording has, data that is not in the file. Each is a few hundred bytes, written by hand
    so that every field can be set to what a damaged or hostile file holds. */
namespace HostileHeaders
{
    struct File
    {
        juce::String what;     // what the header claims, for the test's message
        juce::String fileName; // its format's extension; no drum words, so only its sound can name it
        juce::MemoryBlock bytes;
    };

    /** WAV, AIFF, FLAC and Ogg Vorbis files that every reader guard must refuse. Writes the
        well-formed sources of the FLAC and Ogg cases into scratch. */
    std::vector<File> all (const juce::File& scratch);
}
