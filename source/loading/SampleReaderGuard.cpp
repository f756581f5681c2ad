#include "SampleReaderGuard.h"

#include "SampleHeaderCheck.h"
#include "SampleSizeCheck.h"

std::unique_ptr<juce::AudioFormatReader> SampleReaderGuard::open (juce::AudioFormatManager& formats, const juce::File& file,
                                                                  double playbackRate)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr
        || ! SampleHeaderCheck::isSane (*reader, file)
        || ! SampleSizeCheck::isPlausible (*reader, file.getSize(), playbackRate))
        return nullptr;

    return reader;
}
