#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** The one place a sample file's reader is made: the pads' loads, the library's analysis and the
    command all open files through it, so each file gets the reader its bytes call for
    (SampleFormatSniffer) and a damaged or hostile header is refused before any sample is read
    or any buffer is sized from it (SampleHeaderCheck, SampleSizeCheck).
    Any thread but the audio thread; the AudioFormatManager must not be shared across threads. */
class SampleReaderGuard
{
public:
    /** A reader for file whose header is sane and whose claimed length fits a pad, converted to
        playbackRate when that is above 0; nullptr for anything else, like a file no format opens. */
    static std::unique_ptr<juce::AudioFormatReader> open (juce::AudioFormatManager& formats, const juce::File& file,
                                                          double playbackRate = 0.0);
};
