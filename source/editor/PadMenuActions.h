#pragma once

#include "values/DrumCategory.h"
#include "values/PadRoles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class KitExportFlow;
class MixChangeRecorder;
class PadMenu;
class WindowNotices;
class WindowZoom;

/** What the pad view's "Pads" menu does: each item's change to the pads as one undo step, with
    the flashes, notices and views that follow it, and the menu's popup. It answers the menu's
    callbacks; the processor's side comes in as Pads, the window's as Window. Message thread. */
class PadMenuActions
{
public:
    /** The changes the items make to the processor's pads and lists. */
    struct Pads
    {
        std::function<void (bool)> switchGmKitMode;
        std::function<void (int, PadRole)> setRole;
        std::function<void (int)> moveToSimilarSound;
        std::function<void (int)> neverPick;
        std::function<void (int, DrumCategory)> correctCategory;
        std::function<void()> clearNeverPicks;
        /** Lists the folder again, its large loads in the background. */
        std::function<void()> rescanFolder;
        /** False when the setting could not be saved. */
        std::function<bool (bool)> saveRelinkSetting;
    };

    /** What the window does around a change. */
    struct Window
    {
        /** Runs the change as one undo step (PluginEditor::recordStep). */
        std::function<void (std::function<void()>)> runAsUndoStep;
        /** The pads changed for the user: the views show them and the kit is edited. */
        std::function<void()> padsChanged;
        /** The pad's Randomize flash. */
        std::function<void (int)> flashPad;
        /** Shows the loads and the scan running in the background. */
        std::function<void()> showBackgroundLoads;
        std::function<void()> toggleMixer;
        std::function<bool()> isMixerShown;
    };

    /** Answers menu's callbacks from now on. */
    PadMenuActions (PadMenu& menu, Pads pads, Window window, WindowNotices& notices, MixChangeRecorder& mixChanges,
                    KitExportFlow& kitExport, WindowZoom& zoom);

    /** Pops the menu up below button; the chosen item's action follows unless the window has
        gone meanwhile. */
    void showMenu (juce::Component& button);

private:
    PadMenu& menu;
    Pads pads;
    Window window;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PadMenuActions)
};
