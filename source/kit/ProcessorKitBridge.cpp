/*
 * Converts between the processor's pads, the kit document written to files and the kit model the
 * processor applies. capture goes from the processor to a document; apply goes from a document
 * through a model to the processor.
 */
#include "ProcessorKitBridge.h"

#include "ValtorineAudioProcessor.h"

#include <algorithm>

KitDocument ProcessorKitBridge::capture (const ValtorineAudioProcessor& processor)
{
    const auto model = processor.capturePads();
    KitDocument kit;

    for (const auto& pad : model.pads)
    {
        // All twelve pads are kept, but the sample name, missing flag and fall-back flag are not
        // carried into the document.
        kit.pads.push_back ({ pad.samplePath, pad.locked, pad.role });
        kit.pads.back().mix = pad.mix;
    }

    kit.folderPath = model.folderPath;
    kit.gmKit = model.gmKitMode;
    kit.matchLevels = model.matchLevels;
    kit.together = model.together;
    kit.groove = model.groove;
    return kit;
}

KitModel ProcessorKitBridge::toModel (const KitDocument& kit)
{
    KitModel model;
    // A kit with 5 pads lists 5 and leaves pads 5 to 11 as they are; a kit with 20 pads is cut to
    // 12.
    model.numListedPads = std::min (kit.pads.size(), KitModel::numPads);

    for (size_t pad = 0; pad < model.numListedPads; ++pad)
    {
        model.pads[pad].samplePath = kit.pads[pad].samplePath;
        model.pads[pad].locked = kit.pads[pad].locked;
        model.pads[pad].role = kit.pads[pad].role;
        model.pads[pad].mix = kit.pads[pad].mix;
    }

    model.folderPath = kit.folderPath;
    // Every applied kit counts as having a chosen folder, even when folderPath is empty.
    model.folderLoaded = true;
    model.gmKitMode = kit.gmKit;
    model.matchLevels = kit.matchLevels;
    model.together = kit.together;
    model.groove = kit.groove;
    return model;
}

ProcessorKitBridge::Applied ProcessorKitBridge::apply (const KitDocument& kit, ValtorineAudioProcessor& processor,
                                                      const KitApplyPolicy& policy)
{
    // applyKit does the work by the policy given; this only builds the model.
    return processor.applyKit (toModel (kit), policy);
}
