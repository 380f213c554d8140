/*
 * Checks File > Open from start to end: what a cancelled or finished open leaves in the record
 * list, the tape state, the View marks, the caption and the hand-off file, and how errors in the
 * image, the file system or the hand-off write are reported. Most tests drive the form through
 * TFormFixture, whose Boxes answer and record the dialogs. One test swaps in the real Qt file
 * dialog and answers it from a timer. Cases that need file permissions to take effect run as
 * KELVADOR_SCENARIO bodies in a separate process under RunAsUser, and hand back their findings as
 * named strings through Report.
 */
#include "AsUser.h"
#include "FormFixture.h"
#include "QtDialogs.h"
#include "TestFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace tapeimage;
namespace fs = std::filesystem;

namespace {

// AWS image of an 80-byte record, a tape mark and a 100-byte record; a full scan lists three
// entries, as the first outcome case shows.
Builder AwsImage()
{
    return Builder().AwsFull(Counting(80)).AwsTapeMark().AwsFull(Counting(100));
}

// SIMH image of one 80-byte record and a tape mark, which scans to two log lines.
Builder SimhImage()
{
    return Builder().SimhRecord(Counting(80)).SimhTapeMark();
}

// The six View check marks, in the order of TViewFlags.
TViewFlags Marks(const TMainForm &form)
{
    return {form.MIShowHex->Checked(),    form.MIShowOctal->Checked(), form.MIShowDEC->Checked(),
            form.MIEBCDICText->Checked(), form.MIASCIIText->Checked(), form.MICDCText->Checked()};
}

// What an open leaves that the outcomes table speaks of.
struct TSnapshot {
    // The defaulted operator== compares every field, so a snapshot taken before a cancel must
    // match the one taken after in all of them.
    std::vector<std::string> lines;
    std::string caption, tapeFolder;
    int32_t tapeType, indexCount;
    bool fileIsOpen;
    // marks are the menu check marks and flags is the form's ViewFlags; both are kept because an
    // open sets them together, and a mismatch between them must show.
    TViewFlags marks, flags;
    bool operator==(const TSnapshot &) const = default;
};

// Braced in the declaration order of TSnapshot: lines, caption, tape folder, tape type, index
// count, open flag, marks, flags.
TSnapshot Snap(TFormFixture &fixture)
{
    TMainForm &f = fixture.Form();
    return {fixture.Lines(),   f.windowTitle().toStdString(),
            f.TapeFolder,      f.Tape.TapeType,
            f.Tape.IndexCount, f.Tape.FileIsOpen,
            Marks(f),          f.ViewFlags};
}

// What every outcome but a cancel and a failed hand-off leaves.
void ExpectClosingState(TMainForm &form)
{
    // After a finished open the log list is visible and not updating, nothing is selected (-1),
    // the progress bar is hidden again, the dump is empty and the hourglass is gone.
    EXPECT_FALSE(form.LBLog->isHidden());
    EXPECT_FALSE(form.LBLog->Updating());
    EXPECT_EQ(form.LBLog->ItemIndex(), -1);
    EXPECT_FALSE(form.Progre1->Visible());
    EXPECT_EQ(form.LBDump->Count(), 0);
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
}

// HOME and XDG_CONFIG_HOME pointed at a folder of the test's, as for a new
// user, and put back afterwards.
class THomeScope {
  public:
    // Saves the current values before both variables are pointed at folder, so the destructor can
    // put them back.
    explicit THomeScope(const std::string &folder) : FHome(qgetenv("HOME")), FConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        Point(folder.c_str(), folder.c_str());
    }
    ~THomeScope() { Point(FHome, FConfig); }

  private:
    // Qt's user-scope settings path is reset from the variables just set;
    // writableLocation(GenericConfigLocation) follows XDG_CONFIG_HOME.
    static void Point(const QByteArray &home, const QByteArray &config)
    {
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
        // Qt fixes its per-user settings folder at first use; follow the
        // environment as a new process would.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QByteArray FHome, FConfig;
};

// Everything below folder, as paths relative to it.
std::vector<std::string> Contents(const std::string &folder)
{
    // Throws std::filesystem::filesystem_error if folder does not exist; an empty result means
    // nothing at all was written under it.
    std::vector<std::string> found;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        found.push_back(fs::relative(entry.path(), folder).string());
    return found;
}

// The open file dialog on the screen, if any.
QFileDialog *ShownFileDialog()
{
    // Returns the first visible QFileDialog among the top-level widgets, or nullptr; hidden
    // dialogs are skipped.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs answer on the open dialog as soon as it is up, from inside its loop.
void AnswerTheDialog(const std::function<void(QFileDialog &)> &answer)
{
    // The trigger that shows the dialog returns only once the dialog closes, so the answer must
    // come from a timer firing inside the dialog's own event loop, and this must be called before
    // the trigger. The timer polls every 10 ms and stops and schedules its own deletion before
    // calling answer, so answer runs once. answer is captured by copy, so a temporary may be
    // passed.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QFileDialog *dialog = ShownFileDialog()) {
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start(10);
}

} // namespace

TEST(OpenCommand, Outcomes)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    form.show();
    // The hand-off file lives in the program folder; each open writes the image's folder into it.
    const std::string ctl = fixture.Program + "Kelvador.CTL";

    // A cancelled dialog changes nothing, and writes no hand-off file.
    const TSnapshot start = Snap(fixture);
    // Goes through fixture.Boxes, which records the request; with no file picked, nothing may
    // change.
    form.MIOpen->Action()->trigger();
    ASSERT_EQ(fixture.Boxes.OpenRequests.size(), 1u);
    EXPECT_EQ(fixture.Boxes.OpenRequests[0].InitialDir, fixture.Program);
    EXPECT_EQ(fixture.Boxes.OpenRequests[0].DefaultExt, ".TAP");
    // Description and pattern pairs, all separated by '|'.
    EXPECT_EQ(fixture.Boxes.OpenRequests[0].Filter,
              "CDC/SIMH Virtual Tape Format (*.tap)|*.tap|HET Compressed Format (*.het)|*.het|"
              "AWS Virtual Tape Format (*.aws)|*.aws|Any file (*.*)|*.*");
    EXPECT_EQ(Snap(fixture), start);
    // A cancel must not create the hand-off file.
    EXPECT_FALSE(fs::exists(ctl));
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);

    // In TViewFlags order (Hex, Octal, Decimal, EBCDIC, ASCII, CDC): after an AWS scan Hex, EBCDIC
    // and ASCII are on; after a SIMH scan Octal, EBCDIC, ASCII and CDC are on.
    const TViewFlags aws{true, false, false, true, true, false};
    const TViewFlags simh{false, true, false, true, true, true};
    struct Case {
        const char *name;
        std::string path;
        std::vector<std::string> lines;
        int32_t tapeType, indexCount;
        bool fileIsOpen;
        TViewFlags view; // the View options afterwards
    };
    // Order matters, because a failing case expects the index count, and for the missing file also
    // the tape type and View options, that the case before it left. For example, the missing file
    // keeps TapeTypeAWS and 2 from the cut-short scan, while an unrecognised or empty file sets
    // TapeTypeNone and still keeps the count. The caption, tape folder and hand-off file follow
    // the chosen path even when the open fails.
    const Case cases[] = {
        {"complete AWS scan",
         fixture.Image("a.aws", AwsImage()),
         {" B.....0 F...1 R.....1 Full(80)", "-------TAPE MARK-------", " B.....2 F...2 R.....1 Full(100)"},
         TapeTypeAWS,
         3,
         true,
         aws},
        {"unrecognised file keeps the View options",
         fixture.Image("text.txt", Builder().Raw(Text("just some text, no tape"))),
         {"Error: AWS Headers do not match - try next"},
         TapeTypeNone,
         3,
         true,
         aws},
        {"complete SIMH scan",
         fixture.Image("s.tap", SimhImage()),
         {" B.....0 F...1 R.....1 L.80", "-------TAPE MARK-------"},
         TapeTypeSIMH,
         2,
         true,
         simh},
        {"scan cut short",
         fixture.Image("cut.aws", AwsImage().DropLast(103)),
         {" B.....0 F...1 R.....1 Full(80)", "-------TAPE MARK-------", "Error: Read past end of file"},
         TapeTypeAWS,
         2,
         true,
         aws},
        {"missing file", fixture.Dir.File("sub/missing.tap"), {"Error: File not found"}, TapeTypeAWS, 2, false, aws},
        {"empty file",
         fixture.Image("empty.tap", Builder()),
         {"Error: AWS Headers do not match - try next"},
         TapeTypeNone,
         2,
         true,
         aws},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture.Open(c.path);
        EXPECT_EQ(fixture.Lines(), c.lines);
        EXPECT_EQ(form.Tape.TapeType, c.tapeType);
        EXPECT_EQ(form.Tape.IndexCount, c.indexCount);
        EXPECT_EQ(form.Tape.FileIsOpen, c.fileIsOpen);
        EXPECT_EQ(Marks(form), c.view);
        EXPECT_EQ(form.ViewFlags, c.view);
        EXPECT_EQ(form.windowTitle().toStdString(), "Kelvador - " + c.path);
        // Keeps the path up to and including its last '/'; a path with no '/' gives npos + 1 = 0
        // and so an empty folder, as in the bare-name test below.
        const std::string folder = c.path.substr(0, c.path.rfind('/') + 1);
        EXPECT_EQ(form.TapeFolder, folder);
        // The hand-off file holds the folder followed by a newline.
        EXPECT_EQ(ReadAll(ctl), folder + "\n");
        ExpectClosingState(form);
        // Image and file errors go to the log, never to the exception dialog.
        EXPECT_TRUE(fixture.Boxes.Exceptions.empty());
    }

    // A cancel after an open leaves that open's state, hand-off file included.
    fs::remove(ctl);
    // The hand-off file was removed just before, so its absence after the cancel shows that the
    // cancel did not write it again.
    const TSnapshot opened = Snap(fixture);
    form.MIOpen->Action()->trigger();
    EXPECT_EQ(Snap(fixture), opened);
    EXPECT_FALSE(fs::exists(ctl));
}

// A relative name is opened from the current directory. Its folder part is empty, so TapeFolder
// and the hand-off line are empty, and the caption shows the name as given.
TEST(OpenCommand, NameWithoutFolderGivesAnEmptyTapeFolder)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    const std::string cwd = fs::current_path();
    // The fixture folder becomes current so the bare name resolves; substr drops that folder and
    // the '/' after it. The old directory is restored before any check.
    fs::current_path(fixture.Dir.Path());
    fixture.Open(fixture.Image("bare.tap", SimhImage()).substr(fixture.Dir.Path().size() + 1));
    fs::current_path(cwd);
    EXPECT_EQ(form.TapeFolder, "");
    EXPECT_EQ(ReadAll(fixture.Program + "Kelvador.CTL"), "\n");
    EXPECT_EQ(fixture.Lines().size(), 2u);
    EXPECT_EQ(form.windowTitle(), "Kelvador - bare.tap");
}

TEST(OpenCommand, CaptionShowsTheFileNameAsItIs)
{
    // Qt reads "[*]" in a title as the place of the modified mark; the
    // caption the user sees must still hold the name unchanged.
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    form.show();
    // The platform window exists only once the form is shown; its title is what the user actually
    // sees.
    ASSERT_NE(form.windowHandle(), nullptr);
    for (const char *name : {"tape[*]1.aws", "[*][*].tap", "a[*][*][*]b.tap", "[*]x[*]", "[[*]*].tap", "plain.tap"}) {
        SCOPED_TRACE(name);
        const std::string path = fixture.Image(name, SimhImage());
        fixture.Open(path);
        EXPECT_EQ(fixture.Lines().size(), 2u);
        EXPECT_EQ(form.windowHandle()->title().toStdString(), "Kelvador - " + path);
    }
}

TEST(OpenCommand, ScanStepAndLogLineOfTheWindowShowInTheList)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    fixture.Open(fixture.Image("a.tap", SimhImage()));
    // The image's first record once more, as the entry after its tape mark.
    form.Tape.File.Seek(0);
    int32_t index = form.Tape.IndexCount;
    form.ScanTapeEntry(index);
    EXPECT_EQ(index, 3);
    // AddLogLine appends after the scanned lines.
    form.AddLogLine("Error: Read past end of file");
    EXPECT_EQ(fixture.Lines(),
              (std::vector<std::string>{" B.....0 F...1 R.....1 L.80", "-------TAPE MARK-------",
                                        " B.....2 F...2 R.....1 L.80", "Error: Read past end of file"}));
}

// With the real Qt dialogs, neither a cancelled nor an accepted open may leave anything under a
// fresh home folder, and the open must not rewrite the settings file.
TEST(OpenCommand, TheDialogStoresNothingOfItsOwn)
{
    TQtDialogs qtDialogs;
    TFormFixture fixture;
    const std::string home = fixture.Dir.File("home");
    fs::create_directory(home);
    THomeScope scope(home);
    // Left to itself, Qt's file dialog stores its state in the user's
    // folder when it goes; so this folder is where a fault would show.
    delete new QFileDialog;
    // Proves the check can fail: a bare dialog does write here. The folder is then emptied for the
    // real run.
    ASSERT_FALSE(Contents(home).empty());
    fs::remove_all(home);
    fs::create_directory(home);

    TMainForm &form = fixture.Create();
    const std::string ini = ReadAll(fixture.Program + "Kelvador.INI");
    // The settings file must name the program folder, which is where the dialog is expected to
    // start.
    ASSERT_NE(ini.find(fixture.Program), std::string::npos) << ini;
    const std::string ctl = fixture.Program + "Kelvador.CTL";
    // Everything from here until SetDialogs(&fixture.Boxes) is an EXPECT, so the fixture's dialogs
    // are always restored.
    SetDialogs(&qtDialogs);

    QString shown;
    AnswerTheDialog([&](QFileDialog &dialog) {
        // directory() gives no trailing '/', while fixture.Program ends with one.
        shown = dialog.directory().absolutePath() + "/";
        dialog.reject();
    });
    form.MIOpen->Action()->trigger();
    EXPECT_EQ(shown.toStdString(), fixture.Program);
    EXPECT_TRUE(fixture.Lines().empty());
    EXPECT_FALSE(fs::exists(ctl));
    EXPECT_EQ(Contents(home), std::vector<std::string>{});

    const std::string image = fixture.Image("chosen.tap", SimhImage());
    AnswerTheDialog([&](QFileDialog &dialog) {
        dialog.selectFile(QString::fromStdString(image));
        static_cast<QDialog &>(dialog).accept(); // the Open button
    });
    form.MIOpen->Action()->trigger();
    EXPECT_EQ(fixture.Lines(), (std::vector<std::string>{" B.....0 F...1 R.....1 L.80", "-------TAPE MARK-------"}));
    // The chosen image lies directly in the fixture folder, so the hand-off line is that folder, a
    // '/' and a newline.
    EXPECT_EQ(ReadAll(ctl), fixture.Dir.Path() + "/\n");
    // An open through the dialog leaves the settings file byte for byte as before.
    EXPECT_EQ(ReadAll(fixture.Program + "Kelvador.INI"), ini);
    EXPECT_EQ(Contents(home), std::vector<std::string>{});
    SetDialogs(&fixture.Boxes);
}

TEST(OpenCommand, ViewCommandsFlipOneMarkAndFlagAndEmptyTheDump)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    // The AWS open leaves Hex, EBCDIC and ASCII on, which is the starting point of the first case.
    fixture.Open(fixture.Image("a.aws", AwsImage()));
    TTestLines dump;
    dump.Items = {"one", "two"};
    form.LBDump->SetLines(&dump);
    struct Case {
        TMenuItem *item;
        // Pointer to the flag the item toggles, so one loop can flip and compare any of the six.
        bool TViewFlags::*flag;
    };
    const Case cases[] = {
        {form.MIShowHex, &TViewFlags::ShowHex},       {form.MIShowOctal, &TViewFlags::ShowOctal},
        {form.MIShowDEC, &TViewFlags::ShowDecimal},   {form.MIASCIIText, &TViewFlags::ShowASCII},
        {form.MIEBCDICText, &TViewFlags::ShowEBCDIC}, {form.MICDCText, &TViewFlags::ShowCDC},
    };
    // No record-list line is selected: nothing to dump, and with both
    // sections off (after the first case) nothing switches one on again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item->Caption());
        const TViewFlags before = form.ViewFlags;
        // The previous command emptied the dump, so it is refilled before each trigger.
        form.LBDump->SetLines(&dump);
        ASSERT_EQ(form.LBDump->Count(), 2);
        c.item->Action()->trigger(); // as the user picks it: the action's own toggle is undone
        TViewFlags expected = before;
        // Only the case's own flag flips; the other five must stay as they were.
        expected.*c.flag = !(before.*c.flag);
        EXPECT_EQ(form.ViewFlags, expected);
        EXPECT_EQ(Marks(form), expected);
        EXPECT_EQ(form.LBDump->Count(), 0);
    }
    // Detaches the local lines before dump is destroyed.
    form.LBDump->SetLines(nullptr);
}

TEST(OpenCommand, ProgressBarSweepsEveryTwoThousandEntries)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    struct Case {
        int entries, position;
    };
    // The bar moves on every 200th loop turn and goes on from where the
    // previous scan left it: 10 .. 100 -> 1, then 11 .. 91, 100 -> 1.
    const Case cases[] = {{199, 0}, {200, 10}, {1799, 90}, {201, 1}, {200, 11}, {1800, 1}, {400, 21}};
    // Numbers the image files so that no open reuses an earlier file.
    int turn = 0;
    // Worked through on a bar from 1 to 100 in steps of 10: 200 entries give one step, 0 to 10;
    // 1799 entries give 8 steps, 10 + 80 = 90; 201 entries give one step that reaches 100 and
    // restarts at 1; 1800 entries give 9 steps, from 11 up to 91 and then back to 1.
    for (const Case &c : cases) {
        Builder image;
        for (int i = 0; i < c.entries; ++i)
            image.SimhRecord(Counting(8));
        fixture.Open(fixture.Image("marks" + std::to_string(turn++) + ".tap", image));
        // The image has only records and no tape marks, so each record is one entry.
        ASSERT_EQ(form.Tape.IndexCount, c.entries);
        EXPECT_EQ(form.Progre1->Position(), c.position) << c.entries;
        // The bar is hidden when a scan ends, but its position carries over to the next scan.
        EXPECT_FALSE(form.Progre1->Visible());
    }
}

// Opens a readable image, then one that the user may not read, then the
// readable one again.
KELVADOR_SCENARIO(OpenUnreadable)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    const std::string good = fixture.Image("good.tap", SimhImage());
    const std::string locked = fixture.Image("locked.tap", SimhImage());
    // No permissions at all: only an unprivileged user is kept out, which is why the scenario runs
    // under RunAsUser.
    fs::permissions(locked, fs::perms::none);
    const std::string readOnly = fixture.Image("readonly.aws", AwsImage());
    // Read permission alone is enough to open and scan an image.
    fs::permissions(readOnly, fs::perms(0444));
    // Each step reports its log lines joined with '|', whether the tape is open, whether the log
    // is visible and whether the hourglass is gone, under keys prefixed with the step name.
    auto report = [&](const std::string &step) {
        std::string lines;
        for (const std::string &line : fixture.Lines())
            lines += line + "|";
        Report(step + ".lines", lines);
        Report(step + ".open", form.Tape.FileIsOpen ? "yes" : "no");
        Report(step + ".shown", form.LBLog->isHidden() ? "no" : "yes");
        Report(step + ".cursor", ScreenCursor() == TCursor::crDefault ? "default" : "hourglass");
    };
    fixture.Open(good);
    report("good");
    fixture.Open(locked);
    report("locked");
    fixture.Open(readOnly);
    report("readOnly");
    // Counts exception dialogs over all three opens.
    Report("dialogs", std::to_string(fixture.Boxes.Exceptions.size()));
    // The caller reads this back as "exit".
    return 0;
}

TEST(OpenCommand, UnreadableFileGivesAccessDeniedAndTheNextOpenWorks)
{
    // Runs the scenario in its own process as an unprivileged user and returns its Report pairs as
    // a map.
    auto result = RunAsUser("OpenUnreadable");
    EXPECT_EQ(result["exit"], "0");
    EXPECT_EQ(result["good.lines"], " B.....0 F...1 R.....1 L.80|-------TAPE MARK-------|");
    // The locked file leaves one log line and no open tape. The read-only image after it scans
    // fully, so the failure leaves nothing behind that blocks the next open.
    EXPECT_EQ(result["locked.lines"], "Error: Access denied|");
    EXPECT_EQ(result["locked.open"], "no");
    EXPECT_EQ(result["readOnly.lines"],
              " B.....0 F...1 R.....1 Full(80)|-------TAPE MARK-------| B.....2 F...2 R.....1 Full(100)|");
    EXPECT_EQ(result["readOnly.open"], "yes");
    for (const char *step : {"good", "locked", "readOnly"}) {
        EXPECT_EQ(result[std::string(step) + ".shown"], "yes") << step;
        EXPECT_EQ(result[std::string(step) + ".cursor"], "default") << step;
    }
    // The access error reaches the log only.
    EXPECT_EQ(result["dialogs"], "0");
}

// Opens an image, makes the program folder and the hand-off file read-only,
// then opens another image.
KELVADOR_SCENARIO(HandOffUnwritable)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    fs::create_directory(fixture.Dir.File("other"));
    const std::string first = fixture.Image("first.tap", SimhImage());
    const std::string second = fixture.Image("other/second.aws", AwsImage());
    fixture.Open(first);
    TTestLines dump;
    dump.Items = {"dump line"};
    // A dump line, so the report shows whether the failed open emptied the dump.
    form.LBDump->SetLines(&dump);
    const std::string ctl = fixture.Program + "Kelvador.CTL";
    // Now neither the file nor its folder can be written, so the next open's hand-off write fails.
    fs::permissions(ctl, fs::perms(0444));
    fs::permissions(fixture.Program, fs::perms(0555));
    fixture.Open(second);
    std::string lines;
    for (const std::string &line : fixture.Lines())
        lines += line + "|";
    Report("lines", lines);
    Report("dump", std::to_string(form.LBDump->Count()));
    Report("caption", form.windowTitle().toStdString());
    Report("tapeFolderIsNew", form.TapeFolder == fixture.Dir.File("other/") ? "yes" : "no");
    // Still the first, SIMH image, not the AWS one just chosen.
    Report("open", form.Tape.FileIsOpen && form.Tape.TapeType == TapeTypeSIMH ? "yes" : "no");
    Report("cursor", ScreenCursor() == TCursor::crDefault ? "default" : "hourglass");
    Report("exceptions", std::to_string(fixture.Boxes.Exceptions.size()));
    Report("exception", fixture.Boxes.Exceptions.empty() ? "" : fixture.Boxes.Exceptions[0]);
    Report("fromCommandLine", form.OpenFromCommandLine ? "yes" : "no");
    Report("view", form.MIShowOctal->Checked() && !form.MIShowHex->Checked() ? "simh" : "other");
    // Gives the folder write permission back; files in a folder without it cannot be removed.
    fs::permissions(fixture.Program, fs::perms(0755));
    // The list must not keep pointing at the local lines once they are gone.
    form.LBDump->SetLines(nullptr);
    return 0;
}

TEST(OpenCommand, HandOffFileThatCannotBeWrittenLeavesThePreviousImage)
{
    auto result = RunAsUser("HandOffUnwritable");
    EXPECT_EQ(result["exit"], "0");
    // The failed write reaches the exception dialog exactly once, with "Access denied".
    EXPECT_EQ(result["exceptions"], "1");
    EXPECT_EQ(result["exception"], "Access denied");
    EXPECT_EQ(result["lines"], " B.....0 F...1 R.....1 L.80|-------TAPE MARK-------|");
    EXPECT_EQ(result["dump"], "1");
    EXPECT_NE(result["caption"].find("first.tap"), std::string::npos) << result["caption"];
    // TapeFolder already names the new folder, while the log, dump, caption, open tape and View
    // marks still belong to the first image.
    EXPECT_EQ(result["tapeFolderIsNew"], "yes");
    EXPECT_EQ(result["open"], "yes");
    EXPECT_EQ(result["cursor"], "default");
    EXPECT_EQ(result["fromCommandLine"], "no");
    EXPECT_EQ(result["view"], "simh");
}
