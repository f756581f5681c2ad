#include "editor/WindowZoom.h"

#include <algorithm>

WindowZoom::WindowZoom (juce::AudioProcessorEditor& w) : window (w)
{
    // A value another version wrote, or a hand-edited one, falls back to the window's own size.
    const auto stored = settings.windowZoomPercent();
    zoomPercent = isStep (stored) ? stored : steps.front();
}

bool WindowZoom::isStep (int percent)
{
    return std::find (steps.begin(), steps.end(), percent) != steps.end();
}

bool WindowZoom::setPercent (int percent)
{
    if (! isStep (percent))
        return false;

    zoomPercent = percent;
    apply();
    return settings.setWindowZoomPercent (percent);
}

void WindowZoom::setHostScale (float scale)
{
    hostScale = scale > 0.0f ? scale : 1.0f;
    apply();
}

void WindowZoom::apply()
{
    // The base class's scale, not the window's override, which comes back here.
    window.juce::AudioProcessorEditor::setScaleFactor (hostScale * (float) zoomPercent / 100.0f);
}
