#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class ValtorineAudioProcessor;

/** Drags a pad out of the window to the host or a file manager: the pad's hit as it plays (as
    the samples export writes it) becomes a WAV file in a folder of its own below the system's
    temporary folder, and that file is handed to the drag. The host may read it after the drop
    returns, so files are only removed once they are older than keepMinutes, at the next drag
    and when the window closes. Message thread. */
class PadDragOut
{
public:
    static constexpr int keepMinutes = 10;

    explicit PadDragOut (ValtorineAudioProcessor& processor);
    ~PadDragOut();

    /** Writes the pad's file and starts the drag from source; false when the pad has nothing
        that sounds or the file cannot be written. */
    bool dragOut (int pad, juce::Component& source);

    /** The pad's hit written as a file, in a fresh folder below dragFolder(). */
    std::optional<juce::File> writeHit (int pad) const;

    /** Where the dragged files live, one folder per drag. */
    static juce::File dragFolder();

    /** Removes the drags' folders older than keepMinutes. */
    static void removeOldDrags();

private:
    ValtorineAudioProcessor& processor;
};
