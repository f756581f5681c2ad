/*
 * Shows an export's outcome in one line: green with the written path and what was left out, or red
 * with the failure summary, beside Show folder and close buttons. show fills the fields, and
 * resized places the buttons from the right and then lays out the text, which fits the path into
 * the room that is left.
 */
#include "editor/ExportResultBar.h"

#include "editor/PathElision.h"
#include "editor/PlainFont.h"
#include "editor/WindowStyle.h"

namespace
{
constexpr float textHeight = 14.0f;
const juce::Colour doneColour { 0xff6bfe4b }, failedColour { 0xffff7060 };
} // namespace

ExportResultBar::ExportResultBar()
{
    text.setFont (PlainFont::withHeight (textHeight));
    text.setJustificationType (juce::Justification::centredLeft);
    text.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (text);

    for (auto* button : { &showFolderButton, &closeButton })
    {
        WindowStyle::setUpTextButton (*button);
        addAndMakeVisible (*button);
    }

    showFolderButton.setTooltip ("Opens the exported kit's folder in your file manager");
    closeButton.setTooltip ("Hides this line");
    // Does nothing when there is no folder or no reveal callback set.
    showFolderButton.onClick = [this] { if (folder != juce::File() && reveal) reveal (folder); };
    closeButton.onClick = [this] { dismiss(); };
    setVisible (false);
}

void ExportResultBar::show (const ExportResult& result)
{
    failed = ! result.succeeded();
    // A failed export, or one that wrote nothing, leaves no path and no folder.
    const auto written = failed || result.written.isEmpty() ? juce::File() : result.written.getFirst();
    // The kit's folder, or the folder of the one file the format writes.
    folder = written.isDirectory() ? written : written.getParentDirectory();
    pathText = written.getFullPathName();
    afterPath = failed ? result.summary() : result.leftOutSummary();
    text.setTooltip (result.describe().joinIntoString ("\n"));
    text.setColour (juce::Label::textColourId, failed ? failedColour : doneColour);
    // Set before resized runs, since resized gives this button room only while it is visible.
    showFolderButton.setVisible (! failed && folder.isDirectory());
    setVisible (true);
    // Lays out again at once, as the path and the button's visibility have changed.
    resized();
}

void ExportResultBar::dismiss()
{
    setVisible (false);
}

void ExportResultBar::resized()
{
    auto area = getLocalBounds();
    closeButton.setBounds (area.removeFromRight (24));
    area.removeFromRight (6);

    if (showFolderButton.isVisible())
    {
        showFolderButton.setBounds (area.removeFromRight (100));
        area.removeFromRight (6);
    }

    text.setBounds (area);
    layOutText();
}

void ExportResultBar::layOutText()
{
    const auto font = text.getFont();
    // The label's own border takes a few pixels of each side.
    const auto room = (float) (text.getWidth() - text.getBorderSize().getLeftAndRight()) - 2.0f;

    // A failure's line is just its summary, with no path to fit.
    if (failed)
    {
        text.setText (afterPath, juce::dontSendNotification);
        return;
    }

    // What was left out is part of the answer: the path gives up its middle first.
    const auto lead = juce::String ("Exported to ");
    const auto pathRoom = room - PathElision::widthOf (lead + afterPath, font);
    // The path keeps at least 40 pixels even when the lead and the summary fill the room.
    text.setText (lead + PathElision::fit (pathText, font, juce::jmax (pathRoom, 40.0f)) + afterPath, juce::dontSendNotification);
}

void ExportResultBar::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff0c140b));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}
