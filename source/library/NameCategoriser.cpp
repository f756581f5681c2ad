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

const DrumCategorySet hatPlayings { DrumCategory::hatClosed, DrumCategory::hatOpen, DrumCategory::hatPedal };

bool isHatCategory (DrumCategory category)
{
    return category == DrumCategory::hatClosed || category == DrumCategory::hatOpen || category == DrumCategory::hatPedal;
}

/** The names of folder and of its parents up to, not including, root; nearest first. Nothing
    for a folder that is not below root. */
juce::StringArray namesOfFoldersBelow (const juce::File& folder, const juce::File& root)
{
    juce::StringArray names;

    for (auto current = folder; current != root && current.isAChildOf (root); current = current.getParentDirectory())
        names.add (current.getFileName());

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

    const auto decisive = [snareNamed] (const NameTerm& term)
    {
        return term.kind == Kind::instrument || term.kind == Kind::hat || (term.kind == Kind::snareStroke && ! snareNamed);
    };

    for (const auto& term : terms)
    {
        if (decisive (term))
        {
            reading.category = term.kind == Kind::hat ? reading.hatPlaying.value_or (term.category) : term.category;
            reading.isHat = term.kind == Kind::hat || isHatCategory (term.category);
            break;
        }
    }

    if (reading.category.has_value())
    {
        // What else the words could mean: other instruments named, or a hat's every playing.
        DrumCategorySet meanings;

        for (const auto& term : terms)
        {
            if (! decisive (term))
                continue;

            if (term.kind == Kind::hat && ! reading.hatPlaying.has_value())
                meanings.add (hatPlayings);
            else
                meanings.add (term.kind == Kind::hat ? *reading.hatPlaying : term.category);
        }

        if (meanings.size() > 1)
            reading.leftOpen = meanings;

        return reading;
    }

    for (const auto& term : terms)
    {
        if (term.kind == Kind::generic)
        {
            reading.category = term.category;

            // A cymbal played closed, open or with the foot is a hi-hat ("drum_cymbal_closed");
            // a lone letter is too weak a sign for that.
            if (term.category == DrumCategory::cymbal)
            {
                for (const auto playing : { DrumCategory::hatPedal, DrumCategory::hatOpen, DrumCategory::hatClosed })
                {
                    if (contains (terms, Kind::hatPlaying, playing))
                    {
                        reading.category = playing;
                        reading.isHat = true;
                        break;
                    }
                }
            }

            return reading;
        }
    }

    return reading;
}

std::vector<NameCategoriser::Reading> NameCategoriser::readFolders (const juce::File& folder, const juce::File& root)
{
    std::vector<Reading> readings;

    for (const auto& name : namesOfFoldersBelow (folder, root))
        readings.push_back (read (name));

    return readings;
}

std::optional<NameCategoriser::Decision> NameCategoriser::categorise (const juce::File& file, const juce::File& root)
{
    return decide (read (file.getFileNameWithoutExtension()), readFolders (file.getParentDirectory(), root));
}

std::optional<NameCategoriser::Decision> NameCategoriser::decide (const Reading& fileName, const std::vector<Reading>& folders)
{
    std::optional<DrumCategory> nearestPlaying;

    for (size_t i = 0; i <= folders.size(); ++i)
    {
        const auto& reading = i == 0 ? fileName : folders[i - 1];
        const auto source = i == 0 ? CategorySource::name : CategorySource::folder;

        if (reading.category.has_value())
        {
            if (reading.isHat && nearestPlaying.has_value())
                return Decision { *nearestPlaying, source };

            // A hat whose playing no nearer name gives takes it from a farther folder
            // ("Open Hats/HH 2.wav").
            if (reading.leftOpen == hatPlayings)
                for (auto farther = i; farther < folders.size(); ++farther)
                    if (folders[farther].hatPlaying.has_value())
                        return Decision { *folders[farther].hatPlaying, source };

            return Decision { *reading.category, source, reading.leftOpen };
        }

        if (! nearestPlaying.has_value())
            nearestPlaying = reading.hatPlaying;
    }

    return std::nullopt;
}
