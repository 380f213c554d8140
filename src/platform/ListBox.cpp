#include "ListBox.h"

#include "Application.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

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
    FPainter.drawText(x, y + metrics.ascent(), QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    FPainter.restore();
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

class TDrawDelegate : public QStyledItemDelegate
{
  public:
    explicit TDrawDelegate(TListBox *owner) : QStyledItemDelegate(owner), FOwner(owner) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setFont(FOwner->font());
        TCanvas canvas(*painter);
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
        // The view makes every row as wide as itself.
        return QSize(1, FOwner->RowHeight());
    }

  private:
    TListBox *FOwner;
};

TListBox::TListBox(QWidget *parent) : QListView(parent), FModel(new TLineModel(this))
{
    setModel(FModel);
    setItemDelegate(new TDrawDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    doItemsLayout();
}

int TListBox::RowHeight() const
{
    return FItemHeight > 0 ? FItemHeight : fontMetrics().lineSpacing();
}

void TListBox::Click()
{
    if (OnClick)
        RunHandler(OnClick);
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    // A list box's click also follows the selection moved by keyboard.
    const int32_t before = ItemIndex();
    QListView::keyPressEvent(event);
    if (ItemIndex() != before)
        Click();
}

void TListBox::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Click();
}

void TListBox::changeEvent(QEvent *event)
{
    // The row height follows the font.
    if (event->type() == QEvent::FontChange)
        doItemsLayout();
    QListView::changeEvent(event);
}
