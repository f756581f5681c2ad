/*
 * Shortens a path to a pixel width by putting an ellipsis in it. fit keeps a path that already
 * fits. Otherwise it keeps the last path part whole and shortens the start before it, or keeps
 * only the path's end when even the last part cannot fit. Both cases use a binary search over
 * character counts with widthOf as the measure.
 */
#include "PathElision.h"

namespace
{
const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

/** The longest start of text (with the ellipsis and tail after it) that fits width. */
juce::String keepStart (const juce::String& text, const juce::String& tail, const juce::Font& font, float width)
{
    auto low = 0, high = text.length();

    while (low < high)
    {
        // Rounding the middle up lets low move forward when low and high differ by one, so the
        // loop always ends.
        const auto middle = (low + high + 1) / 2;

        if (PathElision::widthOf (text.substring (0, middle) + ellipsis + tail, font) <= width)
            low = middle;
        else
            high = middle - 1;
    }

    return text.substring (0, low) + ellipsis + tail;
}
} // namespace

float PathElision::widthOf (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

juce::String PathElision::fit (const juce::String& path, const juce::Font& font, float width)
{
    if (widthOf (path, font) <= width)
        return path;

    // Trailing separators are trimmed first, so "a/Kits/" splits before "Kits". A separator at
    // index 0 gives no tail.
    const auto lastSeparator = path.trimCharactersAtEnd ("/\\").lastIndexOfAnyOf ("/\\");
    const auto tail = lastSeparator > 0 ? path.substring (lastSeparator) : juce::String();

    // The last part alone is too wide: keep its end, which numbered names ("Kit (2)") differ by.
    if (tail.isEmpty() || widthOf (ellipsis + tail, font) > width)
    {
        // This searches for the smallest start whose end, after an ellipsis, fits the width. The
        // result keeps as much of the end as fits.
        auto low = 0, high = path.length();

        while (low < high)
        {
            const auto middle = (low + high) / 2;

            if (widthOf (ellipsis + path.substring (middle), font) <= width)
                high = middle;
            else
                low = middle + 1;
        }

        return ellipsis + path.substring (low);
    }

    // For "/music/Kits/Kit (2)", the tail "/Kit (2)" is kept whole and "/music/Kits" is cut from
    // its end, giving something like "/mus…/Kit (2)".
    return keepStart (path.substring (0, lastSeparator), tail, font, width);
}
