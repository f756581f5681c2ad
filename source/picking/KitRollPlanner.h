#pragma once

#include "LibraryPacks.h"
#include "PackPadPicker.h"
#include "PadFilePicker.h"
#include "values/PadRoles.h"
#include "values/TogetherAmount.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** Plans a roll of several pads at once: which file each rolled pad takes, without loading
    anything. Pads pick in pad order, each avoiding what the pads before it picked and what the
    others hold, as one pad after another would; the caller then loads every pick at once.
    Randomize, a new folder's first roll, never-pick's re-roll, the folder scan's re-roll and the
    command all roll through it. Used under the processor's padStateLock.

    Together keeps a roll within one pack (LibraryPacks): at 0 % a roll is exactly as without
    packs; above, the roll first chooses a pack (KitPackChoice) and each pad stays within it
    with that probability, else picks as at 0 %. */
class KitRollPlanner
{
public:
    static constexpr int numPads = 12;

    explicit KitRollPlanner (PadFilePicker& picker);

    /** The pads as the roll finds them. */
    struct Pads
    {
        std::array<PadRole, numPads> roles;
        /** The file each pad holds now; empty for none. */
        std::array<juce::String, numPads> paths;
        std::array<bool, numPads> locked {};
    };

    struct PadPick
    {
        int pad = 0;
        /** Empty when every file the pad could take is never-picked or silent: it keeps what it has. */
        juce::String path;
        /** The role had no free file and the whole folder was drawn from. */
        bool roleFellBack = false;
    };

    /** One pick for each pad of padsToRoll (one bit each), in pad order; nothing when the
        folder has no files. */
    std::vector<PadPick> plan (std::uint32_t padsToRoll, const Pads& pads, const juce::StringArray& folderFiles,
                               const juce::File& folder);

    static constexpr int togetherMaximum = TogetherAmount::maximum;

    /** Where the last roll above 0 % went: the pack it drew, by name (PackName), and the pads
        it filled from outside that pack, one bit each. Empty at 0 % or when no pack was drawn. */
    struct RollPack
    {
        juce::String name;
        std::uint32_t fromElsewhere = 0;
    };

    const RollPack& lastRollPack() const noexcept { return rollPack; }

    /** The share of pads, in percent, a roll keeps within one pack; clamped to 0..100. */
    void setTogether (int percent);
    int getTogether() const noexcept { return together; }

    /** Those of candidates in the pack the other pads' files (padPaths, numPads of them) come
        from most, for Similar sound to prefer: empty while Together is 0, or when no other pad
        holds a file of a pack. */
    juce::StringArray candidatesInKitPack (const juce::StringArray& candidates, const juce::String* padPaths, int padToMove,
                                           const juce::StringArray& folderFiles, const juce::File& folder);

    /** The files the pads other than pad hold (numPads paths): a pick for pad leaves them out
        where it can. */
    static juce::StringArray pathsHeldByOthers (const juce::String* padPaths, int pad);

    /** The pads that are not locked, one bit each. */
    static std::uint32_t unlockedPads (const Pads& pads);
    /** The same, from numPads lock flags. */
    static std::uint32_t unlockedPads (const bool* locked);

private:
    PadFilePicker& picker;
    LibraryPacks libraryPacks;
    PackPadPicker packPadPicker { picker, libraryPacks };
    /** Written and used by rolls under the owner's lock of the pads; atomic because the window
        reads it without that lock while a host may restore it on its own thread. */
    std::atomic<int> together { 0 };
    RollPack rollPack;
};
