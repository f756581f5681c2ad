/*
 * Walks a saved value tree as the framework's reader would, but only to check it. Reader is a
 * cursor that never moves past its limit. checkTree reads a type name, then counted properties and
 * children, and checkValue reads each size-prefixed value and checks it on a slice of exactly its
 * bytes. Recursion into arrays and child trees adds one to the depth and stops at maximumDepth,
 * and the whole input must be one tree.
 */
#include "StateBlobCheck.h"

#include <cstdint>
#include <cstring>

namespace
{
// Depths 0 to 31 pass; the check comes before each recursion, which also bounds this checker's own
// stack.
constexpr int maximumDepth = 32;

// Type markers of the framework's binary value format.
enum Marker : std::uint8_t
{
    intMarker = 1, boolTrueMarker = 2, boolFalseMarker = 3, doubleMarker = 4,
    stringMarker = 5, int64Marker = 6, arrayMarker = 7, binaryMarker = 8, undefinedMarker = 9
};

class Reader
{
public:
    Reader (const std::uint8_t* start, const std::uint8_t* end) : position (start), limit (end) {}

    std::size_t remaining() const { return static_cast<std::size_t> (limit - position); }
    bool atEnd() const { return position == limit; }

    bool skip (std::size_t bytes)
    {
        if (bytes > remaining())
            return false;

        position += bytes;
        return true;
    }

    bool readByte (std::uint8_t& byte)
    {
        if (atEnd())
            return false;

        byte = *position++;
        return true;
    }

    /** A zero-terminated string; empty ones are refused, as the reader treats them as errors. */
    bool readNonEmptyString()
    {
        // memchr is bounded by remaining(), so a string left unterminated at the end of the bytes
        // is refused rather than read past.
        const auto* terminator = static_cast<const std::uint8_t*> (std::memchr (position, 0, remaining()));

        if (terminator == nullptr || terminator == position)
            return false;

        position = terminator + 1;
        return true;
    }

    /** A size byte (count of little-endian bytes, top bit for the sign) and up to four bytes.
        Only the non-negative values the writer produces are accepted. */
    bool readCount (std::size_t& count)
    {
        std::uint8_t sizeByte = 0;

        // A size byte with the sign bit set or above 4 is refused before any value byte is read; a
        // size byte of 0 gives the count 0.
        if (! readByte (sizeByte) || (sizeByte & 0x80) != 0 || sizeByte > 4 || remaining() < sizeByte)
            return false;

        std::uint32_t value = 0;

        // Little-endian: size byte 2 followed by 0x2C 0x01 gives 0x012C, a count of 300.
        for (int i = 0; i < sizeByte; ++i)
            value |= static_cast<std::uint32_t> (position[i]) << (8 * i);

        position += sizeByte;

        if (value > 0x7fffffffu)
            return false;

        count = value;
        return true;
    }

    Reader slice (std::size_t bytes) const { return { position, position + bytes }; }

private:
    const std::uint8_t* position;
    const std::uint8_t* limit;
};

bool checkValue (Reader& in, int depth);

bool checkValuePayload (Reader payload, std::uint8_t marker, std::size_t payloadSize, int depth)
{
    switch (marker)
    {
        case intMarker:       return payloadSize == 4;
        case int64Marker:     return payloadSize == 8;
        case doubleMarker:    return payloadSize == 8;
        case boolTrueMarker:
        case boolFalseMarker:
        case undefinedMarker: return payloadSize == 0;
        case stringMarker:
        case binaryMarker:    return true;
        case arrayMarker:
        {
            std::size_t elements = 0;

            // Each element takes at least its own size byte, so more elements than bytes left are
            // refused before looping.
            if (depth >= maximumDepth || ! payload.readCount (elements) || elements > payload.remaining())
                return false;

            for (std::size_t i = 0; i < elements; ++i)
                if (! checkValue (payload, depth + 1))
                    return false;

            // The elements must fill the array's payload exactly.
            return payload.atEnd();
        }
        default:              return false;
    }
}

bool checkValue (Reader& in, int depth)
{
    std::size_t size = 0;

    // size counts the marker byte plus the payload; a zero size holds no marker and passes.
    if (! in.readCount (size) || size > in.remaining())
        return false;

    if (size == 0)
        return true;

    auto value = in.slice (size);
    std::uint8_t marker = 0;
    value.readByte (marker);

    // Checking on the slice keeps a value from reading into the next one; in then skips the whole
    // value.
    return checkValuePayload (value, marker, size - 1, depth) && in.skip (size);
}

bool checkTree (Reader& in, int depth)
{
    // Property values are checked at the tree's own depth; only child trees add one.
    if (depth >= maximumDepth || ! in.readNonEmptyString())
        return false;

    std::size_t properties = 0;

    // A property takes at least three bytes (a name, its terminator, a value size).
    if (! in.readCount (properties) || properties > in.remaining() / 3)
        return false;

    for (std::size_t i = 0; i < properties; ++i)
        if (! in.readNonEmptyString() || ! checkValue (in, depth))
            return false;

    std::size_t children = 0;

    // A child takes at least three bytes (a type, its terminator, a property count).
    if (! in.readCount (children) || children > in.remaining() / 3)
        return false;

    for (std::size_t i = 0; i < children; ++i)
        if (! checkTree (in, depth + 1))
            return false;

    return true;
}
} // namespace

bool StateBlobCheck::isWellFormedTree (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return false;

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    Reader in (bytes, bytes + size);
    // Trailing bytes after a valid root tree fail.
    return checkTree (in, 0) && in.atEnd();
}
