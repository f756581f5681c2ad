#include "PadCategoryTag.h"

PadCategoryTag PadCategoryTag::of (const PadRole& role, bool roleFellBack, std::optional<DrumCategory> fileCategory, bool locked)
{
    if (role.has_value())
    {
        if (roleFellBack)
            return { PadRoles::readableName (role), true };

        if (locked && fileCategory.has_value() && *fileCategory != *role)
            return { "not " + PadRoles::readableName (role), false };

        return { PadRoles::readableName (role), false };
    }

    // "other" tells nothing a blank does not.
    if (fileCategory.has_value() && *fileCategory != DrumCategory::other)
        return { PadRoles::readableName (PadRole (*fileCategory)), false };

    return {};
}

namespace
{
constexpr int longestDistinction = 10;

/** The part of name after the longest start it shares with one of others: where it parts from
    the name most like it, which tells it from every one of them. */
juce::String partAfterCommonStart (const juce::String& name, const juce::StringArray& others)
{
    auto common = 0;

    for (const auto& other : others)
    {
        auto same = 0;

        while (same < name.length() && same < other.length() && name[same] == other[same])
            ++same;

        common = juce::jmax (common, same);
    }

    return name.substring (common);
}
} // namespace

void PadCategoryTag::setApart (std::vector<PadCategoryTag>& tags, const juce::StringArray& names, const juce::StringArray& paths,
                               int shownNameLength)
{
    const auto shown = [&] (int pad) { return names[pad].substring (0, shownNameLength) + "\n" + tags[(size_t) pad].text; };

    std::vector<juce::String> distinctions (tags.size());

    for (int pad = 0; pad < static_cast<int> (tags.size()); ++pad)
    {
        juce::StringArray alike;

        for (int other = 0; other < static_cast<int> (tags.size()); ++other)
            if (other != pad && paths[other] != paths[pad] && paths[pad].isNotEmpty() && shown (other) == shown (pad))
                alike.add (names[other]);

        if (alike.isEmpty())
            continue;

        // Names alike to the end: the folders tell the files apart.
        auto part = partAfterCommonStart (names[pad], alike).trim();

        if (part.isEmpty())
            part = juce::File::createFileWithoutCheckingPath (paths[pad]).getParentDirectory().getFileName();

        distinctions[(size_t) pad] = part.length() > longestDistinction ? part.substring (0, longestDistinction) : part;
    }

    for (size_t pad = 0; pad < tags.size(); ++pad)
        if (distinctions[pad].isNotEmpty())
            tags[pad].text = (tags[pad].text.isEmpty() ? juce::String() : tags[pad].text + " ") + juce::String::fromUTF8 ("\xe2\x80\xa6") + distinctions[pad];
}
