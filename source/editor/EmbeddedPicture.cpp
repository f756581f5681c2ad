#include "editor/EmbeddedPicture.h"

#include <cstring>
#include <mutex>
#include <optional>

namespace
{
/** The width and height in a PNG's header chunk, which always comes first. */
std::optional<juce::Rectangle<int>> pngBounds (const void* data, int size)
{
    static constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    constexpr int widthOffset = 16, heightOffset = 20, headerEnd = 24;

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (size < headerEnd || std::memcmp (bytes, signature, sizeof (signature)) != 0
        || std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;

    const auto width = (int) juce::ByteOrder::bigEndianInt (bytes + widthOffset);
    const auto height = (int) juce::ByteOrder::bigEndianInt (bytes + heightOffset);

    if (width <= 0 || height <= 0)
        return std::nullopt;

    return juce::Rectangle<int> (width, height);
}

/** Pixel data standing in for a PNG until something needs its pixels; every access goes to the
    decoded picture from then on, so all copies of the image see the same pixels. */
class DecodedOnFirstUse : public juce::ImagePixelData
{
public:
    DecodedOnFirstUse (const void* pngData, int pngSize, juce::Rectangle<int> bounds)
        : ImagePixelData (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight()), data (pngData), size (pngSize)
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return decoded().getPixelData()->createLowLevelContext();
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        decoded().getPixelData()->initialiseBitmapData (bitmap, x, y, mode);

        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    Ptr clone() override { return decoded().createCopy().getPixelData(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    const juce::Image& decoded()
    {
        std::call_once (decodedOnce, [this]
        {
            auto picture = juce::ImageFileFormat::loadFrom (data, (size_t) size);

            // Pixels that cannot be read, or disagree with the header, are drawn as nothing, as
            // an image that failed to load draws nothing.
            if (picture.getBounds() != juce::Rectangle<int> (width, height))
                picture = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

            pixels = juce::SoftwareImageType().convert (picture.convertedToFormat (juce::Image::ARGB));
        });

        return pixels;
    }

    const void* const data;
    const int size;
    std::once_flag decodedOnce;
    juce::Image pixels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DecodedOnFirstUse)
};
} // namespace

juce::Image EmbeddedPicture::load (const void* pngData, int size)
{
    // The data's address is the key, as juce::ImageCache::getFromMemory uses: the same picture.
    const auto key = (juce::int64) (juce::pointer_sized_int) pngData;

    if (auto cached = juce::ImageCache::getFromHashCode (key); cached.isValid())
        return cached;

    const auto bounds = pngBounds (pngData, size);

    if (! bounds.has_value())
        return juce::ImageCache::getFromMemory (pngData, size);

    juce::Image picture (juce::ImagePixelData::Ptr (new DecodedOnFirstUse (pngData, size, *bounds)));
    juce::ImageCache::addImageToCache (picture, key);
    return picture;
}
