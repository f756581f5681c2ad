#include "export/ExportFileNames.h"

namespace
{
bool isRefused (juce::juce_wchar c)
{
    // "#" and "$" start SFZ directives and variables wherever they stand on a line.
    return c < 0x20 || c == 0x7f || juce::String ("/\\:*?\"<>|=#$").containsChar (c);
}

juce::String cutToBytes (const juce::String& text, int maxBytes)
{
    juce::String cut;
    auto bytes = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        bytes += static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (c));

        if (bytes > maxBytes)
            break;

        cut += juce::String::charToString (c);
    }

    return cut;
}

juce::String trimmedOfSpacesAndDots (const juce::String& text)
{
    auto start = 0, end = text.length();

    while (start < end && (text[start] == ' ' || text[start] == '.'))
        ++start;

    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '.'))
        --end;

    return text.substring (start, end);
}
} // namespace

juce::String ExportFileNames::sanitise (const juce::String& text, const juce::String& fallback)
{
    juce::String safe;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = isRefused (*p) ? juce::juce_wchar ('_') : *p;

        // Runs of "_" shrink to one, runs of dots too, so no ".." is left anywhere; runs of
        // spaces too, which SFZ players split a sample's path at.
        if (! ((c == '_' || c == '.' || c == ' ') && safe.endsWithChar (c)))
            safe += juce::String::charToString (c);
    }

    // Cut first, then trim, so a cut never leaves a trailing space or dot behind.
    safe = trimmedOfSpacesAndDots (cutToBytes (trimmedOfSpacesAndDots (safe), maxNameBytes));
    return safe.isEmpty() ? fallback : safe;
}
