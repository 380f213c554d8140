#pragma once
// Little-endian words (least significant byte first), as tape images and
// version blocks store them, decoded from their bytes. Built from the bytes,
// the value is the same on any host, so no byte-order test is needed.

#include <cstdint>

// The 16-bit word whose two bytes start at bytes.
constexpr uint16_t LEToHost16(const unsigned char *bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The 32-bit word whose four bytes start at bytes.
constexpr uint32_t LEToHost32(const unsigned char *bytes)
{
    return LEToHost16(bytes) | static_cast<uint32_t>(LEToHost16(bytes + 2)) << 16;
}
