// Pictures decoded on first use must look, copy and draw exactly as the PNG decoded at once.
#include "EditorTestSupport.h"
#include "editor/EmbeddedPicture.h"

#include <gtest/gtest.h>

namespace
{
/** A picture with every alpha level and colour mix, so premultiplying shows in its pixels. */
juce::Image translucentGradient (int width, int height)
{
    // The pixel colour mixes red from x, green from y, blue from x + y and alpha from x * 7 + y *
    // 3, so neighbouring pixels differ in both colour and alpha. For example, in a 37 x 23 picture
    // the pixel (36, 22) gets red 248, green 243, blue 58 and alpha 318 % 256 = 62. A 1 x 1
    // picture is a single pixel (0, 0, 0, 0), which is fully transparent.
    juce::Image image (juce::Image::ARGB, width, height, true);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 255 / width), (juce::uint8) (y * 255 / height),
                                                  (juce::uint8) ((x + y) % 256), (juce::uint8) ((x * 7 + y * 3) % 256)));

    return image;
}

juce::Image opaqueChecks (int width, int height)
{
    // An RGB image has no alpha channel, so the PNG is written without one. The checks are 3 x 3
    // pixels: (4, 1) gives 1 + 0, which is odd, so it is orange; (4, 4) gives 1 + 1, which is
    // even, so it is navy.
    juce::Image image (juce::Image::RGB, width, height, true);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, ((x / 3 + y / 3) % 2) != 0 ? juce::Colours::orange : juce::Colours::navy);

    return image;
}

/** Encoded once and kept for the whole run: the pictures are cached by their data's address, as
    built-in data, which never moves or goes away. */
const juce::MemoryBlock& encoded (juce::ImageFileFormat&& format, const juce::Image& image)
{
    // std::list never moves its elements when another is added, so every returned reference, and
    // the data address behind it, stays valid for the whole run. A vector could reallocate and
    // move blocks that are already cached.
    static std::list<juce::MemoryBlock> keptForTheRun;
    // Each call writes into a new block, so encoding identical pixels twice gives two different
    // addresses. SameDataGivesOneSharedImage relies on that.
    juce::MemoryOutputStream out (keptForTheRun.emplace_back(), false);
    format.writeImageToStream (image, out);
    return keptForTheRun.back();
}

// The lazy path takes a pointer and an int size. The reference path hands the same bytes straight
// to JUCE's decoder.
juce::Image loadLazily (const juce::MemoryBlock& data) { return EmbeddedPicture::load (data.getData(), (int) data.getSize()); }
juce::Image decodeNow (const juce::MemoryBlock& data) { return juce::ImageFileFormat::loadFrom (data.getData(), data.getSize()); }

/** The picture drawn on an opaque background, once in place and once stretched, half opaque. */
juce::Image drawnOnBackground (const juce::Image& picture)
{
    // The canvas is not cleared, because fillAll covers it with an opaque colour before anything
    // is drawn. The second draw blends at half opacity and resamples the picture into 70 x 61, so
    // any difference in premultiplied pixels shows in the blend. Both draws fit inside 120 x 80.
    juce::Image canvas (juce::Image::ARGB, 120, 80, false);
    juce::Graphics g (canvas);
    g.fillAll (juce::Colour (0xff050d04));
    g.drawImageAt (picture, 3, 5);
    g.setOpacity (0.5f);
    g.drawImage (picture, { 40.0f, 10.0f, 70.0f, 61.0f }, juce::RectanglePlacement::stretchToFit, false);
    return canvas;
}
} // namespace

TEST (EmbeddedPicture, ReadsAndDrawsAsThePngDecodedAtOnce)
{
    // The data reference points into the list kept for the run, so it outlives the loop.
    struct Case { const char* what; const juce::MemoryBlock& data; };
    const Case cases[] = {
        { "translucent PNG", encoded (juce::PNGImageFormat(), translucentGradient (37, 23)) },
        { "opaque PNG without alpha", encoded (juce::PNGImageFormat(), opaqueChecks (30, 17)) },
        { "one pixel", encoded (juce::PNGImageFormat(), translucentGradient (1, 1)) },
        { "JPEG, decoded at once", encoded (juce::JPEGImageFormat(), opaqueChecks (16, 16)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto reference = decodeNow (c.data);
        ASSERT_TRUE (reference.isValid());

        // The picture is compared both as drawn and pixel by pixel. The JPEG case checks that
        // pictures decoded at once go through the same path unchanged.
        EXPECT_TRUE (EditorTest::sameImage (drawnOnBackground (loadLazily (c.data)), drawnOnBackground (reference)));
        EXPECT_TRUE (EditorTest::sameImage (loadLazily (c.data), reference));
    }
}

TEST (EmbeddedPicture, SameDataGivesOneSharedImage)
{
    const auto& data = encoded (juce::PNGImageFormat(), translucentGradient (8, 8));
    const auto first = loadLazily (data);

    // The same address yields an Image that compares equal, so it shares its pixel data. A second
    // encoding of identical pixels sits at another address and gets its own image, which shows the
    // cache is keyed by address, not by content.
    EXPECT_TRUE (loadLazily (data) == first);
    EXPECT_FALSE (loadLazily (encoded (juce::PNGImageFormat(), translucentGradient (8, 8))) == first);
}

TEST (EmbeddedPicture, CopiesAndDrawingIntoItUseTheDecodedPixels)
{
    const auto& data = encoded (juce::PNGImageFormat(), translucentGradient (12, 9));
    auto picture = loadLazily (data);
    // The copy is taken before any drawing, so afterwards it must still hold the decoded pixels
    // and not the red square.
    const auto copy = picture.createCopy();
    const auto reference = decodeNow (data);

    {
        juce::Graphics g (picture);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, 4, 4);
    }

    // (1, 1) lies inside the 4 x 4 fill and turns red. (8, 6) lies outside it and must still match
    // the decoded reference.
    EXPECT_EQ (picture.getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (picture.getPixelAt (8, 6), reference.getPixelAt (8, 6));
    EXPECT_TRUE (EditorTest::sameImage (copy, reference)) << "a copy keeps its own pixels";
}
