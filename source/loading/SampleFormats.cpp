#include "SampleFormats.h"

#include "Mpg123AudioFormat.h"

void SampleFormats::registerAll (juce::AudioFormatManager& formats)
{
    formats.registerBasicFormats();

   #if ! JUCE_MAC && ! JUCE_IOS
    // Without Core Audio nothing opens the .mp3 files a scan lists.
    formats.registerFormat (new Mpg123AudioFormat(), false);
   #endif
}
