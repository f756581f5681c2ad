// Writes the fuzzers' starting inputs into the folder given as the only argument:
// state/ (blobs saved by real processors), kit/ (kit texts) and sample/ (one selector byte, then a small WAV,
// AIFF, FLAC, Ogg or MP3 file, matching FuzzTargets::loadSampleFile).
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"
#include "kit/KitDocument.h"

#include <iostream>

namespace
{
void writeSampleSeed (const juce::File& seeds, const juce::File& source, juce::uint8 selector)
{
    juce::MemoryBlock bytes;
    source.loadFileAsData (bytes);

    juce::MemoryOutputStream seed;
    seed.writeByte (static_cast<char> (selector));
    seed << bytes;
    seeds.getChildFile ("sample/" + source.getFileName()).replaceWithData (seed.getData(), seed.getDataSize());
}

void writeStateSeed (const juce::File& seeds, ValtorineAudioProcessor& processor, const juce::String& name)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    seeds.getChildFile ("state/" + name).replaceWithData (state.getData(), state.getSize());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: NorvikMakeFuzzSeeds <output folder>\n";
        return 2;
    }

    const juce::File seeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    seeds.getChildFile ("sample").createDirectory();
    seeds.getChildFile ("state").createDirectory();
    seeds.getChildFile ("kit").createDirectory();

    const auto samples = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("norvik-fuzz/samples");
    const char* names[] = { "seed.wav", "seed.aiff", "seed.flac", "seed.ogg" };

    for (juce::uint8 i = 0; i < 4; ++i)
    {
        const auto file = samples.getChildFile (names[i]);
        TestAudioFiles::write (file, 1 + i % 2, 200, 22050.0, TestAudioFiles::ramp());
        writeSampleSeed (seeds, file, i);
    }

    writeSampleSeed (seeds, juce::File (NORVIK_TEST_FIXTURES_DIR).getChildFile ("click.mp3"), 4);

    ValtorineAudioProcessor fresh;
    writeStateSeed (seeds, fresh, "fresh");

    // Pads filled in a fixed order (not by random pick), so the seeds are the same every time.
    ValtorineAudioProcessor loaded;
    loaded.sampleFolder = samples;
    loaded.folderLoaded = true;

    for (int pad = 0; pad < 4; ++pad)
        loaded.loadSampleFromFile (pad, samples.getChildFile (names[pad]));

    loaded.padLocked[3] = true;
    writeStateSeed (seeds, loaded, "loaded");

    KitDocument kit;
    kit.folderPath = samples.getFullPathName();

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        kit.pads.push_back ({ loaded.padSamplePaths[pad] + (pad == 1 ? juce::String::fromUTF8 ("\xc3\xa9\t\"") : juce::String()), pad % 3 == 0 });

    seeds.getChildFile ("kit/full.json").replaceWithText (kit.toJson());
    seeds.getChildFile ("kit/folder-only.json").replaceWithText ("{\"folderPath\": \"/samples\"}");
    return 0;
}
