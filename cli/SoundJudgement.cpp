#include "SoundJudgement.h"

#include "loading/SampleFormats.h"

namespace
{
/** Every format the plug-in plays, so the sound is judged from the same files the pads load. */
std::unique_ptr<juce::AudioFormatManager> makeFormatManager()
{
    auto formats = std::make_unique<juce::AudioFormatManager>();
    SampleFormats::registerAll (*formats);
    return formats;
}
} // namespace

std::optional<SoundFeatures> SoundJudgement::analyse (const juce::File& file)
{
    // One manager per thread: files are analysed on every core at once.
    thread_local const auto formats = makeFormatManager();
    return SoundFeatures::analyse (file, *formats);
}
