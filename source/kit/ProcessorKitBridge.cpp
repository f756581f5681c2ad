#include "ProcessorKitBridge.h"

#include "ValtorineAudioProcessor.h"

namespace
{
std::optional<juce::File> absoluteFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return std::nullopt;

    return juce::File (path);
}
} // namespace

KitDocument ProcessorKitBridge::capture (const ValtorineAudioProcessor& processor)
{
    const juce::ScopedLock padStateReader (processor.padStateLock);
    KitDocument kit;

    for (size_t pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        kit.pads.push_back ({ processor.padSamplePaths[pad], processor.padLocked[pad], processor.padRoles[pad] });

    kit.folderPath = processor.sampleFolder.getFullPathName();
    kit.gmKit = processor.isGmKitMode();
    return kit;
}

ProcessorKitBridge::Applied ProcessorKitBridge::apply (const KitDocument& kit, ValtorineAudioProcessor& processor)
{
    const juce::ScopedLock padStateWriter (processor.padStateLock);
    Applied applied;
    const auto numPads = juce::jmin (kit.pads.size(), static_cast<size_t> (ValtorineAudioProcessor::numPads));

    // Roles first, so the pads the new folder re-rolls and the kit's missing pads pick by them.
    processor.setGmKitMode (kit.gmKit);

    for (size_t pad = 0; pad < numPads; ++pad)
        processor.setPadRole (static_cast<int> (pad), kit.pads[pad].role);

    if (const auto folder = absoluteFile (kit.folderPath); folder.has_value() && folder->isDirectory())
    {
        processor.setSampleFolder (*folder);
        applied.folderChanged = true;
    }

    for (size_t pad = 0; pad < numPads; ++pad)
    {
        const auto& kitPad = kit.pads[pad];

        if (const auto sample = absoluteFile (kitPad.samplePath); sample.has_value() && sample->existsAsFile())
            processor.loadSampleFromFile (static_cast<int> (pad), *sample);
        else if (sample.has_value() && processor.relinkSample (static_cast<int> (pad), kitPad.samplePath))
            ++applied.relinkedPads;

        processor.padLocked[pad] = kitPad.locked;
    }

    return applied;
}
