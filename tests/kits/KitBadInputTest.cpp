// Kit files damaged by hand or by other programs must load as "not a kit", never crash or hang.
#include "KitTestSupport.h"
#include "kit/KitFolder.h"

namespace
{
using Status = KitFolder::LoadResult::Status;

class KitBadInput : public KitsFolderTest
{
protected:
    Status loadWithBytes (const juce::MemoryBlock& bytes)
    {
        KitFolder::getKitsDirectory().getChildFile ("Bad.json").replaceWithData (bytes.getData(), bytes.getSize());
        return KitFolder::loadKit ("Bad").status;
    }

    Status loadWithText (const juce::String& text)
    {
        return loadWithBytes (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }
};
} // namespace

TEST_F (KitBadInput, DeepNestingIsRefusedBeforeParsing)
{
    EXPECT_EQ (loadWithText (juce::String::repeatedString ("[", 1000000)), Status::notAnObject);
    EXPECT_EQ (loadWithText ("{\"samples\":" + juce::String::repeatedString ("[", 200000) + "}"), Status::notAnObject);

    // The parser also reads single-quoted strings: a double quote inside one opens nothing.
    EXPECT_EQ (loadWithText ("['\"', " + juce::String::repeatedString ("[", 200000)), Status::notAnObject);

    // A minus sign at the end makes the parser read past the terminator; in a file, what
    // follows a NUL byte is not part of the kit's text.
    for (const auto* tail : { "-", "- \n" })
        EXPECT_EQ (loadWithText (juce::String ("[") + tail), Status::notAnObject) << tail;

    // The parser swallows the quote after a minus sign: what follows is not in a string.
    EXPECT_EQ (loadWithText ("[-\"" + juce::String::repeatedString ("[", 200000)), Status::notAnObject);

    juce::MemoryOutputStream minusThenNul;
    minusThenNul << "[-";
    minusThenNul.writeByte (0);
    minusThenNul << juce::String::repeatedString ("[", 200000);
    EXPECT_EQ (loadWithBytes (minusThenNul.getMemoryBlock()), Status::notAnObject);

    // Brackets inside strings are text, not nesting.
    const auto bracketsInAPath = "{\"samples\": [\"/k/" + juce::String::repeatedString ("[", 100) + ".wav\"], \"locks\": [true]}";
    ASSERT_EQ (loadWithText (bracketsInAPath), Status::loaded);
    EXPECT_EQ (KitFolder::loadKit ("Bad").kit.pads.size(), 1u);
}

TEST_F (KitBadInput, HugeFilesAreNotKits)
{
    const auto huge = "{\"folderPath\": \"" + juce::String::repeatedString ("a", 5 * 1024 * 1024) + "\"}";
    EXPECT_EQ (loadWithText (huge), Status::unreadable);
}

TEST_F (KitBadInput, WrongMemberTypesAndBrokenTextLoadWhatTheyCan)
{
    struct Case { const char* what; const char* text; size_t pads; };
    const Case cases[] = {
        { "samples an object", R"({"samples": {"a": 1}, "locks": [true]})", 0 },
        { "locks a string", R"({"samples": ["/a.wav"], "locks": "yes"})", 0 },
        { "sample entries of other types", R"({"samples": [1, null, {"x": []}], "locks": [1, 0, "x"]})", 3 },
        { "folderPath a number", R"({"folderPath": 42})", 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (loadWithText (c.text), Status::loaded) << c.what;
        EXPECT_EQ (KitFolder::loadKit ("Bad").kit.pads.size(), c.pads) << c.what;
    }

    const unsigned char notUtf8[] = { '{', '"', 'f', 'o', 'l', 'd', 'e', 'r', 'P', 'a', 't', 'h', '"', ':', '"',
                                      0xff, 0xfe, 0xc3, 0x28, 0xa0, '"', '}' };
    EXPECT_EQ (loadWithBytes (juce::MemoryBlock (notUtf8, sizeof (notUtf8))), Status::notAnObject);

    // A byte-order mark is UTF-8 too.
    const unsigned char withMark[] = { 0xef, 0xbb, 0xbf, '{', '"', 's', 'a', 'm', 'p', 'l', 'e', 's', '"', ':',
                                       '[', '"', '/', 'a', '.', 'w', 'a', 'v', '"', ']', '}' };
    EXPECT_EQ (loadWithBytes (juce::MemoryBlock (withMark, sizeof (withMark))), Status::loaded);
}
