#pragma once

#include "library/UserSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The window's size as the user chose it: 100 % (the window's own 1088 x 800), 125, 150 or
    200 %, kept in the user's settings for every instance. The window keeps its size and layout;
    a scale of it, times the host's own scale for the screen, is what the host or the standalone
    frame shows, so text and drawings are drawn afresh at the size, not stretched. Message
    thread. */
class WindowZoom
{
public:
    static constexpr std::array<int, 4> steps { 100, 125, 150, 200 };

    /** Takes the user's zoom; apply() shows it. */
    explicit WindowZoom (juce::AudioProcessorEditor& window);

    int percent() const noexcept { return zoomPercent; }
    /** Shows the window at percent (a step) and keeps it as the user's choice; false if the
        setting could not be written (the zoom still holds here). */
    bool setPercent (int percent);

    /** The host's scale for its screen, which the zoom multiplies. */
    void setHostScale (float scale);

    /** Scales the window by the host's scale times the zoom. */
    void apply();

    static bool isStep (int percent);

private:
    juce::AudioProcessorEditor& window;
    UserSettings settings;
    int zoomPercent = 100;
    float hostScale = 1.0f;
};
