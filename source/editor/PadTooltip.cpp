/*
 * Builds a pad's hover text one line at a time and joins the lines with newlines.
 */
#include "PadTooltip.h"

juce::String PadTooltip::text() const
{
    juce::StringArray lines;

    // A pad with no path gets just one line and none of the file details.
    if (samplePath.isEmpty())
    {
        lines.add ("Pad " + noteName + ": no sample yet. Randomize gives it one.");
        return lines.joinIntoString ("\n");
    }

    const auto file = juce::File::createFileWithoutCheckingPath (samplePath);
    lines.add (file.getFileName());

    // Missing wins over loading, so at most one status line appears.
    if (missing)
        lines.add ("Missing: the file is not at " + file.getParentDirectory().getFullPathName() + " any more");
    else if (loading)
        lines.add ("Loading: the pad plays its previous sample until this one is ready");

    if (category.has_value())
        lines.add (juce::String (DrumCategories::identifier (*category)) + (categoryKnownBy.isNotEmpty() ? ", by " + categoryKnownBy : juce::String()));

    lines.add ("Pack: " + file.getParentDirectory().getFileName()
               + (fromOutsideThePack ? " (from outside the roll's pack, which has no file for this pad)" : juce::String()));

    // The extension loses its dot and is upper-cased, so ".wav" becomes "WAV".
    auto details = file.getFileExtension().trimCharactersAtStart (".").toUpperCase();

    // Short lengths get two decimals and lengths of 10 s or more get one, so 3.456 becomes "3.46
    // s, WAV" and 12.34 becomes "12.3 s, WAV". A zero length shows only the format.
    if (lengthSeconds > 0.0)
        details = juce::String (lengthSeconds, lengthSeconds < 10.0 ? 2 : 1) + " s, " + details;

    lines.add (details);
    lines.add ("Click to hear it, drag it into your DAW, click the padlock to keep it through Randomize");
    return lines.joinIntoString ("\n");
}
