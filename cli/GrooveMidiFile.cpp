/*
 * Turns a groove into a one-track MIDI file. It repeats the groove's hits from tick 0 for the
 * requested bars and gives each role its pad's note.
 */
#include "GrooveMidiFile.h"

#include "playing/GmDrumMap.h"

#include <cmath>

int GrooveMidiFile::noteOf (int pad, bool gmKitMode)
{
    // Outside GM kit mode pad 0 plays note 36, pad 1 note 37, and so on.
    if (! gmKitMode)
        return 36 + pad;

    const auto& padsByNote = GmDrumMap::padsByNote();

    // When several notes map to the pad, the lowest one wins.
    for (int note = 0; note < 128; ++note)
        if (padsByNote[static_cast<size_t> (note)] == pad)
            return note;

    return -1;
}

juce::MidiFile GrooveMidiFile::write (const Groove& groove, int bars, int bpm,
                                      const GroovePadChoice::PadsByRole& pads, bool gmKitMode)
{
    juce::MidiMessageSequence track;
    // The tempo is given in microseconds per quarter note, so 120 bpm gives 500000.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (static_cast<int> (std::lround (60'000'000.0 / bpm))), 0.0);

    const auto loopTicks = groove.lengthInTicks();
    const auto endTick = bars * 4 * GrooveLibrary::ticksPerQuarter;

    // With 4 bars and a one-bar groove the loop runs four times, and any hit past the last bar is
    // dropped.
    for (int loopStart = 0; loopStart < endTick; loopStart += loopTicks)
    {
        for (const auto& hit : groove.hits)
        {
            const auto tick = loopStart + hit.tick;
            const auto pad = pads[static_cast<size_t> (hit.role)];
            const auto note = pad == GroovePadChoice::noPad ? -1 : noteOf (pad, gmKitMode);

            if (tick < endTick && note >= 0)
                track.addEvent (juce::MidiMessage::noteOn (10, note, hit.velocity), tick);
        }
    }

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (GrooveLibrary::ticksPerQuarter);
    midiFile.addTrack (track);
    return midiFile;
}
