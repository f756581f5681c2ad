/*
 * Keeps the never-pick paths as a set mirrored in a JSON file under "paths". Every public call
 * first reloads the set if the file changed, and add and clear then write the whole set back.
 */
#include "NeverPickList.h"

NeverPickList::NeverPickList() { refresh(); }

void NeverPickList::refresh()
{
    juce::var json;

    // When readIfChanged reports nothing new, the set in memory stands as it is.
    if (! file.readIfChanged (json))
        return;

    neverPicked.clear();

    // Entries that are not strings are skipped, and a missing or non-array "paths" leaves the set
    // empty.
    if (const auto* array = json["paths"].getArray())
        for (const auto& path : *array)
            if (path.isString())
                neverPicked.insert (path.toString());
}

bool NeverPickList::save()
{
    juce::Array<juce::var> array;

    for (const auto& path : neverPicked)
        array.add (path);

    auto* object = new juce::DynamicObject();
    object->setProperty ("paths", array);
    return file.write (juce::var (object));
}

bool NeverPickList::contains (const juce::String& path)
{
    refresh();
    return neverPicked.count (path) > 0;
}

bool NeverPickList::isEmpty()
{
    refresh();
    return neverPicked.empty();
}

bool NeverPickList::add (const juce::String& path)
{
    refresh();
    neverPicked.insert (path);
    return save();
}

bool NeverPickList::clear()
{
    refresh();
    neverPicked.clear();
    return save();
}

const std::set<juce::String>& NeverPickList::paths()
{
    refresh();
    return neverPicked;
}
