#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

/** A MIDI file's channel events, every track merged, at the frame each falls on at a sample rate. */
class MidiSchedule
{
public:
    struct Event
    {
        juce::int64 frame;
        juce::MidiMessage message;
    };

    /** Nothing if the file cannot be opened or is not a standard MIDI file. */
    static std::optional<MidiSchedule> load (const juce::File& file, double sampleRate);
    /** The same for a MIDI file already in memory. */
    static std::optional<MidiSchedule> of (const juce::MidiFile& midiFile, double sampleRate);

    /** The frame of the last note-on, or nothing when the file plays no note. */
    std::optional<juce::int64> lastNoteFrame() const;

    /** Adds the events of frames [startFrame, startFrame + numFrames) to buffer, at their
        positions within that block. */
    void addBlockEvents (juce::MidiBuffer& buffer, juce::int64 startFrame, int numFrames) const;

private:
    std::vector<Event> events; // in frame order, ties in the file's order
};
