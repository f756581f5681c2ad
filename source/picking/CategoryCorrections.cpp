/*
 * Mirrors the shared JSON file as a map from path to category. Each public call first rereads the
 * file if it changed and rebuilds the map from it. set rewrites the whole file from the map.
 * Entries with an unknown category identifier or a non-string path are skipped.
 */
#include "CategoryCorrections.h"

CategoryCorrections::CategoryCorrections() { refresh(); }

void CategoryCorrections::refresh()
{
    juce::var json;

    if (! file.readIfChanged (json))
        return;

    // Rebuilt from scratch, so corrections another instance removed are dropped here too.
    corrections.clear();

    if (const auto* entries = json.getArray())
        for (const auto& entry : *entries)
            if (const auto category = DrumCategories::fromIdentifier (entry["category"].toString());
                category.has_value() && entry["path"].isString())
                corrections[entry["path"].toString()] = *category;
}

std::optional<DrumCategory> CategoryCorrections::find (const juce::String& path)
{
    refresh();

    if (const auto found = corrections.find (path); found != corrections.end())
        return found->second;

    return std::nullopt;
}

bool CategoryCorrections::set (const juce::String& path, DrumCategory category)
{
    refresh();
    // Rereading first keeps other instances' corrections in what is written back.
    corrections[path] = category;

    // A list of objects rather than one object keyed by path: a path is no identifier.
    juce::Array<juce::var> entries;

    for (const auto& [correctedPath, correctedCategory] : corrections)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("path", correctedPath);
        entry->setProperty ("category", juce::String (DrumCategories::identifier (correctedCategory)));
        entries.add (juce::var (entry));
    }

    return file.write (entries);
}

const std::map<juce::String, DrumCategory>& CategoryCorrections::all()
{
    refresh();
    return corrections;
}
