#include "SoundJudgement.h"

#include "SampleFormats.h"
#include "library/SoundClassifier.h"
#include "library/SoundFeatures.h"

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

DrumCategory SoundJudgement::categorise (const juce::File& file)
{
    // One manager per thread: files are analysed on every core at once.
    thread_local const auto formats = makeFormatManager();

    if (const auto features = SoundFeatures::analyse (file, *formats))
        return SoundClassifier::classify (*features);

    return DrumCategory::other;
}
