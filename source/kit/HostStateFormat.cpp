#include "HostStateFormat.h"

#include <algorithm>

juce::ValueTree HostStateFormat::write (const KitModel& kit, bool withSampleSizes)
{
    juce::ValueTree state ("VALTORINE");
    state.setProperty ("sampleFolder", kit.folderPath, nullptr);
    state.setProperty ("folderLoaded", kit.folderLoaded, nullptr);

    const auto hasRoles = kit.gmKitMode || std::any_of (kit.pads.begin(), kit.pads.end(), [] (const KitModel::Pad& pad) { return pad.role.has_value(); });

    if (hasRoles)
        state.setProperty ("gmKit", kit.gmKitMode, nullptr);

    for (const auto& pad : kit.pads)
    {
        juce::ValueTree padState ("PAD");
        padState.setProperty ("locked", pad.locked, nullptr);
        padState.setProperty ("samplePath", pad.samplePath, nullptr);
        padState.setProperty ("sampleName", pad.sampleName, nullptr);

        if (hasRoles)
            padState.setProperty ("role", PadRoles::identifier (pad.role), nullptr);

        if (const juce::File sample (pad.samplePath);
            withSampleSizes && ! pad.sampleMissing && juce::File::isAbsolutePath (pad.samplePath) && sample.existsAsFile())
            padState.setProperty ("sampleSize", sample.getSize(), nullptr);

        state.appendChild (padState, nullptr);
    }

    return state;
}

KitModel HostStateFormat::read (const juce::ValueTree& state)
{
    KitModel kit;
    kit.folderPath = state.getProperty ("sampleFolder").toString();
    kit.folderLoaded = static_cast<bool> (state.getProperty ("folderLoaded", false));
    kit.gmKitMode = static_cast<bool> (state.getProperty ("gmKit", false));
    kit.numListedPads = std::min (KitModel::numPads, static_cast<size_t> (state.getNumChildren()));

    // A state from before roles existed reads as every pad any; the pads it does not list too.
    for (size_t pad = 0; pad < KitModel::numPads; ++pad)
    {
        const auto padState = state.getChild (static_cast<int> (pad));
        auto& target = kit.pads[pad];
        target.role = PadRoles::fromIdentifier (padState.getProperty ("role").toString());
        target.locked = static_cast<bool> (padState.getProperty ("locked", false));
        target.samplePath = padState.getProperty ("samplePath").toString();
        target.sampleName = padState.getProperty ("sampleName").toString();
        target.sampleSize = static_cast<juce::int64> (padState.getProperty ("sampleSize", -1));
    }

    return kit;
}
