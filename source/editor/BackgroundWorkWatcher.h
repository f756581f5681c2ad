#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>

/** Follows the processor's background work for the window, one look a tick: which pads are
    loading, how far a folder scan has come, which loads failed. Message thread. */
class BackgroundWorkWatcher
{
public:
    /** The processor's background work, as the window hands it over. */
    struct Work
    {
        /** The pads whose new sample is still on its way, one bit each. */
        std::function<std::uint32_t()> loadingPads;
        /** The files found so far while a folder scan runs. */
        std::function<std::optional<int>()> filesScanned;
        /** The files that failed to load since the last call. */
        std::function<juce::StringArray()> failedLoads;
    };

    explicit BackgroundWorkWatcher (Work workToWatch) : work (std::move (workToWatch)) {}

    struct Seen
    {
        /** The pads loading, one bit each, when that changed since the last look. */
        std::optional<std::uint32_t> padsLoading;
        /** The files found so far, while a folder scan runs. */
        std::optional<int> filesScanned;
        /** A scan shown running has ended. */
        bool scanEnded = false;
        /** What to say of the loads that failed since the last look; empty when none did. */
        juce::String failureNotice;
    };

    /** Under the processor's padStateLock. Takes the failures it reports. */
    Seen look();

private:
    Work work;
    std::uint32_t padsShownLoading = 0;
    bool scanShown = false;
};
