#pragma once
// Writes a version-information block in the Windows VS_VERSIONINFO layout:
// the fixed part (VS_FIXEDFILEINFO), one U.S. English Unicode string table
// and the matching translation entry. Used by the build to make the
// program's own block and by the tests to make blocks of their own.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr std::uint32_t VersionSignature = 0xFEEF04BD;

struct TVersionBlockValues {
    // The thirteen words of the fixed part, in the order of the format.
    std::uint32_t Signature = VersionSignature;
    std::uint32_t StrucVersion = 0x00010000;
    std::uint32_t FileVersionMS = 0;
    std::uint32_t FileVersionLS = 0;
    std::uint32_t ProductVersionMS = 0;
    std::uint32_t ProductVersionLS = 0;
    std::uint32_t FileFlagsMask = 0x0000003F;
    std::uint32_t FileFlags = 0x00000002; // pre-release
    std::uint32_t FileOS = 0x00040004;    // NT, 32-bit Windows
    std::uint32_t FileType = 1;           // application
    std::uint32_t FileSubtype = 0;
    std::uint32_t FileDateMS = 0;
    std::uint32_t FileDateLS = 0;
    // Key and value of each string of the string table (ASCII).
    std::vector<std::pair<std::string, std::string>> Strings;
};

// Major and minor in the high and low half of the first word, release and
// build in the second.
std::pair<std::uint32_t, std::uint32_t> VersionWords(const std::array<std::uint16_t, 4> &version);

std::vector<std::uint8_t> MakeVersionBlock(const TVersionBlockValues &values);
