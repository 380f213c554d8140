/*
 * Checks what the main form does when created and first shown: where its tape folder comes from,
 * how unreadable or unwritable settings are reported, when a file named on the command line is
 * opened, its layout, menus and starting View flags, where its window goes, and what File > Exit
 * closes. The folder cases expect the first line of the hand-off file to win over the settings
 * file, the settings file to hold the result afterwards in most cases, and the hand-off file to be
 * gone. Permission cases run as scenarios in a separate unprivileged process.
 */
#include "AsUser.h"
#include "FormFixture.h"
#include "IniFile.h"
#include "TestFiles.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <gtest/gtest.h>

using namespace tapeimage;
namespace fs = std::filesystem;

namespace {

// Matched by address where it is used, not by text, so only this pointer makes a case create a
// folder.
const char *const Folder = "<folder>"; // the hand-off file's name is taken by a folder

} // namespace

TEST(StartUp, TapeFolderFromHandOffOrSettings)
{
    struct Case {
        const char *name;
        const char *ctl; // null: no hand-off file
        const char *ini; // null: no settings file
        const char *tapeFolder;
        const char *iniAfter; // null: the settings file as it was
    };
    // Each "<prog>" in the case strings is replaced by fixture.Program through expand below.
    const std::string prog = "<prog>";
    // "hand-off beats settings": /a/ from the hand-off file wins over /b/ and is written to the
    // settings file. "CR LF": the first line keeps its blanks, loses its CR and is written quoted.
    // A null iniAfter means the settings file must stay untouched.
    const Case cases[] = {
        {"first start", nullptr, nullptr, "<prog>", "[Main]\nTapeFolder=<prog>\n"},
        {"hand-off beats settings", "/a/\n", "[Main]\nTapeFolder=/b/\n", "/a/", "[Main]\nTapeFolder=/a/\n"},
        {"settings only", nullptr, "[Main]\nTapeFolder=/b/\n", "/b/", "[Main]\nTapeFolder=/b/\n"},
        {"CR LF, two lines, blanks kept", " /a b/ \r\n/second/\n", nullptr, " /a b/ ",
         "[Main]\nTapeFolder=\" /a b/ \"\n"},
        {"empty first line", "\n/x/\n", "[Main]\nTapeFolder=/b/\n", "", nullptr},
        {"empty hand-off file", "", "[Main]\nTapeFolder=/b/\n", "", nullptr},
        {"empty settings value", nullptr, "[Main]\nTapeFolder=\n", "", nullptr},
        {"folder named like the hand-off file", Folder, "[Main]\nTapeFolder=/b/\n", "/b/", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFormFixture fixture;
        auto expand = [&](std::string text) {
            for (size_t at; (at = text.find(prog)) != std::string::npos;)
                text.replace(at, prog.size(), fixture.Program);
            return text;
        };
        const std::string ctl = fixture.Program + "Kelvador.CTL", ini = fixture.Program + "Kelvador.INI";
        // Pointer comparison with Folder, not a string comparison.
        if (c.ctl == Folder)
            fs::create_directory(ctl);
        else if (c.ctl)
            Put(ctl, c.ctl);
        if (c.ini)
            Put(ini, c.ini);
        TMainForm &form = fixture.Create();
        EXPECT_EQ(form.ExeFolder, fixture.Program);
        EXPECT_EQ(form.IniFileName, ini);
        EXPECT_EQ(form.CtlFileName, ctl);
        EXPECT_EQ(form.TapeFolder, expand(c.tapeFolder));
        // For a null iniAfter the expected text is the settings file as it was written, c.ini.
        EXPECT_EQ(ReadAll(ini), expand(c.iniAfter ? c.iniAfter : c.ini));
        EXPECT_EQ(fs::is_directory(ctl), c.ctl == Folder);
        // Apart from the folder case, the hand-off file must be gone after start-up, even when it
        // was empty.
        EXPECT_EQ(fs::exists(ctl), c.ctl == Folder);
        EXPECT_TRUE(fixture.Boxes.Exceptions.empty());
    }
}

// Permission cases, run as an unprivileged user. Each prepares the program
// folder, creates the window and reports what FormCreate left.
static int StartUpWithModes(const char *ctl, int iniMode, int folderMode)
{
    TFormFixture fixture;
    const std::string ini = fixture.Program + "Kelvador.INI", ctlName = fixture.Program + "Kelvador.CTL";
    // The settings name /b/; the hand-off file, when given, names /a/.
    Put(ini, "[Main]\nTapeFolder=/b/\n");
    if (ctl)
        Put(ctlName, ctl);
    // Modes are applied after the files are written, and the folder's last, since a 0555 folder
    // would stop the writes above.
    fs::permissions(ini, fs::perms(iniMode));
    fs::permissions(fixture.Program, fs::perms(folderMode));
    TMainForm &form = fixture.Create();
    Report("tapeFolder", form.TapeFolder);
    Report("dialogs", std::to_string(fixture.Boxes.Exceptions.size()));
    Report("exception", fixture.Boxes.Exceptions.empty() ? "" : fixture.Boxes.Exceptions[0]);
    Report("ctlKept", fs::exists(ctlName) ? "yes" : "no");
    Report("caption", form.windowTitle().toStdString());
    Report("progressBar", form.Progre1 ? "yes" : "no");
    // Restores write permission so the files in the folder can be removed.
    fs::permissions(fixture.Program, fs::perms(0755));
    return 0;
}

KELVADOR_SCENARIO(UnwritableSettingsWithHandOff)
{
    return StartUpWithModes("/a/\n", 0444, 0555);
}

KELVADOR_SCENARIO(UnwritableSettings)
{
    return StartUpWithModes(nullptr, 0444, 0555);
}

KELVADOR_SCENARIO(UnreadableSettings)
{
    return StartUpWithModes("/a/\n", 0, 0755);
}

TEST(StartUp, SettingsThatCannotBeReadOrWrittenGoToTheExceptionDialog)
{
    struct Case {
        const char *scenario, *tapeFolder, *ctlKept;
    };
    // The window is made and works in every case; the hand-off file stays
    // for the next start.
    const Case cases[] = {
        {"UnwritableSettingsWithHandOff", "/a/", "yes"},
        {"UnwritableSettings", "/b/", "no"},
        {"UnreadableSettings", "", "yes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scenario);
        auto result = RunAsUser(c.scenario);
        EXPECT_EQ(result["exit"], "0");
        // With unreadable settings, the hand-off file's /a/ does not reach TapeFolder either, and
        // it stays empty.
        EXPECT_EQ(result["tapeFolder"], c.tapeFolder);
        // Each case ends with exactly one "Access denied" dialog, and the caption and progress bar
        // are as usual.
        EXPECT_EQ(result["dialogs"], "1");
        EXPECT_EQ(result["exception"], "Access denied");
        EXPECT_EQ(result["ctlKept"], c.ctlKept);
        EXPECT_EQ(result["caption"], "Kelvador");
        EXPECT_EQ(result["progressBar"], "yes");
    }
}

TEST(StartUp, CommandLineFileOpensAtFirstShowing)
{
    struct Case {
        const char *name;
        std::string argument;
        bool opens;
        std::vector<std::string> lines;
    };
    // Kept outside the fixtures, so the argument paths exist before each fixture is created.
    TempDir dir;
    const std::string image = dir.File("tape.tap"), dangling = dir.File("dangling.tap");
    Builder().SimhRecord(Counting(80)).SimhTapeMark().WriteTo(image);
    // A link to a file never created: it counts as a file to open, and the open logs File not
    // found.
    fs::create_symlink(dir.File("gone.tap"), dangling);
    const std::vector<std::string> tapeLines = {" B.....0 F...1 R.....1 L.80", "-------TAPE MARK-------"};
    const Case cases[] = {
        {"no argument", "", false, {}},
        {"a folder", dir.Path(), false, {}},
        {"a missing file", dir.File("missing.tap"), false, {}},
        {"a dangling link", dangling, true, {"Error: File not found"}},
        {"an existing file", image, true, tapeLines},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        if (!c.argument.empty())
            args = {c.argument, dir.File("second-argument-is-ignored")};
        TFormFixture fixture(args);
        TMainForm &form = fixture.Create();
        // Before the first show the form has only decided whether to open; the open happens on
        // show and clears the flag.
        EXPECT_EQ(form.OpenFromCommandLine, c.opens);
        form.show();
        EXPECT_EQ(fixture.Lines(), c.lines);
        EXPECT_FALSE(form.OpenFromCommandLine);
        EXPECT_EQ(form.windowTitle().toStdString(), c.opens ? "Kelvador - " + c.argument : "Kelvador");
        // The command-line open asks no dialog.
        EXPECT_TRUE(fixture.Boxes.OpenRequests.empty());
        // Later showings open nothing; the next File > Open... asks.
        form.hide();
        form.show();
        form.MIOpen->Click();
        EXPECT_EQ(fixture.Boxes.OpenRequests.size(), 1u);
        // The click's request is recorded, and the unchanged lines show that nothing new was
        // opened.
        EXPECT_EQ(fixture.Lines(), c.lines);
    }
}

TEST(StartUp, LayoutMenusAndViewFlags)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    form.show();
    // 921 x 508, or less on a screen too small for it.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // boundedTo takes the smaller width and height of the two sizes.
    EXPECT_EQ(form.size(), QSize(921, 508).boundedTo(available.size()));
    EXPECT_EQ(form.LBLog->width(), 261);
    EXPECT_EQ(form.Splitter->handleWidth(), 3);
    // 264 is the list's 261 pixels plus the 3-pixel splitter handle; the dump fills the rest up to
    // the right edge.
    EXPECT_EQ(form.LBDump->geometry().left(), 264);
    EXPECT_EQ(form.LBDump->geometry().right(), form.centralWidget()->width() - 1);
    EXPECT_FALSE(form.LBLog->MultiSelect());
    EXPECT_TRUE(form.LBDump->MultiSelect());
    EXPECT_EQ(form.LBLog->toolTip(), "List of records on tape. Click to display record data");
    EXPECT_EQ(form.LBDump->toolTip(), "Hex/Oct/Char record dump");
    EXPECT_TRUE(form.LBLog->font().fixedPitch());
    EXPECT_EQ(form.LBLog->font().pixelSize(), 13);
    // Each row is two pixels taller than the font's line spacing.
    EXPECT_EQ(form.LBLog->RowHeight(), QFontMetrics(form.LBLog->font()).lineSpacing() + 2);
    EXPECT_EQ(form.windowTitle(), "Kelvador");
    EXPECT_TRUE(ShowHint());

    TProgressBar &bar = *form.Progre1;
    EXPECT_EQ(bar.Widget()->geometry(), QRect(10, 30, 225, 10));
    EXPECT_EQ(bar.Widget()->parentWidget(), form.centralWidget());
    EXPECT_TRUE(bar.Widget()->isTextVisible());
    // The bar runs from 1 to 100 in steps of 10 and starts at 0, below its minimum.
    EXPECT_EQ(bar.Min(), 1);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Step(), 10);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_FALSE(bar.Visible());

    struct Item {
        TMenuItem *item;
        const char *caption;
        bool checked, enabled, visible;
        const char *hint;
    };
    const Item items[] = {
        {form.MIFile, "&File", false, true, true, ""},
        {form.MIOpen, "&Open...", false, true, true, "Select File for Display"},
        {form.MIExit, "E&xit", false, true, true, "Exit Program"},
        {form.MIView, "&View", false, true, true, ""},
        {form.MIShowHex, "Show &Hexadecimal", true, true, true, ""},
        {form.MIShowOctal, "Show &Octal", true, true, true, ""},
        {form.MenuItem1, "-", false, true, true, ""},
        {form.MIShowDEC, "Show &Decimal Offsets", false, true, true, ""},
        {form.MISep1, "-", false, true, true, ""},
        {form.MIASCIIText, "&ASCII Text", false, true, true, ""},
        {form.MIEBCDICText, "&EBCDIC Text", true, true, true, ""},
        {form.MICDCText, "&CDC Display Code", true, true, true, ""},
        {form.MIHelp, "&Help", false, true, true, "About this Program ..."},
        {form.MIUpdate, "&Update Check", false, false, false, ""},
        {form.MIAbout, "&About", false, true, true, ""},
    };
    // Menu order: the menu bar's menus and their items, separators in place.
    std::vector<QAction *> order;
    // Walks the menu bar's menus in order and, after each one, its items, so order and separators
    // can be compared with the table.
    for (QAction *menu : form.MainMenu->actions()) {
        order.push_back(menu);
        for (QAction *action : menu->menu()->actions())
            order.push_back(action);
    }
    // Fifteen actions: three menus plus twelve items.
    ASSERT_EQ(order.size(), std::size(items));
    for (size_t i = 0; i < order.size(); ++i) {
        const Item &it = items[i];
        SCOPED_TRACE(it.caption);
        EXPECT_EQ(order[i], it.item->Action());
        EXPECT_EQ(it.item->Caption(), it.caption);
        EXPECT_EQ(it.item->IsSeparator(), std::string(it.caption) == "-");
        EXPECT_EQ(it.item->Checked(), it.checked);
        EXPECT_EQ(it.item->Enabled(), it.enabled);
        EXPECT_EQ(it.item->Visible(), it.visible);
        EXPECT_EQ(it.item->Hint(), it.hint);
        // No item has a keyboard shortcut.
        EXPECT_TRUE(it.item->Action()->shortcut().isEmpty());
    }
    // The flags copy the layout's marks.
    const TViewFlags expected{.ShowHex = true,
                              .ShowOctal = true,
                              .ShowDecimal = false,
                              .ShowEBCDIC = true,
                              .ShowASCII = false,
                              .ShowCDC = true};
    EXPECT_EQ(form.ViewFlags, expected);
    EXPECT_EQ(form.Tape.TapeType, TapeTypeNone);
    EXPECT_FALSE(form.Tape.FileIsOpen);
    // 1048576 bytes is 1024 * 1024.
    EXPECT_EQ(form.RecordBuffer.size(), 1048576u);
}

TEST(StartUp, DesignedPositionIsKeptWholeOnScreen)
{
    struct Case {
        QRect window, area, placed;
    };
    // On a 1280 x 800 area the window moves to x = 1280 - 921 = 359 and y = 800 - 508 = 292. On an
    // area starting at x = 1920 and 1280 wide, the right edge 2356 + 921 = 3277 passes 3200, so x
    // becomes 3200 - 921 = 2279. A position left of or above the area goes to the area's corner,
    // and a window larger than the area is cut to its size.
    const Case cases[] = {
        {{2356, 388, 921, 508}, {0, 0, 1280, 800}, {359, 292, 921, 508}},
        {{2356, 388, 921, 508}, {0, 0, 3840, 2160}, {2356, 388, 921, 508}},
        {{-50, -20, 921, 508}, {0, 30, 1280, 770}, {0, 30, 921, 508}},
        {{2356, 388, 921, 508}, {0, 0, 800, 480}, {0, 0, 800, 480}},
        {{2356, 388, 921, 508}, {1920, 0, 1280, 1024}, {2279, 388, 921, 508}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeepWhole(c.window, c.area), c.placed) << c.window.x() << "," << c.area.width();

    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    form.show();
    QCoreApplication::processEvents();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // On the real screen the whole frame, border included, must lie inside the available area.
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y();
}

TEST(StartUp, ExitClosesTheImageAndTheWindow)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    form.show();
    form.MIExit->Click();
    EXPECT_FALSE(form.isVisible());

    form.show();
    // An image holding only a tape mark is enough to leave the file open.
    fixture.Open(fixture.Image("t.tap", Builder().SimhTapeMark()));
    ASSERT_TRUE(form.Tape.File.IsOpen());
    form.MIExit->Click();
    EXPECT_FALSE(form.isVisible());
    // Exit closes the image file itself.
    EXPECT_FALSE(form.Tape.File.IsOpen());
    EXPECT_TRUE(form.Tape.FileIsOpen); // File > Exit leaves the flag alone
}
