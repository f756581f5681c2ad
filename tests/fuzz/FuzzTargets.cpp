#include "FuzzTargets.h"

#include "ValtorineAudioProcessor.h"
#include "kit/KitDocument.h"
#include "kit/StateBlobCheck.h"

#include <cstdlib>

namespace
{
/** Files written by the fuzzers live here; a state naming a folder elsewhere is skipped, so a
    mutated path cannot send the scan through the whole file system. */
const juce::File& sandbox()
{
    static const juce::File folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("norvik-fuzz");
        f.createDirectory();
        return f;
    }();

    return folder;
}

void renderOneBlock (ValtorineAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + pad, static_cast<juce::uint8> (127)), pad);

    processor.processBlock (buffer, midi);
}
} // namespace

namespace FuzzTargets
{
void restoreState (const std::uint8_t* data, std::size_t size)
{
    if (StateBlobCheck::isWellFormedTree (data, size))
    {
        const auto folder = juce::ValueTree::readFromData (data, size).getProperty ("sampleFolder").toString();

        if (folder.isNotEmpty() && ! folder.startsWith (sandbox().getFullPathName()))
            return;
    }

    ValtorineAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));
    renderOneBlock (processor);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
}

void loadSampleFile (const std::uint8_t* data, std::size_t size)
{
    static const char* extensions[] = { ".wav", ".aiff", ".flac", ".ogg", ".mp3" };

    if (size == 0)
        return;

    const auto file = sandbox().getChildFile ("input").withFileExtension (extensions[data[0] % 5]);
    file.replaceWithData (data + 1, size - 1);

    // No host rate: the decoded audio is installed as it is. Rate conversion is exercised by
    // the ordinary tests; here every second goes to the decoders.
    ValtorineAudioProcessor processor;
    processor.loadSampleFromFile (0, file);
    renderOneBlock (processor);
    file.deleteFile();
}

void readKitText (const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));

    if (const auto kit = KitDocument::fromJson (text))
    {
        const auto written = kit->toJson();
        const auto reread = KitDocument::fromJson (written);

        // What the kit code writes, it must read back unchanged.
        if (! reread.has_value() || reread->toJson() != written)
            std::abort();
    }
}
} // namespace FuzzTargets
