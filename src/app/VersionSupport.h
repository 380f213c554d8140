#pragma once
// The program's version information: the product and file versions from its
// own version resource, read once per run on first use; the version of Qt
// it is built on; the date and time of the build.

#include "VersionResource.h"

#include <cstddef>
#include <memory>
#include <string>

// Every text below is cut to this length.
inline constexpr std::size_t MaxVersionTextLength = 255;
inline constexpr const char *NoBuildInformationText = "No build information available";

class TVersionInfo {
  public:
    // Create: an empty VersionData, nothing loaded yet.
    TVersionInfo();
    // Destroy: frees VersionData with the fixed part it holds.
    ~TVersionInfo();
    TVersionInfo(const TVersionInfo &) = delete;
    TVersionInfo &operator=(const TVersionInfo &) = delete;

    // Finds and parses the module's version resource (type 16, id 1). No such
    // resource: returns with VersionLoaded false. A block that cannot be read
    // or parsed raises Exception, and VersionLoaded stays false.
    void LoadFromInstance(const TModuleHandle &instance);
    // The fixed part parsed by the load; parses nothing again.
    const TVersionFixedInfo &FixedFileInfo();

    // The resource was found and parsed.
    bool VersionLoaded = false;
    std::unique_ptr<TVersionResource> VersionData;
};

// The one TVersionInfo of the run; made by the first EnsureVersionInfo.
extern std::unique_ptr<TVersionInfo> VersionInfo;

// Makes and loads VersionInfo unless it exists. It is stored before the
// load, so a load that finds nothing or fails is not tried again.
void EnsureVersionInfo();

// "%d.%d.%d.%d" of the product or file version, or NoBuildInformationText.
std::string ProductVersionText();
std::string FileVersionText();
// "LCL " and the version of Qt the program is built on, as four numbers.
std::string LCLVersionText();
// The build's date and time, "YYYY/MM/DD at HH:MM:SS" (22 characters).
std::string BuildDateText();
// The four numbers in decimal, joined by '.'.
std::string VersionWordsToText(TFileProductVersion version);

// Start and end of the run: before the program's main block and after it.
void VersionSupportInit();
void VersionSupportFinal();
