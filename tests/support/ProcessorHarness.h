#pragma once

#include "ValtorineAudioProcessor.h"

#include <functional>
#include <optional>
#include <vector>

/** Drives a processor the way a plug-in client does: blocks rendered under the callback lock. */
namespace ProcessorHarness
{
    struct Note
    {
        int frame;
        int noteNumber;
        int velocity;
        int channel = 1;
    };

    /** Renders one block of numFrames frames with the given note-ons into numChannels channels. */
    juce::AudioBuffer<float> render (ValtorineAudioProcessor& processor, int numFrames,
                                     const std::vector<Note>& notes = {}, int numChannels = 2);

    /** Renders with an arbitrary MIDI buffer. */
    juce::AudioBuffer<float> render (ValtorineAudioProcessor& processor, int numFrames,
                                     juce::MidiBuffer& midi, int numChannels = 2);

    /** Puts a two-channel sample straight into a pad slot, as a finished load leaves it. */
    void setPadSample (ValtorineAudioProcessor& processor, int pad, const std::vector<float>& left,
                       const std::vector<float>& right);

    /** The processor's state, as a host saves it. */
    juce::MemoryBlock saveState (ValtorineAudioProcessor& processor);

    /** Gives the processor a state, as a host restores one. */
    void restoreState (ValtorineAudioProcessor& processor, const juce::MemoryBlock& state);

    /** The state a fresh processor saves with folder as its sample folder and fileForPad (pad)
        loaded on every pad, each pad locked if lockPads. Nullopt, naming the pad on standard
        error, when a pad's file does not load. */
    std::optional<juce::MemoryBlock> stateWithPadFiles (const juce::File& folder,
                                                        const std::function<juce::File (int pad)>& fileForPad,
                                                        bool lockPads,
                                                        const std::function<void (ValtorineAudioProcessor&)>& alsoSet = {});

    /** A pad sample whose every frame holds value on both channels. */
    void setPadConstant (ValtorineAudioProcessor& processor, int pad, int numFrames, float value);

    /** Has the groove's watch make the roll for the next bar line, trying again each
        millisecond (as the watch does on its next tick) while another thread holds the pads'
        state, for up to five seconds; whether the roll was made. */
    bool rollForTheNextBar (ValtorineAudioProcessor& processor);
}
