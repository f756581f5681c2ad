#pragma once

#include <cstddef>
#include <cstdint>

/** The inputs Norvik takes from outside, each exercised as it is in use. Shared by the
    libFuzzer programs and the replay of their committed regression inputs. */
namespace FuzzTargets
{
    /** Gives the bytes to setStateInformation, then renders a block. */
    void restoreState (const std::uint8_t* data, std::size_t size);

    /** Writes the bytes to a file (extension chosen by the first byte; it picks the reader
        only when the bytes start with no format's magic, as an MP3's do) and loads it into a pad. */
    void loadSampleFile (const std::uint8_t* data, std::size_t size);

    /** Interprets the bytes as a kit file's text, and writes the kit read from it again. */
    void readKitText (const std::uint8_t* data, std::size_t size);
}
