#pragma once

#include "export/ExportResult.h"
#include "export/PlayingKit.h"
#include "loading/DecodedSample.h"
#include "playing/MixGains.h"

#include <cstdint>
#include <optional>
#include <vector>

/** One pad that sounds, ready for any format: its settings, its notes and its decoded sample. */
struct ExportablePad
{
    int pad = 0;
    juce::String sampleName;
    PadRole role;
    PadMix mix;
    /** The pad's level with its level-match trim, in dB. */
    float levelDb = 0.0f;
    /** The gains the processor mixes the pad at (level, trim and pan). */
    MixGains::Stereo gains;
    std::vector<int> notes;
    int mainNote = 0;
    juce::String noteLabel;
    DecodedSample original;

    /** "01 C kick - Kick Dee": sorts in pad order and says note, role and sample, safe as a file name. */
    juce::String fileStem() const;

    /** The sample with the pad's length and reverse (and with includeTune its tune) at the
        sample's own rate: what a sampler plays when it has no field for them. */
    std::optional<juce::AudioBuffer<float>> shapedAtOwnRate (bool includeTune) const;

    /** One hit of velocity 127 as the processor plays it at rate when the pad sounds alone:
        tune, length, reverse, level and pan applied, and the output's soft clip. */
    std::optional<juce::AudioBuffer<float>> hitAt (double rate) const;
};

/** Gathers the pads an export writes: those that sound, each with its sample decoded, and the
    others with the reason they are left out (no sample, missing, unreadable, silent, muted).
    Any thread but the audio thread: it decodes every pad's file. */
class ExportablePads
{
public:
    struct Collected
    {
        std::vector<ExportablePad> pads;
        std::vector<ExportResult::LeftOutPad> leftOut;
    };

    static constexpr std::uint32_t allPads = (1u << KitModel::numPads) - 1;

    /** rate: the rate the hits will be rendered at, which a decoded sample must fit a pad at.
        Only the pads of the mask (one bit each) are looked at. */
    static Collected collect (const PlayingKit& playing, double rate, std::uint32_t pads = allPads);
};
