#include "ArgumentParser.h"

juce::String ParsedArguments::valueOf (const juce::String& name) const
{
    const auto found = values.find (name);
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

        if (flagNames.contains (name) && ! hasInlineValue)
        {
            parsed.flags.addIfNotAlreadyThere (name);
        }
        else if (valueNames.contains (name))
        {
            if (hasInlineValue)
            {
                parsed.values[name] = argument.fromFirstOccurrenceOf ("=", false, false);
            }
            else if (i + 1 < arguments.size())
            {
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
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

    if (digits.isEmpty() || digits.length() > 18 || ! digits.containsOnly ("0123456789"))
        return std::nullopt;

    return text.getLargeIntValue();
}
