#pragma once

#include "KitApplyPolicy.h"
#include "KitDocument.h"
#include "KitModel.h"

class ValtorineAudioProcessor;

/** Moves a kit between its document form and the processor's pads, through the kit model.
    Message thread only: applying a kit rescans folders and decodes sample files synchronously. */
class ProcessorKitBridge
{
public:
    using Applied = KitApplied;

    /** The processor's twelve sample paths, lock flags and roles, in pad order, its sample
        folder and its GM kit mode. */
    static KitDocument capture (const ValtorineAudioProcessor& processor);

    /** The kit file's pads as a model: the pads it holds are the listed ones; relative paths
        stay as they are, and count as gone when applied. */
    static KitModel toModel (const KitDocument& kit);

    /** Loads a kit into the processor by policy, the kit-file policy (KitApplyPolicy::kitFile)
        unless another is given. First
        the kit's GM kit mode and the roles of the pads it holds (a kit without them turns the
        mode off and makes every pad any). Then the kit's folder, if it is an existing folder,
        becomes the sample folder, which re-rolls the pads unlocked until now by those roles.
        Then each pad the kit holds gets the kit's sample, if that file can be loaded, and the
        kit's lock flag; a pad whose sample is gone keeps what it has, unless relinking is on
        and the sample folder holds exactly one file of that name
        (ValtorineAudioProcessor::relinkSample). A missing folder leaves the sample folder alone.
        Relative paths count as gone: they would resolve against the host's working folder. */
    static Applied apply (const KitDocument& kit, ValtorineAudioProcessor& processor,
                          const KitApplyPolicy& policy = KitApplyPolicy::kitFile());
};
