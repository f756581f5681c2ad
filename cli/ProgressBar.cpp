/*
 * Draws a text progress bar on standard error, redrawn in place with a carriage return, and wipes
 * it when the task ends or the bar is destroyed. lastDrawnPermille both skips redraws that would
 * look the same and records whether a bar is on screen to clear.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <cstdio>

namespace
{
constexpr int barWidth = 30;
}

ProgressBar::ProgressBar (juce::String text, int totalSteps)
    : label (std::move (text)), total (totalSteps), visible (totalSteps > 0 && ::isatty (STDERR_FILENO) != 0)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::show (int done)
{
    if (! visible)
        return;

    // done is clamped to 0..total and scaled to thousandths in 64-bit, so 1000 * done cannot
    // overflow. total is above 0 whenever visible is set, so there is no division by zero.
    // Example: 256 of 1024 gives 250, which fills 7 of the 30 cells.
    const auto permille = static_cast<int> (1000 * static_cast<juce::int64> (juce::jlimit (0, total, done)) / total);

    // Redrawing for every file would cost more than the work on fast folders.
    if (permille == lastDrawnPermille)
        return;

    lastDrawnPermille = permille;
    const auto filled = permille * barWidth / 1000;
    const auto bar = juce::String::repeatedString ("#", filled) + juce::String::repeatedString ("-", barWidth - filled);
    std::fprintf (stderr, "\r%s [%s] %d/%d", label.toRawUTF8(), bar.toRawUTF8(), done, total);
    std::fflush (stderr);
}

void ProgressBar::finish()
{
    if (! visible || lastDrawnPermille < 0)
        return;

    // A carriage return followed by the terminal's erase-to-end-of-line code clears the bar.
    // Setting -1 afterwards makes a second finish, such as the destructor's, do nothing.
    std::fputs ("\r\033[K", stderr);
    std::fflush (stderr);
    lastDrawnPermille = -1;
}
