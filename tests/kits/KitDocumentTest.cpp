/*
 * Tests that KitDocument writes one exact stored text form and reads documents back the way kit
 * loading does. makeAwkwardKit and awkwardKitText pair a kit with the bytes it must produce. In
 * those bytes, CRLF line ends and two-space indents frame the members samples, locks and
 * folderPath. Quotes, backslashes and control characters below 0x20 are escaped, while DEL and
 * multi-byte UTF-8 stay raw. frameworkText builds the same members through JUCE's JSON writer to
 * compare layouts. readingCases is a table of inputs, each with the pads and folder it must yield,
 * checked by a single loop.
 */
#include "KitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** Twelve pads covering every escape the kit text knows, raw UTF-8 of two to four bytes, an
    empty path, mixed locks, and a folder outside ASCII. */
KitDocument makeAwkwardKit()
{
    return makeKit ({ { utf8 ("/samples/kick \"punchy\".wav"), true },
                      { utf8 ("C:\\Samples\\snare.wav"), false },
                      { utf8 (""), false },
                      { utf8 ("/samples/tab\there\nnew\rcr.wav"), true },
                      { utf8 ("/samples/\b\f.wav"), false },
                      { utf8 ("/samples/\x01\x07\x1f\x7f.wav"), true },
                      { utf8 ("/samples/Größe/クラップ.wav"), false },
                      { utf8 ("/samples/🥁.wav"), true },
                      { utf8 ("/samples/hat 8.wav"), false },
                      { utf8 ("/samples/hat 9.wav"), false },
                      { utf8 ("/samples/tom 10.wav"), true },
                      { utf8 ("/samples/tom 11.wav"), true } },
                    utf8 ("/samples/Größe"));
}

// Expected bytes for makeAwkwardKit. The literal breaks after "\xc3\x9f" because a C++ hex escape
// is greedy: written as "\x9fe", the e would join the escape instead of being its own character.
const std::string awkwardKitText =
    "{\r\n"
    "  \"samples\": [\r\n"
    "    \"/samples/kick \\\"punchy\\\".wav\",\r\n"
    "    \"C:\\\\Samples\\\\snare.wav\",\r\n"
    "    \"\",\r\n"
    "    \"/samples/tab\\there\\nnew\\rcr.wav\",\r\n"
    "    \"/samples/\\b\\f.wav\",\r\n"
    "    \"/samples/\\u0001\\u0007\\u001f\x7f.wav\",\r\n"
    "    \"/samples/Gr\xc3\xb6\xc3\x9f" "e/\xe3\x82\xaf\xe3\x83\xa9\xe3\x83\x83\xe3\x83\x97.wav\",\r\n"
    "    \"/samples/\xf0\x9f\xa5\x81.wav\",\r\n"
    "    \"/samples/hat 8.wav\",\r\n"
    "    \"/samples/hat 9.wav\",\r\n"
    "    \"/samples/tom 10.wav\",\r\n"
    "    \"/samples/tom 11.wav\"\r\n"
    "  ],\r\n"
    "  \"locks\": [\r\n"
    "    true,\r\n"
    "    false,\r\n"
    "    false,\r\n"
    "    true,\r\n"
    "    false,\r\n"
    "    true,\r\n"
    "    false,\r\n"
    "    true,\r\n"
    "    false,\r\n"
    "    false,\r\n"
    "    true,\r\n"
    "    true\r\n"
    "  ],\r\n"
    "  \"folderPath\": \"/samples/Gr\xc3\xb6\xc3\x9f" "e\"\r\n"
    "}";

// Builds the kit with JUCE's DynamicObject and JSON::toString, using default options. Properties
// are set in the same order toJson writes them, so the two texts can be compared whole.
juce::String frameworkText (const KitDocument& kit)
{
    juce::Array<juce::var> samples, locks;

    for (const auto& pad : kit.pads)
    {
        samples.add (pad.samplePath);
        locks.add (pad.locked);
    }

    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("samples", samples);
    object->setProperty ("locks", locks);
    object->setProperty ("folderPath", kit.folderPath);
    return juce::JSON::toString (juce::var (object.release()));
}

// The size is asserted first so the indexing below stays in range. SCOPED_TRACE tags each failure
// with its pad index.
void expectSameKit (const KitDocument& actual, const KitDocument& expected)
{
    ASSERT_EQ (actual.pads.size(), expected.pads.size());

    for (size_t i = 0; i < expected.pads.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (actual.pads[i].samplePath, expected.pads[i].samplePath);
        EXPECT_EQ (actual.pads[i].locked, expected.pads[i].locked);
    }

    EXPECT_EQ (actual.folderPath, expected.folderPath);
}
} // namespace

TEST (KitText, IsWrittenByteForByteInTheStoredForm)
{
    const auto text = makeAwkwardKit().toJson();
    // Comparing raw UTF-8 bytes means an escaped character and its raw form count as different,
    // even where both decode to the same text.
    const std::string bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

    EXPECT_EQ (bytes, awkwardKitText);
}

TEST (KitText, MatchesTheFrameworkLayoutWhereTheFrameworkWritesTheStoredForm)
{
    const auto plain = makeKit ({ { "/a/kick.wav", true }, { "", false }, { "/a/b \"c\" \\ d.wav", false },
                                  { "/a/e\tf\ng.wav", true }, { "/4", false }, { "/5", false },
                                  { "/6", true }, { "/7", false }, { "/8", false },
                                  { "/9", false }, { "/10", false }, { "/11", true } },
                                "/a");

    // This kit holds only ASCII, plus quotes, a backslash, a tab and a newline, whose escapes both
    // writers spell alike.
    EXPECT_EQ (plain.toJson(), frameworkText (plain));

   #if JUCE_MAJOR_VERSION >= 8
    // JUCE 8's default options write raw UTF-8, so it agrees on everything.
    EXPECT_EQ (makeAwkwardKit().toJson(), frameworkText (makeAwkwardKit()));
   #else
    // Why the text is written by hand: this framework escapes what the stored form keeps raw.
    EXPECT_NE (makeAwkwardKit().toJson(), frameworkText (makeAwkwardKit()));
   #endif
}

TEST (KitText, ReadsBackAsTheKitThatWasWritten)
{
    const auto kit = makeAwkwardKit();
    // Round trip: every escape and raw character written by toJson must decode to the same path,
    // lock and folder.
    const auto readBack = KitDocument::fromJson (kit.toJson());

    ASSERT_TRUE (readBack.has_value());
    expectSameKit (*readBack, kit);
}

namespace
{
// When isObject is false, fromJson must return no value and the remaining fields are not checked.
// samples and locks list the expected value for each pad, index by index.
struct ReadingCase
{
    const char* what;
    std::string json;
    bool isObject;
    std::vector<juce::String> samples;
    std::vector<bool> locks;
    juce::String folderPath;
};

const char* const twelvePaths = R"("/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10", "/11")";
const char* const twelveLocks = "true, false, true, false, true, false, true, false, true, false, true, true";

// Returns "/0" up to "/count-1", the first count entries of twelvePaths.
std::vector<juce::String> paths (int count)
{
    std::vector<juce::String> result;

    for (int i = 0; i < count; ++i)
        result.push_back ("/" + juce::String (i));

    return result;
}

const std::vector<bool> twelveLockFlags { true, false, true, false, true, false, true, false, true, false, true, true };

// The samples and locks prefixes leave their arrays open, so each case can close them or append
// entries. The pad count follows the samples array, capped at twelve. "extra entries ignored"
// appends /12 and /13 yet still expects 12 pads. "five samples" has seven locks but yields five
// pads. Missing locks read as false. If locks is absent, or samples is not an array, no pads are
// read. Values are converted loosely: null becomes "", 5 becomes "5", and lock 1 becomes true.
std::vector<ReadingCase> readingCases()
{
    const std::string samples = std::string ("\"samples\": [") + twelvePaths;
    const std::string locks = std::string ("\"locks\": [") + twelveLocks;

    return {
        { "all twelve pads", "{" + samples + "], " + locks + "], \"folderPath\": \"/f\"}", true, paths (12), twelveLockFlags, "/f" },
        { "extra entries ignored", "{" + samples + ", \"/12\", \"/13\"], " + locks + ", true, true], \"folderPath\": \"/f\"}", true, paths (12), twelveLockFlags, "/f" },
        { "short locks read as unlocked", "{" + samples + "], \"locks\": [true, true, true], \"folderPath\": \"/f\"}", true, paths (12),
          { true, true, true, false, false, false, false, false, false, false, false, false }, "/f" },
        { "member order and other members do not matter",
          "{\"extra\": {\"x\": 1}, \"folderPath\": \"/f\", " + locks + "], " + samples + "], \"more\": []}", true, paths (12), twelveLockFlags, "/f" },
        { "five samples set five pads", R"({"samples": ["/0", "/1", "/2", "/3", "/4"], "locks": [true, true, true, true, true, true, true]})",
          true, paths (5), { true, true, true, true, true }, "" },
        { "only folderPath", R"({"folderPath": "/only"})", true, {}, {}, "/only" },
        { "samples not an array", R"({"samples": "/0", "locks": [true], "folderPath": "/f"})", true, {}, {}, "/f" },
        { "locks missing", R"({"samples": ["/0"], "folderPath": "/f"})", true, {}, {}, "/f" },
        { "later duplicate wins", R"({"folderPath": "/first", "folderPath": "/second"})", true, {}, {}, "/second" },
        { "odd entry types", R"({"samples": [null, 5, "/2"], "locks": [1, null, 0], "folderPath": 7})",
          true, { "", "5", "/2" }, { true, false, false }, "7" },
        { "empty object", "{}", true, {}, {}, "" },
        { "empty array", "[]", false, {}, {}, "" },
        { "array of a kit", R"([{"samples": ["/0"], "locks": [true]}])", false, {}, {}, "" },
        { "empty file", "", false, {}, {}, "" },
        { "blank file", " \r\n\t", false, {}, {}, "" },
        { "syntax error", R"({"samples": ["/0")", false, {}, {}, "" },
        { "not JSON", "kick, snare, hat", false, {}, {}, "" },
        { "bare string", R"("/a")", false, {}, {}, "" },
        { "bare number", "42", false, {}, {}, "" },
    };
}
} // namespace

TEST (KitReading, InterpretsDocumentsAsKitLoadingDoes)
{
    for (const auto& row : readingCases())
    {
        SCOPED_TRACE (row.what);
        // The std::string holds raw UTF-8 bytes, so it is decoded as UTF-8 rather than taken as
        // ASCII.
        const auto kit = KitDocument::fromJson (juce::String::fromUTF8 (row.json.c_str()));

        // An ASSERT failure here returns from the whole test, so the rows after a mismatch are not
        // checked.
        ASSERT_EQ (kit.has_value(), row.isObject);

        if (! kit.has_value())
            continue;

        // The pad count is asserted before the loop indexes kit->pads by the expected sample
        // count.
        ASSERT_EQ (kit->pads.size(), row.samples.size());

        for (size_t i = 0; i < row.samples.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (kit->pads[i].samplePath, row.samples[i]);
            EXPECT_EQ (kit->pads[i].locked, row.locks[i]);
        }

        EXPECT_EQ (kit->folderPath, row.folderPath);
    }
}
