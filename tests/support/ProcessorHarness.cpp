/*
 * Helpers that drive a ValtorineAudioProcessor from tests: they render blocks and load pad samples
 * under the processor's callback lock, save and restore its state as a host would, and poll its
 * groove watch. render with notes converts them to a MidiBuffer and renders with it.
 */
#include "ProcessorHarness.h"

#include <iostream>

namespace ProcessorHarness
{
juce::AudioBuffer<float> render (ValtorineAudioProcessor& processor, int numFrames, juce::MidiBuffer& midi, int numChannels)
{
    // Rendering starts from silence, so any nonzero sample in the result came from the processor.
    juce::AudioBuffer<float> buffer (numChannels, numFrames);
    buffer.clear();

    // Holding the callback lock, as a host does around processBlock, also keeps setPadSample from
    // changing pads mid-block.
    const juce::ScopedLock renderLock (processor.getCallbackLock());
    processor.processBlock (buffer, midi);
    return buffer;
}

juce::AudioBuffer<float> render (ValtorineAudioProcessor& processor, int numFrames, const std::vector<Note>& notes, int numChannels)
{
    juce::MidiBuffer midi;

    for (const auto& note : notes)
        midi.addEvent (juce::MidiMessage::noteOn (note.channel, note.noteNumber, static_cast<juce::uint8> (note.velocity)), note.frame);

    return render (processor, numFrames, midi, numChannels);
}

void setPadSample (ValtorineAudioProcessor& processor, int pad, const std::vector<float>& left, const std::vector<float>& right)
{
    // The left channel sets the length; right must hold at least as many samples.
    const auto length = static_cast<int> (left.size());
    juce::AudioBuffer<float> sample (2, length);

    for (int i = 0; i < length; ++i)
    {
        sample.setSample (0, i, left[static_cast<size_t> (i)]);
        sample.setSample (1, i, right[static_cast<size_t> (i)]);
    }

    // Buffer, length and position change together under the lock render takes, so a block never
    // sees a mismatched length.
    const juce::ScopedLock renderLock (processor.getCallbackLock());
    processor.padBuffers[pad] = std::move (sample);
    processor.padLengths[pad] = length;
    processor.padPositions[pad] = -1;
}

juce::MemoryBlock saveState (ValtorineAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void restoreState (ValtorineAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

std::optional<juce::MemoryBlock> stateWithPadFiles (const juce::File& folder,
                                                    const std::function<juce::File (int pad)>& fileForPad,
                                                    bool lockPads,
                                                    const std::function<void (ValtorineAudioProcessor&)>& alsoSet)
{
    ValtorineAudioProcessor processor;
    processor.sampleFolder = folder;
    // Set directly so the pad loads below run without scanning the folder first.
    processor.folderLoaded = true;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        // The first pad whose load fails or leaves no frames ends the whole build.
        if (! processor.loadSampleFromFile (pad, fileForPad (pad)) || processor.padLengths[pad] == 0)
        {
            std::cerr << "pad " << pad << " did not load its sample\n";
            return std::nullopt;
        }

        processor.padLocked[pad] = lockPads;
    }

    // Runs after the loads, so its changes to the processor go into the saved state.
    if (alsoSet)
        alsoSet (processor);

    return saveState (processor);
}

bool rollForTheNextBar (ValtorineAudioProcessor& processor)
{
    const auto rollsBefore = processor.grooveRollCount();

    // 5000 tries with a 1 ms sleep bound the wait at about five seconds.
    for (int tick = 0; tick < 5000 && processor.grooveRollCount() == rollsBefore; ++tick)
    {
        processor.followGroove();

        if (processor.grooveRollCount() == rollsBefore)
            juce::Thread::sleep (1);
    }

    // Exactly one new roll counts as success; none or more than one gives false.
    return processor.grooveRollCount() == rollsBefore + 1;
}

void setPadConstant (ValtorineAudioProcessor& processor, int pad, int numFrames, float value)
{
    const std::vector<float> frames (static_cast<size_t> (numFrames), value);
    setPadSample (processor, pad, frames, frames);
}
} // namespace ProcessorHarness
