/*
 * Sets up the window's first screen: an image drop zone and three labels. It also routes a chosen
 * or dropped folder to the folderChosen callback. addTo, show and layOut act on the same four
 * controls, which belong to the window as children. A folder can arrive in two ways. One is
 * through the asynchronous FileChooser, whose callback holds a weak reference to the screen. The
 * other is through dropped, which uses the same first-item test as bringsFolder.
 */
#include "editor/WelcomeScreen.h"

#include "editor/EmbeddedPicture.h"
#include "editor/WindowStyle.h"

#include <BinaryData.h>

#include <memory>

WelcomeScreen::WelcomeScreen (std::function<void (const juce::File&)> chosen) : folderChosen (std::move (chosen))
{
    WindowStyle::setUpImageButton (dropZoneButton, EmbeddedPicture::load (BinaryData::drop_zone_png, BinaryData::drop_zone_pngSize));
    dropZoneButton.onClick = [this] { chooseFolder(); };
    // The version macro must expand to a string literal, because it is joined to the text at
    // compile time.
    WindowStyle::setUpLabel (titleLabel, "WELCOME TO NORVIK V" NORVIK_VERSION_STRING);
    WindowStyle::setUpLabel (subfoldersLabel, "ALL SUBFOLDERS WILL BE SCANNED AUTOMATICALLY");
    WindowStyle::setUpLabel (formatsLabel, "SUPPORTS: WAV, AIFF, MP3, FLAC");
}

void WelcomeScreen::addTo (juce::Component& window)
{
    for (auto* child : std::initializer_list<juce::Component*> { &dropZoneButton, &titleLabel, &subfoldersLabel, &formatsLabel })
        window.addAndMakeVisible (*child);
}

void WelcomeScreen::layOut (int windowWidth, int windowHeight)
{
    // Worked example for a 1088 x 800 window: the zone sits at (344, 272). The title is at y 220,
    // and the two lower lines are at y 560 and 588. All three labels are 600 wide and start at x
    // 244.
    const auto dropZoneY = (windowHeight - 256) / 2;
    dropZoneButton.setBounds ((windowWidth - 400) / 2, dropZoneY, 400, 256);
    titleLabel.setBounds ((windowWidth - 600) / 2, dropZoneY - 52, 600, 20);
    subfoldersLabel.setBounds ((windowWidth - 600) / 2, dropZoneY + 288, 600, 20);
    formatsLabel.setBounds ((windowWidth - 600) / 2, dropZoneY + 316, 600, 20);
}

void WelcomeScreen::show (bool shouldShow)
{
    for (auto* child : std::initializer_list<juce::Component*> { &dropZoneButton, &titleLabel, &subfoldersLabel, &formatsLabel })
        child->setVisible (shouldShow);
}

void WelcomeScreen::chooseFolder()
{
    // Home, where a user's folders are: the process's working folder means nothing to them.
    auto chooser = std::make_shared<juce::FileChooser> ("Choose Sample Folder", juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                        juce::String(), true, false, nullptr);

    // The host may close the window while the dialog is open; the chooser then outlives the
    // window and its answer must be dropped.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [welcome = juce::WeakReference<WelcomeScreen> (this), chooser] (const juce::FileChooser& fc)
                          {
                              // A cancelled dialog gives an empty File, which the check below
                              // drops.
                              const auto folder = fc.getResult();

                              if (welcome == nullptr || folder == juce::File())
                                  return;

                              welcome->folderChosen (folder);
                          });
}

bool WelcomeScreen::bringsFolder (const juce::StringArray& files)
{
    // An empty list is refused, and only the first item is checked to see whether it is a
    // directory.
    return ! files.isEmpty() && juce::File (files[0]).isDirectory();
}

void WelcomeScreen::dropped (const juce::StringArray& files)
{
    if (bringsFolder (files))
        folderChosen (juce::File (files[0]));
}
