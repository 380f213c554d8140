#pragma once
// Every length word and header field of a tape image is little-endian; these
// bring them into host order. The host order is tested on every call.

#include <cstdint>

#include <cstring>

inline uint16_t Swap16(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

inline uint32_t Swap32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

inline bool IsBigEndian()
{
    // Store 1 and look at the byte at the highest address. The compiler folds
    // this to a constant, so the per-call test costs nothing in the scan.
    const uint32_t one = 1;
    unsigned char bytes[4];
    std::memcpy(bytes, &one, 4);
    return bytes[3] == 1;
}

inline uint16_t LEToHost16(uint16_t value)
{
    return IsBigEndian() ? Swap16(value) : value;
}

inline uint32_t LEToHost32(uint32_t value)
{
    return IsBigEndian() ? Swap32(value) : value;
}
