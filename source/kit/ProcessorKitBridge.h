#pragma once

#include "KitDocument.h"

class ValtorineAudioProcessor;

/** Moves a kit between its document form and the processor's pad slots. Message thread only:
    applying a kit rescans folders and decodes sample files synchronously. */
class ProcessorKitBridge
{
public:
    /** The processor's twelve sample paths, lock flags and roles, in pad order, its sample
        folder and its GM kit mode. */
    static KitDocument capture (const ValtorineAudioProcessor& processor);

    struct Applied
    {
        bool folderChanged = false; // the kit's folder became the sample folder
        int relinkedPads = 0;       // pads given the one file of their missing sample's name
    };

    /** Loads a kit into the processor. First the kit's GM kit mode and the roles of the pads it
        holds (a kit without them turns the mode off and makes every pad any). Then the kit's
        folder, if it is an existing folder, becomes the sample folder, which re-rolls the pads
        unlocked until now by those roles. Then each pad the kit holds gets the kit's sample, if
        that file exists, and the kit's lock flag; a pad whose sample is missing keeps what it
        has, unless relinking is on and the sample folder holds exactly one file of that name
        (ValtorineAudioProcessor::relinkSample). A missing folder leaves the sample folder alone.
        Relative paths count as missing: they would resolve against the host's working folder. */
    static Applied apply (const KitDocument& kit, ValtorineAudioProcessor& processor);
};
