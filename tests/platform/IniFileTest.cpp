/*
 * Tests TIniFile against files in a temporary folder. A missing file gives defaults, and the first
 * write creates it. Reads ignore case, a byte-order mark, comment lines, CR line ends, spaces
 * around names and a matching pair of quotes. A write changes only its own key and keeps every
 * other line. A file that cannot be written or read raises EInOutError.
 */
#include "IniFile.h"
#include "Exceptions.h"
#include "TapeImageBuilder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tapeimage;

TEST(IniFile, MissingFileReadsDefaultsAndFirstWriteMakesIt)
{
    TempDir dir;
    TIniFile ini(dir.File("k.ini"));
    EXPECT_EQ(ini.ReadString("Main", "TapeFolder", "/def/"), "/def/");
    ini.WriteString("Main", "TapeFolder", "/tapes/");
    EXPECT_EQ(ReadAll(dir.File("k.ini")), "[Main]\nTapeFolder=/tapes/\n");
}

TEST(IniFile, ReadsWithoutCaseQuotesOrLineEndings)
{
    TempDir dir;
    Put(dir.File("k.ini"),
        "\xEF\xBB\xBF; comment\r\n[other]\r\nTapeFolder=/no/\r\n[MAIN]\r\n tapefolder = \"/a b/\" \r\n"
        "Single='x'\r\nMixed=\"y'\r\nEmpty=\r\n");
    TIniFile ini(dir.File("k.ini"));
    // Only a matching pair of quotes is stripped, so Mixed keeps both of its quote marks. An empty
    // value comes back empty instead of the default.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"main", "TAPEFOLDER", "/a b/"}, {"Main", "Single", "x"},    {"Main", "Mixed", "\"y'"},
        {"Main", "Empty", ""},           {"Main", "Missing", "def"}, {"Nope", "TapeFolder", "def"},
        {"other", "tapefolder", "/no/"},
    };
    for (const auto &[section, key, value] : cases)
        EXPECT_EQ(ini.ReadString(section, key, "def"), value) << section << "/" << key;
}

TEST(IniFile, WritingKeepsOtherSectionsAndKeys)
{
    TempDir dir;
    Put(dir.File("k.ini"), "[First]\na=1\n\n[main]\nOther=2\nTapeFolder=/old/\n[Last]\nb=3\n");
    TIniFile ini(dir.File("k.ini"));
    ini.WriteString("Main", "TapeFolder", "/new/");
    ini.WriteString("Main", "Added", " padded ");
    ini.WriteString("Fresh", "k", "v");
    // The existing key is changed in place, and a new key goes at the end of its own section
    // before [Last]. A value with spaces at either end is written in quotes, and a new section is
    // appended after a blank line.
    EXPECT_EQ(ReadAll(dir.File("k.ini")),
              "[First]\na=1\n\n[main]\nOther=2\nTapeFolder=/new/\nAdded=\" padded \"\n[Last]\nb=3\n\n[Fresh]\nk=v\n");
    TIniFile again(dir.File("k.ini"));
    EXPECT_EQ(again.ReadString("main", "added", ""), " padded ");
}

TEST(IniFile, WriteFailureRaisesAccessDenied)
{
    TempDir dir;
    TIniFile ini(dir.File("nofolder/k.ini"));
    try {
        // Writing into a folder that does not exist raises EInOutError with the text File not
        // found.
        ini.WriteString("Main", "TapeFolder", "/x/");
        FAIL();
    } catch (const EInOutError &error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    ::mkdir(dir.File("k.ini").c_str(), 0755); // a folder where the file should be
    // A folder in the file's place cannot be read.
    EXPECT_THROW(TIniFile folder(dir.File("k.ini")), EInOutError);
}
