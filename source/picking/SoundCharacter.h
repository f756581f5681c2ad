#pragma once

#include "RecordingTraits.h"
#include "library/PathHash.h"
#include "library/SampleCatalogue.h"

#include <unordered_map>
#include <vector>

/** How each analysed file of the folder was recorded, as far as its sound tells: its sound
    features standardised within its category, so that what a kick shares with every kick is
    taken out and what is left (brightness, tail, noise, the room) is what a kick and a hat of
    one recording have in common. Given the files' RecordingTraits, their format and noise
    floor follow the sound's values, standardised the same way. Built from what the catalogue
    knows when made; files not analysed yet have no character. */
class SoundCharacter
{
public:
    using Vector = std::vector<float>;

    /** Reads every file's knowledge from the catalogue once; traitsOf may be empty. */
    SoundCharacter (const juce::StringArray& files, const SampleCatalogue& catalogue,
                    const RecordingTraits::Lookup& traitsOf = {});

    /** The traits' values follow the sound's in a character, when traits were given. */
    static constexpr int numTraitValues = 4;

    /** Nullptr for a file whose sound is not known. */
    const Vector* of (const juce::String& path) const;

    /** The category the character was standardised within; nullopt for a file without one. */
    std::optional<DrumCategory> categoryOf (const juce::String& path) const;

    /** The mean character of the files given that have one; empty when none has. */
    Vector meanOf (const juce::StringArray& files) const;

    static float distanceSquared (const Vector& a, const Vector& b);

    bool isEmpty() const { return characters.empty(); }

private:
    std::unordered_map<juce::String, Vector, PathHash> characters;
    std::unordered_map<juce::String, DrumCategory, PathHash> categories;
};
