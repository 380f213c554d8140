#pragma once
// An owner-drawn list box of fixed row height over a TLineSource.
//
// The lines live in the source; the list box shows the number of lines it
// last took from it. Lines appended to the source show after LinesChanged(),
// or, between BeginUpdate and EndUpdate, all at once with one model reset at
// EndUpdate. The view asks only for the rows it paints, so ten million lines
// cost the source's memory and no more.
//
// The view is a QAbstractItemView whose geometry is arithmetic (row = top
// row + y / row height): QListView lays out every row after a reset, half a
// second for ten million lines.

#include "LineSource.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <string>

class QPainter;

// A colour as $BBGGRR: blue in the high byte, red in the low byte.
using TColor = uint32_t;
QColor ToQColor(TColor color);

// The painting surface of a row while the list box's draw handler runs.
class TCanvas {
  public:
    // extent, when given, grows to the right edge of every text drawn.
    explicit TCanvas(QPainter &painter, int *extent = nullptr) : FPainter(painter), FExtent(extent) {}
    void SetBrushColor(TColor color) { FBrush = color; }
    void SetFontColor(TColor color) { FFont = color; }
    void FillRect(const QRect &rect);
    // Draws text with its top-left corner at x, y, clipped to clip.
    void TextRect(const QRect &clip, int x, int y, const std::string &text);

  private:
    QPainter &FPainter;
    int *FExtent;
    TColor FBrush = 0xFFFFFF;
    TColor FFont = 0;
};

class TLineModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;
    void SetSource(const TLineSource *source);
    const TLineSource *Source() const { return FSource; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;

    // Takes the source's count again with one reset.
    void Reset();
    // Shows no lines, whatever the source holds.
    void Empty();
    // Takes lines appended since the last count; a shorter source resets.
    void Sync();

  private:
    int SourceCount() const { return FSource ? FSource->Count() : 0; }

    const TLineSource *FSource = nullptr;
    int FCount = 0;
};

class TListBox : public QAbstractItemView {
    Q_OBJECT
  public:
    explicit TListBox(QWidget *parent = nullptr);

    // The lines shown (not owned); null shows none.
    void SetLines(const TLineSource *lines);
    TLineModel *Model() const { return FModel; }

    // The lines shown now.
    int32_t Count() const { return FModel->rowCount(); }
    std::string Line(int32_t index) const;
    // Line's text into out (empty when out of range).
    void LineText(int32_t index, std::string &out) const;

    // The selected row (the focused one with multi-selection), or -1.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t index);
    bool MultiSelect() const { return selectionMode() == ExtendedSelection; }
    void SetMultiSelect(bool on);
    // The selected lines in list order, joined by LF, no LF after the last.
    std::string SelectedText() const;
    void SelectAll();

    // Empties the list: no lines, no selection. Its owner empties the source.
    void Clear();
    // The source has new lines (shown at once unless an update is running).
    void LinesChanged();
    void BeginUpdate() { ++FUpdating; }
    // Ends an update; the last end shows the source's lines with one reset.
    // An end without a begin changes nothing.
    void EndUpdate();
    bool Updating() const { return FUpdating > 0; }

    // 0: the font's line height and room for the text's 2-pixel offset.
    void SetItemHeight(int height);
    int RowHeight() const;

    // The first row shown.
    int32_t TopRow() const;
    // The rows that fit whole in the view (at least 1).
    int32_t VisibleRows() const;

    // The canvas of the row being drawn; valid only inside OnDrawItem.
    TCanvas &Canvas() const { return *FCanvas; }

    std::function<void()> OnClick;
    std::function<void(TListBox *control, int32_t index, const QRect &rect, bool selected)> OnDrawItem;
    // Runs before the list box's own handling of a key. key is Qt's key code
    // (a letter key gives the code of its capital, 'C' = 67); a handler that
    // sets it to 0 takes the key, and the list box does nothing with it.
    std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)> OnKeyDown;

    // Searching by typed letters would visit every line.
    void keyboardSearch(const QString &) override {}

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

    void reset() override;

  protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    friend class TDrawDelegate;
    void Click();
    int32_t RowAt(int y) const;

    TLineModel *FModel;
    QStyledItemDelegate *FDelegate;
    int FUpdating = 0;
    int FItemHeight = 0;
    TCanvas *FCanvas = nullptr;
    // The widest text drawn since the lines were last replaced, in pixels:
    // the horizontal scroll range grows to it as rows are painted, so no
    // line has to be measured before it is shown.
    int FTextExtent = 0;
    int FScrollWidth = 0;
};
