/*
 * Supplies the texts of the About line. EnsureVersionInfo creates VersionInfo on first use and
 * loads the module's version resource. ProductVersionText and FileVersionText read its fixed part
 * when the load succeeded and fall back to NoBuildInformationText otherwise. LCLVersionText takes
 * the Qt version from compile-time macros, and BuildDateText returns the string the build writes.
 * VersionSupportInit and VersionSupportFinal drop the instance.
 */
#include "VersionSupport.h"

#include <QtGlobal>

std::unique_ptr<TVersionInfo> VersionInfo;

namespace {

constexpr int VersionResourceId = 1;

std::string ShortText(std::string text)
{
    // A text of 300 characters is cut to its first 255.
    if (text.size() > MaxVersionTextLength)
        text.resize(MaxVersionTextLength);
    return text;
}

} // namespace

TVersionInfo::TVersionInfo() : VersionData(std::make_unique<TVersionResource>()) {}

TVersionInfo::~TVersionInfo() = default;

void TVersionInfo::LoadFromInstance(const TModuleHandle &instance)
{
    // Cleared first, so a load that returns early or throws leaves it false.
    VersionLoaded = false;
    if (!FindResource(instance, VersionResourceId, RT_VERSION))
        return;
    // The stream is released on every path; it is detached first, so that
    // VersionData never holds a stream that is gone.
    TResourceStream stream(instance, VersionResourceId, RT_VERSION);
    VersionData->SetRawData(&stream);
    try {
        // The parse happens here while the stream is attached; FixedFileInfo later returns this
        // parsed part.
        VersionData->FixedInfo();
    } catch (...) {
        VersionData->SetRawData(nullptr);
        throw;
    }
    VersionData->SetRawData(nullptr);
    VersionLoaded = true;
}

const TVersionFixedInfo &TVersionInfo::FixedFileInfo()
{
    return VersionData->FixedInfo();
}

void EnsureVersionInfo()
{
    if (VersionInfo)
        return;
    VersionInfo = std::make_unique<TVersionInfo>();
    // When the load throws, VersionInfo is kept with VersionLoaded false, so later calls return
    // NoBuildInformationText.
    VersionInfo->LoadFromInstance(MainInstance());
}

std::string ProductVersionText()
{
    EnsureVersionInfo();
    if (VersionInfo->VersionLoaded)
        return VersionWordsToText(VersionInfo->FixedFileInfo().ProductVersion);
    return NoBuildInformationText;
}

std::string FileVersionText()
{
    EnsureVersionInfo();
    if (VersionInfo->VersionLoaded)
        return VersionWordsToText(VersionInfo->FixedFileInfo().FileVersion);
    return NoBuildInformationText;
}

std::string LCLVersionText()
{
    return ShortText("LCL " + VersionWordsToText({QT_VERSION_MAJOR, QT_VERSION_MINOR, QT_VERSION_PATCH, 0}));
}

// Written by the build, at every build: "YYYY/MM/DD at HH:MM:SS", local time.
extern const char KelvadorBuildDate[];

std::string BuildDateText()
{
    return KelvadorBuildDate;
}

std::string VersionWordsToText(TFileProductVersion version)
{
    return ShortText(std::to_string(version[0]) + '.' + std::to_string(version[1]) + '.' + std::to_string(version[2]) +
                     '.' + std::to_string(version[3]));
}

void VersionSupportInit()
{
    // A reset means the next use creates and loads the info afresh.
    VersionInfo.reset();
}

void VersionSupportFinal()
{
    VersionInfo.reset();
}
