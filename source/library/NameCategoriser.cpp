#include "NameCategoriser.h"

#include "NameVocabulary.h"
#include "NameWords.h"

namespace
{
using Kind = NameTerm::Kind;

bool contains (const std::vector<NameTerm>& terms, Kind kind, std::optional<DrumCategory> category = {})
{
    for (const auto& term : terms)
        if (term.kind == kind && (! category.has_value() || term.category == *category))
            return true;

    return false;
}

bool isHatCategory (DrumCategory category)
{
    return category == DrumCategory::hatClosed || category == DrumCategory::hatOpen || category == DrumCategory::hatPedal;
}

/** The folder names from the file's own folder up to, not including, root; nearest first. */
juce::StringArray folderNamesBelow (const juce::File& file, const juce::File& root)
{
    juce::StringArray names;

    if (! file.isAChildOf (root))
        return names;

    for (auto folder = file.getParentDirectory(); folder != root && folder.isAChildOf (root); folder = folder.getParentDirectory())
        names.add (folder.getFileName());

    return names;
}
} // namespace

NameCategoriser::Reading NameCategoriser::read (const juce::String& name)
{
    const auto terms = NameVocabulary::termsOf (NameWords::split (name));
    Reading reading;

    // Pedal beats open beats closed: "semi-open closed hat" is still open.
    for (const auto kind : { Kind::hatPlaying, Kind::hatLetter })
        for (const auto playing : { DrumCategory::hatPedal, DrumCategory::hatOpen, DrumCategory::hatClosed })
            if (! reading.hatPlaying.has_value() && contains (terms, kind, playing))
                reading.hatPlaying = playing;

    if (contains (terms, Kind::recording))
    {
        reading.category = DrumCategory::other;
        return reading;
    }

    // A rim shot on a snare is a snare sound; a side stick on one stays a rim sound.
    const auto snareNamed = contains (terms, Kind::instrument, DrumCategory::snare);

    if (snareNamed && contains (terms, Kind::instrument, DrumCategory::rim))
    {
        reading.category = DrumCategory::rim;
        return reading;
    }

    for (const auto& term : terms)
    {
        const auto decisive = term.kind == Kind::instrument || term.kind == Kind::hat
                              || (term.kind == Kind::snareStroke && ! snareNamed);

        if (decisive)
        {
            reading.category = term.kind == Kind::hat ? reading.hatPlaying.value_or (term.category) : term.category;
            reading.isHat = term.kind == Kind::hat || isHatCategory (term.category);
            return reading;
        }
    }

    for (const auto& term : terms)
    {
        if (term.kind == Kind::generic)
        {
            reading.category = term.category;
            return reading;
        }
    }

    return reading;
}

std::optional<NameCategoriser::Decision> NameCategoriser::categorise (const juce::File& file, const juce::File& root)
{
    juce::StringArray names { file.getFileNameWithoutExtension() };
    names.addArray (folderNamesBelow (file, root));

    std::optional<DrumCategory> nearestPlaying;

    for (int i = 0; i < names.size(); ++i)
    {
        const auto reading = read (names[i]);
        const auto source = i == 0 ? CategorySource::name : CategorySource::folder;

        if (reading.category.has_value())
        {
            auto category = *reading.category;

            if (reading.isHat && nearestPlaying.has_value())
                category = *nearestPlaying;

            return Decision { category, source };
        }

        if (! nearestPlaying.has_value())
            nearestPlaying = reading.hatPlaying;
    }

    return std::nullopt;
}
