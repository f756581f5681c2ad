#include "MixChangeRecorder.h"

MixChangeRecorder::MixChangeRecorder (MixerPads p, Callbacks c) : pads (std::move (p)), callbacks (std::move (c)) {}

PadMix MixChangeRecorder::mixOf (int pad) const { return pads.mixOf (pad); }

void MixChangeRecorder::beginGesture (int pad)
{
    gesture = Gesture { pad, mixOf (pad) };
}

void MixChangeRecorder::moveGesture (int pad, const PadMix& mix)
{
    // A rebuild per pixel of a drag would stall the window; the audio catches up at the end.
    if (isInGesture (pad) && mix.shapesLike (mixOf (pad)))
        pads.setMix (pad, mix);
}

void MixChangeRecorder::endGesture (int pad, const PadMix& mix)
{
    if (! isInGesture (pad))
        return change (pad, mix);

    const auto before = gesture->before;
    gesture.reset();

    // The live moves are no steps of their own: the pad goes back to where the gesture
    // started, so the one step recorded leads from there to where it ended. The moves never
    // reshaped the audio, so going back rebuilds nothing.
    pads.setMix (pad, before);
    commit (pad, mix);
}

void MixChangeRecorder::change (int pad, const PadMix& mix)
{
    commit (pad, mix);
}

void MixChangeRecorder::copyMix (int fromPad, int toPad)
{
    if (fromPad != toPad)
        commit (toPad, mixOf (fromPad));
}

void MixChangeRecorder::setMatchLevels (bool shouldMatch)
{
    callbacks.runAsUndoStep ([&] { pads.setLevelsMatched (shouldMatch); });
    callbacks.changed();
}

void MixChangeRecorder::commit (int pad, const PadMix& mix)
{
    if (mix == mixOf (pad))
        return;

    auto fitted = true;
    callbacks.runAsUndoStep ([&] { fitted = pads.setMix (pad, mix); });

    if (fitted)
        callbacks.changed();
    else
        callbacks.refused (tooLongNotice);
}
