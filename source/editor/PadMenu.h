#pragma once

#include "editor/WindowZoom.h"
#include "export/KitExporter.h"
#include "values/DrumCategory.h"
#include "values/PadRoles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>

/** The pad view's "Pads" menu: the Mixer switch and Copy mix, GM kit mode, each pad's role, Similar sound, Never pick this file
    and the category correction, the folder-wide Clear never-pick list and Rescan folder, the
    user's Relink missing samples setting, Export kit and the window's size.
    build() makes the menu from the pads' state as it is now; handle() turns a chosen
    item's id into a call of the matching callback, so the menu works without a popup on screen. */
class PadMenu
{
public:
    static constexpr int numPads = 12;

    /** What the menu shows of the pads and the user's lists, read at one moment. */
    struct State
    {
        struct Pad
        {
            juce::String sampleName;
            PadRole role;
            /** The pad plays a file (not a missing one), which the pad's file items need. */
            bool hasFile = false;
            /** The file's category as the user or the library knows it. */
            std::optional<DrumCategory> category;
        };

        bool gmKitMode = false;
        bool folderLoaded = false;
        bool neverPickListEmpty = true;
        bool relinksMissingSamples = false;
        std::array<Pad, numPads> pads;
    };

    struct Callbacks
    {
        std::function<void (bool)> gmKitModeChosen;
        std::function<void (int, PadRole)> roleChosen;
        std::function<void (int)> similarSoundChosen;
        std::function<void (int)> neverPickChosen;
        std::function<void (int, DrumCategory)> categoryCorrected;
        std::function<void()> neverPickListCleared;
        std::function<void()> rescanChosen;
        std::function<void (bool)> relinkChosen;
        std::function<void()> mixerChosen;
        std::function<void (int fromPad, int toPad)> mixCopied;
        /** Export kit: the format chosen; the folder is asked for next. */
        std::function<void (KitExporter::Format)> exportChosen;
        /** Whether the mixer shows, for the Mixer item's tick. */
        std::function<bool()> isMixerShown;
        /** Window size: the percent chosen, and the one shown now for its tick. */
        std::function<void (int percent)> zoomChosen;
        std::function<int()> zoomPercent;
    };

    static constexpr int gmKitItem = 1;
    static constexpr int clearNeverPickItem = 2;
    static constexpr int rescanItem = 3;
    static constexpr int relinkItem = 5;
    static constexpr int mixerItem = 6;
    /** Export kit's formats: exportItem + the format's value. */
    static constexpr int exportItem = 7;
    static int exportFormatItem (KitExporter::Format format) { return exportItem + static_cast<int> (format); }
    /** Window size's steps: zoomItem + the step's place in WindowZoom::steps. */
    static constexpr int zoomItem = 20;
    static int zoomStepItem (int percent);
    static int roleItem (int padIndex, PadRole role);
    static int similarSoundItem (int padIndex);
    static int neverPickItem (int padIndex);
    static int correctionItem (int padIndex, DrumCategory category);
    static int copyMixItem (int fromPad, int toPad);

    /** "C  Kick 01": the pad's note name, padded to line the names up, and its sample's name. */
    static juce::String padEntryText (int padIndex, const juce::String& sampleName);

    /** state reads the pads' state whenever the menu is built or an item is handled. */
    explicit PadMenu (std::function<State()> state);

    juce::PopupMenu build() const;
    /** Ids that are no item of the menu (0 for a dismissed menu) do nothing. */
    void handle (int itemId) const;

    Callbacks callbacks;

private:
    static juce::PopupMenu buildPadSubMenu (int padIndex, const State::Pad& pad);
    static juce::PopupMenu buildCopyMixMenu (const State& shown);

    std::function<State()> state;
};
