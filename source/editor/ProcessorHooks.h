#pragma once

#include "editor/BackgroundWorkWatcher.h"
#include "editor/GrooveBar.h"
#include "editor/MixerPads.h"
#include "editor/PadMenu.h"
#include "editor/PadMenuActions.h"
#include "editor/UndoControls.h"

class ValtorineAudioProcessor;

/** The one place the window's parts meet the processor: each function hands one part what it
    reads and changes of the pads, as plain functions, so the parts themselves know nothing of
    the processor. Message thread; the processor must outlive what they return. */
namespace ProcessorHooks
{
/** The Pads menu's changes: GM kit mode, roles, Similar sound, Never pick, corrections, the
    never-pick list, rescan (in the background) and the relink setting. */
PadMenuActions::Pads padChanges (ValtorineAudioProcessor&);
/** What the Pads menu shows, read at one moment under the pads' lock. */
PadMenu::State padMenuState (ValtorineAudioProcessor&);
/** The mixer's reads and changes of the pads' mix, and the meters' peaks. */
MixerPads mixerPads (ValtorineAudioProcessor&);
/** The loads and the folder scan running in the background, and their failures. */
BackgroundWorkWatcher::Work backgroundWork (ValtorineAudioProcessor&);
/** Undo and redo through the processor's steps; large files load in the background. */
UndoControls::History history (ValtorineAudioProcessor&);
/** The built-in groove's Play/Stop and settings; settingsChanged is the window's to fill. */
GrooveBar::Groove groove (ValtorineAudioProcessor&);
} // namespace ProcessorHooks
