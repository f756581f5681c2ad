#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** The audio formats Norvik reads, in one place for the processor, the library's analysis and
    the command. */
class SampleFormats
{
public:
    /** The framework's basic formats and, where no Core Audio reader opens MP3, libmpg123. */
    static void registerAll (juce::AudioFormatManager& formats);
};
