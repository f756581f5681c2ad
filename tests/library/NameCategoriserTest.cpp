/*
 * These tests check how drum categories are chosen from sample paths. NameWords splits a name into
 * lowercase words. NameCategoriser decides from the file's own name first, then from its folders
 * nearest first, but only from those below the library root. It returns a category, where it came
 * from (name or folder), and the categories the names leave open. FileCategoriser adds a
 * sound-analysis callback and SoundClassifier, used for what the names leave open or when names
 * are switched off. expectCases runs path cases under one fixed root, and a null expected category
 * means no decision.
 */
#include "library/FileCategoriser.h"
#include "library/NameCategoriser.h"
#include "library/NameWords.h"
#include "library/SoundClassifier.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// The library root only builds paths for the cases, and the files below it are never written.
const juce::File libraryRoot ("/samples/My Library");

struct NameCase
{
    const char* relativePath;       // below libraryRoot
    const char* expectedCategory;   // nullptr: the names decide nothing
    // Most cases decide from the file name, so that is the default source.
    CategorySource expectedSource = CategorySource::name;
};

void expectCases (std::initializer_list<NameCase> cases)
{
    for (const auto& c : cases)
    {
        const auto decision = NameCategoriser::categorise (libraryRoot.getChildFile (c.relativePath), libraryRoot);

        if (c.expectedCategory == nullptr)
        {
            // gtest builds the streamed message only when the expectation fails, which is exactly
            // when decision holds a value. decision-> is therefore read only then.
            EXPECT_FALSE (decision.has_value()) << c.relativePath << " decided " << DrumCategories::identifier (decision->category);
            continue;
        }

        // An ASSERT here returns from expectCases, so the remaining cases in the list are skipped.
        ASSERT_TRUE (decision.has_value()) << c.relativePath;
        EXPECT_STREQ (DrumCategories::identifier (decision->category), c.expectedCategory) << c.relativePath;
        EXPECT_EQ (decision->source, c.expectedSource) << c.relativePath;
    }
}
} // namespace

TEST (NameWords, SplitsAtSeparatorsCamelCaseAcronymsAndDigits)
{
    struct Case { const char* name; const char* words; };
    // Separators, case changes, runs of capitals ("HHClosed" becomes "hh closed") and digits each
    // split words. Letters such as é are kept and lowercased, and a name made only of separators
    // gives no words.
    const Case cases[] = {
        { "BD_808_Long", "bd 808 long" },
        { "HHClosed", "hh closed" },
        { "SnareRimshot-Soft", "snare rimshot soft" },
        { "tom1_a", "tom 1 a" },
        { "Hi-Hat  Semi.Open", "hi hat semi open" },
        { "échoKick", "écho kick" },
        { "__", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NameWords::split (juce::String::fromUTF8 (c.name)).joinIntoString (" "), juce::String::fromUTF8 (c.words)) << c.name;
}

TEST (NameCategoriser, LibraryStyleFileNames)
{
    expectCases ({
        { "Kick_01.wav", "kick" }, { "BD_808_Long.wav", "kick" }, { "SnareRimshot.wav", "snare" },
        { "HH Closed 3.flac", "hat_closed" }, { "OpenHat.wav", "hat_open" }, { "Crash 18in.wav", "crash" },
        { "Ride Bell.wav", "ride" }, { "Tom Hi.wav", "tom" }, { "Clap.wav", "clap" }, { "Shaker.wav", "perc" },
        { "Bass Drum 1.wav", "kick" }, { "Hi-Hat Semi-Open.wav", "hat_open" }, { "SabianHatPedal-Soft.wav", "hat_pedal" },
        { "Cowbell.wav", "perc" }, { "Tambourine Foot.wav", "perc" }, { "Splash 10.wav", "cymbal" }, { "china 18.wav", "cymbal" },
        { "Crash Cymbal.wav", "crash" }, { "Cymbal 2.wav", "cymbal" }, { "Bell.wav", "perc" },
        // Struck glasses and bottles are found-sound percussion.
        { "WaterglassHi-Soft.wav", "perc" }, { "Glass Hit 2.wav", "perc" }, { "bottles.wav", "perc" },
    });
}

// Short forms decide too. "CH", "OH" and "PH" are the three hat playings, and a lone "hh" defaults
// to closed.
TEST (NameCategoriser, Abbreviations)
{
    expectCases ({
        { "kik3.wav", "kick" }, { "sd_01.wav", "snare" }, { "sn-hard.wav", "snare" }, { "cp.wav", "clap" },
        { "rs_02.wav", "rim" }, { "CH_01.wav", "hat_closed" }, { "oh 2.wav", "hat_open" }, { "PH.wav", "hat_pedal" },
        { "hh.wav", "hat_closed" }, { "cym_03.wav", "cymbal" }, { "CB.wav", "perc" }, { "LT.wav", "tom" },
        { "HH_P.wav", "hat_pedal" }, { "Hat 1 Op.wav", "hat_open" },
    });
}

// "Side Stick" and "rim shot" give rim, but "Snare Rim" gives snare. Words run together, such as
// "closehihat" or "floortom", are still found.
TEST (NameCategoriser, PhrasesAndWordsRunTogether)
{
    expectCases ({
        { "pedal hh.wav", "hat_pedal" }, { "hh foot.wav", "hat_pedal" }, { "hihat open.wav", "hat_open" },
        { "closed hihat.wav", "hat_closed" }, { "Side Stick.wav", "rim" }, { "Snare Side Stick.wav", "rim" },
        { "rim shot.wav", "rim" }, { "Snare Rim.wav", "snare" }, { "floor tom.wav", "tom" },
        { "closehihat3.flac", "hat_closed" }, { "pedalhihat.flac", "hat_pedal" }, { "hhopen_01.flac", "hat_open" },
        { "jsnare_01.flac", "snare" }, { "floortom_01.flac", "tom" }, { "tomhi2.flac", "tom" }, { "HandClap.wav", "clap" },
        // A word outranks a lone letter: "p" here is no pedal.
        { "hhat-paiste-open-p.wav", "hat_open" },
    });
}

// A drum machine number on its own, like 808 or 909, decides nothing. "Kicks/808" is decided by
// its folder, while "808 Kit/808 Long" stays undecided.
TEST (NameCategoriser, ElectronicPackNames)
{
    expectCases ({
        // Hi-hats as drum machines and their packs name them.
        { "drum_cymbal_closed.wav", "hat_closed" }, { "drum_cymbal_open.wav", "hat_open" },
        { "drum_cymbal_pedal.wav", "hat_pedal" }, { "drum_cymbal_soft.wav", "cymbal" }, { "Crash Cymbal Open.wav", "crash" },
        { "808_hh.wav", "hat_closed" }, { "CHH_1.wav", "hat_closed" }, { "Hard_Hse_OHH_1.wav", "hat_open" },
        { "909 OH.wav", "hat_open" }, { "PowR_HH_1.wav", "hat_closed" }, { "HHOP01.wav", "hat_open" },
        { "ClHat.wav", "hat_closed" }, { "EE_Hat_Op_Dirty.wav", "hat_open" }, { "808_Hat_Pedal.wav", "hat_pedal" },
        // A machine's number marks the pack, the rest of the name the instrument.
        { "BD808.wav", "kick" }, { "808_Kick_Long.wav", "kick" }, { "909 Clap.wav", "clap" }, { "808_Cowbell.wav", "perc" },
        { "TR-909 Ride.wav", "ride" }, { "CY0010.wav", "cymbal" }, { "SD0010.wav", "snare" }, { "drum_bass_hard.wav", "kick" },
        { "Kicks/808.wav", "kick", CategorySource::folder }, { "808 Kit/808 Long.wav", nullptr },
        // Effects and stray percussion.
        { "zap_03.wav", "other" }, { "elec_blip2.wav", "other" }, { "Bleep 4.wav", "other" }, { "Laser.wav", "other" },
        { "Perc 12.wav", "perc" }, { "808 Perc 2.wav", "perc" }, { "fx 7.wav", "other" }, { "Perc/Zap 1.wav", "other" },
        { "elec_chime.wav", "perc" }, { "Zap Kick.wav", "kick" }, { "Perc_Clap.wav", "clap" },
        // The ride's ping is no effect.
        { "Ride/Ping 1.wav", "ride", CategorySource::folder },
    });
}

// Loops and effects give other even when a drum is named. An effect marked with a drum
// abbreviation, as in "FX_Chh", keeps that drum.
TEST (NameCategoriser, LoopsAndEffectsAreOther)
{
    expectCases ({
        { "Kick Loop 120bpm.wav", "other" }, { "Drum Loop.wav", "other" }, { "fx_riser.wav", "other" },
        { "Breaks/Amen.wav", "other", CategorySource::folder },
        // An effect made from a drum is still that drum.
        { "FX_Chh_01.wav", "hat_closed" },
    });
}

// Terms count only as whole words. "bottom" holds "tom" and "Kickstart" holds "kick", yet neither
// decides.
TEST (NameCategoriser, WordsThatMerelyContainATermDecideNothing)
{
    expectCases ({
        { "bottom.wav", nullptr }, { "atom.wav", nullptr }, { "custom.wav", nullptr }, { "chat.wav", nullptr },
        { "that.wav", nullptr }, { "Phat.wav", nullptr }, { "trim.wav", nullptr }, { "Kickstart.wav", nullptr },
        { "override.wav", nullptr }, { "808.wav", nullptr }, { "Take 1.wav", nullptr }, { "Open.wav", nullptr },
        { "Custom Kit/bottom 01.wav", nullptr }, { "Glassy.wav", nullptr },
    });
}

// The file name outranks every folder, and a nearer folder outranks a farther one. A folder that
// gives nothing, like "Take 3", passes the decision up to the next. For hats, the instrument and
// the playing may come from different names.
TEST (NameCategoriser, FileOutranksFoldersAndNearerFoldersOutrankFarther)
{
    expectCases ({
        { "Kicks/01.wav", "kick", CategorySource::folder },
        { "Kick/Snare 2.wav", "snare", CategorySource::name },
        { "Snares/Kicks/a.wav", "kick", CategorySource::folder },
        { "Snares/Take 3/a.wav", "snare", CategorySource::folder },
        // The playing comes from the nearest name that gives one.
        { "Hats/Open/01.wav", "hat_open", CategorySource::folder },
        { "Open Hats/Closed 1.wav", "hat_closed", CategorySource::folder },
        { "HiHats/Pedal/Soft 01.wav", "hat_pedal", CategorySource::folder },
    });
}

TEST (NameCategoriser, WhatTheNamesLeaveOpenIsKeptForTheSound)
{
    using C = DrumCategory;
    // leftOpen is the set the names could not choose between. A hat of unknown playing defaults to
    // hatClosed with all three playings left open.
    const DrumCategorySet everyPlaying { C::hatClosed, C::hatOpen, C::hatPedal };

    struct Case
    {
        const char* path;
        DrumCategory category;
        DrumCategorySet leftOpen;
    };

    const Case cases[] = {
        { "HH 01.wav", C::hatClosed, everyPlaying },
        { "Hats/Take 3.wav", C::hatClosed, everyPlaying },
        { "CrashRide18Bell.wav", C::crash, { C::crash, C::ride } },
        { "Ride/Crash Ride 2.wav", C::crash, { C::crash, C::ride } },
        // Sure: one instrument, a hat's playing given by its own or a nearer name.
        { "Hats/Open/01.wav", C::hatOpen, {} },
        { "Open Hats/HH 2.wav", C::hatOpen, {} },
        { "Hats/Pedal/Loose/HH 3.wav", C::hatPedal, {} },
        { "Closed HH.wav", C::hatClosed, {} },
        { "CH 01.wav", C::hatClosed, {} },
        { "Kick.wav", C::kick, {} },
    };

    for (const auto& c : cases)
    {
        const auto decision = NameCategoriser::categorise (libraryRoot.getChildFile (c.path), libraryRoot);
        ASSERT_TRUE (decision.has_value()) << c.path;
        EXPECT_EQ (decision->category, c.category) << c.path;
        // The sets are compared with ==, and only their size is printed on failure.
        EXPECT_TRUE (decision->leftOpen == c.leftOpen) << c.path << ": " << decision->leftOpen.size() << " left open";
    }
}

// The root's own name and everything above it ("Kicks", "kick") are ignored, so a file directly in
// the root is judged by its own name alone.
TEST (NameCategoriser, OnlyFoldersBelowTheRootCount)
{
    const juce::File kicksRoot ("/home/kick/Kicks");
    EXPECT_FALSE (NameCategoriser::categorise (kicksRoot.getChildFile ("Take 1.wav"), kicksRoot).has_value());
    EXPECT_EQ (NameCategoriser::categorise (kicksRoot.getChildFile ("Snares/Take 1.wav"), kicksRoot)->category, DrumCategory::snare);

    // A file outside the root is judged by its own name alone.
    EXPECT_FALSE (NameCategoriser::categorise (juce::File ("/elsewhere/Kicks/01.wav"), kicksRoot).has_value());
}

TEST (FileCategoriser, SoundDecidesOnlyWhatNamesLeaveOpenOrWhenNamesAreIgnored)
{
    // A long ringing sound, so the sound and the names disagree wherever the sound is asked.
    SoundFeatures sound;
    // These features are chosen so the classifier does not say snare, which the next lines assert.
    // A sound decision can then be told apart from the names' decision.
    sound.durationSeconds = 2.0f;
    sound.decay20Seconds = 0.9f;
    sound.centroidHz = 6000.0f;
    const auto soundsLike = SoundClassifier::classify (sound);
    const auto hatSoundsLike = SoundClassifier::classifyAmong (sound, { DrumCategory::hatClosed, DrumCategory::hatOpen, DrumCategory::hatPedal });
    ASSERT_NE (soundsLike, DrumCategory::snare);

    // The call count is cumulative across cases, so soundCallsAfter rises by one for each case
    // that asks the sound.
    std::atomic<int> soundCalls { 0 };
    bool decodable = true;
    // analyse reads decodable by reference, so each case chooses whether its sound can be decoded.
    auto analyse = [&] (const juce::File&) -> std::optional<SoundFeatures>
    {
        ++soundCalls;
        return decodable ? std::optional<SoundFeatures> (sound) : std::nullopt;
    };

    // The second argument switches name use on or off. soundOnly asks the sound even where the
    // names decide.
    const FileCategoriser withNames (analyse, true);
    const FileCategoriser soundOnly (analyse, false);

    struct Case
    {
        const FileCategoriser& categoriser;
        const char* path;
        bool soundDecodes;
        DrumCategory category;
        CategorySource source;
        int soundCallsAfter;
    };

    // A name decision makes no sound call. An undecided name asks the sound and gives other with
    // source audio if it cannot be decoded. A hat without its playing lets the sound choose among
    // the playings, or keeps the names' hatClosed if decoding fails.
    const Case cases[] = {
        { withNames, "Kicks/Snare.wav", true, DrumCategory::snare, CategorySource::name, 0 },
        { withNames, "Take 1.wav", true, soundsLike, CategorySource::audio, 1 },
        { withNames, "Take 1.wav", false, DrumCategory::other, CategorySource::audio, 2 },
        // A hi-hat without its playing: the sound chooses the playing.
        { withNames, "Hats/HH 01.wav", true, hatSoundsLike, CategorySource::audio, 3 },
        { withNames, "Hats/HH 01.wav", false, DrumCategory::hatClosed, CategorySource::name, 4 },
        { soundOnly, "Kicks/Snare.wav", true, soundsLike, CategorySource::audio, 5 },
    };

    for (const auto& c : cases)
    {
        decodable = c.soundDecodes;
        const auto result = c.categoriser.categorise (libraryRoot.getChildFile (c.path), libraryRoot);
        EXPECT_EQ (result.category, c.category) << c.path;
        EXPECT_EQ (result.source, c.source) << c.path;
        EXPECT_EQ (soundCalls, c.soundCallsAfter) << c.path;
    }
}
