/*
 * Finds a file name's leading word and judges whether it can stand for a pack. A word is turned
 * down when it is in the list of playing words, or when NameCategoriser reads a category, a hat
 * playing or any open categories in it.
 */
#include "PackPrefix.h"

#include "library/NameCategoriser.h"

namespace
{
/** Words that tell how or where a hit was played, which many packs begin names with alike. */
bool isPlayingWord (const juce::String& word)
{
    static const juce::StringArray playing { "hard",  "soft", "med",   "medium", "loud",  "quiet", "light", "heavy",
                                             "big",   "small", "low",  "high",   "hi",    "lo",    "mid",   "open",
                                             "closed", "short", "long", "dry",   "wet",   "room",  "close", "the",
                                             "new",   "old",   "my",   "one",    "shot",  "oneshot", "sample", "fx" };
    return playing.contains (word);
}

bool namesADrumOrPlaying (const juce::String& word)
{
    if (isPlayingWord (word))
        return true;

    const auto reading = NameCategoriser::read (word);
    return reading.category.has_value() || reading.hatPlaying.has_value() || ! reading.leftOpen.isEmpty();
}
} // namespace

bool PackPrefix::leadsWithOwnWord (const juce::String& path)
{
    const auto name = juce::File (path).getFileNameWithoutExtension();
    int end = 0;

    // The word runs over letters and stops at the first non-letter or at a capital after a small
    // letter, so "PearlKick" gives "Pearl" (end 5).
    while (end < name.length() && juce::CharacterFunctions::isLetter (name[end])
           && ! (end > 0 && juce::CharacterFunctions::isUpperCase (name[end]) && juce::CharacterFunctions::isLowerCase (name[end - 1])))
        ++end;

    return end >= 3 && ! namesADrumOrPlaying (name.substring (0, end).toLowerCase());
}

juce::String PackPrefix::of (const juce::String& path)
{
    const auto name = juce::File (path).getFileNameWithoutExtension();
    const auto end = name.indexOfAnyOf (" _-.");

    // -1 means there is no separator and 0 means the name starts with one; either gives no prefix.
    if (end <= 0)
        return {};

    const auto word = name.substring (0, end).toLowerCase();

    // A numeric word is kept only with three or more digits and no leading zero: "808" passes,
    // while "01" and "042" do not.
    if (word.containsOnly ("0123456789"))
        return word.length() >= 3 && ! word.startsWithChar ('0') ? word : juce::String();

    return namesADrumOrPlaying (word) ? juce::String() : word;
}
