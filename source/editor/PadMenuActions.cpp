/*
 * Connects the Pads menu's callbacks to changes in the processor and the window. Pad changes come
 * in through the Pads functions and window reactions through the Window functions. Each change
 * that alters the pads is run as one undo step and then followed by padsChanged; list and setting
 * changes skip the undo step. showMenu builds the menu fresh and guards its asynchronous answer
 * with a weak reference. These lambdas capture this and the referenced objects, so menu, notices,
 * mixChanges, kitExport and zoom must outlive the callbacks.
 */
#include "editor/PadMenuActions.h"

#include "editor/KitExportFlow.h"
#include "editor/MixChangeRecorder.h"
#include "editor/PadMenu.h"
#include "editor/WindowNotices.h"
#include "editor/WindowZoom.h"

PadMenuActions::PadMenuActions (PadMenu& padMenu, Pads padChanges, Window windowSide, WindowNotices& notices,
                                MixChangeRecorder& mixChanges, KitExportFlow& kitExport, WindowZoom& zoom)
    : menu (padMenu), pads (std::move (padChanges)), window (std::move (windowSide))
{
    auto& chosen = menu.callbacks;

    chosen.gmKitModeChosen = [this] (bool on)
    { window.runAsUndoStep ([&] { pads.switchGmKitMode (on); }); window.padsChanged(); };
    chosen.roleChosen = [this] (int pad, PadRole role)
    { window.runAsUndoStep ([&] { pads.setRole (pad, role); }); window.padsChanged(); };
    chosen.similarSoundChosen = [this] (int pad)
    { window.runAsUndoStep ([&] { pads.moveToSimilarSound (pad); }); window.flashPad (pad); window.padsChanged(); };
    chosen.neverPickChosen = [this] (int pad)
    { window.runAsUndoStep ([&] { pads.neverPick (pad); }); window.flashPad (pad); window.padsChanged(); };
    // A correction and the never-pick list change later picks, not the pads: no undo step.
    chosen.categoryCorrected = [this] (int pad, DrumCategory category) { pads.correctCategory (pad, category); };
    chosen.neverPickListCleared = [this] { pads.clearNeverPicks(); };
    chosen.rescanChosen = [this]
    {
        // The rescan only starts the work here; showBackgroundLoads then makes the loads that are
        // still running visible.
        pads.rescanFolder();
        window.showBackgroundLoads();
    };
    chosen.relinkChosen = [this, &notices] (bool on)
    {
        // A failed save only shows a notice, and the switch stays as the callback reports it.
        if (! pads.saveRelinkSetting (on))
            notices.show ("Could not save the relink setting");
    };

    chosen.mixerChosen = [this] { window.toggleMixer(); };
    // Mix copies go straight to the mix recorder, not through runAsUndoStep.
    chosen.mixCopied = [&mixChanges] (int fromPad, int toPad) { mixChanges.copyMix (fromPad, toPad); };
    chosen.isMixerShown = [this] { return window.isMixerShown(); };
    chosen.exportChosen = [&kitExport] (KitExporter::Format format) { kitExport.start (format); };
    chosen.zoomChosen = [&zoom, &notices] (int percent)
    {
        if (! zoom.setPercent (percent))
            notices.show ("Could not save the window size");
    };
    chosen.zoomPercent = [&zoom] { return zoom.percent(); };
}

void PadMenuActions::showMenu (juce::Component& button)
{
    // The menu outlives a click; a window closed meanwhile must not be called back.
    menu.build().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button),
                                [actions = juce::WeakReference<PadMenuActions> (this)] (int itemId)
                                {
                                    // The weak reference becomes null once these actions are
                                    // destroyed, so a late choice does nothing.
                                    if (actions != nullptr)
                                        actions->menu.handle (itemId);
                                });
}
