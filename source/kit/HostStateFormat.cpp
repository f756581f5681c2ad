/*
 * Converts a kit model to and from the host's value tree. write builds a "VALTORINE" tree with one
 * "PAD" child per pad, and adds roles, mode, levels, together, groove and sizes only where they
 * are needed. read turns any tree into a KitModel, with defaults for whatever is missing. readBlob
 * checks the host's bytes with StateBlobCheck, parses them, and requires the tree to re-encode to
 * exactly those bytes before reading it.
 */
#include "HostStateFormat.h"

#include "StateBlobCheck.h"
#include "values/TogetherAmount.h"

#include <algorithm>
#include <cstring>

namespace
{
/** The tree reader fills in whatever a cut-off blob lacks (a truncated state reads as a tree
    with no folder and no pads), so a blob is only trusted if it is exactly a tree's encoding. */
bool isExactEncodingOf (const juce::ValueTree& tree, const void* data, size_t size)
{
    // The tree is written again and compared with the bytes; any difference in length or content
    // rejects the blob.
    juce::MemoryOutputStream encoded;
    tree.writeToStream (encoded);
    return encoded.getDataSize() == size && std::memcmp (encoded.getData(), data, size) == 0;
}

juce::NamedValueSet propertiesOf (const juce::ValueTree& tree)
{
    juce::NamedValueSet properties;

    // Copies every property into a set, since the mix and groove readers take a NamedValueSet
    // rather than a tree.
    for (int i = 0; i < tree.getNumProperties(); ++i)
        properties.set (tree.getPropertyName (i), tree.getProperty (tree.getPropertyName (i)));

    return properties;
}
} // namespace

juce::ValueTree HostStateFormat::write (const KitModel& kit, bool withSampleSizes)
{
    juce::ValueTree state ("VALTORINE");
    state.setProperty ("sampleFolder", kit.folderPath, nullptr);
    state.setProperty ("folderLoaded", kit.folderLoaded, nullptr);

    // Once any pad has a role or the mode is on, the mode and every pad's role are written;
    // otherwise neither "gmKit" nor any "role" appears.
    const auto hasRoles = kit.gmKitMode || std::any_of (kit.pads.begin(), kit.pads.end(), [] (const KitModel::Pad& pad) { return pad.role.has_value(); });

    if (hasRoles)
        state.setProperty ("gmKit", kit.gmKitMode, nullptr);

    if (kit.matchLevels)
        state.setProperty ("matchLevels", true, nullptr);

    if (kit.together != TogetherAmount::none)
        state.setProperty (TogetherAmount::storedName, kit.together, nullptr);

    juce::NamedValueSet grooveProperties;
    kit.groove.writeTo (grooveProperties);

    for (const auto& property : grooveProperties)
        state.setProperty (property.name, property.value, nullptr);

    for (const auto& pad : kit.pads)
    {
        juce::ValueTree padState ("PAD");
        padState.setProperty ("locked", pad.locked, nullptr);
        padState.setProperty ("samplePath", pad.samplePath, nullptr);
        padState.setProperty ("sampleName", pad.sampleName, nullptr);

        if (hasRoles)
            padState.setProperty ("role", PadRoles::identifier (pad.role), nullptr);

        // A size is stored only for a pad not marked missing whose absolute path names an existing
        // file; a relative path is never sized.
        if (const juce::File sample (pad.samplePath);
            withSampleSizes && ! pad.sampleMissing && juce::File::isAbsolutePath (pad.samplePath) && sample.existsAsFile())
            padState.setProperty ("sampleSize", sample.getSize(), nullptr);

        juce::NamedValueSet mixProperties;
        pad.mix.writeTo (mixProperties);

        for (const auto& property : mixProperties)
            padState.setProperty (property.name, property.value, nullptr);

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
    // Only a stored bool counts; a number or string under "matchLevels" reads as off.
    kit.matchLevels = state.getProperty ("matchLevels").isBool() && static_cast<bool> (state.getProperty ("matchLevels"));
    kit.together = TogetherAmount::fromStored (state.getProperty (TogetherAmount::storedName));
    kit.groove = GrooveSettings::readFrom (propertiesOf (state));
    // Caps the listed pads at numPads: a tree with 5 children lists 5 pads, and one with more
    // children than numPads lists numPads.
    kit.numListedPads = std::min (KitModel::numPads, static_cast<size_t> (state.getNumChildren()));

    // A state from before roles existed reads as every pad any; the pads it does not list too.
    for (size_t pad = 0; pad < KitModel::numPads; ++pad)
    {
        // For a pad past the last child, getChild gives an invalid tree, so every property below
        // reads as its default: unlocked, empty path and name, size -1.
        const auto padState = state.getChild (static_cast<int> (pad));
        auto& target = kit.pads[pad];
        target.role = PadRoles::fromIdentifier (padState.getProperty ("role").toString());
        target.locked = static_cast<bool> (padState.getProperty ("locked", false));
        target.samplePath = padState.getProperty ("samplePath").toString();
        target.sampleName = padState.getProperty ("sampleName").toString();
        target.sampleSize = static_cast<juce::int64> (padState.getProperty ("sampleSize", -1));

        target.mix = PadMix::readFrom (propertiesOf (padState));
    }

    return kit;
}

std::optional<KitModel> HostStateFormat::readBlob (const void* data, size_t sizeInBytes)
{
    // Empty or malformed bytes are refused before the framework parses them.
    if (sizeInBytes == 0 || ! StateBlobCheck::isWellFormedTree (data, sizeInBytes))
        return std::nullopt;

    const auto state = juce::ValueTree::readFromData (data, sizeInBytes);

    // readFromData completes a cut-off blob, so validity alone is not enough and the exact
    // encoding is checked as well.
    if (! state.isValid() || ! isExactEncodingOf (state, data, sizeInBytes))
        return std::nullopt;

    return read (state);
}
