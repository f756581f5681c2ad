#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Finds a vanished sample again among the sample folder's files: the one file with exactly the
    same name (and the same size, when the size is known). Several candidates, or none, find
    nothing: a file of another name, or a guess between namesakes, is never taken. */
class SampleRelinker
{
public:
    /** files: the sample folder's scan, full paths. */
    explicit SampleRelinker (const juce::StringArray& files);

    /** knownSize: the vanished file's size in bytes, or -1 when it is not known. */
    std::optional<juce::File> find (const juce::String& missingPath, juce::int64 knownSize = -1) const;

    /** "2 samples relinked": the notice shown after a load that relinked. */
    static juce::String noticeFor (int relinkedPads);

private:
    const juce::StringArray& files;
};
