#pragma once

#include "picking/BackgroundFolderScan.h"
#include "threading/HostLevelWriter.h"

#include <cstdint>
#include <functional>
#include <optional>

/** Keeps the list of sample files up to date with the folder: listed within the call,
    or, from the window with a folder too large to list within a click, on the scan's own
    thread, with the list handed over and the pads re-rolled when it ends, unless a later
    folder, kit, undo step or restore superseded it. Under the pads' lock, which the scan's
    hand-over takes too. */
class SampleFolderListing
{
public:
    /** use makes a list the folder's (for the picks and the library); rollAfterScan re-rolls
        the pads given, one bit each, once a background scan's list is in use. Both are called
        under padStateLock. */
    SampleFolderListing (juce::CriticalSection& padStateLock, const juce::File& folder,
                         std::function<void (juce::StringArray&&)> use, std::function<void (std::uint32_t)> rollAfterScan);

    /** Lists the folder within the call and gives true; or, from the window (fromWindow) with a
        folder of more than entriesWithinAction entries, starts listing
        it in the background and gives false: the list is empty until the scan ends, and then
        the pads given (one bit each) re-roll. */
    bool list (std::uint32_t padsToRollAfterBackgroundScan, bool fromWindow);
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
    /** A background scan's list, on the scan's thread: handed over, and returns once taken. */
    void finish (int scanNumber, juce::StringArray&& files);
    void takeList (int scanNumber, juce::StringArray&& files);

    juce::CriticalSection& padStateLock;
    const juce::File& folder;
    std::function<void (juce::StringArray&&)> use;
    std::function<void (std::uint32_t)> rollAfterScan;
    /** Counts folder changes, so a background scan's list is used only for the latest. */
    int scanNumber = 0;
    /** A background scan runs for scanNumber; the pads it will re-roll. */
    std::optional<std::uint32_t> padsAwaitingScan;
    /** Where the scan's list is handed over and the pads re-roll: under padStateLock, which
        the window takes too, so never on the scan's low-priority thread. Before the scan,
        which hands its list to it. */
    HostLevelWriter handOver { "Norvik handover" };
    BackgroundFolderScan backgroundScan { [this] (int number, juce::StringArray&& files)
                                          { finish (number, std::move (files)); } };
};
