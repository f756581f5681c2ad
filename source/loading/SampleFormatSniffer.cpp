/*
 * Identifies a sample file's container from its first four bytes and maps it to an extension. It
 * then asks the format manager for the format registered under that extension. It falls back to
 * the file's own extension when the bytes name no container or no format is registered for them.
 */
#include "SampleFormatSniffer.h"

#include <cstring>

namespace
{
/** The extension whose registered format reads a container: whichever format the manager
    has for it (a platform's own reader may stand in for the framework's). */
const char* extensionOf (SampleFormatSniffer::Container container)
{
    switch (container)
    {
        case SampleFormatSniffer::Container::wav:  return ".wav";
        case SampleFormatSniffer::Container::aiff: return ".aiff";
        case SampleFormatSniffer::Container::flac: return ".flac";
        case SampleFormatSniffer::Container::ogg:  return ".ogg";
        // unknown falls through to nullptr, which sends formatFor to the file's extension.
        case SampleFormatSniffer::Container::unknown: break;
    }

    return nullptr;
}
} // namespace

SampleFormatSniffer::Container SampleFormatSniffer::containerOf (const void* firstBytes, size_t numBytes)
{
    if (numBytes < 4)
        return Container::unknown;

    // Exactly four bytes are compared, which the length check above guarantees.
    const auto is = [firstBytes] (const char* magic) { return std::memcmp (firstBytes, magic, 4) == 0; };

    if (is ("RIFF") || is ("RF64"))
        return Container::wav;

    if (is ("FORM"))
        return Container::aiff;

    if (is ("fLaC"))
        return Container::flac;

    if (is ("OggS"))
        return Container::ogg;

    return Container::unknown;
}

juce::AudioFormat* SampleFormatSniffer::formatFor (juce::AudioFormatManager& formats, const juce::File& file)
{
    // Zero-filled, and numRead stays 0 when the file cannot be opened, which gives
    // Container::unknown.
    char firstBytes[4] = {};
    size_t numRead = 0;

    if (juce::FileInputStream in (file); in.openedOk())
        numRead = static_cast<size_t> (juce::jmax (0, in.read (firstBytes, sizeof (firstBytes))));

    if (const auto* extension = extensionOf (containerOf (firstBytes, numRead)))
        if (auto* format = formats.findFormatForFileExtension (extension))
            return format;

    // An MP3, which matches none of the magics above, is found here through ".mp3".
    return formats.findFormatForFileExtension (file.getFileExtension());
}
