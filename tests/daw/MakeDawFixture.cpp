// Writes what the DAW round trip starts from: a folder of twelve short 44.1 kHz hits (one
// pitch per pad, each at full level on its first frame, so its onset is unambiguous), a MIDI
// groove that plays every pad on spaced, off-grid positions, and the processor state that
// holds those samples, made by the real processor.
//
// Usage: NorvikDawFixture <out-dir>
//   writes <out-dir>/samples/pad-NN.wav, <out-dir>/pad-frequencies.txt (one line per pad, Hz),
//   <out-dir>/groove.mid and <out-dir>/state.bin

#include "ProcessorHarness.h"
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"
#include "grooves/GrooveLibrary.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr double sampleFileRate = 44100.0;
constexpr int hitFrames = 3528;      // 80 ms at 44.1 kHz
constexpr double hitDecaySeconds = 0.015;
constexpr int ticksPerQuarter = 960;
constexpr int notesInGroove = 24;
constexpr int ticksBetweenNotes = 480; // 250 ms at 120 bpm: hits never overlap

// Pad k rings at 300 Hz * 2^(k/2): half an octave apart, so each hit names its pad.
double padFrequency (int pad) { return 300.0 * std::pow (2.0, pad / 2.0); }

bool writeSamples (const juce::File& folder, const juce::File& frequencyList)
{
    juce::String frequencies;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        const auto frequency = padFrequency (pad);
        // A cosine starts at its peak: the hit is at full level on frame 0.
        const auto hit = [frequency] (int, int frame)
        {
            const auto t = frame / sampleFileRate;
            return static_cast<float> (std::cos (juce::MathConstants<double>::twoPi * frequency * t)
                                       * std::exp (-t / hitDecaySeconds));
        };

        if (! TestAudioFiles::write (folder.getChildFile (juce::String::formatted ("pad-%02d.wav", pad)),
                                     2, hitFrames, sampleFileRate, hit, 24))
            return false;

        frequencies << juce::String (frequency, 6) << "\n";
    }

    return frequencyList.replaceWithText (frequencies);
}

/** Every pad twice, in a scrambled order, across octaves, channels and velocities, each note a
    different number of ticks off the half-beat grid so that no onset sits on a block boundary
    by chance. */
juce::MidiFile makeGroove()
{
    juce::MidiMessageSequence tempoTrack;
    tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0); // 120 bpm
    tempoTrack.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);

    juce::MidiMessageSequence notes;

    for (int i = 0; i < notesInGroove; ++i)
    {
        const auto pad = (i * 5) % 12;
        const auto noteNumber = 12 * (2 + i % 5) + pad;
        const auto channel = 1 + (i * 3) % 16;
        const auto velocity = static_cast<juce::uint8> (40 + (i * 37) % 88);
        const auto tick = i * ticksBetweenNotes + (i * 7) % 13;

        notes.addEvent (juce::MidiMessage::noteOn (channel, noteNumber, velocity), tick);
        notes.addEvent (juce::MidiMessage::noteOff (channel, noteNumber), tick + ticksBetweenNotes / 2);
    }

    notes.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    file.addTrack (tempoTrack);
    file.addTrack (notes);
    return file;
}

bool writeState (const juce::File& folder, const juce::File& stateFile)
{
    // Locked, so that nothing the host does can re-roll the kit under the test. A groove of
    // its own, away from the defaults, which the host must keep and which must never sound in
    // its export: the play state is not kept, and an offline render plays no groove anyway.
    const auto state = ProcessorHarness::stateWithPadFiles (folder, [&folder] (int pad)
    {
        return folder.getChildFile (juce::String::formatted ("pad-%02d.wav", pad));
    }, true, [] (ValtorineAudioProcessor& processor)
    {
        processor.setGroove (GrooveLibrary::indexOf ("Funk"));
        processor.setGrooveTempo (97);
        processor.setRollEveryBars (2);
    });

    return state.has_value() && stateFile.replaceWithData (state->getData(), state->getSize());
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: NorvikDawFixture <out-dir>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto samples = out.getChildFile ("samples");
    samples.deleteRecursively();

    if (! out.createDirectory() || ! writeSamples (samples, out.getChildFile ("pad-frequencies.txt")))
    {
        std::cerr << "could not write the samples to " << samples.getFullPathName() << "\n";
        return 1;
    }

    juce::FileOutputStream midi (out.getChildFile ("groove.mid"));
    midi.setPosition (0);
    midi.truncate();

    if (! midi.openedOk() || ! makeGroove().writeTo (midi, 1) || ! (midi.flush(), midi.getStatus().wasOk()))
    {
        std::cerr << "could not write groove.mid\n";
        return 1;
    }

    if (! writeState (samples, out.getChildFile ("state.bin")))
    {
        std::cerr << "could not write state.bin\n";
        return 1;
    }

    std::cout << "fixture: " << out.getFullPathName() << "\n";
    return 0;
}
