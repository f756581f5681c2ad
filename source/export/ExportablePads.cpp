/*
 * Gathers the kit's pads for export and renders them. collect computes every pad's mix gains,
 * gives each masked pad either a reason to be left out or a place in the decode queue, then
 * decodes the queue in parallel and drops pads whose sample is silent or whose length keeps no
 * frame. Each kept pad becomes an ExportablePad, whose shapedAtOwnRate and hitAt shape its decoded
 * sample for a format.
 */
#include "export/ExportablePads.h"

#include "export/ExportFileNames.h"
#include "export/PadNoteMap.h"
#include "export/PadTasks.h"
#include "loading/SampleFormats.h"
#include "loading/SampleLoader.h"
#include "loading/SampleShaper.h"
#include "playing/SoftClipper.h"

#include <cmath>

namespace
{
// True when every channel's minimum and maximum are both zero; a buffer with no channels also
// counts as silent.
bool isSilent (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        if (audio.findMinMax (channel, 0, audio.getNumSamples()) != juce::Range<float>())
            return false;

    return true;
}

// Called only for a pad whose gains are both zero, so when neither mute nor level off holds,
// another pad's solo is taken as the cause.
juce::String whySilent (const PadMix& mix)
{
    if (mix.mute)
        return "muted";

    if (mix.levelOff)
        return "level off";

    return "silent while another pad is soloed";
}
} // namespace

juce::String ExportablePad::fileStem() const
{
    const auto name = ExportFileNames::sanitise (sampleName, "sample");
    // The pad number is padded to two digits so names sort in pad order: index 0 gives "01 …",
    // index 11 gives "12 …".
    return juce::String (pad + 1).paddedLeft ('0', 2) + " " + noteLabel + " " + PadRoles::identifier (role) + " - " + name;
}

std::optional<juce::AudioBuffer<float>> ExportablePad::shapedAtOwnRate (bool includeTune) const
{
    auto shape = mix;

    // Without includeTune both parts of the tune are cleared, so the shaped sample keeps its pitch
    // while length and reverse still apply.
    if (! includeTune)
        shape.tuneSemitones = shape.tuneCents = 0;

    return SampleShaper::shape (original, 0.0, shape);
}

std::optional<juce::AudioBuffer<float>> ExportablePad::hitAt (double rate) const
{
    auto audio = SampleShaper::shape (original, rate, mix);

    if (! audio.has_value())
        return std::nullopt;

    // A note of velocity 127 starts the pad at gain 1 whatever its velocity amount.
    const auto gainsOf = [this] (int channel) { return channel == 0 ? gains.left : gains.right; };
    // Always two channels: for a mono sample jmin clamps channel 1 to 0, so both sides read the
    // one channel.
    juce::AudioBuffer<float> hit (2, audio->getNumSamples());

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto* source = audio->getReadPointer (juce::jmin (channel, audio->getNumChannels() - 1));
        auto* destination = hit.getWritePointer (channel);

        for (int i = 0; i < hit.getNumSamples(); ++i)
            destination[i] = source[i] * gainsOf (channel);

        // Clipped in place after the gain, channel by channel.
        SoftClipper::process (destination, destination, hit.getNumSamples());
    }

    return hit;
}

ExportablePads::Collected ExportablePads::collect (const PlayingKit& playing, double rate, std::uint32_t padMask)
{
    const auto& kit = playing.kit;
    std::array<PadMix, MixGains::numPads> mixes;
    std::array<float, MixGains::numPads> trims {};

    for (size_t pad = 0; pad < mixes.size(); ++pad)
    {
        mixes[pad] = kit.pads[pad].mix;
        trims[pad] = playing.trimDbOf (pad);
    }

    // Computed for all pads at once, not only the masked ones, so one pad's solo can still silence
    // another.
    const auto gains = MixGains::compute (mixes, trims);
    std::array<std::optional<juce::String>, KitModel::numPads> reasons;
    std::vector<int> toDecode;

    for (size_t index = 0; index < kit.pads.size(); ++index)
    {
        const auto& source = kit.pads[index];

        // A pad outside the mask gets neither a reason nor a decode, so it appears in neither
        // list.
        if ((padMask & (1u << index)) == 0)
            continue;

        // Checked in this order: a pad with no path reports "no sample" even when muted, and only
        // pads with both gains zero reach whySilent.
        if (source.samplePath.isEmpty())
            reasons[index] = "no sample";
        else if (! juce::File::createFileWithoutCheckingPath (source.samplePath).existsAsFile())
            reasons[index] = "sample missing: " + source.samplePath;
        else if (source.sampleMissing) // there, but the pad could not load it: it plays nothing
            reasons[index] = "cannot read " + source.samplePath;
        else if (gains[index].left == 0.0f && gains[index].right == 0.0f)
            reasons[index] = whySilent (source.mix);
        else
            toDecode.push_back (static_cast<int> (index));
    }

    // Decoded together: a format manager serves one thread, so each pad gets its own.
    std::array<std::optional<DecodedSample>, KitModel::numPads> decoded;
    // Each task writes only its own pad's slot of decoded, so no two tasks touch one element.
    PadTasks::runEach (static_cast<int> (toDecode.size()), [&] (int task)
    {
        const auto index = static_cast<size_t> (toDecode[static_cast<size_t> (task)]);
        juce::AudioFormatManager formats;
        SampleFormats::registerAll (formats);
        decoded[index] = SampleLoader::decode (formats, juce::File (kit.pads[index].samplePath), rate);
        return juce::Result::ok();
    });

    Collected collected;

    for (const auto pad : toDecode)
    {
        const auto index = static_cast<size_t> (pad);
        const auto& source = kit.pads[index];
        auto& sample = decoded[index];

        if (! sample.has_value())
        {
            reasons[index] = "cannot read " + source.samplePath;
            continue;
        }

        // A length of 0.01 ms at 44100 Hz rounds to 0 frames and leaves the pad out; with no
        // length the value 1 always passes.
        const auto keptFrames = source.mix.lengthMs.has_value() ? std::round (*source.mix.lengthMs / 1000.0 * sample->sampleRate) : 1.0;

        if (isSilent (sample->audio) || keptFrames < 1.0)
        {
            reasons[index] = "silent sample: " + source.samplePath;
            continue;
        }

        ExportablePad exportable;
        exportable.pad = pad;
        // Falls back to the file name without extension when the kit stores no sample name.
        exportable.sampleName = source.sampleName.isNotEmpty() ? source.sampleName
                                                               : juce::File (source.samplePath).getFileNameWithoutExtension();
        exportable.role = source.role;
        exportable.mix = source.mix;
        exportable.levelDb = source.mix.levelDb + trims[index];
        exportable.gains = gains[index];
        exportable.notes = PadNoteMap::notesOf (pad, kit.gmKitMode);
        exportable.mainNote = PadNoteMap::mainNoteOf (pad, kit.gmKitMode);
        exportable.noteLabel = PadNoteMap::labelOf (pad, kit.gmKitMode);
        exportable.original = std::move (*sample);
        collected.pads.push_back (std::move (exportable));
    }

    // Reasons are gathered last, in pad order, whether a pad failed the first checks or the
    // decode.
    for (size_t index = 0; index < reasons.size(); ++index)
        if (reasons[index].has_value())
            collected.leftOut.push_back ({ static_cast<int> (index), *reasons[index] });

    return collected;
}
