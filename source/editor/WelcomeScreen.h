#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the window shows until a sample folder is chosen: the drop zone and its three lines of
    text, and the ways to a folder (a click on the zone, Load Samples, a folder dropped on the
    window). Its controls are the window's own children, added by addTo, so that the window
    lays out and draws them as it does the rest. Message thread. */
class WelcomeScreen
{
public:
    /** folderChosen gets the folder the user chose or dropped. */
    explicit WelcomeScreen (std::function<void (const juce::File&)> folderChosen);

    /** Makes the controls the window's children, shown. */
    void addTo (juce::Component& window);
    /** Centres the drop zone in a window of the size given, the text above and below it. */
    void layOut (int windowWidth, int windowHeight);

    void show (bool shouldShow);
    bool isShown() const { return dropZoneButton.isVisible(); }

    /** Opens the asynchronous folder chooser, shared by the drop zone and Load Samples. */
    void chooseFolder();

    /** Whether a drag brings a folder: only its first item counts, so a drag led by a plain
        file is refused whatever follows it. */
    static bool bringsFolder (const juce::StringArray& files);
    /** A drop that brings a folder hands it on; any other does nothing. */
    void dropped (const juce::StringArray& files);

    juce::ImageButton dropZoneButton;
    juce::Label titleLabel;
    juce::Label subfoldersLabel;
    juce::Label formatsLabel;

private:
    std::function<void (const juce::File&)> folderChosen;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WelcomeScreen)
};
