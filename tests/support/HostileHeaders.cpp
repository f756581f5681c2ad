/*
 * Builds in memory the bytes of WAV, AIFF, FLAC and Ogg Vorbis files whose headers claim
 * impossible values. WAV and AIFF images are written field by field from a fields struct whose
 * defaults describe a small consistent file, so each case overrides only the field it tests. FLAC
 * and Ogg cases start instead from well-formed files written into the scratch folder, then patch
 * STREAMINFO bits or join two streams. all gathers every case with a message and a file name.
 */
#include "HostileHeaders.h"

#include "TestAudioFiles.h"

#include <cmath>
#include <limits>

namespace HostileHeaders
{
namespace
{
constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

// Defaults make a consistent stereo 16-bit file whose 400 data bytes are 100 frames; the claimed
// and real sizes are kept apart so the header can promise more data than follows it.
struct WavFields
{
    int channels = 2, rate = 44100, bits = 16;
    juce::uint32 claimedDataBytes = 400;
    int realDataBytes = 400;
};

// Writes a 44-byte canonical RIFF header, then realDataBytes of filler; every size in it uses
// claimedDataBytes, so a larger claim leaves the file short of its data.
juce::MemoryBlock wav (const WavFields& f)
{
    juce::MemoryOutputStream out;
    // In 64 bits: a hostile header's fields overflow an int when multiplied.
    const auto blockAlign = static_cast<juce::int64> (f.channels) * f.bits / 8;
    out.write ("RIFF", 4);
    // 36 counts "WAVE", the 8-byte fmt header with its 16-byte body, and the data chunk's 8-byte
    // header.
    out.writeInt (static_cast<int> (36 + f.claimedDataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (static_cast<short> (f.channels));
    out.writeInt (f.rate);
    // The byte rate is truncated to 32 bits: at 65535 channels of 16 bits, blockAlign is 131070
    // and 44100 × 131070 = 5780187000 wraps to 1485219704.
    out.writeInt (static_cast<int> (static_cast<juce::uint32> (f.rate * blockAlign)));
    out.writeShort (static_cast<short> (blockAlign));
    out.writeShort (static_cast<short> (f.bits));
    out.write ("data", 4);
    out.writeInt (static_cast<int> (f.claimedDataBytes));
    // With bits below 8 or zero channels blockAlign is 0, for example 2 × 7 / 8 = 1 but 2 × 1 / 8
    // = 0, so the header can claim data no frame size divides.
    out.writeRepeatedByte (0x11, static_cast<size_t> (f.realDataBytes));
    return out.getMemoryBlock();
}

/** The 80-bit extended float an AIFF header keeps its rate in. */
void writeExtended (juce::MemoryOutputStream& out, double value)
{
    // Zero falls through both branches and is written as all-zero sign, exponent and mantissa.
    juce::uint16 signAndExponent = 0;
    juce::uint64 mantissa = 0;

    if (std::isnan (value))
    {
        // An all-ones exponent with a nonzero mantissa, which the 80-bit format reads as NaN.
        signAndExponent = 0x7fff;
        mantissa = 0xc000000000000000ull;
    }
    else if (value != 0.0)
    {
        int exponent = 0;
        const auto fraction = std::frexp (std::abs (value), &exponent); // 0.5 <= fraction < 1
        // The 80-bit format keeps an explicit leading 1 in the mantissa's top bit, so value =
        // fraction × 2^exponent is written with biased exponent exponent - 1 + 16383; for 44100,
        // frexp gives 0.6729 × 2^16 and the field is 16398.
        signAndExponent = static_cast<juce::uint16> ((value < 0.0 ? 0x8000 : 0) | (exponent - 1 + 16383));
        // Shifting the fraction by 64 bits puts its leading 1 in bit 63, as the format wants.
        mantissa = static_cast<juce::uint64> (std::ldexp (fraction, 64));
    }

    out.writeShortBigEndian (static_cast<short> (signAndExponent));
    out.writeInt64BigEndian (static_cast<juce::int64> (mantissa));
}

// Defaults give 100 stereo 16-bit frames, exactly the 400 sound bytes claimed and written.
struct AiffFields
{
    int channels = 2, bits = 16;
    juce::uint32 frames = 100;
    double rate = 44100.0;
    bool hasSoundData = true;
    juce::uint32 claimedSoundBytes = 400; // the SSND body's sample bytes
    int realSoundBytes = 400;
    juce::uint32 soundOffset = 0;
};

// The FORM size counts "AIFF", the 26-byte COMM chunk and, when present, the 16-byte SSND header
// plus the claimed sample bytes.
juce::MemoryBlock aiff (const AiffFields& f)
{
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    out.writeIntBigEndian (static_cast<int> (4 + 26 + (f.hasSoundData ? 16 + f.claimedSoundBytes : 0)));
    out.write ("AIFFCOMM", 8);
    out.writeIntBigEndian (18);
    out.writeShortBigEndian (static_cast<short> (f.channels));
    out.writeIntBigEndian (static_cast<int> (f.frames));
    out.writeShortBigEndian (static_cast<short> (f.bits));
    writeExtended (out, f.rate);

    if (f.hasSoundData)
    {
        out.write ("SSND", 4);
        // The SSND size adds the 8 bytes of offset and block size before the samples.
        out.writeIntBigEndian (static_cast<int> (8 + f.claimedSoundBytes));
        out.writeIntBigEndian (static_cast<int> (f.soundOffset));
        out.writeIntBigEndian (0);
    }

    // The filler is written even without an SSND chunk, so those bytes then sit outside any chunk
    // and past the FORM's claimed size.
    out.writeRepeatedByte (0x11, static_cast<size_t> (f.realSoundBytes));
    return out.getMemoryBlock();
}

juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** A real FLAC file with its STREAMINFO block changed by edit (bytes counted from the block's start). */
template <typename Edit>
juce::MemoryBlock flacWithStreamInfo (const juce::File& source, Edit&& edit)
{
    auto bytes = contentsOf (source);
    // Offset 8 skips the 4-byte "fLaC" marker and the 4-byte header of the first metadata block;
    // the source must be a FLAC file whose first block is STREAMINFO.
    auto* streamInfo = static_cast<juce::uint8*> (bytes.getData()) + 8; // after "fLaC" and the block header
    edit (streamInfo);
    return bytes;
}

/** Bits per sample less one sit across bytes 12 and 13 of STREAMINFO; the sample rate's 20 bits
    before them, and the 36-bit total sample count after. */
void setFlacBits (juce::uint8* info, int bits)
{
    const auto field = static_cast<juce::uint8> (bits - 1);
    // Masking with 0xfe keeps the rate's low nibble and the channel bits; the field's top bit goes
    // into bit 0 and its low four bits into byte 13's high nibble, so a 1-bit depth clears all
    // five.
    info[12] = static_cast<juce::uint8> ((info[12] & 0xfe) | (field >> 4));
    info[13] = static_cast<juce::uint8> ((info[13] & 0x0f) | ((field & 0x0f) << 4));
}

void setFlacRate (juce::uint8* info, juce::uint32 rate)
{
    // The 20-bit rate is split big-endian: for 44100 (0x0AC44) byte 10 gets 0x0A, byte 11 gets
    // 0xC4, and byte 12's high nibble gets 4, with its low nibble kept.
    info[10] = static_cast<juce::uint8> (rate >> 12);
    info[11] = static_cast<juce::uint8> (rate >> 4);
    info[12] = static_cast<juce::uint8> ((info[12] & 0x0f) | ((rate & 0x0f) << 4));
}

void setFlacTotalSamples (juce::uint8* info, juce::uint64 total)
{
    // Only the count's top four bits share byte 13, whose high nibble keeps the bit depth; bytes
    // 14 to 17 take the low 32 bits big-endian, so 0x7fffffff claims far more than the 4410 frames
    // really present.
    info[13] = static_cast<juce::uint8> ((info[13] & 0xf0) | ((total >> 32) & 0x0f));
    for (int i = 0; i < 4; ++i)
        info[14 + i] = static_cast<juce::uint8> (total >> (8 * (3 - i)));
}
} // namespace

std::vector<File> all (const juce::File& scratch)
{
    std::vector<File> files;

    // Brace-initialising WavFields and AiffFields sets their leading members in order, so { 2,
    // bits } keeps stereo and changes only the depth, and { channels } changes only the channel
    // count.
    for (const auto bits : { 0, 1, 4, 7, 33, 65 })
    {
        files.push_back ({ "WAV of " + juce::String (bits) + " bits", "wbits" + juce::String (bits) + ".wav", wav ({ 2, 44100, bits }) });
        files.push_back ({ "AIFF of " + juce::String (bits) + " bits", "abits" + juce::String (bits) + ".aiff", aiff ({ 2, bits }) });
    }

    for (const auto channels : { 0, 65535 })
    {
        files.push_back ({ "WAV of " + juce::String (channels) + " channels", "wch" + juce::String (channels) + ".wav", wav ({ channels }) });
        files.push_back ({ "AIFF of " + juce::String (channels) + " channels", "ach" + juce::String (channels) + ".aiff", aiff ({ channels }) });
    }

    files.push_back ({ "WAV at 0 Hz", "wrate0.wav", wav ({ 2, 0 }) });
    files.push_back ({ "WAV at -44.1 kHz", "wrateneg.wav", wav ({ 2, -44100 }) });

    for (const auto& [name, rate] : { std::pair { "0", 0.0 }, { "neg", -44100.0 }, { "nan", nan } })
    {
        AiffFields fields;
        fields.rate = rate;
        files.push_back ({ juce::String ("AIFF at a rate of ") + name, juce::String ("arate") + name + ".aiff", aiff (fields) });
    }

    // Claims 8000 data bytes while 400 follow.
    files.push_back ({ "WAV whose data chunk runs past the file's end", "wpast.wav", wav ({ 2, 44100, 16, 8000, 400 }) });

    {
        AiffFields fields;
        fields.frames = 1000000;
        // A million stereo 16-bit frames are 4000000 bytes, claimed in both the COMM and SSND
        // chunks while 400 are written.
        fields.claimedSoundBytes = 4000000;
        files.push_back ({ "AIFF whose frame count runs past the file's end", "aframes.aiff", aiff (fields) });

        // Reset to the defaults so each case differs from a sound file in one field only.
        fields = {};
        fields.soundOffset = 1000000;
        files.push_back ({ "AIFF whose SSND offset points past the file's end", "aoffset.aiff", aiff (fields) });

        fields = {};
        fields.hasSoundData = false;
        files.push_back ({ "AIFF without an SSND chunk", "anodata.aiff", aiff (fields) });
    }

    const auto flac = scratch.getChildFile ("source.flac");
    TestAudioFiles::write (flac, 2, 4410, 44100.0, TestAudioFiles::ramp());

    // Each FLAC case re-reads the unedited source, so one edit never carries into the next.
    files.push_back ({ "FLAC at 0 Hz", "frate0.flac", flacWithStreamInfo (flac, [] (auto* info) { setFlacRate (info, 0); }) });
    files.push_back ({ "FLAC of 1 bit", "fbits1.flac", flacWithStreamInfo (flac, [] (auto* info) { setFlacBits (info, 1); }) });
    files.push_back ({ "FLAC whose frame count runs past the file's end", "fframes.flac",
                       flacWithStreamInfo (flac, [] (auto* info) { setFlacTotalSamples (info, 0x7fffffffull); }) });

    // Two Ogg Vorbis streams one after the other are one chained file: a mono link, then a stereo one.
    const auto mono = scratch.getChildFile ("mono.ogg"), stereo = scratch.getChildFile ("stereo.ogg");
    TestAudioFiles::write (stereo, 2, 44100, 44100.0, TestAudioFiles::ramp());
    TestAudioFiles::write (mono, 1, 44100, 44100.0, TestAudioFiles::ramp());
    // Mono first, so the second link raises the channel count after a reader has sized itself for
    // the first.
    auto chained = contentsOf (mono);
    chained.append (contentsOf (stereo).getData(), contentsOf (stereo).getSize());
    files.push_back ({ "Ogg Vorbis whose second link has more channels than its first", "ochained.ogg", chained });

    return files;
}
} // namespace HostileHeaders
