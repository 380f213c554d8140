/*
 * Drives the record list (LBLog) through rendering, mouse and keyboard, and checks what reaches
 * the dump list. Images are built from record and tape mark pairs, so even rows are records and
 * odd rows are tape marks. Selecting a row with a left click, or with a key that moves the
 * selection, dumps that entry. Other mouse buttons, and keys that move nothing, leave both the
 * selection and the dump alone.
 */
#include "FormFixture.h"

#include <QImage>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace tapeimage;

namespace {

// n pairs of an 80-byte SIMH record and a tape mark, giving the list 2 * n rows.
Builder Marks(int n)
{
    Builder image;
    for (int i = 0; i < n; ++i)
        image.SimhRecord(Counting(80)).SimhTapeMark();
    return image;
}

} // namespace

TEST(RecordList, RowColoursAndTextPlacementOnRenderedPixels)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    form.show();
    fixture.Open(fixture.Image("t.tap", Marks(3)));
    // With three pairs, row 2 is a record; once selected it should be yellow, while the tape marks
    // on rows 1 and 3 are green and the records on rows 0 and 4 are white.
    form.LBLog->SetItemIndex(2);
    // Lets the selection repaint before the viewport is grabbed.
    QCoreApplication::processEvents();
    const QImage image = form.LBLog->viewport()->grab().toImage();
    const int height = form.LBLog->RowHeight();
    ASSERT_GT(height, 4);
    const QColor white(255, 255, 255), green(221, 255, 221), yellow(255, 255, 221), text(68, 68, 68);
    const QColor expected[] = {white, green, yellow, green, white};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const QRect rect = form.LBLog->visualRect(form.LBLog->Model()->index(row));
        // Rows have equal height and start at the top of the viewport, so row r begins at r *
        // height.
        ASSERT_EQ(rect.top(), row * height);
        // Background at the far right, beyond any text.
        EXPECT_EQ(image.pixelColor(image.width() - 3, rect.center().y()), expected[row]);
        // No text in the two pixels at the left and at the top of the row.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(image.pixelColor(x, y), expected[row]) << x << "," << y;
        for (int x = 0; x < image.width(); ++x)
            for (int y = rect.top(); y < rect.top() + 2; ++y)
                EXPECT_EQ(image.pixelColor(x, y), expected[row]) << x << "," << y;
        // Dark grey text is drawn in the row.
        int darkest = 255;
        // All three background colours have green 255, so any lower green channel comes from text;
        // the darkest value must equal the grey's 68 exactly.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).green());
        EXPECT_EQ(darkest, text.green());
    }
}

TEST(RecordList, MouseAndKeyboardSelectionDumpTheSelectedEntry)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    // A fixed size, so the number of rows per page is the same on every run.
    form.resize(921, 508);
    form.show();
    TTestLines dump;
    dump.Items = {"a", "b", "c"};
    form.LBDump->SetLines(&dump);
    TListBox &list = *form.LBLog;

    // Before any image is open a click does nothing.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    // The click before any open must leave the three dump lines in place.
    EXPECT_EQ(form.LBDump->Count(), 3);

    fixture.Open(fixture.Image("t.tap", Marks(100)));
    ASSERT_EQ(list.Count(), 200);
    const int row = list.RowHeight();
    // Whole rows that fit in the viewport; Page Up and Page Down move by one less than this.
    const int page = list.viewport()->height() / row;
    struct Step {
        const char *name;
        std::function<void()> act;
        int32_t itemIndex;
    };
    const Step steps[] = {
        {"mouse on row 3", [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 3 * row + 4)); }, 3},
        {"Down", [&] { QTest::keyClick(&list, Qt::Key_Down); }, 4},
        {"Up", [&] { QTest::keyClick(&list, Qt::Key_Up); }, 3},
        {"End", [&] { QTest::keyClick(&list, Qt::Key_End); }, 199},
        {"Page Up", [&] { QTest::keyClick(&list, Qt::Key_PageUp); }, 199 - (page - 1)},
        {"Home", [&] { QTest::keyClick(&list, Qt::Key_Home); }, 0},
        {"Page Down", [&] { QTest::keyClick(&list, Qt::Key_PageDown); }, page - 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_EQ(list.ItemIndex(), step.itemIndex);
        const std::string number = std::to_string(step.itemIndex);
        ASSERT_GE(form.LBDump->Count(), 2);
        // The number is padded with dots to ten places: row 3 gives "Item ID", then 6 + 9 dots,
        // then "3".
        EXPECT_EQ(form.LBDump->Line(1), "Item ID......" + std::string(10 - number.size(), '.') + number);
        // Odd rows are tape marks: the block information alone.
        EXPECT_EQ(form.LBDump->Count() == 8, step.itemIndex % 2 == 1);
    }
    // A key that moves nothing dumps nothing.
    QTest::keyClick(&list, Qt::Key_Home);
    // The Home just before moved to row 0. Refilling the dump and pressing Home again moves
    // nothing, so the three lines must stay.
    form.LBDump->SetLines(&dump);
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(form.LBDump->Count(), 3);
    form.LBDump->SetLines(nullptr);
}

TEST(RecordList, OnlyTheLeftButtonMovesTheSelection)
{
    TFormFixture fixture;
    TMainForm &form = fixture.Create();
    form.resize(921, 508);
    form.show();
    fixture.Open(fixture.Image("t.tap", Marks(10)));
    TListBox &list = *form.LBLog;
    QWidget *viewport = list.viewport();
    // A point 4 pixels into the given row, away from its borders.
    auto at = [&](int row) { return QPoint(20, row * list.RowHeight() + 4); };
    auto dump = [&] {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < form.LBDump->Count(); ++i)
            lines.push_back(form.LBDump->Line(i));
        return lines;
    };
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(0));
    ASSERT_EQ(form.LBDump->Line(1), "Item ID...............0");
    // The dump of row 0, which no non-left action may change.
    const std::vector<std::string> dumped = dump();

    struct Case {
        const char *name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"right", [&] { QTest::mouseClick(viewport, Qt::RightButton, {}, at(4)); }},
        {"middle", [&] { QTest::mouseClick(viewport, Qt::MiddleButton, {}, at(4)); }},
        {"right double-click", [&] { QTest::mouseDClick(viewport, Qt::RightButton, {}, at(4)); }},
        {"right drag",
         [&] {
             QTest::mousePress(viewport, Qt::RightButton, {}, at(4));
             // The move is built by hand, with RightButton among the held buttons and no button of
             // its own, so the view sees a drag with the right button held.
             QMouseEvent move(QEvent::MouseMove, at(6), viewport->mapToGlobal(at(6)), Qt::NoButton, Qt::RightButton,
                              Qt::NoModifier);
             QApplication::sendEvent(viewport, &move);
             QTest::mouseRelease(viewport, Qt::RightButton, {}, at(6));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from row 0 selected and dumped.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at(0));
        ASSERT_EQ(list.ItemIndex(), 0);
        c.act();
        EXPECT_EQ(list.ItemIndex(), 0);
        EXPECT_EQ(list.currentIndex().row(), 0);
        // Exactly one row selected: the other buttons must not add to the selection either.
        EXPECT_EQ(list.selectionModel()->selectedIndexes().size(), 1);
        EXPECT_EQ(dump(), dumped);
    }
    // A View command dumps the selected row again, not the row clicked.
    form.MIShowDEC->Action()->trigger();
    EXPECT_EQ(form.LBDump->Line(1), "Item ID...............0");

    // The left button still selects and dumps.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(4));
    EXPECT_EQ(list.ItemIndex(), 4);
    EXPECT_EQ(form.LBDump->Line(1), "Item ID...............4");
}
