/*
 * Each getter and set first calls refresh, which replaces choices only when the file changed, with
 * a non-object JSON read as no choices; set copies every stored property, unknown ones included,
 * into a new object, changes one key and writes the whole object back.
 */
#include "UserSettings.h"

namespace
{
const juce::Identifier relinkKey ("relinkMissingSamples");
const juce::Identifier windowZoomKey ("windowZoomPercent");
constexpr int defaultZoomPercent = 100;
} // namespace

UserSettings::UserSettings() { refresh(); }

void UserSettings::refresh()
{
    juce::var json;

    if (file.readIfChanged (json))
        choices = json.isObject() ? json : juce::var();
}

bool UserSettings::set (const juce::Identifier& key, const juce::var& value, bool isDefault)
{
    refresh();
    auto* object = new juce::DynamicObject();

    if (auto* read = choices.getDynamicObject())
        for (const auto& property : read->getProperties())
            object->setProperty (property.name, property.value);

    // Setting the zoom to 100 removes its key rather than storing 100.
    if (isDefault)
        object->removeProperty (key);
    else
        object->setProperty (key, value);

    choices = juce::var (object);
    return file.write (choices);
}

bool UserSettings::relinksMissingSamples()
{
    refresh();
    return static_cast<bool> (choices.getProperty (relinkKey, false));
}

bool UserSettings::setRelinksMissingSamples (bool shouldRelink)
{
    return set (relinkKey, shouldRelink, false);
}

int UserSettings::windowZoomPercent()
{
    refresh();
    const auto stored = choices.getProperty (windowZoomKey, defaultZoomPercent);
    // A stored 150 gives 150; a string, or a double such as 1.5, gives 100.
    return stored.isInt() || stored.isInt64() ? static_cast<int> (stored) : defaultZoomPercent;
}

bool UserSettings::setWindowZoomPercent (int percent)
{
    return set (windowZoomKey, percent, percent == defaultZoomPercent);
}
