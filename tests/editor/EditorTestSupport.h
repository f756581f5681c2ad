#pragma once

#include "PluginEditor.h"
#include "ScopedHomeFolder.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

/** Helpers shared by the editor tests: sample folders, synthetic mouse presses, snapshots and
    the pumping of queued messages (modal-dialog callbacks arrive through the message queue). */
namespace EditorTest
{
constexpr juce::uint32 backgroundArgb = 0xff050d04;
constexpr juce::uint32 lockedGreenArgb = 0xff6bfe4b;
constexpr juce::uint32 whiteArgb = 0xffffffff;

/** Writes a short click for every name (relative paths allowed) below folder. */
inline void writeSamples (const juce::File& folder, const juce::StringArray& relativePaths)
{
    for (const auto& path : relativePaths)
        ASSERT_TRUE (TestAudioFiles::writeClick (folder.getChildFile (path)));
}

/** Names "Sample 01.wav" ... for count samples. */
inline juce::StringArray numberedSampleNames (int count)
{
    juce::StringArray names;

    for (int i = 1; i <= count; ++i)
        names.add ("Sample " + juce::String (i).paddedLeft ('0', 2) + ".wav");

    return names;
}

inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<int> position,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    const auto where = position.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, where, now, 1, false);
}

inline void pressAt (juce::Component& target, juce::Point<int> position,
                     juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    target.mouseDown (mouseEventAt (target, position, modifiers));
}

/** The component and its children as the window would show them. */
inline juce::Image render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** The editor's children that are visible, for comparing against a display state. */
inline std::set<juce::Component*> visibleChildren (juce::Component& parent)
{
    std::set<juce::Component*> visible;

    for (auto* child : parent.getChildren())
        if (child->isVisible())
            visible.insert (child);

    return visible;
}

/** Saves a screenshot when NORVIK_SCREENSHOT_DIR names a folder (scripts/render-screenshots.sh). */
inline void saveScreenshotIfAsked (const juce::Image& shot, const juce::String& fileName)
{
    const auto* folder = std::getenv ("NORVIK_SCREENSHOT_DIR");

    if (folder == nullptr || *folder == 0)
        return;

    const auto file = juce::File (juce::String::fromUTF8 (folder)).getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
}
} // namespace EditorTest

namespace juce
{
// The message loop's own single step (Linux); tests have no running loop to deliver the
// asynchronous callbacks of modal components.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace EditorTest
{
inline void dispatchPendingMessages (int maximumMessages = 1000)
{
    for (int i = 0; i < maximumMessages; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

/** A processor with an editor opened on it; the editor is closed before the processor goes.
    HOME is a temporary folder, so the kit selector never lists the user's own kits. */
class EditorFixture : public testing::Test
{
protected:
    PluginEditor& openEditor()
    {
        editor = std::make_unique<PluginEditor> (processor);
        return *editor;
    }

    /** A folder below the temporary folder holding count numbered clicks. */
    juce::File makeSampleFolder (const juce::String& relativePath, int count)
    {
        auto folder = temp.getChild (relativePath);
        folder.createDirectory();
        writeSamples (folder, numberedSampleNames (count));
        return folder;
    }

    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            editor->timerCallback();
    }

    ScopedHomeFolder home;
    TemporaryFolder temp;
    ValtorineAudioProcessor processor;
    std::unique_ptr<PluginEditor> editor;
};
} // namespace EditorTest
