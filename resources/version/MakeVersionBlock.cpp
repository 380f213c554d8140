// Build tool: writes the program's version-information block.
//   MakeVersionBlock <output file> <file version> <product version>
// Versions are four numbers 0..65535 joined by '.'.

#include "VersionBlock.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <tuple>

namespace {

std::optional<std::array<std::uint16_t, 4>> ParseVersion(std::string_view text)
{
    std::array<std::uint16_t, 4> version{};
    const char *p = text.data();
    const char *end = text.data() + text.size();
    for (std::size_t i = 0; i < version.size(); ++i) {
        if (i > 0) {
            if (p == end || *p != '.')
                return std::nullopt;
            ++p;
        }
        // from_chars rejects values that do not fit 16 bits.
        const auto [next, error] = std::from_chars(p, end, version[i]);
        // from_chars accepts no sign or leading spaces, so a field that does not start with a
        // digit fails here.
        if (error != std::errc{} || next == p)
            return std::nullopt;
        p = next;
    }
    if (p != end)
        return std::nullopt;
    return version;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: MakeVersionBlock <output file> <file version> <product version>\n";
        return 2;
    }
    const auto fileVersion = ParseVersion(argv[2]);
    const auto productVersion = ParseVersion(argv[3]);
    if (!fileVersion || !productVersion) {
        std::cerr << "MakeVersionBlock: a version is four numbers 0..65535 joined by '.'\n";
        return 2;
    }

    TVersionBlockValues values;
    // The pair VersionWords returns fills the most and least significant version fields.
    std::tie(values.FileVersionMS, values.FileVersionLS) = VersionWords(*fileVersion);
    std::tie(values.ProductVersionMS, values.ProductVersionLS) = VersionWords(*productVersion);
    // The string entries repeat the argument text unchanged, already checked by ParseVersion.
    values.Strings = {
        {"FileDescription", "Kelvador tape image viewer"},
        {"FileVersion", argv[2]},
        {"LegalCopyright", "Copyright (C) 2026 the Kelvador developers"},
        {"ProductName", "Kelvador"},
        {"ProductVersion", argv[3]},
    };

    const std::vector<std::uint8_t> block = MakeVersionBlock(values);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(block.data()), static_cast<std::streamsize>(block.size()));
    out.close();
    // The stream state is checked after close, so a failed open, write or flush each returns 1.
    if (!out) {
        std::cerr << "MakeVersionBlock: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
