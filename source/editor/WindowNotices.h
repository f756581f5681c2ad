#pragma once

#include "library/LibraryAnalyser.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The lines of text under the pads: in the middle a notice that stays up for noticeTicks
    ticks of the window's timer ("12 samples loaded", a scan's progress, a failure), and at the
    right the library's analysis progress or its index's problem. The labels are the window's
    own children, added by addTo. Message thread. */
class WindowNotices
{
public:
    /** Timer ticks for which a notice stays up (about three seconds at the window's rate). */
    static constexpr int noticeTicks = 90;

    WindowNotices();

    /** Makes the labels the window's children: the notice shown, the analysis status hidden. */
    void addTo (juce::Component& window);
    void layOut (int windowWidth, int windowHeight);

    /** Shows text in the notice for noticeTicks ticks, from now. */
    void show (const juce::String& text);
    /** Takes the notice down before its time: what it said is shown elsewhere now. */
    void hide();
    /** "Scanning 1,234 files", as a notice. */
    void showScanProgress (int filesScanned);
    /** One tick of the window's timer: hides the notice once its ticks are up. */
    void tick();

    /** "Analysing 1,234 of 50,000" while the library analyses, else indexProblem; hidden when
        that is empty or no folder is loaded. */
    void showAnalysis (const LibraryAnalyser::Progress& progress, const juce::String& indexProblem, bool folderLoaded);

    /** 50000 as "50,000". */
    static juce::String withThousandsSeparators (int number);

    juce::Label noticeLabel;
    /** Ticks the notice has been up; 0 while it is hidden. */
    int noticeTicksShown = 0;
    juce::Label analysisLabel;
};
