// Prepares a home folder in which the standalone app opens on the pad view: a sample folder of
// short, distinctly named hits, and the app's settings file holding a processor state (made by
// the real processor) with that folder loaded and a different hit on each of the twelve pads,
// none locked, so that Randomize changes every pad.
//
// Usage: NorvikStandaloneFixture <home>
//   writes <home>/samples/hit-NN.wav and the settings file the standalone holder reads at
//   start-up (<home>/.config/<app name>.settings); prints the settings file's path.

#include "ProcessorHarness.h"
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr int hitsInFolder = 40;
constexpr double sampleFileRate = 44100.0;
constexpr int hitFrames = 2205; // 50 ms

// The pads show the first characters of a name: these differ within them.
juce::String hitName (int hit) { return juce::String::formatted ("hit-%02d", hit); }

bool writeHits (const juce::File& folder)
{
    for (int hit = 0; hit < hitsInFolder; ++hit)
    {
        // A pitch of its own per file, so that nothing takes two hits for copies of one sound.
        const auto frequency = 150.0 * std::pow (2.0, hit / 8.0);
        const auto decaying = [frequency] (int, int frame)
        {
            const auto t = frame / sampleFileRate;
            return static_cast<float> (0.8 * std::sin (juce::MathConstants<double>::twoPi * frequency * t)
                                       * std::exp (-t / 0.01));
        };

        if (! TestAudioFiles::write (folder.getChildFile (hitName (hit) + ".wav"), 1, hitFrames, sampleFileRate, decaying))
            return false;
    }

    return true;
}

bool writeSettings (const juce::File& home, const juce::File& folder)
{
    // None locked, so that Randomize changes every pad.
    const auto state = ProcessorHarness::stateWithPadFiles (folder, [&folder] (int pad)
    {
        return folder.getChildFile (hitName (pad) + ".wav");
    }, false);

    if (! state.has_value())
        return false;

    // The options the standalone app gives its settings, with its home folder made explicit.
    juce::PropertiesFile::Options options;
    options.applicationName = JucePlugin_Name;
    options.filenameSuffix = ".settings";
    options.folderName = home.getChildFile (".config").getFullPathName();

    juce::PropertiesFile settings (options);
    // The key and encoding under which the standalone holder saves and restores the state.
    settings.setValue ("filterState", state->toBase64Encoding());

    if (! settings.save())
        return false;

    std::cout << settings.getFile().getFullPathName() << "\n";
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: NorvikStandaloneFixture <home>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto home = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto samples = home.getChildFile ("samples");

    if (! writeHits (samples))
    {
        std::cerr << "could not write the samples to " << samples.getFullPathName() << "\n";
        return 1;
    }

    if (! writeSettings (home, samples))
    {
        std::cerr << "could not write the standalone's settings under " << home.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
