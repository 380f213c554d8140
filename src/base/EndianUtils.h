#pragma once
// Every length word and header field of a tape image is little-endian; these
// bring a word read from the image into host order. The host order is tested
// on every call; the compiler folds the test to a constant, so it costs the
// scan nothing.

#include <cstdint>
#include <cstring>

// True when the host stores the most significant byte of a word first: the
// value 1 stored as a 32-bit word has it at the highest of its four bytes.
inline bool IsBigEndian()
{
    const uint32_t one = 1;
    unsigned char bytes[sizeof one];
    std::memcpy(bytes, &one, sizeof one);
    return bytes[3] == 1;
}

// The two bytes exchanged.
inline uint16_t Swap16(uint16_t value)
{
    return static_cast<uint16_t>(value >> 8 | value << 8);
}

// The four bytes in reverse order.
inline uint32_t Swap32(uint32_t value)
{
    return value >> 24 | (value >> 8 & 0xFF00u) | (value << 8 & 0xFF0000u) | value << 24;
}

// A 16-bit word as read from the image, in host order.
inline uint16_t LEToHost16(uint16_t value)
{
    return IsBigEndian() ? Swap16(value) : value;
}

// A 32-bit word as read from the image, in host order.
inline uint32_t LEToHost32(uint32_t value)
{
    return IsBigEndian() ? Swap32(value) : value;
}
