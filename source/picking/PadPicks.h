#pragma once

#include "picking/KitRollPlanner.h"
#include "picking/PadFilePicker.h"
#include "picking/SimilarSampleChoice.h"
#include "values/PadRoles.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

/** Which file each pad takes next: a roll of some pads (KitRollPlanner), a similar sound, the
    namesake of a vanished file, the seeded picks behind them and the categories they go by.
    It reads the pads and the folder where their owner keeps them and only decides: the owner
    loads what it answers. Used under the owner's lock of the pads, on whichever thread holds it. */
class PadPicks
{
public:
    static constexpr int numPads = KitRollPlanner::numPads;

    /** The pads and the folder as their owner holds them, numPads of each. */
    struct Pads
    {
        const PadRole* roles;
        const juce::String* paths;
        const bool* locked;
        /** Set by every roll: the pad's role had no free file and the whole folder was drawn from. */
        bool* roleFellBack;
        const juce::StringArray& folderFiles;
        const juce::File& folder;
    };

    struct Pick
    {
        int pad = 0;
        juce::File file;
    };

    PadPicks (const SampleCatalogue& catalogue, CategoryCorrections& corrections, NeverPickList& neverPicks, Pads pads);

    /** One file for each pad of padsToRoll (one bit each, locked or not), as the planner plans
        them; a pad whose every candidate is never-picked or silent gets none and keeps what it has. The
        rolled pads' similar-sound walks start afresh. */
    std::vector<Pick> roll (std::uint32_t padsToRoll);
    std::uint32_t unlockedPads() const;
    /** The pads with a role whose file is known to be of another category, one bit each: the
        library or the user's correction says so; a file not yet known counts as fitting. */
    std::uint32_t padsOutsideTheirRoles();

    /** The nearest-sounding file of the pad's role for Similar sound; nothing when the pad's
        sound is unknown or nothing qualifies. */
    std::optional<juce::File> similar (int pad);
    /** The one file of the folder's list named as missingPath (and of knownSize bytes, unless -1). */
    std::optional<juce::File> namesake (const juce::String& missingPath, juce::int64 knownSize) const;

    /** Makes later picks a function of seed and the set of files (PadFilePicker::seed). */
    void seed (juce::int64 seed);
    /** The folder's list changed. */
    void folderListed();
    /** The file's category: the user's correction, else the library's once it knows. */
    std::optional<DrumCategory> categoryOf (const juce::String& path);

    /** The pack the last roll drew and the pads it filled from elsewhere (KitRollPlanner). */
    const KitRollPlanner::RollPack& lastRollPack() const noexcept { return planner.lastRollPack(); }

    /** How much a roll keeps to one pack, 0 to 100 % (KitRollPlanner). */
    void setTogether (int percent) { planner.setTogether (percent); }
    int getTogether() const noexcept { return planner.getTogether(); }

private:
    Pads pads;
    PadFilePicker filePicker;
    KitRollPlanner planner { filePicker };
    SimilarSampleChoice similarChoice { filePicker, planner, numPads };
};
