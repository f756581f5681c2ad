#pragma once

#include "picking/BackgroundFolderScan.h"

#include <cstdint>
#include <optional>

class ValtorineAudioProcessor;

/** Keeps a processor's list of sample files up to date with its folder: listed within the call,
    or, from the window with a folder too large to list within a click, on the scan's own
    thread, with the list handed over and the pads re-rolled when it ends, unless a later
    folder, kit, undo step or restore superseded it. Reaches into the processor as its friend,
    under padStateLock, as BackgroundPadLoads does. */
class SampleFolderListing
{
public:
    explicit SampleFolderListing (ValtorineAudioProcessor& processor);

    /** Lists the processor's sampleFolder within the call and gives true; or, from the window
        (BackgroundLoads) with a folder of more than entriesWithinAction entries, starts listing
        it in the background and gives false: the list is empty until the scan ends, and then
        the pads given (one bit each) re-roll. */
    bool list (std::uint32_t padsToRollAfterBackgroundScan);
    /** Drops a background scan still running: its list will not be used. */
    void cancel();
    /** The files the background scan running has found so far; nothing when none runs. */
    std::optional<int> progress() const;
    /** Stops a scan running and waits until nothing more will be handed over. Must not be
        called under padStateLock, which the hand-over takes. */
    void shutDown();

    /** Entries a scan from the window may read within the click (a few milliseconds warm);
        a larger folder is listed again in the background. */
    static constexpr size_t entriesWithinAction = 10000;

private:
    /** Makes files the folder's list, for the picks and the library. */
    void use (juce::StringArray&& files);
    /** A background scan's list, on the scan's thread. */
    void finish (int scanNumber, juce::StringArray&& files);

    ValtorineAudioProcessor& processor;
    /** Counts folder changes, so a background scan's list is used only for the latest. */
    int scanNumber = 0;
    /** A background scan runs for scanNumber; the pads it will re-roll. */
    std::optional<std::uint32_t> padsAwaitingScan;
    BackgroundFolderScan backgroundScan { [this] (int number, juce::StringArray&& files)
                                          { finish (number, std::move (files)); } };
};
