#pragma once

#include "values/DrumCategory.h"

#include <vector>

/** What one word of a sample's name says about its sound. */
struct NameTerm
{
    enum class Kind
    {
        instrument,  // names the sound outright: "kick", "sd", "cowbell", "oh"
        hat,         // a hi-hat whose playing other words may give: "hh", "hihat"
        snareStroke, // a rim stroke, which beside a snare word is still a snare: "rimshot"
        generic,     // a family, used when nothing more precise is named: "cymbal", "bell", "fx"
        hatPlaying,  // how a hi-hat is played: "open", "closed", "pedal"
        hatLetter,   // the same as one letter ("HH_O"), outranked by any word that says it
        recording    // a recording of playing, whatever drums it holds: "loop", "fill"
    };

    Kind kind;
    DrumCategory category;
};

/** The words drum-sample libraries name their sounds with, their common abbreviations, and the
    ordinary words that merely contain one ("bottom", "chat"). */
class NameVocabulary
{
public:
    /** The terms in a name's words (as NameWords splits them), in order. Neighbouring words that
        make one term ("bass drum", "side stick") count once; a word that is several terms run
        together ("closehihat", "hhopen") gives each; a plural counts as its singular; one stray
        letter at either end of a long term is allowed ("jsnare", "tomh"). */
    static std::vector<NameTerm> termsOf (const juce::StringArray& words);
};
