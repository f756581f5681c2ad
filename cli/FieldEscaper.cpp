#include "FieldEscaper.h"

juce::String FieldEscaper::escape (const juce::String& text)
{
    // The backslash goes first, so the escapes added after it are not doubled.
    return text.replace ("\\", "\\\\").replace ("\t", "\\t").replace ("\n", "\\n");
}
