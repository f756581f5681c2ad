#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string_view>

/** Hashes a path by its UTF-8 bytes, several at a time. std::hash<juce::String> decodes the text
    one character at a time, and unordered maps recompute it on every rehash: on the maps of a
    large library's paths that was most of the time spent filling them. */
struct PathHash
{
    // Deliberately not noexcept: libstdc++ then keeps each key's hash in its node, so a rehash
    // or a walk along a bucket compares hashes instead of hashing and comparing long paths.
    size_t operator() (const juce::String& path) const
    {
        const auto text = path.getCharPointer();
        return std::hash<std::string_view> {}(std::string_view (text.getAddress(), text.sizeInBytes() - 1));
    }
};
