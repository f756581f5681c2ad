#include "NameWords.h"

namespace
{
enum class CharacterKind { separator, lower, upper, digit };

CharacterKind kindOf (juce::juce_wchar c)
{
    if (juce::CharacterFunctions::isDigit (c))
        return CharacterKind::digit;

    // Beyond ASCII the C library's letter tests depend on the locale; such characters are taken
    // as letters of a word, never as where one starts.
    if (c > 127)
        return CharacterKind::lower;

    if (! juce::CharacterFunctions::isLetter (c))
        return CharacterKind::separator;

    // Letters without case (most scripts) count as lower case, so they never split a word.
    return juce::CharacterFunctions::isUpperCase (c) ? CharacterKind::upper : CharacterKind::lower;
}
} // namespace

juce::StringArray NameWords::split (const juce::String& name)
{
    juce::StringArray words;
    juce::String current;

    auto finishWord = [&]
    {
        if (current.isNotEmpty())
            words.add (current.toLowerCase());

        current.clear();
    };

    const auto text = name.toUTF32();
    const auto length = static_cast<int> (text.length());

    for (int i = 0; i < length; ++i)
    {
        const auto c = text[i];
        const auto kind = kindOf (c);

        if (kind == CharacterKind::separator)
        {
            finishWord();
            continue;
        }

        if (current.isNotEmpty())
        {
            const auto previous = kindOf (text[i - 1]);
            const auto next = i + 1 < length ? kindOf (text[i + 1]) : CharacterKind::separator;

            const auto digitBoundary = (kind == CharacterKind::digit) != (previous == CharacterKind::digit);
            const auto camelBoundary = kind == CharacterKind::upper && previous == CharacterKind::lower;
            const auto acronymEnd = kind == CharacterKind::upper && previous == CharacterKind::upper
                                    && next == CharacterKind::lower;

            if (digitBoundary || camelBoundary || acronymEnd)
                finishWord();
        }

        current += c;
    }

    finishWord();
    return words;
}
