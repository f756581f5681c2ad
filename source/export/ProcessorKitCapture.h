#pragma once

#include "export/PlayingKit.h"

class ValtorineAudioProcessor;

/** Takes what an export needs from the processor's public state; the one place export code
    meets the processor. Message thread (it takes the pads' lock). */
namespace ProcessorKitCapture
{
PlayingKit capture (const ValtorineAudioProcessor& processor);

/** The rate the pads play at, or fallbackRate when the host has not prepared the processor. */
double playingRate (const ValtorineAudioProcessor& processor, double fallbackRate = 48000.0);
} // namespace ProcessorKitCapture
