#include "VersionSupport.h"

#include <QtGlobal>

#include <array>
#include <string_view>
#include <utility>

std::unique_ptr<TVersionInfo> VersionInfo;

namespace {

constexpr int VersionResourceId = 1;

std::string ShortText(std::string text)
{
    if (text.size() > MaxVersionTextLength)
        text.resize(MaxVersionTextLength);
    return text;
}

// __DATE__ is "Mmm dd yyyy" with a blank before a one-digit day, __TIME__
// "hh:mm:ss"; both are the compiler's local time when this file is built.
constexpr int MonthNumber(const char *date)
{
    constexpr std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    for (int m = 0; m < 12; ++m)
        if (months.substr(3 * m, 3) == std::string_view(date, 3))
            return m + 1;
    return 0;
}
static_assert(MonthNumber(__DATE__) != 0, "the compiler gives no usable build date");

constexpr std::array<char, 23> MakeBuildDate(const char *date, const char *time)
{
    const int month = MonthNumber(date);
    std::array<char, 23> text{};
    std::size_t i = 0;
    for (int k = 7; k < 11; ++k)
        text[i++] = date[k];
    text[i++] = '/';
    text[i++] = static_cast<char>('0' + month / 10);
    text[i++] = static_cast<char>('0' + month % 10);
    text[i++] = '/';
    text[i++] = date[4] == ' ' ? '0' : date[4];
    text[i++] = date[5];
    for (char c : {' ', 'a', 't', ' '})
        text[i++] = c;
    for (int k = 0; k < 8; ++k)
        text[i++] = time[k];
    return text;
}

constexpr std::array<char, 23> BuildDate = MakeBuildDate(__DATE__, __TIME__);

} // namespace

TVersionInfo::TVersionInfo() : VersionData(std::make_unique<TVersionResource>()) {}

TVersionInfo::~TVersionInfo() = default;

void TVersionInfo::LoadFromInstance(const TModuleHandle &instance)
{
    VersionLoaded = false;
    if (!FindResource(instance, VersionResourceId, RT_VERSION))
        return;
    // The stream is released on every path; it is detached first, so that
    // VersionData never holds a stream that is gone.
    TResourceStream stream(instance, VersionResourceId, RT_VERSION);
    VersionData->SetRawData(&stream);
    try {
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

std::string BuildDateText()
{
    return std::string(BuildDate.data());
}

std::string VersionWordsToText(TFileProductVersion version)
{
    return ShortText(std::to_string(version[0]) + '.' + std::to_string(version[1]) + '.' + std::to_string(version[2]) +
                     '.' + std::to_string(version[3]));
}

void VersionSupportInit()
{
    VersionInfo.reset();
}

void VersionSupportFinal()
{
    VersionInfo.reset();
}
