#pragma once

#include "UserDataFile.h"

/** The user's choices that hold for every instance and every project, kept in settings.json
    beside the kits: each call first rereads the file if another instance changed it, and a write
    keeps every choice the file holds. A choice at its default is left out of the file. A missing
    or unreadable file means every choice at its default. Message-thread (or pad-state-lock)
    use only. */
class UserSettings
{
public:
    UserSettings();

    /** Whether a kit or a restored state that names a vanished file takes the one file of that
        name under the sample folder instead. Off by default. */
    bool relinksMissingSamples();
    /** Records the choice and writes the file; false if the write failed (the choice still holds
        in this instance). */
    bool setRelinksMissingSamples (bool shouldRelink);

    /** The window's size in percent of its own: 100 by default, and for anything the file holds
        that is not a whole number. */
    int windowZoomPercent();
    /** As setRelinksMissingSamples. */
    bool setWindowZoomPercent (int percent);

private:
    void refresh();
    bool set (const juce::Identifier& key, const juce::var& value, bool isDefault);

    UserDataFile file { "settings.json" };
    /** Every choice the file held at the last read or write, the ones this version does not know
        included. */
    juce::var choices;
};
