#pragma once
// Helpers for the version tests: version blocks made in code, and a module
// in a temporary folder that stands in for the program's own.

#include "VersionBlock.h"
#include "VersionResource.h"
#include "VersionSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

// Readable QString values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

inline QByteArray ToBytes(const std::vector<std::uint8_t> &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data()), static_cast<qsizetype>(data.size()));
}

inline QByteArray VersionBlock(TFileProductVersion fileVersion, TFileProductVersion productVersion,
                               std::uint32_t signature = VersionSignature)
{
    TVersionBlockValues values;
    values.Signature = signature;
    std::tie(values.FileVersionMS, values.FileVersionLS) = VersionWords(fileVersion);
    std::tie(values.ProductVersionMS, values.ProductVersionLS) = VersionWords(productVersion);
    values.Strings = {{"ProductName", "Kelvador"}};
    return ToBytes(MakeVersionBlock(values));
}

// A module <folder>/16/1, made the program's own for the object's lifetime,
// with a fresh VersionInfo on either side.
class TTestModule {
  public:
    TTestModule()
    {
        VersionSupportFinal();
        VersionSupportInit();
        FPrevious = SetMainInstance(TModuleHandle{FFolder.path()});
    }
    ~TTestModule()
    {
        SetMainInstance(FPrevious);
        VersionSupportFinal();
        VersionSupportInit();
    }
    TTestModule(const TTestModule &) = delete;
    TTestModule &operator=(const TTestModule &) = delete;

    void PutVersionResource(const QByteArray &data)
    {
        ASSERT_TRUE(QDir(FFolder.path()).mkpath("16"));
        QFile file(FFolder.filePath("16/1"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
    }

  private:
    QTemporaryDir FFolder;
    TModuleHandle FPrevious;
};
