/*
 * Provides an MP3 format whose reader decodes through libmpg123, which gets its bytes from a
 * juce::InputStream through read and seek callbacks. createReaderFor builds a reader and calls
 * open. Open accepts float output at every rate the library lists, scans the whole stream for its
 * gapless length, and fills in the reader's rate, channel count and length. readSamples seeks only
 * when asked for a frame other than the one after its last read. It decodes in chunks into one
 * interleaved buffer and splits that into the destination channels, filling missing channels and
 * unread frames with silence. No writer is offered.
 */
#include "Mpg123AudioFormat.h"

#include <mpg123.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr auto mp3FormatName = "MP3 file";

/** One open MP3 stream, decoded to interleaved 32-bit floats and split into channels. */
class Mpg123Reader final : public juce::AudioFormatReader
{
public:
    // The stream becomes the base class's input, which the base class deletes along with the
    // reader.
    explicit Mpg123Reader (juce::InputStream* stream) : juce::AudioFormatReader (stream, mp3FormatName) {}

    ~Mpg123Reader() override
    {
        // handle stays null when open was never called or mpg123_new failed, so there is nothing
        // to close.
        if (handle != nullptr)
        {
            mpg123_close (handle);
            mpg123_delete (handle);
        }
    }

    bool open()
    {
        handle = mpg123_new (nullptr, nullptr);

        if (handle == nullptr)
            return false;

        // With the gapless flag, the decoder removes the encoder's delay and padding.
        mpg123_param (handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        // Clears every output format, so the loop below leaves 32-bit float, mono or stereo, as
        // the only accepted encoding.
        mpg123_format_none (handle);

        const long* rates = nullptr;
        size_t numRates = 0;
        mpg123_rates (&rates, &numRates);

        for (size_t i = 0; i < numRates; ++i)
            mpg123_format (handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

        // The decoder then calls readFromStream and seekInStream with the input stream pointer in
        // place of a file descriptor.
        if (mpg123_replace_reader_handle (handle, &readFromStream, &seekInStream, nullptr) != MPG123_OK
            || mpg123_open_handle (handle, input) != MPG123_OK)
            return false;

        long rate = 0;
        int channels = 0, encoding = 0;

        if (mpg123_getformat (handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
            return false;

        // A full scan gives the exact gapless length rather than an estimate from the bit rate.
        if (mpg123_scan (handle) != MPG123_OK)
            return false;

        // The length is counted in frames (samples per channel), and a negative value reports an
        // error.
        const auto frames = mpg123_length (handle);

        if (frames < 0)
            return false;

        sampleRate = static_cast<double> (rate);
        numChannels = static_cast<unsigned int> (channels);
        // streamChannels follows how the decoded data is currently interleaved, while numChannels
        // stays as announced.
        streamChannels = channels;
        lengthInSamples = static_cast<juce::int64> (frames);
        bitsPerSample = 32;
        usesFloatingPointData = true;
        nextFrame = 0;
        return true;
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        // Sequential reads skip the seek: after frames 0 to 4095, a request starting at 4096
        // simply continues decoding.
        if (startSampleInFile != nextFrame)
        {
            if (mpg123_seek (handle, static_cast<off_t> (startSampleInFile), SEEK_SET) < 0)
                return false;

            nextFrame = startSampleInFile;
        }

        int written = 0;
        int emptyReads = 0;

        while (written < numSamples && emptyReads < maxEmptyReads)
        {
            const auto channels = static_cast<int> (streamChannels);
            // For 10000 samples wanted, the passes ask for 4096, then 4096, then 1808.
            const auto framesWanted = std::min (numSamples - written, chunkFrames);
            interleaved.resize (static_cast<size_t> (framesWanted * channels));

            size_t bytesDone = 0;
            const auto result = mpg123_read (handle, interleaved.data(),
                                             interleaved.size() * sizeof (float), &bytesDone);
            // Whole frames from bytes: 32768 bytes of stereo floats is 32768 / 8 = 4096 frames.
            const auto framesDone = static_cast<int> (bytesDone / (sizeof (float) * static_cast<size_t> (channels)));

            for (int ch = 0; ch < numDestChannels; ++ch)
            {
                if (destChannels[ch] == nullptr)
                    continue;

                // The reader announced floating-point data, so the int pointers it is handed
                // address float buffers.
                auto* dest = reinterpret_cast<float*> (destChannels[ch]) + startOffsetInDestBuffer + written;

                if (ch < channels)
                    for (int i = 0; i < framesDone; ++i)
                        dest[i] = interleaved[static_cast<size_t> (i * channels + ch)];
                else
                    std::fill (dest, dest + framesDone, 0.0f);
            }

            written += framesDone;
            nextFrame += framesDone;
            // Any decoded frame resets the count, so only maxEmptyReads empty reads in a row end
            // the loop.
            emptyReads = framesDone > 0 ? 0 : emptyReads + 1;

            // A later frame may switch between mono and stereo: the decoded data that follows
            // is interleaved by the new count, while the reader keeps the channels it announced.
            if (result == MPG123_NEW_FORMAT && ! updateStreamChannels())
                break;

            // A read that produced nothing and reported neither OK nor a format change, such as
            // the end of the stream or an error, ends the loop.
            if (framesDone == 0 && result != MPG123_OK && result != MPG123_NEW_FORMAT)
                break;
        }

        // Frames that were not decoded, past the stream's end or after a break, become silence,
        // and the call still returns true.
        for (int ch = 0; ch < numDestChannels; ++ch)
            if (destChannels[ch] != nullptr)
            {
                auto* dest = reinterpret_cast<float*> (destChannels[ch]) + startOffsetInDestBuffer;
                std::fill (dest + written, dest + numSamples, 0.0f);
            }

        return true;
    }

private:
    // Accepts only 1 or 2 channels, matching the mono and stereo formats that open allowed.
    bool updateStreamChannels()
    {
        long rate = 0;
        int channels = 0, encoding = 0;

        if (mpg123_getformat (handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1 || channels > 2)
            return false;

        streamChannels = channels;
        return true;
    }

    static mpg123_ssize_t readFromStream (void* stream, void* buffer, size_t bytes)
    {
        // Caps the request at 1 << 30 bytes so that it fits the int that InputStream::read takes.
        const auto wanted = static_cast<int> (std::min<size_t> (bytes, 1 << 30));
        return static_cast<mpg123_ssize_t> (static_cast<juce::InputStream*> (stream)->read (buffer, wanted));
    }

    static off_t seekInStream (void* stream, off_t offset, int whence)
    {
        auto* input = static_cast<juce::InputStream*> (stream);
        juce::int64 target = offset;

        // Turns a relative seek into an absolute position, then reports the new position, or -1
        // when it is negative or cannot be set.
        if (whence == SEEK_CUR)
            target += input->getPosition();
        else if (whence == SEEK_END)
            target += input->getTotalLength();

        if (target < 0 || ! input->setPosition (target))
            return -1;

        return static_cast<off_t> (input->getPosition());
    }

    static constexpr int chunkFrames = 4096;
    /** Reads that decode nothing yet report no end; a damaged stream must not loop forever. */
    static constexpr int maxEmptyReads = 64;

    mpg123_handle* handle = nullptr;
    // The frame the decoder produces next, which lets readSamples tell a sequential read from one
    // that needs a seek.
    juce::int64 nextFrame = 0;
    int streamChannels = 1;
    std::vector<float> interleaved;
};
} // namespace

Mpg123AudioFormat::Mpg123AudioFormat() : juce::AudioFormat (mp3FormatName, ".mp3")
{
   #if MPG123_API_VERSION < 46
    mpg123_init(); // required once per process before version 1.27
   #endif
}

Mpg123AudioFormat::~Mpg123AudioFormat() = default;

// The sample rates defined by the MPEG audio versions that carry layer III.
juce::Array<int> Mpg123AudioFormat::getPossibleSampleRates() { return { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 }; }
juce::Array<int> Mpg123AudioFormat::getPossibleBitDepths() { return {}; }
bool Mpg123AudioFormat::canDoStereo() { return true; }
bool Mpg123AudioFormat::canDoMono() { return true; }
bool Mpg123AudioFormat::isCompressed() { return true; }

juce::AudioFormatReader* Mpg123AudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                             bool deleteStreamIfOpeningFails)
{
    auto reader = std::make_unique<Mpg123Reader> (sourceStream);

    if (reader->open())
        return reader.release();

    // Clearing input keeps the base class destructor from deleting a stream that the caller still
    // owns.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;

    return nullptr;
}

// Writing MP3 is not supported, so no writer is ever made.
juce::AudioFormatWriter* Mpg123AudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                             const juce::StringPairArray&, int)
{
    return nullptr;
}
