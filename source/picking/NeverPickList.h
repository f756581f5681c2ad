#pragma once

#include "library/UserDataFile.h"

#include <set>

/** The files the user never wants picked again, kept in never-pick.json beside the kits and
    shared by every instance: each call first rereads the file if another instance changed it.
    Message-thread (or pad-state-lock) use only. */
class NeverPickList
{
public:
    NeverPickList();

    bool contains (const juce::String& path);
    bool isEmpty();
    /** Adds the path and writes the file; false if the write failed (the path is still left out
        in this instance). */
    bool add (const juce::String& path);
    bool clear();
    const std::set<juce::String>& paths();

private:
    void refresh();
    bool save();

    UserDataFile file { "never-pick.json" };
    std::set<juce::String> neverPicked;
};
