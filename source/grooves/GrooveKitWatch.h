#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Calls back on the message thread a few times a second while a groove plays, so the groove
    follows a kit that changes under it (a background load ending, the library's analysis
    naming a file's category) and the rolls due at its bar lines are made. */
class GrooveKitWatch : private juce::Timer
{
public:
    explicit GrooveKitWatch (std::function<void()> onTick) : tick (std::move (onTick)) {}
    ~GrooveKitWatch() override { stopTimer(); }

    void watch (bool shouldWatch)
    {
        if (shouldWatch)
            startTimerHz (20);
        else
            stopTimer();
    }

private:
    void timerCallback() override { tick(); }

    std::function<void()> tick;
};
