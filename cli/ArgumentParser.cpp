/*
 * Splits a command's arguments into flags, option values and operands, and converts typed paths
 * and whole numbers. A parser is built with the names it accepts. parse then reads the arguments
 * left to right and stops at the first error, which it leaves in the result's error field.
 */
#include "ArgumentParser.h"

#include <limits>

juce::String ParsedArguments::valueOf (const juce::String& name) const
{
    const auto found = values.find (name);
    // An option never given reads as an empty string, so callers test hasValue where an empty
    // value would matter.
    return found != values.end() ? found->second : juce::String();
}

ArgumentParser::ArgumentParser (juce::StringArray flags, juce::StringArray valueOptions)
    : flagNames (std::move (flags)), valueNames (std::move (valueOptions))
{
}

ParsedArguments ArgumentParser::parse (const juce::StringArray& arguments) const
{
    ParsedArguments parsed;
    bool optionsEnded = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        // A lone "-" is an operand, and after "--" every argument is one, dash or not.
        if (optionsEnded || ! argument.startsWith ("-") || argument == "-")
        {
            parsed.operands.add (argument);
            continue;
        }

        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }

        const auto name = argument.upToFirstOccurrenceOf ("=", false, false);
        const auto hasInlineValue = argument.containsChar ('=');

        // A flag written with "=", such as "--gm-kit=1", falls through here and is refused as
        // unknown unless the name is also a value option.
        if (flagNames.contains (name) && ! hasInlineValue)
        {
            parsed.flags.addIfNotAlreadyThere (name);
        }
        else if (valueNames.contains (name))
        {
            // Two values for one option are a mistake to report, not a choice to make silently.
            if (parsed.hasValue (name))
            {
                parsed.error = "option " + name + " given twice: " + parsed.valueOf (name) + " and "
                             + (hasInlineValue ? argument.fromFirstOccurrenceOf ("=", false, false) : arguments[i + 1]);
                return parsed;
            }

            if (hasInlineValue)
            {
                parsed.values[name] = argument.fromFirstOccurrenceOf ("=", false, false);
            }
            else if (i + 1 < arguments.size())
            {
                // The next argument is taken as the value even when it starts with a dash, so
                // "--name -x" gives -x.
                parsed.values[name] = arguments[++i];
            }
            else
            {
                parsed.error = "option " + name + " needs a value";
                return parsed;
            }
        }
        else
        {
            parsed.error = "unknown option " + argument;
            return parsed;
        }
    }

    return parsed;
}

juce::File ArgumentParser::fileNamed (const juce::String& typedPath)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (typedPath);
}

std::optional<juce::int64> ArgumentParser::wholeNumber (const juce::String& text)
{
    const auto negative = text.startsWithChar ('-');
    const auto digits = negative ? text.substring (1) : text;

    if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
        return std::nullopt;

    // Accumulated towards the sign, so the whole 64-bit range reads, its lowest value included.
    juce::int64 value = 0;

    for (const auto c : digits)
    {
        const auto digit = static_cast<juce::int64> (c - '0');

        // The bound is tested before multiplying, so the product never overflows. For
        // "9223372036854775808" the last digit 8 meets value 922337203685477580, which is above
        // (max - 8) / 10 = 922337203685477579, so it is refused. For "-9223372036854775808" the
        // value equals (min + 8) / 10 and so reads as the lowest value.
        if (negative ? value < (std::numeric_limits<juce::int64>::min() + digit) / 10
                     : value > (std::numeric_limits<juce::int64>::max() - digit) / 10)
            return std::nullopt;

        value = value * 10 + (negative ? -digit : digit);
    }

    return value;
}
