#pragma once

#include "TestAudioFiles.h"

#include <cstdlib>
#include <optional>
#include <string>

/** Points HOME at a fresh folder for its lifetime, with the XDG configuration folder defaulting
    below it, and XDG_CACHE_HOME at another fresh folder, so no test can reach the real user's
    kits or sample index, and the sample index never shows among the files below HOME. */
class ScopedHomeFolder
{
public:
    ScopedHomeFolder()
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        if (const char* previous = std::getenv ("XDG_CONFIG_HOME"))
            previousConfigHome = previous;

        if (const char* previous = std::getenv ("XDG_CACHE_HOME"))
            previousCacheHome = previous;

        setenv ("HOME", home.getFolder().getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
        setenv ("XDG_CACHE_HOME", cacheHome.getFolder().getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHomeFolder()
    {
        restore ("HOME", previousHome);
        restore ("XDG_CONFIG_HOME", previousConfigHome);
        restore ("XDG_CACHE_HOME", previousCacheHome);
    }

    const juce::File& getFolder() const { return home.getFolder(); }
    juce::File getChild (const juce::String& relativePath) const { return home.getChild (relativePath); }

private:
    static void restore (const char* variable, const std::optional<std::string>& value)
    {
        if (value.has_value())
            setenv (variable, value->c_str(), 1);
        else
            unsetenv (variable);
    }

    TemporaryFolder home, cacheHome;
    std::optional<std::string> previousHome, previousConfigHome, previousCacheHome;
};
