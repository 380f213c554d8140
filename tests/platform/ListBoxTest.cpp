/*
 * Drives the Qt widgets of the program through small instances built in each test: TListBox,
 * TMenuItem, the exception dialog hook, filter conversion and the screen cursor. TListBox shows
 * rows from a TLineSource given by pointer and asks for a line's text only when it draws or is
 * asked, which TCountingLines counts. BeginUpdate and EndUpdate batch growth of the source into
 * one model reset. TDialogsScope puts a recording TDialogs in place for one test, so messages
 * shown to the user can be compared as strings, and restores the previous one afterwards.
 */
#include "ListBox.h"
#include "Application.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "MenuItem.h"
#include "QtDialogs.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// Lines "line N", counting how often a line's text is asked for.
class TCountingLines : public TLineSource {
  public:
    // This is the row count reported to the list. Tests raise it and then call LinesChanged so
    // that the list picks up the new count.
    int32_t Lines = 0;
    // It is mutable because LineText is const. It counts every text request, and the
    // ten-million-line test puts a bound on it.
    mutable int64_t Asked = 0;
    int32_t Count() const override { return Lines; }
    void LineText(int32_t i, std::string &out) const override
    {
        ++Asked;
        out = "line " + std::to_string(i);
    }
};

// Records each ShowException message in order. The other dialogs do nothing: Confirm answers no
// and OpenFile gives no file.
class TRecordingDialogs : public TDialogs {
  public:
    std::vector<std::string> Exceptions;
    void ShowMessage(const std::string &) override {}
    bool Confirm(const std::string &, const std::string &) override { return false; }
    void ShowException(const std::string &message) override { Exceptions.push_back(message); }
    std::optional<std::string> OpenFile(const std::string &, const std::string &, const std::string &) override
    {
        return std::nullopt;
    }
};

struct TDialogsScope {
    TRecordingDialogs Boxes;
    // The member initialiser installs Boxes and keeps what SetDialogs returns, so the destructor
    // can put it back.
    TDialogs *Previous = SetDialogs(&Boxes);
    ~TDialogsScope() { SetDialogs(Previous); }
};

} // namespace

TEST(ListBox, UpdateShowsAppendedLinesWithOneReset)
{
    TCountingLines lines;
    TListBox list;
    list.SetLines(&lines);
    QSignalSpy resets(list.Model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(list.Model(), &QAbstractItemModel::rowsInserted);

    list.EndUpdate(); // an end without a begin changes nothing
    EXPECT_EQ(resets.count(), 0);
    list.BeginUpdate();
    // Each LinesChanged inside the update grows the source by one line, but Count stays 0 until
    // EndUpdate.
    for (int i = 0; i < 1000; ++i) {
        ++lines.Lines;
        list.LinesChanged();
    }
    EXPECT_EQ(list.Count(), 0);
    list.EndUpdate();
    EXPECT_EQ(list.Count(), 1000);
    // Ending the update shows all 1000 lines through a single reset and no row inserts.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);

    // Outside an update, appended lines show at once.
    lines.Lines += 2;
    list.LinesChanged();
    EXPECT_EQ(list.Count(), 1002);
    // Growth outside an update arrives as one rowsInserted signal for both new rows, not as a
    // reset.
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(list.Line(1001), "line 1001");
    // Index 1002 is one past the last row and reads as an empty string.
    EXPECT_EQ(list.Line(1002), "");

    list.SetItemIndex(5);
    // Clear empties the list and drops the selection, even though the source still reports 1002
    // lines.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
    lines.Lines = 0;
    list.LinesChanged();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ListBox, SelectionSingleAndMulti)
{
    TCountingLines lines;
    lines.Lines = 8;
    TListBox list;
    list.SetLines(&lines);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(3);
    EXPECT_EQ(list.ItemIndex(), 3);
    list.SelectAll(); // single selection: nothing to do
    EXPECT_EQ(list.SelectedText(), "line 3");
    // Deselecting the current row through the selection model also sets ItemIndex back to -1.
    list.selectionModel()->select(list.Model()->index(3), QItemSelectionModel::Deselect);
    EXPECT_EQ(list.ItemIndex(), -1);

    list.SetMultiSelect(true);
    // Switching to multi-select starts with nothing selected, so SelectedText is empty.
    EXPECT_EQ(list.SelectedText(), "");
    auto select = [&](int row) {
        list.selectionModel()->select(list.Model()->index(row), QItemSelectionModel::Select);
    };
    select(5);
    select(3);
    // Selected lines come back in row order, joined by LF with no trailing break, whatever order
    // they were picked in.
    EXPECT_EQ(list.SelectedText(), "line 3\nline 5");
    list.SelectAll();
    EXPECT_EQ(list.SelectedText(), "line 0\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7");

    TListBox empty;
    empty.SetMultiSelect(true);
    // SelectAll on a list with no source selects nothing and does not fail.
    empty.SelectAll();
    EXPECT_EQ(empty.SelectedText(), "");
}

TEST(ListBox, CtrlCCopiesNothingByItself)
{
    TCountingLines lines;
    lines.Lines = 3;
    TListBox list;
    list.SetLines(&lines);
    list.SetItemIndex(1);
    QGuiApplication::clipboard()->setText("before");
    // Ctrl+C on a selected row leaves the clipboard text unchanged.
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST(ListBox, KeyDownHandlerRunsFirstAndMayTakeTheKey)
{
    TCountingLines lines;
    lines.Lines = 3;
    TListBox list;
    list.SetLines(&lines);
    list.SetItemIndex(0);
    QObject *sender = nullptr;
    int seen = 0;
    Qt::KeyboardModifiers shift;
    bool take = false;
    // The key arrives by reference, and setting it to 0 stops the list from acting on it.
    list.OnKeyDown = [&](QObject *s, int &key, Qt::KeyboardModifiers m) {
        sender = s;
        seen = key;
        shift = m;
        if (take)
            key = 0;
    };
    QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sender, &list);
    EXPECT_EQ(seen, Qt::Key_Down);
    EXPECT_EQ(shift, Qt::ShiftModifier);
    // Shift+Down reached the handler first and, since the handler left the key alone, still moved
    // the selection from 0 to 1.
    EXPECT_EQ(list.ItemIndex(), 1);
    take = true;
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1);
}

TEST(ListBox, TenMillionLinesAskOnlyForTheRowsShown)
{
    TCountingLines lines;
    lines.Lines = 10'000'000;
    TListBox list;
    list.resize(300, 200);
    int drawn = 0;
    // Owner drawing: each call paints one row into its rectangle and fetches only that row's text
    // through Line.
    list.OnDrawItem = [&](TListBox *control, int32_t index, const QRect &rect, bool) {
        ++drawn;
        control->Canvas().SetBrushColor(0xFFFFFF);
        control->Canvas().FillRect(rect);
        control->Canvas().TextRect(rect, 2, rect.top() + 2, control->Line(index));
    };
    list.SetLines(&lines);
    list.show();
    QCoreApplication::processEvents();
    list.scrollToBottom();
    list.viewport()->repaint();
    list.scrollToTop();
    list.viewport()->repaint();
    // This is the number of rows that fit in the viewport plus two partial ones. Draws and text
    // requests across the show, the scroll to the bottom and the scroll back stay within four such
    // screens, so the whole ten million lines are never fetched.
    const int visible = list.viewport()->height() / list.RowHeight() + 2;
    EXPECT_GT(drawn, 0);
    EXPECT_LE(drawn, 4 * visible);
    EXPECT_LE(lines.Asked, 4 * visible);
}

TEST(ListBox, LinesWiderThanTheViewScrollAcross)
{
    // Lines of 100 characters in a list 200 pixels wide.
    class TWideLines : public TLineSource {
      public:
        int32_t Count() const override { return 50; }
        // Each line is ninety-nine W characters followed by one letter, 100 characters in all.
        void LineText(int32_t i, std::string &out) const override { out = std::string(99, 'W') + char('A' + i % 26); }
    } lines;
    TListBox list;
    list.resize(200, 150);
    QRect lastRect;
    list.OnDrawItem = [&](TListBox *control, int32_t index, const QRect &rect, bool) {
        lastRect = rect;
        control->Canvas().SetBrushColor(0xFFFFFF);
        control->Canvas().FillRect(rect);
        control->Canvas().TextRect(rect, 2, rect.top() + 2, control->Line(index));
    };
    list.SetLines(&lines);
    list.show();
    QCoreApplication::processEvents();
    list.viewport()->repaint();
    QCoreApplication::processEvents(); // the range follows the paint
    QScrollBar *across = list.horizontalScrollBar();
    const int textWidth = list.fontMetrics().horizontalAdvance(QString(100, 'W'));
    // The scroll range plus the visible width must reach at least the pixel width of 100 W
    // characters.
    EXPECT_GE(across->maximum() + list.viewport()->width(), textWidth);

    // Scrolled to the end, a row's rectangle still covers the whole view.
    across->setValue(across->maximum());
    list.viewport()->repaint();
    // Even scrolled to the far right, the row rectangle starts at content x 0 and reaches past the
    // right edge of the view.
    EXPECT_EQ(lastRect.left(), 0);
    EXPECT_GE(lastRect.right() + 1, across->value() + list.viewport()->width());

    // New lines start again from the left.
    TCountingLines narrow;
    narrow.Lines = 3;
    list.SetLines(&narrow);
    // A new source resets the horizontal scroll to 0 and leaves no range for short lines.
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(across->maximum(), 0);
}

TEST(ListBox, RowHeightFollowsTheFont)
{
    TListBox list;
    for (int pixels : {10, 13, 20}) {
        QFont font = list.font();
        font.setPixelSize(pixels);
        list.setFont(font);
        // The row height is the font's line spacing plus 2 pixels and follows each font change,
        // until SetItemHeight sets a fixed value.
        EXPECT_EQ(list.RowHeight(), QFontMetrics(font).lineSpacing() + 2);
    }
    list.SetItemHeight(7);
    EXPECT_EQ(list.RowHeight(), 7);
}

TEST(MenuItem, ClickRunsOnlyWhileEnabledAndNeverChangesTheMark)
{
    for (bool enabled : {true, false})
        for (bool checked : {true, false}) {
            QAction action("&Item");
            action.setCheckable(true);
            TMenuItem item(&action);
            item.SetChecked(checked);
            item.SetEnabled(enabled);
            int runs = 0;
            item.OnClick = [&] { ++runs; };
            // Click and a user trigger each run OnClick only while the item is enabled, and
            // neither one flips the checkable action's mark.
            item.Click();
            action.trigger(); // as the user picks it
            EXPECT_EQ(runs, enabled ? 2 : 0);
            EXPECT_EQ(item.Checked(), checked);
            EXPECT_EQ(action.isChecked(), checked);
        }
}

TEST(MenuItem, MenuBarShowsTheHintOfTheMenuUnderTheMouse)
{
    QMenuBar bar;
    QMenu *help = bar.addMenu("&Help");
    help->menuAction()->setStatusTip("About this Program ...");
    QMenu *file = bar.addMenu("&File");
    // Installs the hint handling on the bar. Hints are switched on for the test, and the earlier
    // setting is restored at the end.
    ShowMenuBarHints(&bar);
    const bool hints = ShowHint();
    SetShowHint(true);
    bar.show();
    QCoreApplication::processEvents();
    // Sends a tooltip event at the centre of a menu title and returns the tip text Qt then holds.
    const auto hintAt = [&](QAction *action) {
        const QPoint at = bar.actionGeometry(action).center();
        QHelpEvent event(QEvent::ToolTip, at, bar.mapToGlobal(at));
        QCoreApplication::sendEvent(&bar, &event);
        return QToolTip::text();
    };
    EXPECT_EQ(hintAt(file->menuAction()), ""); // no hint, no tip
    EXPECT_EQ(hintAt(help->menuAction()), "About this Program ...");
    SetShowHint(hints);
}

TEST(MenuItem, OnlyTheHandlerSetsTheMark)
{
    QAction action("&Item");
    action.setCheckable(true);
    TMenuItem item(&action);
    // The handler toggles the mark itself, and each trigger must leave it exactly as the handler
    // set it.
    item.OnClick = [&] { item.SetChecked(!item.Checked()); };
    action.trigger();
    EXPECT_TRUE(item.Checked());
    EXPECT_TRUE(action.isChecked());
    action.trigger();
    EXPECT_FALSE(action.isChecked());

    QAction separator("-");
    // An action whose text is a single dash reads as a separator.
    EXPECT_TRUE(TMenuItem(&separator).IsSeparator());
}

TEST(StandardExceptionDialog, ShowsWhatLeavesAHandlerAndTheProgramGoesOn)
{
    TDialogsScope scope;
    QAction action("&Item");
    TMenuItem item(&action);
    // Each of these throws out of a menu handler. The expected list shows that std::bad_alloc is
    // shown as Out of memory and the others with their own message.
    const std::vector<std::function<void()>> throws = {
        [] { throw EInOutError("Access denied"); },
        [] { throw Exception("AWS Headers do not match - try next"); },
        [] { throw std::bad_alloc(); },
        [] { throw std::runtime_error("runtime"); },
    };
    for (const auto &thrower : throws) {
        item.OnClick = thrower;
        action.trigger();
    }
    // Through the event loop: a handler run from a timer.
    QTimer::singleShot(0, [] { throw Exception("from the event loop"); });
    QCoreApplication::processEvents();
    const std::vector<std::string> expected = {"Access denied", "AWS Headers do not match - try next", "Out of memory",
                                               "runtime", "from the event loop"};
    // Every exception, including the one from the timer, reached the recording dialogs in order
    // without ending the test.
    EXPECT_EQ(scope.Boxes.Exceptions, expected);
    // Click() leaves the exception to its caller.
    item.OnClick = [] { throw Exception("to the caller"); };
    EXPECT_THROW(item.Click(), Exception);
}

TEST(QtDialogs, OpenFilterInQtForm)
{
    // The filter is a list of description|pattern pairs separated by bars. *.* becomes *, and a
    // description without parentheses gets its patterns appended, with semicolons turned into
    // spaces. An entry without a pattern is dropped.
    const std::pair<const char *, QStringList> cases[] = {
        {"CDC/SIMH Virtual Tape Format (*.tap)|*.tap|HET Compressed Format (*.het)|*.het|"
         "AWS Virtual Tape Format (*.aws)|*.aws|Any file (*.*)|*.*",
         {"CDC/SIMH Virtual Tape Format (*.tap)", "HET Compressed Format (*.het)", "AWS Virtual Tape Format (*.aws)",
          "Any file (*)"}},
        {"Images|*.tap;*.aws", {"Images (*.tap *.aws)"}},
        {"Odd entry without a pattern", {}},
    };
    for (const auto &[filter, expected] : cases)
        EXPECT_EQ(ConvertFilter(filter), expected) << filter;
}

TEST(Application, ScreenCursorAndHints)
{
    // The hourglass is set twice, yet one crDefault removes the override cursor entirely, so the
    // settings are not stacked.
    SetScreenCursor(TCursor::crHourGlass);
    SetScreenCursor(TCursor::crHourGlass);
    EXPECT_EQ(ScreenCursor(), TCursor::crHourGlass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetScreenCursor(TCursor::crDefault);
    EXPECT_EQ(ScreenCursor(), TCursor::crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
