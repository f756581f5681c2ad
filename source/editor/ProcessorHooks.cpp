/*
 * Connects the editor's parts to ValtorineAudioProcessor by returning structs of lambdas that
 * capture the processor by reference and forward each call to it. Reads of pad state take
 * padStateLock inside the lambda. Most changes are handed straight to the processor's setters,
 * which do their own locking. The rescan, undo and redo calls run under a scoped BackgroundLoads
 * object. The two helpers in the unnamed namespace expect the caller to hold padStateLock already.
 */
#include "editor/ProcessorHooks.h"

#include "ValtorineAudioProcessor.h"

namespace
{
/** The pad plays a file, not a missing one. Under padStateLock. */
bool playsAFile (const ValtorineAudioProcessor& p, int pad)
{
    // A pad with an empty path has no file, and so does a pad whose path is set but marked
    // missing.
    return p.padSamplePaths[pad].isNotEmpty() && ! p.padSampleMissing[pad];
}

/** What the pad's file is, as the user or the library knows it. Under padStateLock. */
std::optional<DrumCategory> fileCategoryOf (ValtorineAudioProcessor& p, int pad)
{
    // categoryOf is only asked about pads that really play a file; an empty or missing pad gives
    // nullopt.
    return playsAFile (p, pad) ? p.categoryOf (p.padSamplePaths[pad]) : std::nullopt;
}
} // namespace

namespace ProcessorHooks
{
// The loops below index the processor's per-pad arrays with the menu's and the mixer's pad counts,
// so all three counts must be equal or an index would run past an array.
static_assert (MixerPads::numPads == ValtorineAudioProcessor::numPads && PadMenu::numPads == ValtorineAudioProcessor::numPads);

PadMenuActions::Pads padChanges (ValtorineAudioProcessor& p)
{
    // Turned on, the mode's roles take the pads whose files are plainly of another kind.
    return { [&p] (bool on)
             {
                 // The mode is set before the roll, so rollPadsIntoTheirRoles already sees it on;
                 // turning the mode off leaves every pad where it is.
                 p.setGmKitMode (on);

                 if (on)
                     p.rollPadsIntoTheirRoles();
             },
             [&p] (int pad, PadRole role) { p.setPadRole (pad, role); },
             [&p] (int pad) { p.loadSimilarSample (pad); },
             [&p] (int pad) { p.neverPickPadSample (pad); },
             [&p] (int pad, DrumCategory category) { p.correctPadCategory (pad, category); },
             [&p] { p.clearNeverPickList(); },
             [&p]
             {
                 // The scoped BackgroundLoads lives until scanSampleFolder returns, so it covers
                 // the whole rescan.
                 const ValtorineAudioProcessor::BackgroundLoads inBackground (p);
                 p.scanSampleFolder();
             },
             [&p] (bool on) { return p.setRelinksMissingSamples (on); } };
}

PadMenu::State padMenuState (ValtorineAudioProcessor& p)
{
    // One lock over every read, so the flags and all the pads come from the same moment;
    // playsAFile and fileCategoryOf rely on this lock being held.
    const juce::ScopedLock padStateReader (p.padStateLock);
    PadMenu::State state;
    state.gmKitMode = p.isGmKitMode();
    state.folderLoaded = p.folderLoaded;
    state.neverPickListEmpty = p.isNeverPickListEmpty();
    state.relinksMissingSamples = p.relinksMissingSamples();

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        const auto hasFile = playsAFile (p, pad);
        // hasFile and the category agree: when hasFile is false the category is nullopt, because
        // fileCategoryOf runs the same check.
        state.pads[(size_t) pad] = { p.padSampleNames[pad], p.padRoles[pad], hasFile, fileCategoryOf (p, pad) };
    }

    return state;
}

MixerPads mixerPads (ValtorineAudioProcessor& p)
{
    return { [&p]
             {
                 // Each reader takes the lock for its own call only; the setters below are called
                 // without it and leave locking to the processor.
                 const juce::ScopedLock padStateReader (p.padStateLock);
                 std::array<MixerPads::Shown, MixerPads::numPads> shown;

                 for (int pad = 0; pad < MixerPads::numPads; ++pad)
                     shown[(size_t) pad] = { p.padMixes[pad], p.padSampleNames[pad], p.padRoles[pad], fileCategoryOf (p, pad) };

                 return shown;
             },
             [&p] (int pad)
             {
                 const juce::ScopedLock padStateReader (p.padStateLock);
                 return p.padMixes[pad];
             },
             [&p] (int pad, const PadMix& mix) { return p.setPadMix (pad, mix); },
             [&p]
             {
                 const juce::ScopedLock padStateReader (p.padStateLock);
                 return p.matchLevels;
             },
             [&p] (bool shouldMatch) { p.setMatchLevels (shouldMatch); },
             [&p] (int pad) { return p.takePadPeak (pad); },
             [&p] { return p.takeOutputPeak(); } };
}

BackgroundWorkWatcher::Work backgroundWork (ValtorineAudioProcessor& p)
{
    return { [&p] { return p.padsLoading(); },
             [&p] { return p.folderScanProgress(); },
             [&p] { return p.takeLoadFailures(); } };
}

UndoControls::History history (ValtorineAudioProcessor& p)
{
    return { [&p]
             {
                 // Undo and redo each run inside their own BackgroundLoads scope, as the rescan
                 // does.
                 const ValtorineAudioProcessor::BackgroundLoads inBackground (p);
                 return p.undoPadsStep();
             },
             [&p]
             {
                 const ValtorineAudioProcessor::BackgroundLoads inBackground (p);
                 return p.redoPadsStep();
             },
             [&p] { return p.canUndo(); },
             [&p] { return p.canRedo(); } };
}
GrooveBar::Groove groove (ValtorineAudioProcessor& p)
{
    return { [&p] { return p.isGroovePlaying(); },
             [&p] (bool play) { p.setGroovePlaying (play); },
             [&p] { return p.getGroove(); },
             [&p] (int index) { p.setGroove (index); },
             [&p] { return p.getGrooveTempo(); },
             [&p] (int bpm) { p.setGrooveTempo (bpm); },
             [&p] { return p.getRollEveryBars(); },
             [&p] (int bars) { p.setRollEveryBars (bars); },
             {} };
}
} // namespace ProcessorHooks
