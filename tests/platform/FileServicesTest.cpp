/*
 * Exercises the file helpers in a temporary folder. FileExists is checked with and without
 * following symlinks, and ReadFirstLine with assorted line endings. The tests also check the texts
 * that EInOutError carries when reads and writes fail. The global program folder and parameter
 * list are set, and then reset before the last test ends.
 */
#include "FileServices.h"
#include "Exceptions.h"
#include "TapeImageBuilder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tapeimage;
namespace fs = std::filesystem;

TEST(FileServices, ExistenceWithAndWithoutFollowingLinks)
{
    TempDir dir;
    std::ofstream(dir.File("file")) << "x";
    fs::create_directory(dir.File("folder"));
    fs::create_symlink(dir.File("file"), dir.File("link-to-file"));
    fs::create_symlink(dir.File("folder"), dir.File("link-to-folder"));
    fs::create_symlink(dir.File("gone"), dir.File("dangling"));
    struct Case {
        const char *name;
        bool followed, itself;
    };
    // When links are followed, a name counts only if it ends at a regular file, so a folder never
    // counts. Unfollowed, a link counts as itself, even a dangling one or one that points to a
    // folder.
    const Case cases[] = {
        {"file", true, true},         {"folder", false, false},
        {"link-to-file", true, true}, {"link-to-folder", false, true},
        {"dangling", false, true},    {"missing", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FileExists(dir.File(c.name)), c.followed) << c.name;
        EXPECT_EQ(FileExists(dir.File(c.name), false), c.itself) << c.name;
    }
    EXPECT_FALSE(FileExists(""));
}

TEST(FileServices, FirstLineOfATextFile)
{
    TempDir dir;
    // The first line ends at the first LF or CR and keeps its surrounding spaces. A file with no
    // break is a single line, and an empty file or one that starts with a break gives an empty
    // string.
    const std::pair<const char *, const char *> cases[] = {
        {"/a/\n", "/a/"}, {"/a/\r\n/b/\n", "/a/"}, {" /a b/ \n", " /a b/ "}, {"/a/", "/a/"}, {"", ""},
        {"\n/b/\n", ""},  {"\r/b/", ""},
    };
    for (const auto &[content, line] : cases) {
        std::ofstream(dir.File("f"), std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(ReadFirstLine(dir.File("f")), line);
    }
}

TEST(FileServices, FailedRequestsRaiseTheMappedText)
{
    TempDir dir;
    std::ofstream(dir.File("file")) << "x";
    fs::create_directory(dir.File("folder"));
    // A path that runs below a regular file and a folder opened as a file both map to Access
    // denied, while a missing file maps to File not found.
    const std::pair<std::string, const char *> reads[] = {
        {dir.File("missing"), "File not found"},
        {dir.File("file/below"), "Access denied"}, // a path through a file
        {dir.File("folder"), "Access denied"},
    };
    for (const auto &[path, text] : reads) {
        try {
            ReadFirstLine(path);
            ADD_FAILURE() << path;
        } catch (const EInOutError &e) {
            EXPECT_EQ(e.Message(), text) << path;
        }
    }
    EXPECT_THROW(WriteTextFile(dir.File("folder"), "x"), EInOutError);
    EXPECT_THROW(WriteTextFile(dir.File("missing/f"), "x"), EInOutError);
    WriteTextFile(dir.File("out"), "/tapes/\n");
    EXPECT_EQ(ReadFirstLine(dir.File("out")), "/tapes/");
    // The file is eight bytes: the seven of /tapes/ plus one LF, so no CR is added on writing.
    EXPECT_EQ(fs::file_size(dir.File("out")), 8u);
}

TEST(FileServices, ProgramFolderAndParameters)
{
    const std::string real = ProgramFolder();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real.back(), '/');
    EXPECT_TRUE(fs::is_directory(real));
    // The folder that is set gets a trailing slash added, and an empty string brings back the real
    // program folder.
    SetProgramFolder("/some/where");
    EXPECT_EQ(ProgramFolder(), "/some/where/");
    SetProgramFolder("");
    EXPECT_EQ(ProgramFolder(), real);

    SetParams({"prog", "first"});
    EXPECT_EQ(ParamStr(0), "prog");
    EXPECT_EQ(ParamStr(1), "first");
    // An index past the end or below zero gives an empty string instead of failing.
    EXPECT_EQ(ParamStr(2), "");
    EXPECT_EQ(ParamStr(-1), "");
    // The parameters are emptied again, so none are left over for other tests.
    SetParams(std::vector<std::string>{});
    EXPECT_EQ(HomeFolder().back(), '/');
}
