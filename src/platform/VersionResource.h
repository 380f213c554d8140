#pragma once
// The version-resource reader: finds a resource of a module by numeric type
// and id, opens a stream on it, and parses the fixed part of a version block
// (the Windows VS_VERSIONINFO layout).
//
// A module is a tree of resources laid out as <root>/<type>/<id>. The
// program's own module is its compiled-in Qt resource tree ":/resources".

#include <QFile>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

class QIODevice;

struct TModuleHandle {
    QString Root;
};

// The resource type of version information.
inline constexpr int RT_VERSION = 16;

// The module of the running program.
TModuleHandle MainInstance();
// Makes another module the program's own and returns the previous one; lets
// tests stand in resources of their own.
TModuleHandle SetMainInstance(TModuleHandle module);

struct TResourceHandle {
    QString Path;
};

// The resource of the given id and type in the module, or none.
std::optional<TResourceHandle> FindResource(const TModuleHandle &module, int id, int type);
// The number of FindResource calls so far in this run.
std::size_t ResourceLookupCount();

// A read stream on a resource's data, open from construction. Raises
// Exception when the resource cannot be opened.
class TResourceStream : public QFile {
  public:
    TResourceStream(const TModuleHandle &module, int id, int type);
};

// Major, minor, release, build: the order in which they are shown.
using TFileProductVersion = std::array<std::uint16_t, 4>;

// The fixed part of a version block. All zero when the block is empty.
struct TVersionFixedInfo {
    std::uint32_t StrucVersion = 0;
    TFileProductVersion FileVersion{};
    TFileProductVersion ProductVersion{};
    std::uint32_t FileFlagsMask = 0;
    std::uint32_t FileFlags = 0;
    std::uint32_t FileOS = 0;
    std::uint32_t FileType = 0;
    std::uint32_t FileSubtype = 0;
    std::uint64_t FileDate = 0;
};

class TVersionResource {
  public:
    // Attaches a stream as the block's raw data (not owned); nullptr detaches
    // it. A new stream drops what an earlier one gave.
    void SetRawData(QIODevice *stream);

    // The first call parses the whole attached block and keeps the result,
    // which outlives the stream; later calls return the same fixed part.
    // Data of length 0 gives an empty fixed part. Raises Exception when the
    // block cannot be parsed.
    const TVersionFixedInfo &FixedInfo();

  private:
    QIODevice *FStream = nullptr;
    bool FParsed = false;
    TVersionFixedInfo FFixedInfo;
};

// Parses a whole block; the same rules as TVersionResource::FixedInfo.
TVersionFixedInfo ParseVersionBlock(const std::uint8_t *data, std::size_t size);
