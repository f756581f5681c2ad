#pragma once

#include "kit/KitDocument.h"

#include <optional>
#include <variant>

struct ParsedArguments;

class ValtorineAudioProcessor;

/** The kit a render plays: random picks from the sample folder, or a saved kit that wins over them. */
class KitChoice
{
public:
    struct ReadKit
    {
        std::optional<KitDocument> kit;
        juce::String error; // set when the kit could not be read
    };

    /** The options render and export share for the kit they pick. */
    struct Options
    {
        juce::File folder;
        std::optional<juce::int64> seed;
        bool gmKit = false;
        /** 0 to 100 %. */
        int together = 0;
    };

    /** --seed, --together, --folder and --gm-kit, read and checked in that order; a bad one is
        reported (CommandErrors) and its exit status given instead. */
    static std::variant<Options, int> readOptions (const ParsedArguments& parsed);

    /** fill, or fillAnalysed where the mode or Together need the folder's categories, or a seed
        needs to know which files are silent. */
    static void fill (ValtorineAudioProcessor& processor, const Options& options, const std::optional<KitDocument>& kit);

    /** The kit's locked pads that play nothing, one line each with the reason: a locked pad keeps
        the kit's file or is silent, never a random fill. */
    static juce::StringArray silentLockedPads (const ValtorineAudioProcessor& processor, const std::optional<KitDocument>& kit);

    /** A name ending in ".json" is a kit file's path; anything else names a kit in the user's
        kits folder. */
    static ReadKit read (const juce::String& nameOrFile);

    /** Fills the processor's pads from folder at once, then applies kit, if any, over them.
        Only files already known to be silent are passed over, so seeded picks would depend on
        how far the analysis had got: fillAnalysed's depend only on the seed and the files. */
    static void fill (ValtorineAudioProcessor& processor, const juce::File& folder,
                      std::optional<juce::int64> seed, const std::optional<KitDocument>& kit);

    /** fill for GM kit mode, a kit kept together (together, 0 to 100 %) or a seed: the picks go
        by the files' categories and pass over silent files, which needs the folder analysed to
        the end first. Kept together, a kit's unlocked pads are rolled again around its locked
        ones. */
    static void fillAnalysed (ValtorineAudioProcessor& processor, const juce::File& folder,
                              std::optional<juce::int64> seed, const std::optional<KitDocument>& kit, bool gmKit,
                              int together);
};
