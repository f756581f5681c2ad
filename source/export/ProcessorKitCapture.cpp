/*
 * Copies the pads from the processor first. It then reads the match-levels flag, GM mode and every
 * pad's level trim under padStateLock, so those three are taken together.
 */
#include "export/ProcessorKitCapture.h"

#include "ValtorineAudioProcessor.h"

PlayingKit ProcessorKitCapture::capture (const ValtorineAudioProcessor& processor)
{
    PlayingKit playing;
    playing.kit = processor.capturePads();

    const juce::ScopedLock padStateReader (processor.padStateLock);
    playing.kit.matchLevels = processor.matchLevels;
    playing.kit.gmKitMode = processor.isGmKitMode();

    for (size_t pad = 0; pad < playing.levelTrimsDb.size(); ++pad)
        playing.levelTrimsDb[pad] = processor.padLevelTrims[pad];

    return playing;
}

double ProcessorKitCapture::playingRate (const ValtorineAudioProcessor& processor, double fallbackRate)
{
    const auto rate = processor.getSampleRate();
    // A rate of 0 or below means the host has not prepared the processor yet.
    return rate > 0.0 ? rate : fallbackRate;
}
