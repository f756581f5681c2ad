#pragma once

#include "export/ExportResult.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The line above the kit bar that says where the last export went: the path of what it wrote
    (the kit's folder, or its one file) whole, or
    with its middle left out when it does not fit, the pads left out, and a button that shows the
    folder. It stays until the user closes it or does something else with the kit. Message
    thread. */
class ExportResultBar : public juce::Component
{
public:
    ExportResultBar();

    void show (const ExportResult& result);
    void dismiss();

    void resized() override;
    void paint (juce::Graphics&) override;

    /** The folder "Show folder" opens: the kit's own, or the one holding the kit's file. */
    juce::File shownFolder() const { return folder; }

    juce::Label text;
    juce::TextButton showFolderButton { "Show folder" };
    juce::TextButton closeButton { "x" };
    /** Shows a folder in the desktop's file manager. */
    std::function<void (const juce::File&)> reveal = [] (const juce::File& shown) { shown.revealToUser(); };

private:
    void layOutText();

    juce::String pathText, afterPath;
    juce::File folder;
    bool failed = false;
};
