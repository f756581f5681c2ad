/*
 * Turns the lower-case words of a sample's name into drum terms using a fixed word table built
 * into a map on first use. termsOf first tries each word joined with the next as one term, and
 * otherwise reads the word alone through termsOfWord. That reading skips the excluded ordinary
 * words, then tries the word or its plural, and last splits it into run-together pieces. Splitting
 * finds the fewest table terms and filler words that cover it, with at most one stray letter at
 * either end.
 */
#include "NameVocabulary.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace
{
using Kind = NameTerm::Kind;
using C = DrumCategory;

// One row of the word table: the lower-case spelling as it appears in a name, the kind of term it
// is and the category it points to.
struct Entry
{
    const char* word;
    Kind kind;
    DrumCategory category;
};

// clang-format off
const Entry entries[] = {
    // Kicks.
    { "kick", Kind::instrument, C::kick }, { "kik", Kind::instrument, C::kick }, { "kck", Kind::instrument, C::kick },
    { "kd", Kind::instrument, C::kick }, { "bd", Kind::instrument, C::kick }, { "bassdrum", Kind::instrument, C::kick },
    { "kickdrum", Kind::instrument, C::kick }, { "basedrum", Kind::instrument, C::kick },
    { "drumbass", Kind::instrument, C::kick }, // "drum_bass_hard": a bass drum named family first

    // Snares, claps and rim sounds.
    { "snare", Kind::instrument, C::snare }, { "snr", Kind::instrument, C::snare }, { "sn", Kind::instrument, C::snare },
    { "sd", Kind::instrument, C::snare }, { "snaredrum", Kind::instrument, C::snare },
    { "clap", Kind::instrument, C::clap }, { "clp", Kind::instrument, C::clap }, { "cp", Kind::instrument, C::clap },
    { "handclap", Kind::instrument, C::clap },
    { "rim", Kind::snareStroke, C::rim }, { "rimshot", Kind::snareStroke, C::rim }, { "rs", Kind::snareStroke, C::rim },
    { "sidestick", Kind::instrument, C::rim }, { "crossstick", Kind::instrument, C::rim }, { "xstick", Kind::instrument, C::rim },
    { "rimclick", Kind::instrument, C::rim }, { "stick", Kind::generic, C::rim },

    // Hi-hats. A plain hat is closed unless some word says otherwise.
    { "hat", Kind::hat, C::hatClosed }, { "hihat", Kind::hat, C::hatClosed }, { "highhat", Kind::hat, C::hatClosed },
    { "hh", Kind::hat, C::hatClosed }, { "hhat", Kind::hat, C::hatClosed },
    { "ch", Kind::instrument, C::hatClosed }, { "chh", Kind::instrument, C::hatClosed }, { "hhc", Kind::instrument, C::hatClosed },
    { "oh", Kind::instrument, C::hatOpen }, { "ohh", Kind::instrument, C::hatOpen }, { "hho", Kind::instrument, C::hatOpen },
    { "ph", Kind::instrument, C::hatPedal }, { "phh", Kind::instrument, C::hatPedal }, { "hhp", Kind::instrument, C::hatPedal },
    { "open", Kind::hatPlaying, C::hatOpen }, { "opened", Kind::hatPlaying, C::hatOpen }, { "op", Kind::hatPlaying, C::hatOpen },
    { "semiopen", Kind::hatPlaying, C::hatOpen }, { "o", Kind::hatLetter, C::hatOpen },
    { "closed", Kind::hatPlaying, C::hatClosed }, { "close", Kind::hatPlaying, C::hatClosed }, { "cl", Kind::hatPlaying, C::hatClosed },
    { "tight", Kind::hatPlaying, C::hatClosed }, { "c", Kind::hatLetter, C::hatClosed },
    { "pedal", Kind::hatPlaying, C::hatPedal }, { "ped", Kind::hatPlaying, C::hatPedal }, { "pd", Kind::hatPlaying, C::hatPedal },
    { "foot", Kind::hatPlaying, C::hatPedal }, { "p", Kind::hatLetter, C::hatPedal },

    // Toms.
    { "tom", Kind::instrument, C::tom }, { "tomtom", Kind::instrument, C::tom }, { "floortom", Kind::instrument, C::tom },
    { "tm", Kind::instrument, C::tom }, { "ft", Kind::instrument, C::tom }, { "lt", Kind::instrument, C::tom },
    { "mt", Kind::instrument, C::tom }, { "ht", Kind::instrument, C::tom },

    // Cymbals.
    { "crash", Kind::instrument, C::crash }, { "crsh", Kind::instrument, C::crash }, { "cc", Kind::instrument, C::crash },
    { "ride", Kind::instrument, C::ride }, { "rd", Kind::instrument, C::ride }, { "rc", Kind::instrument, C::ride },
    { "splash", Kind::instrument, C::cymbal }, { "spl", Kind::instrument, C::cymbal }, { "china", Kind::instrument, C::cymbal },
    { "gong", Kind::instrument, C::cymbal }, { "sizzle", Kind::instrument, C::cymbal },
    { "cymbal", Kind::generic, C::cymbal }, { "cym", Kind::generic, C::cymbal }, { "cymb", Kind::generic, C::cymbal },
    { "cy", Kind::generic, C::cymbal }, // drum machines' two-letter names: "CY0010"

    // Percussion.
    { "cowbell", Kind::instrument, C::perc }, { "cb", Kind::instrument, C::perc }, { "shaker", Kind::instrument, C::perc },
    { "shake", Kind::instrument, C::perc }, { "shk", Kind::instrument, C::perc }, { "tambourine", Kind::instrument, C::perc },
    { "tamborine", Kind::instrument, C::perc }, { "tambourin", Kind::instrument, C::perc }, { "tamb", Kind::instrument, C::perc },
    { "tambo", Kind::instrument, C::perc }, { "conga", Kind::instrument, C::perc }, { "bongo", Kind::instrument, C::perc },
    { "cabasa", Kind::instrument, C::perc }, { "maraca", Kind::instrument, C::perc }, { "clave", Kind::instrument, C::perc },
    { "woodblock", Kind::instrument, C::perc }, { "agogo", Kind::instrument, C::perc }, { "guiro", Kind::instrument, C::perc },
    { "triangle", Kind::instrument, C::perc }, { "timbale", Kind::instrument, C::perc }, { "timbales", Kind::instrument, C::perc },
    { "cajon", Kind::instrument, C::perc }, { "djembe", Kind::instrument, C::perc }, { "vibraslap", Kind::instrument, C::perc },
    { "whistle", Kind::instrument, C::perc }, { "snap", Kind::instrument, C::perc }, { "fingersnap", Kind::instrument, C::perc },
    { "tabla", Kind::instrument, C::perc }, { "cuica", Kind::instrument, C::perc }, { "surdo", Kind::instrument, C::perc },
    { "taiko", Kind::instrument, C::perc }, { "sangban", Kind::instrument, C::perc }, { "dununba", Kind::instrument, C::perc },
    { "dunun", Kind::instrument, C::perc }, { "kenkeni", Kind::instrument, C::perc }, { "castanet", Kind::instrument, C::perc },
    { "chimes", Kind::instrument, C::perc }, { "chime", Kind::instrument, C::perc }, { "guira", Kind::instrument, C::perc }, { "udu", Kind::instrument, C::perc },
    { "perc", Kind::generic, C::perc }, { "percussion", Kind::generic, C::perc }, { "bell", Kind::generic, C::perc },
    { "block", Kind::generic, C::perc },
    // Struck glasses and bottles: found-sound percussion.
    { "glass", Kind::generic, C::perc }, { "waterglass", Kind::generic, C::perc }, { "bottle", Kind::generic, C::perc },

    // Recordings of playing: whatever drums they hold, they are no one-shot.
    { "loop", Kind::recording, C::other }, { "break", Kind::recording, C::other }, { "breakbeat", Kind::recording, C::other },
    { "groove", Kind::recording, C::other }, { "fill", Kind::recording, C::other }, { "bpm", Kind::recording, C::other },

    // Effects and tonal sounds, unless a drum word says what the effect was made from.
    { "fx", Kind::generic, C::other }, { "sfx", Kind::generic, C::other }, { "effect", Kind::generic, C::other },
    { "zap", Kind::generic, C::other }, { "riser", Kind::generic, C::other }, { "sweep", Kind::generic, C::other },
    { "impact", Kind::generic, C::other }, { "whoosh", Kind::generic, C::other }, { "vocal", Kind::generic, C::other },
    { "vox", Kind::generic, C::other }, { "voice", Kind::generic, C::other }, { "chord", Kind::generic, C::other },
    { "stab", Kind::generic, C::other }, { "guitar", Kind::generic, C::other }, { "piano", Kind::generic, C::other },
    { "synth", Kind::generic, C::other }, { "strum", Kind::generic, C::other }, { "melody", Kind::generic, C::other },
    { "drone", Kind::generic, C::other }, { "atmosphere", Kind::generic, C::other }, { "ambience", Kind::generic, C::other },
    // Electronic packs' sound effects.
    { "blip", Kind::generic, C::other }, { "bleep", Kind::generic, C::other }, { "beep", Kind::generic, C::other },
    { "laser", Kind::generic, C::other }, { "glitch", Kind::generic, C::other },
};
// clang-format on

/** Words that say nothing themselves but often run together with terms ("tomhi", "snaredrum"). */
const std::set<std::string> fillerWords { "hi", "lo", "high", "low", "mid", "drum", "floor" };

/** Ordinary words holding a term with one stray letter, which must not count as that term. */
const std::set<std::string> excludedWords {
    "atom", "tomb", "tome", "chat", "that", "what", "phat", "shat", "ghat", "khat", "hate", "hath",
    "trim", "grim", "prim", "brim", "bride", "pride", "rider", "ohm", "bella", "belly", "scab", "scrim", "glassy",
};

// The table is built once, on the first call, as a function-local static, so C++ initialises it
// only once even when threads call it together. emplace keeps the first entry of any spelling that
// appears twice in the list.
const std::map<std::string, NameTerm>& vocabulary()
{
    static const auto table = []
    {
        std::map<std::string, NameTerm> map;

        for (const auto& entry : entries)
            map.emplace (entry.word, NameTerm { entry.kind, entry.category });

        return map;
    }();

    return table;
}

// Only an exact, whole-word match counts here; plurals and run-together words are handled by the
// callers.
std::optional<NameTerm> exactTerm (const std::string& word)
{
    const auto& table = vocabulary();

    if (const auto found = table.find (word); found != table.end())
        return found->second;

    return std::nullopt;
}

/** The term a word or its plural names ("snares", "crashes"). Short abbreviations take no plural. */
std::optional<NameTerm> termOrPlural (const std::string& word)
{
    if (auto term = exactTerm (word))
        return term;

    // "s" is tried before "es": "kicks" loses "s" to give "kick", while "crashes" only matches
    // once "es" is cut, since "crashe" is no term.
    for (const std::string ending : { "s", "es" })
    {
        // The stem left after cutting must have at least three letters, so two-letter
        // abbreviations never take a plural: "sds" (3 letters) fails the size test, while "snares"
        // gives "snare".
        if (word.size() > ending.size() + 2 && word.compare (word.size() - ending.size(), ending.size(), ending) == 0)
            if (auto term = exactTerm (word.substr (0, word.size() - ending.size())))
                return term;
    }

    return std::nullopt;
}

/** A piece of a run-together word: a term of three letters or more, "hh", or a filler word. */
bool isPiece (const std::string& piece)
{
    // Filler words count as pieces even though the table does not hold them, so "tomhi" is covered
    // as "tom" and "hi".
    if (fillerWords.count (piece) > 0)
        return true;

    // Two-letter terms other than "hh", and the one-letter hat letters, are too likely to match by
    // chance inside a longer word, so they cannot be pieces.
    return (piece.size() >= 3 || piece == "hh") && exactTerm (piece).has_value();
}

/** Splits a run-together word into the fewest pieces, allowing one stray letter at either end.
    Returns nothing unless the whole word is covered. */
std::optional<std::vector<NameTerm>> splitRunTogether (const std::string& word)
{
    const auto length = word.size();

    // Words under four letters are never split: a short word is either a term itself or nothing.
    if (length < 4)
        return std::nullopt;

    // The three coverings are tried in this order and the first that succeeds is used. For
    // "jsnare", no covering starts at "j", so the second try, which skips the leading letter,
    // covers "snare" with one piece.
    for (const auto stray : { 0, 1, 2 }) // none, a leading letter, a trailing letter
    {
        const size_t begin = stray == 1 ? 1 : 0;
        const size_t end = stray == 2 ? length - 1 : length;

        // fewestPieces[i]: the fewest pieces covering word[begin, i); cut[i]: where the last starts.
        std::vector<int> fewestPieces (end + 1, -1);
        std::vector<size_t> cut (end + 1, 0);
        // Dynamic programming over start positions: -1 marks a position no run of pieces reaches
        // yet.
        fewestPieces[begin] = 0;

        for (auto i = begin; i < end; ++i)
        {
            if (fewestPieces[i] < 0)
                continue;

            // j starts two past i because every piece, filler or term, has at least two letters.
            for (auto j = i + 2; j <= end; ++j)
            {
                // The comparison is strict, so among equal counts the cut found first, from the
                // smallest i, is kept; the last piece is then the longest possible.
                if (isPiece (word.substr (i, j - i)) && (fewestPieces[j] < 0 || fewestPieces[i] + 1 < fewestPieces[j]))
                {
                    fewestPieces[j] = fewestPieces[i] + 1;
                    cut[j] = i;
                }
            }
        }

        // A covering that fails moves on to the next stray choice. A covering that leaves out a
        // stray letter must still cover at least three letters.
        if (fewestPieces[end] < 0 || (stray != 0 && end - begin < 3))
            continue;

        std::vector<NameTerm> terms;

        // The cuts are followed back from the end, and each piece is put at the front to keep the
        // word's order. Filler pieces are not in the table, so they add nothing: "hhopen" gives
        // hat then open, and a word made only of fillers, such as "hilo", gives an empty list
        // rather than nothing.
        for (auto i = end; i > begin; i = cut[i])
            if (auto term = exactTerm (word.substr (cut[i], i - cut[i])))
                terms.insert (terms.begin(), *term);

        return terms;
    }

    return std::nullopt;
}

std::vector<NameTerm> termsOfWord (const std::string& word)
{
    // Checked before any match or split: "chat" would otherwise be read as "hat" with a stray
    // leading "c".
    if (excludedWords.count (word) > 0)
        return {};

    // A whole word or plural is preferred to a split, so "snaredrum" stays one snare term instead
    // of "snare" plus the filler "drum".
    if (auto term = termOrPlural (word))
        return { *term };

    // An empty split (fillers only) and a failed split both end as no terms.
    if (auto terms = splitRunTogether (word))
        return *terms;

    return {};
}
} // namespace

std::vector<NameTerm> NameVocabulary::termsOf (const juce::StringArray& words)
{
    std::vector<NameTerm> terms;

    for (int i = 0; i < words.size(); ++i)
    {
        const auto word = words[i].toStdString();

        // "bass drum", "side stick", "hi hat": two words that together are one term.
        if (i + 1 < words.size() && word.size() >= 2 && words[i + 1].length() >= 2)
        {
            if (auto joined = termOrPlural (word + words[i + 1].toStdString()))
            {
                terms.push_back (*joined);
                // The second word is used up by the join and skipped, so "bass drum kick" gives
                // two kick terms, not three.
                ++i;
                continue;
            }
        }

        // Words that give no term, such as digit runs or unknown words, add nothing, so the result
        // can be shorter than the word list or empty.
        const auto wordTerms = termsOfWord (word);
        terms.insert (terms.end(), wordTerms.begin(), wordTerms.end());
    }

    return terms;
}
