#include "KitDocument.h"

#include "values/TogetherAmount.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
constexpr auto samplesKey = "samples";
constexpr auto locksKey = "locks";
constexpr auto folderPathKey = "folderPath";
constexpr auto rolesKey = "roles";
constexpr auto gmKitKey = "gmKit";
constexpr auto mixKey = "mix";
constexpr auto matchLevelsKey = "matchLevels";
constexpr int maximumPads = 12;

// A kit is two levels deep. The JSON parser recurses once per level, so a file of a million
// opening brackets would overflow the stack: such text is refused before it is parsed.
constexpr int maximumNesting = 64;

/** Text the framework's parser must not be given: nested deeper than maximumNesting, or ending
    in a minus sign. Reads the text as the parser does. */
bool wouldMisleadTheParser (const juce::String& text)
{
    int depth = 0;
    char openQuote = 0; // the quote that opened the string being read, 0 outside strings
    bool escaped = false;

    // Byte by byte: brackets, quotes and backslashes are ASCII, and no byte of a multi-byte
    // UTF-8 sequence is. The framework's parser also reads single-quoted strings, closed only
    // by the quote that opened them, so the guard reads strings the same way.
    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = *p;

        if (openQuote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == openQuote)
                openQuote = 0;
        }
        else if (c == '"' || c == '\'')
            openQuote = c;
        else if (c == '-')
        {
            // The parser takes whatever follows a minus sign and white space as the number's
            // first digit without looking, even a quote or the terminator: it reads the same
            // way here, and a minus at the end would lead it past the terminator.
            while (juce::CharacterFunctions::isWhitespace (p[1]))
                ++p;

            if (p[1] == 0)
                return true;

            ++p;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maximumNesting)
                return true;
        }
        else if (c == ']' || c == '}')
            --depth;
    }

    return false;
}

constexpr auto lineBreak = "\r\n";

void appendQuoted (juce::String& out, const juce::String& text)
{
    out << '"';

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        switch (c)
        {
            case '"':  out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            case '\b': out << "\\b"; break;
            case '\f': out << "\\f"; break;

            default:
                if (c < 0x20)
                    out << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
                else
                    out << juce::String::charToString (c);

                break;
        }
    }

    out << '"';
}

/** A number as JSON, with the digits that read back as the same float or double. */
juce::String numberText (const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return value.toString();

    char text[32];
    std::snprintf (text, sizeof (text), "%.17g", static_cast<double> (value));
    return text;
}

/** The pad's mix settings away from their defaults as one object on one line: {} for none. */
void appendMixObject (juce::String& out, const PadMix& mix)
{
    juce::NamedValueSet properties;
    mix.writeTo (properties);
    out << "{";

    for (int i = 0; i < properties.size(); ++i)
    {
        const auto& value = *properties.getVarPointerAt (i);
        out << (i == 0 ? "" : ", ");
        appendQuoted (out, properties.getName (i).toString());
        out << ": " << (value.isBool() ? juce::String (static_cast<bool> (value) ? "true" : "false") : numberText (value));
    }

    out << "}";
}

template <typename Item, typename AppendItem>
void appendArrayMember (juce::String& out, const char* name, const std::vector<Item>& items,
                        AppendItem appendItem)
{
    out << "  \"" << name << "\": [";

    for (size_t i = 0; i < items.size(); ++i)
    {
        out << (i == 0 ? "" : ",") << lineBreak << "    ";
        appendItem (out, items[i]);
    }

    // Matches the framework's layout for the (never written) empty array: "[]".
    if (! items.empty())
        out << lineBreak << "  ";

    out << "]";
}
} // namespace

juce::String KitDocument::toJson() const
{
    juce::String out;
    out.preallocateBytes (2048);

    out << "{" << lineBreak;
    appendArrayMember (out, samplesKey, pads, [] (juce::String& o, const Pad& pad) { appendQuoted (o, pad.samplePath); });
    out << "," << lineBreak;
    appendArrayMember (out, locksKey, pads, [] (juce::String& o, const Pad& pad) { o << (pad.locked ? "true" : "false"); });
    out << "," << lineBreak;
    out << "  \"" << folderPathKey << "\": ";
    appendQuoted (out, folderPath);

    const auto hasRoles = gmKit || std::any_of (pads.begin(), pads.end(), [] (const Pad& pad) { return pad.role.has_value(); });

    if (hasRoles)
    {
        out << "," << lineBreak;
        appendArrayMember (out, rolesKey, pads, [] (juce::String& o, const Pad& pad) { appendQuoted (o, PadRoles::identifier (pad.role)); });
        out << "," << lineBreak;
        out << "  \"" << gmKitKey << "\": " << (gmKit ? "true" : "false");
    }

    if (std::any_of (pads.begin(), pads.end(), [] (const Pad& pad) { return ! pad.mix.isDefault(); }))
    {
        out << "," << lineBreak;
        appendArrayMember (out, mixKey, pads, [] (juce::String& o, const Pad& pad) { appendMixObject (o, pad.mix); });
    }

    if (matchLevels)
        out << "," << lineBreak << "  \"" << matchLevelsKey << "\": true";

    if (together != TogetherAmount::none)
        out << "," << lineBreak << "  \"" << TogetherAmount::storedName << "\": " << together;

    juce::NamedValueSet grooveProperties;
    groove.writeTo (grooveProperties);

    for (const auto& property : grooveProperties)
    {
        out << "," << lineBreak << "  \"" << property.name.toString() << "\": ";

        if (property.value.isString())
            appendQuoted (out, property.value.toString());
        else
            out << static_cast<int> (property.value);
    }

    out << lineBreak << "}";
    return out;
}

std::optional<KitDocument> KitDocument::fromJson (const juce::String& fileText)
{
    // The parser walks the text character by character and would run past the end of a
    // truncated multi-byte sequence, so text that is not UTF-8 is not a kit.
    const auto* bytes = fileText.toRawUTF8();

    if (! juce::CharPointer_UTF8::isValidString (bytes, std::numeric_limits<int>::max()))
        return std::nullopt;

    // A string made from a file's bytes keeps what follows a NUL byte, and the parser can be
    // led past the NUL (see wouldMisleadTheParser): a kit's text ends at its first NUL. Copied
    // as bytes: a copy by characters re-encodes overlong sequences to another length than the
    // bytes it then writes.
    const auto text = juce::String::fromUTF8 (bytes, static_cast<int> (std::strlen (bytes)));

    if (wouldMisleadTheParser (text))
        return std::nullopt;

    const auto parsed = juce::JSON::parse (text);
    auto* object = parsed.getDynamicObject();

    // Arrays, bare values and syntax errors (void) hold no DynamicObject.
    if (object == nullptr)
        return std::nullopt;

    KitDocument kit;
    kit.folderPath = object->getProperty (folderPathKey).toString();
    kit.gmKit = object->getProperty (gmKitKey).isBool() && static_cast<bool> (object->getProperty (gmKitKey));

    const auto* samples = object->getProperty (samplesKey).getArray();
    const auto* locks = object->getProperty (locksKey).getArray();
    const auto* roles = object->getProperty (rolesKey).getArray();
    const auto* mixes = object->getProperty (mixKey).getArray();
    kit.matchLevels = object->getProperty (matchLevelsKey).isBool() && static_cast<bool> (object->getProperty (matchLevelsKey));
    kit.together = TogetherAmount::fromStored (object->getProperty (TogetherAmount::storedName));
    kit.groove = GrooveSettings::readFrom (object->getProperties());

    if (samples == nullptr || locks == nullptr)
        return kit;

    const auto numPads = juce::jmin (maximumPads, samples->size());

    for (int i = 0; i < numPads; ++i)
    {
        Pad pad;
        pad.samplePath = samples->getReference (i).toString();
        pad.locked = i < locks->size() && static_cast<bool> (locks->getReference (i));

        if (roles != nullptr && i < roles->size() && roles->getReference (i).isString())
            pad.role = PadRoles::fromIdentifier (roles->getReference (i).toString());

        if (mixes != nullptr && i < mixes->size())
            if (auto* settings = mixes->getReference (i).getDynamicObject())
                pad.mix = PadMix::readFrom (settings->getProperties());

        kit.pads.push_back (pad);
    }

    return kit;
}
