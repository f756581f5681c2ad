#pragma once

#include "editor/MixerPads.h"

#include <functional>
#include <optional>

/** Every change the mixer makes to the processor's pad mixes: a gesture (a drag, a typed value,
    a double-click) plays live while it lasts and becomes one undo step when it ends; a toggle,
    a choice, Match levels and Copy mix are one step each. Message thread.

    Tune, length and reverse rebuild a pad's audio, so a gesture on them changes nothing until
    it ends; level, pan and velocity amount only move gains and follow the mouse. */
class MixChangeRecorder
{
public:
    struct Callbacks
    {
        /** Runs an action as one undo step (PluginEditor::recordStep). */
        std::function<void (std::function<void()>)> runAsUndoStep;
        /** A change took effect: the kit is edited and the views show it. */
        std::function<void()> changed;
        /** A change was refused and the pad kept its mix, which the views must show again;
            the text says why. */
        std::function<void (const juce::String&)> refused;
    };

    static inline const juce::String tooLongNotice { "The shaped sample is too long for a pad" };

    MixChangeRecorder (MixerPads, Callbacks);

    /** The pad's mix as the processor holds it now. */
    PadMix mixOf (int pad) const;

    void beginGesture (int pad);
    void moveGesture (int pad, const PadMix& mix);
    /** One step from the mix at the gesture's start to mix; nothing when they are equal. */
    void endGesture (int pad, const PadMix& mix);
    bool isInGesture (int pad) const { return gesture.has_value() && gesture->pad == pad; }

    /** One step that gives the pad mix. */
    void change (int pad, const PadMix& mix);
    void copyMix (int fromPad, int toPad);
    void setMatchLevels (bool shouldMatch);

private:
    struct Gesture
    {
        int pad;
        PadMix before;
    };

    void commit (int pad, const PadMix& mix);

    MixerPads pads;
    Callbacks callbacks;
    std::optional<Gesture> gesture;
};
