/*
 * Gives every item of the Pads menu a numeric id and maps chosen ids back to callbacks. Fixed ids
 * below 1000 are used for the global items, export formats and zoom steps. Each pad gets a block
 * of 100 ids starting at 1000, and copy-mix pairs start at 3000. build reads state once and makes
 * the whole menu from that snapshot. handle reads state again only for the toggles, then checks
 * fixed ids, then ranges, then decodes pad blocks. Callbacks that are not set are skipped, so the
 * menu works with any subset wired.
 */
#include "PadMenu.h"

#include "playing/PadNotes.h"

namespace
{
// Pad n's block starts at 1000 + 100 n. For example, pad 2's Similar sound is 1000 + 200 + 1 =
// 1201.
constexpr int firstPadItem = 1000;
constexpr int itemsPerPad = 100;
constexpr int similarSoundOffset = 1;
constexpr int neverPickOffset = 2;
// Offset 10 means no role, and category c sits at 11 + c, so the role ids end before the
// corrections begin at 30.
constexpr int anyRoleOffset = 10;    // categories follow at 11 ... 23
constexpr int correctionOffset = 30; // categories at 30 ... 42
// From pad f to pad t the id is 3000 + 12 f + t. For example, from 1 to 3 gives 3015.
constexpr int firstCopyMixItem = 3000;

int padItemBase (int padIndex) { return firstPadItem + itemsPerPad * padIndex; }
} // namespace

int PadMenu::roleItem (int padIndex, PadRole role)
{
    // No role maps to the block's offset 10 itself, and handle reverses this by taking offset − 11
    // as the category's index.
    return padItemBase (padIndex) + anyRoleOffset + (role.has_value() ? 1 + static_cast<int> (*role) : 0);
}

int PadMenu::similarSoundItem (int padIndex) { return padItemBase (padIndex) + similarSoundOffset; }
int PadMenu::neverPickItem (int padIndex) { return padItemBase (padIndex) + neverPickOffset; }

int PadMenu::correctionItem (int padIndex, DrumCategory category)
{
    return padItemBase (padIndex) + correctionOffset + static_cast<int> (category);
}

int PadMenu::copyMixItem (int fromPad, int toPad) { return firstCopyMixItem + fromPad * numPads + toPad; }

int PadMenu::zoomStepItem (int percent)
{
    // The id is the step's index in WindowZoom::steps added to zoomItem, matching the range test
    // in handle.
    for (size_t step = 0; step < WindowZoom::steps.size(); ++step)
        if (WindowZoom::steps[step] == percent)
            return zoomItem + (int) step;

    // A percent that is not one of the steps gets 0, the id a dismissed menu returns, which handle
    // ignores.
    return 0;
}

juce::String PadMenu::padEntryText (int padIndex, const juce::String& sampleName)
{
    // The note name is padded to three characters, so "C" becomes "C  " and the sample names line
    // up.
    return juce::String (PadNotes::nameOf (padIndex)).paddedRight (' ', 3) + sampleName;
}

PadMenu::PadMenu (std::function<State()> readState) : state (std::move (readState)) {}

juce::PopupMenu PadMenu::build() const
{
    // The state is read once, so every item and tick shows the same moment.
    const auto shown = state();
    juce::PopupMenu menu;
    // isMixerShown is checked before it is called, and an unset callback leaves Mixer unticked.
    menu.addItem (mixerItem, "Mixer", true, callbacks.isMixerShown && callbacks.isMixerShown());
    menu.addSubMenu ("Copy mix", buildCopyMixMenu (shown));
    menu.addSeparator();
    menu.addItem (gmKitItem, "GM kit", true, shown.gmKitMode);
    menu.addSeparator();

    for (int pad = 0; pad < numPads; ++pad)
        menu.addSubMenu (padEntryText (pad, shown.pads[(size_t) pad].sampleName), buildPadSubMenu (pad, shown.pads[(size_t) pad]));

    menu.addSeparator();
    menu.addItem (clearNeverPickItem, "Clear never-pick list", ! shown.neverPickListEmpty);
    menu.addItem (rescanItem, "Rescan folder", shown.folderLoaded);
    menu.addItem (relinkItem, "Relink missing samples", true, shown.relinksMissingSamples);
    menu.addSeparator();

    juce::PopupMenu formats;
    formats.addItem (exportFormatItem (KitExporter::Format::hydrogen), "Hydrogen drum kit...");
    formats.addItem (exportFormatItem (KitExporter::Format::sfz), "SFZ...");
    formats.addItem (exportFormatItem (KitExporter::Format::samples), "Samples...");
    menu.addSubMenu ("Export kit", formats);

    juce::PopupMenu sizes;
    // Without a zoomPercent callback, the first step is ticked.
    const auto zoomShown = callbacks.zoomPercent ? callbacks.zoomPercent() : WindowZoom::steps.front();

    for (const auto percent : WindowZoom::steps)
        sizes.addItem (zoomStepItem (percent), juce::String (percent) + " %", true, percent == zoomShown);

    menu.addSubMenu ("Window size", sizes);
    return menu;
}

juce::PopupMenu PadMenu::buildPadSubMenu (int padIndex, const State::Pad& pad)
{
    const auto role = pad.role;
    const auto hasFile = pad.hasFile;

    juce::PopupMenu roles;
    roles.addItem (roleItem (padIndex, std::nullopt), PadRoles::readableName (std::nullopt), true, ! role.has_value());

    for (auto category : DrumCategories::all)
        roles.addItem (roleItem (padIndex, category), PadRoles::readableName (category), true, role == category);

    juce::PopupMenu corrections;
    // A pad without a file ticks no correction, even when a category is known.
    const auto current = hasFile ? pad.category : std::nullopt;

    for (auto category : DrumCategories::all)
        corrections.addItem (correctionItem (padIndex, category), PadRoles::readableName (category), hasFile,
                             current == category);

    juce::PopupMenu padMenu;
    padMenu.addSubMenu ("Role", roles);
    padMenu.addItem (similarSoundItem (padIndex), "Similar sound", hasFile);
    padMenu.addItem (neverPickItem (padIndex), "Never pick this file", hasFile);
    padMenu.addSubMenu ("This file is a ...", corrections, hasFile);
    return padMenu;
}

juce::PopupMenu PadMenu::buildCopyMixMenu (const State& shown)
{
    juce::PopupMenu fromPads;

    for (int from = 0; from < numPads; ++from)
    {
        juce::PopupMenu toPads;

        for (int to = 0; to < numPads; ++to)
            toPads.addItem (copyMixItem (from, to), "to " + padEntryText (to, shown.pads[(size_t) to].sampleName), to != from);

        fromPads.addSubMenu (padEntryText (from, shown.pads[(size_t) from].sampleName), toPads);
    }

    return fromPads;
}

void PadMenu::handle (int itemId) const
{
    const auto call = [] (const auto& callback, auto... arguments)
    {
        if (callback)
            callback (arguments...);
    };

    if (itemId == gmKitItem)
        return call (callbacks.gmKitModeChosen, ! state().gmKitMode);

    if (itemId == clearNeverPickItem)
        return call (callbacks.neverPickListCleared);

    if (itemId == rescanItem)
        return call (callbacks.rescanChosen);

    if (itemId == relinkItem)
        return call (callbacks.relinkChosen, ! state().relinksMissingSamples);

    if (itemId == mixerItem)
        return call (callbacks.mixerChosen);

    // Each format's id is compared in turn, since exportFormatItem depends on the enum's values.
    for (const auto format : { KitExporter::Format::hydrogen, KitExporter::Format::sfz, KitExporter::Format::samples })
        if (itemId == exportFormatItem (format))
            return call (callbacks.exportChosen, format);

    if (itemId >= zoomItem && itemId < zoomItem + (int) WindowZoom::steps.size())
        return call (callbacks.zoomChosen, WindowZoom::steps[(size_t) (itemId - zoomItem)]);

    // The division gives the source pad and the remainder gives the target: 3015 − 3000 = 15, so
    // 15 / 12 = 1 and 15 % 12 = 3.
    if (itemId >= firstCopyMixItem && itemId < firstCopyMixItem + numPads * numPads)
        return call (callbacks.mixCopied, (itemId - firstCopyMixItem) / numPads, (itemId - firstCopyMixItem) % numPads);

    // Both are worked out before the range check; they are only used when the id falls inside a
    // pad block, from 1000 up to 2199.
    const auto pad = (itemId - firstPadItem) / itemsPerPad;
    const auto offset = (itemId - firstPadItem) % itemsPerPad;

    if (itemId < firstPadItem || pad >= numPads)
        return;

    if (offset == similarSoundOffset)
        return call (callbacks.similarSoundChosen, pad);

    if (offset == neverPickOffset)
        return call (callbacks.neverPickChosen, pad);

    if (offset == anyRoleOffset)
        return call (callbacks.roleChosen, pad, PadRole());

    // Offsets 11 up to 10 + count are roles, and offset − 11 indexes DrumCategories::all.
    if (offset > anyRoleOffset && offset <= anyRoleOffset + DrumCategories::count)
        return call (callbacks.roleChosen, pad, PadRole (DrumCategories::all[static_cast<size_t> (offset - anyRoleOffset - 1)]));

    // Corrections start at offset 30 with index 0, unlike roles, which start at 11.
    if (offset >= correctionOffset && offset < correctionOffset + DrumCategories::count)
        return call (callbacks.categoryCorrected, pad, DrumCategories::all[static_cast<size_t> (offset - correctionOffset)]);
}
