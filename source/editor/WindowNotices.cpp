/*
 * Manages the two status labels under the pads. The timed notice is shown by show and counted down
 * by tick, and both use noticeTicksShown, so tick has to be called once per window timer tick. The
 * analysis label is refreshed from outside through showAnalysis. It shows the analyser's progress,
 * or otherwise the index problem text.
 */
#include "editor/WindowNotices.h"

#include "editor/WindowStyle.h"

WindowNotices::WindowNotices()
{
    WindowStyle::setUpLabel (noticeLabel, {});
    WindowStyle::setUpLabel (analysisLabel, {}, juce::Justification::centredRight);
    // Long status text may shrink to 70 % of its width before the label starts cutting it.
    analysisLabel.setMinimumHorizontalScale (0.7f);
}

void WindowNotices::addTo (juce::Component& window)
{
    window.addAndMakeVisible (noticeLabel);
    window.addChildComponent (analysisLabel);
}

void WindowNotices::layOut (int windowWidth, int windowHeight)
{
    // In a 1088-wide window the notice spans x 394 to 694; the analysis label spans x 724 to 1024
    // at every width.
    noticeLabel.setBounds ((windowWidth - 300) / 2, windowHeight - 48, 300, 20);
    // Right-aligned with the pads' right edge.
    analysisLabel.setBounds (724, windowHeight - 48, 300, 20);
}

void WindowNotices::show (const juce::String& text)
{
    // Restarting the count gives a replacing notice its full time.
    noticeTicksShown = 0;
    noticeLabel.setText (text, juce::dontSendNotification);
    noticeLabel.setVisible (true);
}

void WindowNotices::hide()
{
    noticeLabel.setVisible (false);
    noticeTicksShown = 0;
}

void WindowNotices::showScanProgress (int filesScanned)
{
    show ("Scanning " + withThousandsSeparators (filesScanned) + " files");
}

void WindowNotices::tick()
{
    if (! noticeLabel.isVisible())
        return;

    // The counter is compared before it is incremented: it runs 0 to 88 while shown, and the tick
    // that finds 89 hides the notice, which gives 90 ticks in all.
    if (noticeTicksShown++ >= noticeTicks - 1)
    {
        noticeLabel.setVisible (false);
        noticeTicksShown = 0;
    }
}

void WindowNotices::showAnalysis (const LibraryAnalyser::Progress& progress, const juce::String& indexProblem, bool folderLoaded)
{
    // Progress is shown only while the analyser runs and has something to analyse; otherwise the
    // index problem text is shown, which may be empty.
    const auto status = progress.running && progress.toAnalyse > 0
                            ? "Analysing " + withThousandsSeparators (progress.analysed) + " of " + withThousandsSeparators (progress.toAnalyse)
                            : indexProblem;

    // The text is set only when it changes, so an unchanged status does not touch the label.
    if (status != analysisLabel.getText())
        analysisLabel.setText (status, juce::dontSendNotification);

    analysisLabel.setVisible (folderLoaded && status.isNotEmpty());
}

juce::String WindowNotices::withThousandsSeparators (int number)
{
    auto digits = juce::String (number);

    // Commas are inserted from the right, and positions are counted from the original length,
    // because each insertion falls to the right of the next position. For 1234567 the commas go in
    // at 4 and then 1, giving "1,234,567". For -1234 the only position is 2, giving "-1,234". For
    // -123 the loop stops at once, because position 1 does not pass the sign.
    for (auto position = digits.length() - 3; position > (number < 0 ? 1 : 0); position -= 3)
        digits = digits.substring (0, position) + "," + digits.substring (position);

    return digits;
}
