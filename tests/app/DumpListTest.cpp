// The dump list in the window: the record dump handed to LBDump, its
// drawing and keys, the View commands, Help > About.

#include "AboutMain.h"
#include "DumpBuilder.h"
#include "FormFixture.h"
#include "VersionSupport.h"

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace tapeimage;

namespace {

// Heading lines that BothSectionsOffFallBackToOne counts to tell which sections a dump holds.
const std::string BlockHeading = "[--Block Information--]";
const std::string HexHeading = "*            Hexadecimal Dump Display";
const std::string CDCHeading = "*            CDC 60-bit Central Memory Word Dump Display";

// An 80-byte block, a tape mark, and at offset 92 a 20-byte block.
Builder WorkedExampleImage()
{
    // Log rows 0, 1 and 2 are the first block, the mark and the second block; the tests click row
    // 2 to dump the text block.
    return Builder().AwsFull(Counting(80)).AwsTapeMark().AwsFull(Text("RECORD 0001 OF FILE2"));
}

// The full 17-line dump of log row 2: Item ID follows the log row, and 92 is 0x5C. The 20 text
// bytes fill one 16-byte row and four bytes of the next, the rest padded with dots and blanks.
const std::vector<std::string> WorkedExampleDump = {
    "[--Block Information--]",
    "Item ID...............2",
    "Byte Offset..........92 0x0000005C",
    "File..................2",
    "Record Index..........1",
    "Block.................2",
    "Root Record...........2",
    "",
    "************",
    "*            Hexadecimal Dump Display",
    "************",
    "[----------] ----------------------------------- *----------------* *----------------*",
    "[  8 bits  ] ",
    "[ per byte ] 00112233.44556677.8899aabb.ccddeeff *0123456789abcdef* *0123456789abcdef*",
    "[----------] ----------------------------------- *----- EBCDIC ---* *----- ASCII  ---*",
    "[0x00000000] 5245434F.52442030.30303120.4F462046 *...|........|...* *RECORD 0001 OF F*",
    "[0x00000010] 494C4532........................... *.<..            * *ILE2            *",
};

// A 20-byte record, a tape mark, an 80-byte record.
Builder SimhImage()
{
    // Log rows 0, 1 and 2 are the 20-byte record, the mark and the 80-byte record.
    return Builder().SimhRecord(Counting(20, 0x41)).SimhTapeMark().SimhRecord(Counting(80));
}

std::vector<std::string> DumpLines(const TMainForm &form)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < form.LBDump->Count(); ++i)
        lines.push_back(form.LBDump->Line(i));
    return lines;
}

long Occurrences(const std::vector<std::string> &lines, const std::string &line)
{
    return std::count(lines.begin(), lines.end(), line);
}

void ClickRow(TListBox &list, int row)
{
    // x = 20 and 4 pixels below a row's top land inside that row whatever the row height.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, row * list.RowHeight() + 4));
}

// A shown window with the image open.
TMainForm &OpenShown(TFormFixture &fixture, const std::string &name, const Builder &image)
{
    TMainForm &form = fixture.Create();
    form.resize(921, 508);
    // Shown so that the lists have viewports of real size for clicks, scrolling and pixel grabs.
    form.show();
    fixture.Open(fixture.Image(name, image));
    return form;
}

std::string ClipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

} // namespace

// Clicking log row 2 must fill the dump list in one model reset, and a later dump must start
// scrolled to its top.
TEST(DumpRecord, WorkedExampleThroughTheRecordListInOneReset)
{
    TFormFixture fixture;
    TMainForm &form = OpenShown(fixture, "t.aws", WorkedExampleImage());
    // Spies on the dump model: the whole dump should arrive as one reset with no row insertions.
    QSignalSpy resets(form.LBDump->Model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(form.LBDump->Model(), &QAbstractItemModel::rowsInserted);
    ClickRow(*form.LBLog, 2);
    EXPECT_EQ(DumpLines(form), WorkedExampleDump);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_TRUE(fixture.Boxes.Exceptions.empty());

    // A dump of a long record scrolled down, then a new dump starts at its top.
    fixture.Open(fixture.Image("big.tap", Builder().SimhRecord(Counting(20000)).SimhRecord(Counting(20000))));
    ClickRow(*form.LBLog, 0);
    form.LBDump->scrollToBottom();
    // Guards the check below: the list must really have scrolled before the next dump.
    ASSERT_GT(form.LBDump->TopRow(), 1000);
    ClickRow(*form.LBLog, 1);
    EXPECT_EQ(form.LBDump->TopRow(), 0);
    EXPECT_EQ(form.LBDump->Line(1), "Item ID...............1");
}

TEST(DumpRecord, FailedReadShowsTheBlockInformationAndTheError)
{
    // The second block's header promises 100 bytes; 50 follow.
    TFormFixture fixture;
    TMainForm &form =
        OpenShown(fixture, "cut.aws", Builder().AwsFull(Counting(10)).AwsHeader(100, 10, 0xA0).Raw(Counting(50)));
    // The scan still indexes the cut block, so log row 1 exists and can be clicked.
    ASSERT_EQ(form.Tape.IndexCount, 2);
    ClickRow(*form.LBLog, 1);
    EXPECT_EQ(fixture.Boxes.Exceptions, std::vector<std::string>{"Read past end of file"});
    // Eight lines, as many as the block information part of WorkedExampleDump up to its empty
    // line.
    ASSERT_EQ(form.LBDump->Count(), 8);
    EXPECT_EQ(form.LBDump->Line(1), "Item ID...............1");

    // Through a View command: the mark and the flag stay as flipped.
    form.MIASCIIText->Action()->trigger();
    // The re-dump after the flag change raises again and gets its own box.
    EXPECT_EQ(fixture.Boxes.Exceptions.size(), 2u);
    EXPECT_EQ(fixture.Boxes.Exceptions.back(), "Read past end of file");
    EXPECT_FALSE(form.MIASCIIText->Checked()); // an AWS open sets it; flipped off
    EXPECT_FALSE(form.ViewFlags.ShowASCII);
    EXPECT_EQ(form.LBDump->Count(), 8);
}

// Checks the drawn list pixel by pixel: row backgrounds, a 2-pixel margin free of text, and the
// text colour.
TEST(DumpList, BandAndSelectionColoursOnRenderedPixels)
{
    TFormFixture fixture;
    TMainForm &form = OpenShown(fixture, "t.aws", WorkedExampleImage());
    ClickRow(*form.LBLog, 2);
    ASSERT_EQ(form.LBDump->Count(), 17);
    for (int row : {1, 4})
        form.LBDump->selectionModel()->select(form.LBDump->Model()->index(row), QItemSelectionModel::Select);
    QCoreApplication::processEvents();
    const QImage image = form.LBDump->viewport()->grab().toImage();
    const int height = form.LBDump->RowHeight();
    ASSERT_GT(height, 4);
    ASSERT_GE(image.height(), 9 * height);
    const QColor blue(221, 221, 255), white(255, 255, 255), yellow(255, 255, 221);
    // Expected background per row: rows 1 and 4 show the selection's yellow, the others their band
    // colour of blue or white.
    const QColor expected[] = {blue, yellow, blue, white, yellow, white, blue, blue, blue};
    // Rows 0 to 8 are short lines: the right edge shows the background.
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const QRect rect = form.LBDump->visualRect(form.LBDump->Model()->index(row));
        ASSERT_EQ(rect.top(), row * height);
        // Sampled 3 pixels in from the right edge, past the end of every short line.
        EXPECT_EQ(image.pixelColor(image.width() - 3, rect.center().y()), expected[row]);
        // Text starts 2 pixels right of the list's edge and 2 below the row's top.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = 0; x < 2; ++x)
                ASSERT_EQ(image.pixelColor(x, y), expected[row]) << x << "," << y;
        for (int x = 0; x < image.width(); ++x)
            for (int y = rect.top(); y < rect.top() + 2; ++y)
                ASSERT_EQ(image.pixelColor(x, y), expected[row]) << x << "," << y;
        // The smallest green value in the row finds the text colour: text rows reach 68, while the
        // empty row stays at its background.
        int darkest = 255;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).green());
        // Row 7 is the empty line; row 8's thin stars never reach full colour.
        if (row < 7) {
            EXPECT_EQ(darkest, 68);
        } else if (row == 7) {
            EXPECT_EQ(darkest, expected[row].green());
        }
    }
}

TEST(DumpList, CopyAndSelectAllKeys)
{
    TFormFixture fixture;
    TMainForm &form = OpenShown(fixture, "t.aws", WorkedExampleImage());
    ClickRow(*form.LBLog, 2);
    TListBox &dump = *form.LBDump;
    ASSERT_EQ(dump.Count(), 17);
    std::string all = WorkedExampleDump[0];
    for (size_t i = 1; i < WorkedExampleDump.size(); ++i)
        all += "\n" + WorkedExampleDump[i];
    // Rows 3 and 5 of the worked example, joined without a trailing newline.
    const std::string threeAndFive = "File..................2\nBlock.................2";

    struct Case {
        const char *name;
        std::vector<int> selected; // ctrl+clicked rows
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string clipboard;
        int selectedAfter;
    };
    // Each case gives the rows ctrl+clicked, the key pressed, the clipboard expected ("before"
    // means untouched) and how many rows stay selected; {3, 3} selects and then deselects row 3,
    // leaving none.
    const Case cases[] = {
        {"Ctrl+C, lines 3 and 5", {3, 5}, Qt::Key_C, Qt::ControlModifier, threeAndFive, 2},
        {"Ctrl+C, none selected", {3, 3}, Qt::Key_C, Qt::ControlModifier, "", 0},
        {"Ctrl+Shift+C", {3, 5}, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, threeAndFive, 2},
        {"Ctrl+Alt+C", {3}, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, WorkedExampleDump[3], 1},
        {"C alone", {3, 5}, Qt::Key_C, Qt::NoModifier, "before", 2},
        {"Ctrl+A", {3}, Qt::Key_A, Qt::ControlModifier, "before", 17},
        {"Ctrl+Shift+A", {3, 3}, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "before", 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ctrl+clicks as the user makes them; a second one on a row
        // deselects it. The last row clicked is the current row.
        dump.selectionModel()->clear();
        for (int row : c.selected)
            QTest::mouseClick(dump.viewport(), Qt::LeftButton, Qt::ControlModifier,
                              QPoint(20, row * dump.RowHeight() + 4));
        // Even with no row selected the current row stays valid, so every key reaches a list that
        // has a current row.
        ASSERT_TRUE(dump.currentIndex().isValid());
        // A known text shows whether the key wrote the clipboard; an empty selection still writes
        // an empty text.
        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(&dump, c.key, c.modifiers);
        EXPECT_EQ(ClipboardText(), c.clipboard);
        EXPECT_EQ(dump.selectionModel()->selectedIndexes().size(), c.selectedAfter);
    }

    // Everything selected by Ctrl+A, then copied.
    QTest::keyClick(&dump, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&dump, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+A selects all 17 rows and Ctrl+C copies them in order.
    EXPECT_EQ(ClipboardText(), all);

    // The key is left to the list box; a sender that is no list box copies nothing.
    QGuiApplication::clipboard()->setText("before");
    int key = 'C';
    // Called directly with the form as sender instead of the list box.
    form.LBDumpKeyDown(&form, key, Qt::ControlModifier);
    EXPECT_EQ(key, 'C');
    EXPECT_EQ(ClipboardText(), "before");

    // Ctrl+A on an empty dump list.
    form.LBLog->SetItemIndex(-1);
    form.DumpRecord(form.LBLog->ItemIndex());
    ASSERT_EQ(dump.Count(), 0);
    QTest::keyClick(&dump, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(dump.selectionModel()->selectedIndexes().size(), 0);
    // With no rows, Ctrl+A leaves the item index at -1.
    EXPECT_EQ(dump.ItemIndex(), -1);
    QTest::keyClick(&dump, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C on an empty list still replaces "before" with an empty text.
    EXPECT_EQ(ClipboardText(), "");
}

TEST(DumpList, OnlyTheLeftButtonChangesTheSelection)
{
    TFormFixture fixture;
    TMainForm &form = OpenShown(fixture, "t.aws", WorkedExampleImage());
    ClickRow(*form.LBLog, 2);
    TListBox &dump = *form.LBDump;
    QWidget *viewport = dump.viewport();
    auto at = [&](int row) { return QPoint(20, row * dump.RowHeight() + 4); };
    // Press, one move with the button held, and release: a drag from row from to row to.
    auto drag = [&](Qt::MouseButton button, int from, int to) {
        QTest::mousePress(viewport, button, {}, at(from));
        // The move's own button is NoButton while its buttons hold button, as for a real move
        // during a drag.
        QMouseEvent move(QEvent::MouseMove, at(to), viewport->mapToGlobal(at(to)), Qt::NoButton, button,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, button, {}, at(to));
    };
    const std::string threeAndFive = WorkedExampleDump[3] + "\n" + WorkedExampleDump[5];

    struct Case {
        const char *name;
        std::function<void()> act;
    };
    // Each case uses a button other than the left one; none may change the selection or the
    // current row.
    const Case cases[] = {
        {"right on an unselected line", [&] { QTest::mouseClick(viewport, Qt::RightButton, {}, at(8)); }},
        {"right on a selected line", [&] { QTest::mouseClick(viewport, Qt::RightButton, {}, at(3)); }},
        {"ctrl+right", [&] { QTest::mouseClick(viewport, Qt::RightButton, Qt::ControlModifier, at(8)); }},
        {"shift+right", [&] { QTest::mouseClick(viewport, Qt::RightButton, Qt::ShiftModifier, at(8)); }},
        {"middle", [&] { QTest::mouseClick(viewport, Qt::MiddleButton, {}, at(8)); }},
        {"right double-click", [&] { QTest::mouseDClick(viewport, Qt::RightButton, {}, at(8)); }},
        {"right drag", [&] { drag(Qt::RightButton, 8, 10); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dump.selectionModel()->clear();
        // Rows 3 and 5 ctrl+clicked, making 5 the current row.
        for (int row : {3, 5})
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(row));
        ASSERT_EQ(dump.SelectedText(), threeAndFive);
        ASSERT_EQ(dump.ItemIndex(), 5);
        c.act();
        EXPECT_EQ(dump.SelectedText(), threeAndFive);
        EXPECT_EQ(dump.ItemIndex(), 5);
    }
    // The selection kept through all cases is still what Ctrl+C copies.
    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(&dump, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), threeAndFive);

    // A right click while the left button is down on a selected line leaves
    // the selection to the left button's release.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(3));
    QTest::mouseClick(viewport, Qt::RightButton, {}, at(3));
    EXPECT_EQ(dump.SelectedText(), threeAndFive);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(3));
    // The left release on row 3 without ctrl replaces the selection with that row alone.
    EXPECT_EQ(dump.SelectedText(), WorkedExampleDump[3]);

    // The left button still drag-selects.
    drag(Qt::LeftButton, 8, 10);
    // A left drag from row 8 to row 10 selects the three rows and makes 10 current.
    EXPECT_EQ(dump.SelectedText(), WorkedExampleDump[8] + "\n" + WorkedExampleDump[9] + "\n" + WorkedExampleDump[10]);
    EXPECT_EQ(dump.ItemIndex(), 10);
}

namespace {

// Pointers to members name a menu item on TMainForm and the flag it drives, so one loop can test
// all six View commands.
struct TViewItem {
    const char *name;
    TMenuItem *TMainForm::*item;
    bool TViewFlags::*flag;
};

const TViewItem ViewItems[] = {
    {"Show Octal", &TMainForm::MIShowOctal, &TViewFlags::ShowOctal},
    {"Show Hexadecimal", &TMainForm::MIShowHex, &TViewFlags::ShowHex},
    {"Show Decimal Offsets", &TMainForm::MIShowDEC, &TViewFlags::ShowDecimal},
    {"ASCII Text", &TMainForm::MIASCIIText, &TViewFlags::ShowASCII},
    {"EBCDIC Text", &TMainForm::MIEBCDICText, &TViewFlags::ShowEBCDIC},
    {"CDC Display Code", &TMainForm::MICDCText, &TViewFlags::ShowCDC},
};

// The dump of entry index with the window's flags, made without the window.
std::vector<std::string> ExpectedDump(TMainForm &form, int32_t index)
{
    // Own buffers of the builder's sizes, so the expected dump shares no buffer with the window's.
    std::vector<unsigned char> record(RecordBufferSize), inflated(DecompressBufferSize);
    TTextLines lines;
    // BuildDump must finish with Done; a failed read would leave a partial dump.
    EXPECT_EQ(BuildDump(form.Tape, index, form.ViewFlags, record.data(), inflated.data(), lines), TDumpOutcome::Done);
    std::vector<std::string> out;
    for (int32_t i = 0; i < lines.Count(); ++i)
        out.emplace_back(lines.Line(i));
    return out;
}

} // namespace

TEST(ViewCommands, WithASelectedLineFlipAndDumpAgain)
{
    TFormFixture fixture;
    TMainForm &form = OpenShown(fixture, "t.tap", SimhImage());
    form.MIShowHex->Action()->trigger(); // both sections on: no View command falls back
    ClickRow(*form.LBLog, 0);
    ASSERT_TRUE(form.ViewFlags.ShowHex && form.ViewFlags.ShowOctal);
    for (const TViewItem &v : ViewItems) {
        SCOPED_TRACE(v.name);
        TMenuItem *item = form.*v.item;
        const bool before = item->Checked();
        const std::vector<std::string> dumpBefore = DumpLines(form);
        // Before each flip the window's dump matches one built directly from the current flags.
        ASSERT_EQ(dumpBefore, ExpectedDump(form, 0));

        item->Action()->trigger();
        EXPECT_EQ(item->Checked(), !before);
        EXPECT_EQ(form.ViewFlags.*v.flag, !before);
        EXPECT_EQ(DumpLines(form), ExpectedDump(form, 0));
        // Every flag must change what the 20-byte record's dump shows.
        EXPECT_NE(DumpLines(form), dumpBefore);

        item->Action()->trigger();
        EXPECT_EQ(item->Checked(), before);
        EXPECT_EQ(form.ViewFlags.*v.flag, before);
        // Flipping back restores the first dump exactly.
        EXPECT_EQ(DumpLines(form), dumpBefore);
    }
    EXPECT_TRUE(fixture.Boxes.Exceptions.empty());
}

TEST(ViewCommands, BothSectionsOffFallBackToOne)
{
    // switchedBackOn: the turned-off item ends checked again; hexSections and cdcSections count
    // the headings; lines is the expected line count, with 17 compared line by line to
    // WorkedExampleDump.
    struct Case {
        const char *name;
        Builder image;
        const char *file;
        int row;
        TMenuItem *TMainForm::*turnedOff;
        bool switchedBackOn;
        long hexSections, cdcSections;
        int lines; // 0: not checked
    };
    // Records with their only section turned off get it back; tape marks keep it off and show 8
    // lines.
    const Case cases[] = {
        {"AWS record", WorkedExampleImage(), "t.aws", 2, &TMainForm::MIShowHex, true, 1, 0, 17},
        {"SIMH 20 bytes", SimhImage(), "t.tap", 0, &TMainForm::MIShowOctal, true, 0, 1, 0},
        {"SIMH 80 bytes", SimhImage(), "t.tap", 2, &TMainForm::MIShowOctal, true, 1, 1, 0},
        {"AWS tape mark", WorkedExampleImage(), "t.aws", 1, &TMainForm::MIShowHex, false, 0, 0, 8},
        {"SIMH tape mark", SimhImage(), "t.tap", 1, &TMainForm::MIShowOctal, false, 0, 0, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFormFixture fixture;
        TMainForm &form = OpenShown(fixture, c.file, c.image);
        // An open sets exactly one of the two sections on.
        ASSERT_NE(form.ViewFlags.ShowHex, form.ViewFlags.ShowOctal);
        ClickRow(*form.LBLog, c.row);
        // Each case turns off the section its open set on: hex for the AWS image, octal for the
        // SIMH one.
        TMenuItem *item = form.*c.turnedOff;
        item->Action()->trigger();
        EXPECT_EQ(item->Checked(), c.switchedBackOn);
        EXPECT_EQ(form.ViewFlags.ShowHex || form.ViewFlags.ShowOctal, c.switchedBackOn);
        const std::vector<std::string> lines = DumpLines(form);
        // Every dump, with or without the fallback, has one block information part.
        EXPECT_EQ(Occurrences(lines, BlockHeading), 1);
        EXPECT_EQ(Occurrences(lines, HexHeading), c.hexSections);
        EXPECT_EQ(Occurrences(lines, CDCHeading), c.cdcSections);
        if (c.lines == 17) {
            EXPECT_EQ(lines, WorkedExampleDump);
        } else if (c.lines) {
            EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
        }
        EXPECT_TRUE(fixture.Boxes.Exceptions.empty());
    }
}

TEST(HelpAbout, TwiceShowsOneWindowWithTheVersionLine)
{
    // As the program's entry sets them up and takes them down.
    struct TAboutScope {
        // Mirrors the program's entry: version support set up before the About form exists and
        // taken down after it is freed.
        TAboutScope() { VersionSupportInit(); }
        ~TAboutScope()
        {
            FreeAboutForm();
            VersionSupportFinal();
        }
    } scope;
    // Declared after scope, so the window is destroyed before the About form is freed.
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    CreateAboutForm();
    form.show();
    // The expected Label8 text, built from the Qt version string with ".0" appended and the build
    // date text.
    const std::string line = std::string("Product: 2.1.1.1 Build: 2.1.1.1 LCL Version: LCL ") + QT_VERSION_STR +
                             ".0 Build Date: " + BuildDateText();
    // Counts top-level About windows to show that the command reuses one.
    auto aboutWindows = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<TAboutForm *>(widget) != nullptr;
        return count;
    };
    // Picking Help > About twice must not make a second window.
    for (int pick = 0; pick < 2; ++pick) {
        form.MIAbout->Action()->trigger();
        EXPECT_EQ(aboutWindows(), 1);
        EXPECT_TRUE(AboutForm->isVisible());
        EXPECT_EQ(AboutForm->Label8->text().toStdString(), line);
    }
    // Closing hides the About window; the main window stays shown and a later pick shows the same
    // window again.
    AboutForm->close();
    EXPECT_FALSE(AboutForm->isVisible());
    EXPECT_TRUE(form.isVisible());
    form.MIAbout->Action()->trigger();
    EXPECT_TRUE(AboutForm->isVisible());
    EXPECT_EQ(aboutWindows(), 1);
    EXPECT_TRUE(fixture.Boxes.Exceptions.empty());
}
