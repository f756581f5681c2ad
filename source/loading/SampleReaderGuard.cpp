/*
 * Opens a reader only when the file's bytes match a known format and a stream can be made. It is
 * kept only if its header is sane and its claimed length is plausible for playbackRate.
 */
#include "SampleReaderGuard.h"

#include "SampleFormatSniffer.h"
#include "SampleHeaderCheck.h"
#include "SampleSizeCheck.h"

std::unique_ptr<juce::AudioFormatReader> SampleReaderGuard::open (juce::AudioFormatManager& formats, const juce::File& file,
                                                                  double playbackRate)
{
    auto* format = SampleFormatSniffer::formatFor (formats, file);
    // No stream is opened when no format claims the file, so the null check below covers both
    // cases.
    auto stream = format != nullptr ? file.createInputStream() : nullptr;

    if (stream == nullptr)
        return nullptr;

    // The format deletes the stream when it cannot open it, and owns it when it can.
    std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (stream.release(), true));

    if (reader == nullptr
        || ! SampleHeaderCheck::isSane (*reader, file)
        || ! SampleSizeCheck::isPlausible (*reader, file.getSize(), playbackRate))
        return nullptr;

    return reader;
}
