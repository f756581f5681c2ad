/*
 * Turns a standard MIDI file into a list of channel events, each stamped with the sample frame it
 * lands on, so a block-by-block renderer can take just the events inside each block. load reads
 * the file and hands it to of. of converts tick times to seconds, merges every track and
 * stable-sorts the events by frame. lastNoteFrame and addBlockEvents then read that sorted list.
 */
#include "MidiSchedule.h"

#include <algorithm>
#include <cmath>

std::optional<MidiSchedule> MidiSchedule::load (const juce::File& file, double sampleRate)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;

    // An unreadable path, a folder or a file that does not parse as MIDI gives nothing, not an
    // empty schedule.
    if (! stream.openedOk() || file.isDirectory() || ! midiFile.readFrom (stream))
        return std::nullopt;

    return of (midiFile, sampleRate);
}

std::optional<MidiSchedule> MidiSchedule::of (const juce::MidiFile& file, double sampleRate)
{
    // Copied because convertTimestampTicksToSeconds rewrites the timestamps in place, and the
    // caller's file is const.
    auto midiFile = file;
    midiFile.convertTimestampTicksToSeconds();
    MidiSchedule schedule;

    for (int track = 0; track < midiFile.getNumTracks(); ++track)
    {
        for (const auto* holder : *midiFile.getTrack (track))
        {
            const auto& message = holder->message;

            // Meta events carry nothing for the processor to play. Tempo changes are already
            // folded into the seconds computed above.
            if (message.isMetaEvent() || message.getTimeStamp() < 0.0)
                continue;

            // Rounded to the nearest frame: at 48000 Hz, an event at 0.5 s lands on frame 24000.
            const auto frame = static_cast<juce::int64> (std::llround (message.getTimeStamp() * sampleRate));
            schedule.events.push_back ({ frame, message });
        }
    }

    // Stable, so events that share a frame keep their order by track, then by place within the
    // track.
    std::stable_sort (schedule.events.begin(), schedule.events.end(),
                      [] (const Event& a, const Event& b) { return a.frame < b.frame; });
    return schedule;
}

std::optional<juce::int64> MidiSchedule::lastNoteFrame() const
{
    for (auto event = events.rbegin(); event != events.rend(); ++event)
        if (event->message.isNoteOn())
            return event->frame;

    return std::nullopt;
}

void MidiSchedule::addBlockEvents (juce::MidiBuffer& buffer, juce::int64 startFrame, int numFrames) const
{
    // lower_bound relies on events being sorted by frame. It finds the first event at or after
    // startFrame.
    const auto first = std::lower_bound (events.begin(), events.end(), startFrame,
                                         [] (const Event& event, juce::int64 frame) { return event.frame < frame; });

    // Example: startFrame 512 with numFrames 512 takes events of frames 512 to 1023, and an event
    // at frame 700 lands at offset 188.
    for (auto event = first; event != events.end() && event->frame < startFrame + numFrames; ++event)
        buffer.addEvent (event->message, static_cast<int> (event->frame - startFrame));
}
