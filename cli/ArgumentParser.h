#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

/** A command's options and operands as typed. */
struct ParsedArguments
{
    juce::StringArray operands;
    juce::StringArray flags;                     // options without a value, as "--name"
    std::map<juce::String, juce::String> values; // "--name" to its value; an option typed twice is an error
    juce::String error;                          // empty when the arguments were understood

    bool failed() const { return error.isNotEmpty(); }
    bool hasFlag (const juce::String& name) const { return flags.contains (name); }
    bool hasValue (const juce::String& name) const { return values.count (name) > 0; }
    juce::String valueOf (const juce::String& name) const;
};

/** Reads "--flag", "--name value" and "--name=value" options among operands; "--" ends the
    options, so operands may start with a dash. Anything else starting with a dash is refused. */
class ArgumentParser
{
public:
    ArgumentParser (juce::StringArray flagNames, juce::StringArray valueNames);

    ParsedArguments parse (const juce::StringArray& arguments) const;

    /** The file a typed path names; a relative path is taken from the current working folder. */
    static juce::File fileNamed (const juce::String& typedPath);

    /** A whole decimal number within 64 bits, or nothing for anything else ("12x", "", "1e3",
        "9223372036854775808"). */
    static std::optional<juce::int64> wholeNumber (const juce::String& text);

private:
    juce::StringArray flagNames;
    juce::StringArray valueNames;
};
