#include "ListBox.h"

#include "Application.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

QColor ToQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void TCanvas::FillRect(const QRect &rect)
{
    FPainter.fillRect(rect, ToQColor(FBrush));
}

void TCanvas::TextRect(const QRect &clip, int x, int y, const std::string &text)
{
    FPainter.save();
    FPainter.setClipRect(clip, Qt::IntersectClip);
    FPainter.setPen(ToQColor(FFont));
    const QFontMetrics metrics(FPainter.font());
    const QString line = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    FPainter.drawText(x, y + metrics.ascent(), line);
    FPainter.restore();
    if (FExtent)
        *FExtent = std::max(*FExtent, x + metrics.horizontalAdvance(line) + 2);
}

// ---------------------------------------------------------------------------

void TLineModel::SetSource(const TLineSource *source)
{
    beginResetModel();
    FSource = source;
    FCount = SourceCount();
    endResetModel();
}

int TLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FCount;
}

QVariant TLineModel::data(const QModelIndex &index, int role) const
{
    // The source may have been emptied before the view heard of it.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= SourceCount())
        return {};
    std::string text;
    FSource->LineText(index.row(), text);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QModelIndex TLineModel::index(int row, int column, const QModelIndex &parent) const
{
    // Cheaper than the base's: no virtual count calls.
    if (row < 0 || row >= FCount || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

void TLineModel::Reset()
{
    beginResetModel();
    FCount = SourceCount();
    endResetModel();
}

void TLineModel::Empty()
{
    beginResetModel();
    FCount = 0;
    endResetModel();
}

void TLineModel::Sync()
{
    const int count = SourceCount();
    if (count == FCount)
        return;
    if (count < FCount) {
        Reset();
        return;
    }
    beginInsertRows({}, FCount, count - 1);
    FCount = count;
    endInsertRows();
}

// ---------------------------------------------------------------------------

class TDrawDelegate : public QStyledItemDelegate {
  public:
    explicit TDrawDelegate(TListBox *owner) : QStyledItemDelegate(owner), FOwner(owner) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setFont(FOwner->font());
        TCanvas canvas(*painter, &FOwner->FTextExtent);
        FOwner->FCanvas = &canvas;
        const bool selected = option.state & QStyle::State_Selected;
        struct Restore {
            TListBox *owner;
            QPainter *painter;
            ~Restore()
            {
                owner->FCanvas = nullptr;
                painter->restore();
            }
        } restore{FOwner, painter};
        if (FOwner->OnDrawItem) {
            FOwner->OnDrawItem(FOwner, index.row(), option.rect, selected);
        } else {
            canvas.SetBrushColor(selected ? 0xD77800 : 0xFFFFFF);
            canvas.FillRect(option.rect);
            canvas.TextRect(option.rect, option.rect.left() + 2, option.rect.top() + 2, FOwner->Line(index.row()));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(FOwner->viewport()->width(), FOwner->RowHeight());
    }

  private:
    TListBox *FOwner;
};

TListBox::TListBox(QWidget *parent)
    : QAbstractItemView(parent), FModel(new TLineModel(this)), FDelegate(new TDrawDelegate(this))
{
    setModel(FModel);
    setItemDelegate(FDelegate);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(20);
    setVerticalScrollMode(ScrollPerItem);
}

// Geometry: the vertical scroll bar's value is the top row; row r lies at
// y = (r - top) * RowHeight() in the viewport.

int32_t TListBox::TopRow() const
{
    return verticalScrollBar()->value();
}

int32_t TListBox::VisibleRows() const
{
    return std::max(1, viewport()->height() / RowHeight());
}

int32_t TListBox::RowAt(int y) const
{
    const int height = RowHeight();
    const int rows = y >= 0 ? y / height : -((-y + height - 1) / height);
    return TopRow() + rows;
}

QRect TListBox::visualRect(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    const int64_t y = static_cast<int64_t>(index.row() - TopRow()) * RowHeight();
    if (y < INT_MIN / 2 || y > INT_MAX / 2)
        return {};
    return QRect(0, static_cast<int>(y), viewport()->width(), RowHeight());
}

void TListBox::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row(), top = TopRow(), visible = VisibleRows();
    int newTop = top;
    switch (hint) {
    case PositionAtTop: newTop = row; break;
    case PositionAtBottom: newTop = row - visible + 1; break;
    case PositionAtCenter: newTop = row - visible / 2; break;
    case EnsureVisible:
        if (row < top)
            newTop = row;
        else if (row >= top + visible)
            newTop = row - visible + 1;
        break;
    }
    verticalScrollBar()->setValue(newTop);
}

QModelIndex TListBox::indexAt(const QPoint &point) const
{
    return FModel->index(RowAt(point.y()));
}

QModelIndex TListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = Count();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return FModel->index(0);
    const int row = current.row(), page = std::max(1, VisibleRows() - 1);
    int next = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious: next = row - 1; break;
    case MoveDown:
    case MoveNext: next = row + 1; break;
    case MovePageUp: next = row - page; break;
    case MovePageDown: next = row + page; break;
    case MoveHome: next = 0; break;
    case MoveEnd: next = count - 1; break;
    case MoveLeft:
    case MoveRight: break;
    }
    return FModel->index(std::clamp(next, 0, count - 1));
}

int TListBox::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

void TListBox::reset()
{
    QAbstractItemView::reset();
    // New lines: the scroll range starts again from what they show.
    FTextExtent = 0;
    FScrollWidth = 0;
    horizontalScrollBar()->setValue(0);
    updateGeometries();
}

int TListBox::verticalOffset() const
{
    // Only used to follow a mouse drag while the view scrolls; clamped for
    // lists beyond the reach of int pixels.
    const int64_t offset = static_cast<int64_t>(TopRow()) * RowHeight();
    return static_cast<int>(std::min<int64_t>(offset, INT_MAX / 2));
}

void TListBox::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const int count = Count();
    if (count == 0)
        return;
    const QRect area = rect.normalized();
    const int first = std::clamp(RowAt(area.top()), 0, count - 1);
    const int last = std::clamp(RowAt(area.bottom()), 0, count - 1);
    selectionModel()->select(QItemSelection(FModel->index(first), FModel->index(last)), command);
}

QRegion TListBox::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const int top = TopRow(), bottom = top + VisibleRows();
    for (const QItemSelectionRange &range : selection) {
        const int first = std::max(range.top(), top), last = std::min(range.bottom(), bottom);
        if (first <= last)
            region += visualRect(FModel->index(first)).united(visualRect(FModel->index(last)));
    }
    return region;
}

void TListBox::updateGeometries()
{
    QScrollBar *bar = verticalScrollBar();
    const int visible = VisibleRows();
    bar->setRange(0, std::max(0, Count() - visible));
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    QScrollBar *across = horizontalScrollBar();
    across->setRange(0, std::max(0, FScrollWidth - viewport()->width()));
    across->setPageStep(viewport()->width());
    QAbstractItemView::updateGeometries();
}

void TListBox::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    viewport()->update();
}

void TListBox::scrollContentsBy(int, int)
{
    // The scroll bar counts rows, not pixels: paint the rows anew.
    viewport()->update();
}

void TListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // Rows are drawn in the list's own coordinates, shifted by the
    // horizontal scroll; a row's rectangle spans what is in view.
    const int across = horizontalOffset();
    painter.translate(-across, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect area = event->rect();
    const int count = Count();
    const int first = std::max(0, RowAt(area.top()));
    const int last = std::min(count - 1, RowAt(area.bottom()));
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = FModel->index(row);
        option.rect = visualRect(index).adjusted(0, 0, across, 0);
        option.state = QStyle::State_Enabled;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == currentIndex() && hasFocus())
            option.state |= QStyle::State_HasFocus;
        FDelegate->paint(&painter, option, index);
    }
    if (FTextExtent > FScrollWidth) {
        FScrollWidth = FTextExtent;
        // Not while painting: the new range may repaint the view.
        QMetaObject::invokeMethod(
            this, [this] { updateGeometries(); }, Qt::QueuedConnection);
    }
}

void TListBox::SetLines(const TLineSource *lines)
{
    FModel->SetSource(lines);
}

std::string TListBox::Line(int32_t index) const
{
    std::string text;
    LineText(index, text);
    return text;
}

void TListBox::LineText(int32_t index, std::string &out) const
{
    out.clear();
    if (index >= 0 && index < Count() && index < FModel->Source()->Count())
        FModel->Source()->LineText(index, out);
}

int32_t TListBox::ItemIndex() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return -1;
    // A single-selection list has no item index when its row was deselected.
    if (!MultiSelect() && !selectionModel()->isSelected(current))
        return -1;
    return current.row();
}

void TListBox::SetItemIndex(int32_t index)
{
    if (index < 0 || index >= Count()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex item = FModel->index(index);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    scrollTo(item);
}

void TListBox::SetMultiSelect(bool on)
{
    setSelectionMode(on ? ExtendedSelection : SingleSelection);
}

std::string TListBox::SelectedText() const
{
    QModelIndexList rows = selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::string text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += Line(rows[i].row());
    }
    return text;
}

void TListBox::SelectAll()
{
    if (MultiSelect() && Count() > 0)
        selectAll();
}

void TListBox::Clear()
{
    FModel->Empty();
}

void TListBox::LinesChanged()
{
    if (!Updating())
        FModel->Sync();
}

void TListBox::EndUpdate()
{
    if (FUpdating == 0)
        return;
    if (--FUpdating == 0)
        FModel->Reset();
}

void TListBox::SetItemHeight(int height)
{
    FItemHeight = height;
    updateGeometries();
    viewport()->update();
}

int TListBox::RowHeight() const
{
    // The rows' text sits 2 pixels below the row's top; 2 more pixels keep
    // the descenders of the last line of glyphs inside the row.
    return FItemHeight > 0 ? FItemHeight : fontMetrics().lineSpacing() + 2;
}

void TListBox::Click()
{
    if (OnClick)
        RunHandler(OnClick);
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown) {
        int key = event->key();
        RunHandler([&] { OnKeyDown(this, key, event->modifiers()); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    // The item view would copy the current line to the clipboard on its
    // own; a list box has no copy command of its own (its owner may have).
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    // A list box's click also follows the selection moved by keyboard.
    const int32_t before = ItemIndex();
    QAbstractItemView::keyPressEvent(event);
    if (ItemIndex() != before)
        Click();
}

// Only the left button selects. The item view would move the current row,
// and often the selection, on any button: a right click would then show a
// row that is not the one dumped, or throw away lines picked for copying.
// A drag selects only while the left button is held, so moves need nothing.
void TListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QAbstractItemView::mousePressEvent(event);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QAbstractItemView::mouseDoubleClickEvent(event);
}

void TListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The item view's release of any button ends a left drag, or makes the
    // selection a left press put off, before the left button is up.
    if (event->button() != Qt::LeftButton)
        return;
    QAbstractItemView::mouseReleaseEvent(event);
    Click();
}

void TListBox::changeEvent(QEvent *event)
{
    // The row height follows the font.
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometries();
        viewport()->update();
    }
}
