#pragma once

#include "kit/KitModel.h"
#include "kit/RollHistory.h"
#include "values/PadMix.h"
#include "values/PadRoles.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

/** What a kit sets besides each pad's audio (which PadSlots owns): the pad data the processor
    keeps, through references, and the steps that reach its mode, roles, folder and mix.
    Implemented by the processor, so that applying a kit needs nothing else of it. Used under
    the pads' lock. */
class KitTarget
{
public:
    static constexpr int numPads = 12;

    struct PadData
    {
        juce::CriticalSection& lock;
        bool (&locked)[numPads];
        juce::String (&names)[numPads];
        juce::String (&paths)[numPads];
        bool (&missing)[numPads];
        PadRole (&roles)[numPads];
        bool (&roleFellBack)[numPads];
        PadMix (&mixes)[numPads];
        bool& matchLevels;
        juce::File& folder;
        juce::StringArray& files;
        bool& folderLoaded;
        RollHistory& history;
        /** Counts the host's restores, for a window open meanwhile. */
        std::atomic<int>& restoreCount;
        std::atomic<int>& relinkedAtRestore;
    };

    explicit KitTarget (PadData padData) : pads (padData) {}
    virtual ~KitTarget() = default;

    const PadData pads;

    /** The pads as a kit, with the mode and Together given: what undo, saves and the host's
        state keep. Under the pads' lock. */
    KitModel capture (bool gmKitMode, int together) const;

    /** On: the pads take the General MIDI kit's roles; off: every pad's role becomes any. The
        notes follow the mode (routeNotes). Re-rolls no pad. */
    void takeGmKitMode (bool shouldBeOn);
    /** Gives one pad a role; the notes follow, in the mode given. */
    void takeRole (int pad, PadRole role, bool gmKitMode);

    /** How much later rolls keep to one pack, 0 to 100 %. */
    virtual void takeTogether (int percent) = 0;
    /** The groove, tempo and roll setting the kit was kept with. */
    virtual void takeGroove (const GrooveSettings& settings) = 0;
    /** The roles as they are now reach the notes, in the mode given. */
    virtual void routeNotes (bool gmKitMode) = 0;
    /** Lists the folder anew without re-rolling a pad. */
    virtual void listFolderAgain() = 0;
    /** Makes folder the sample folder and re-rolls the unlocked pads but the spared ones. */
    virtual void changeFolderSparing (const juce::File& folder, std::uint32_t sparedPads) = 0;
    virtual bool relinkNamesake (int pad, const juce::String& missingPath, juce::int64 knownSize) = 0;
    /** The mix settings and trims as they are now reach the engine. */
    virtual void mixChanged() = 0;
    /** Whether the thread at hand works for the window, whose large loads go to the background. */
    virtual bool actsForWindow() const = 0;
};
