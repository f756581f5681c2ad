#pragma once

#include "UserDataFile.h"

/** The user's choices that hold for every instance and every project, kept in settings.json
    beside the kits: each call first rereads the file if another instance changed it. A missing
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

private:
    void refresh();

    UserDataFile file { "settings.json" };
    bool relinkMissingSamples = false;
};
