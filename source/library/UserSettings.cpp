#include "UserSettings.h"

namespace
{
const juce::Identifier relinkKey ("relinkMissingSamples");
} // namespace

UserSettings::UserSettings() { refresh(); }

void UserSettings::refresh()
{
    juce::var json;

    if (file.readIfChanged (json))
        relinkMissingSamples = static_cast<bool> (json.getProperty (relinkKey, false));
}

bool UserSettings::relinksMissingSamples()
{
    refresh();
    return relinkMissingSamples;
}

bool UserSettings::setRelinksMissingSamples (bool shouldRelink)
{
    refresh();
    relinkMissingSamples = shouldRelink;

    auto* object = new juce::DynamicObject();
    object->setProperty (relinkKey, relinkMissingSamples);
    return file.write (juce::var (object));
}
