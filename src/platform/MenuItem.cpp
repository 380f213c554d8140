/*
 * Wraps a QAction so that its trigger runs the item's OnClick only while enabled, and its check
 * mark follows only SetChecked. The constructor turns a "-" caption into a separator, copies the
 * status tip into the tool tip, and routes the action's triggered signal to Triggered, which puts
 * back the stored check state before handing Click to RunHandler. A separate event filter gives a
 * menu bar tool tips taken from its actions' status tips.
 */
#include "MenuItem.h"

#include "Application.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolTip>

// FChecked starts from the action's own state, so an item made over a checked action reports
// Checked as true.
TMenuItem::TMenuItem(QAction *action, QObject *parent) : QObject(parent), FAction(action), FChecked(action->isChecked())
{
    if (action->text() == "-") {
        action->setSeparator(true);
        action->setText(QString()); // some styles draw a separator's text
    }
    // The hint is kept as the status tip (which has no default) and shown as the tool tip.
    if (!action->statusTip().isEmpty())
        action->setToolTip(action->statusTip());
    connect(action, &QAction::triggered, this, &TMenuItem::Triggered);
}

std::string TMenuItem::Caption() const
{
    return IsSeparator() ? "-" : FAction->text().toStdString();
}

std::string TMenuItem::Hint() const
{
    return FAction->statusTip().toStdString();
}

bool TMenuItem::IsSeparator() const
{
    return FAction->isSeparator();
}

void TMenuItem::SetChecked(bool checked)
{
    FChecked = checked;
    // Blocking the action's signals keeps setChecked from sending toggled to its listeners while
    // the mark is set.
    const QSignalBlocker blocker(FAction);
    FAction->setChecked(checked);
}

bool TMenuItem::Enabled() const
{
    return FAction->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled)
{
    FAction->setEnabled(enabled);
}

bool TMenuItem::Visible() const
{
    return FAction->isVisible();
}

void TMenuItem::Click()
{
    if (Enabled() && OnClick)
        OnClick();
}

void TMenuItem::Triggered()
{
    // Only the handlers set the check mark.
    SetChecked(FChecked);
    RunHandler([this] { Click(); });
}

namespace {

class TMenuBarHints : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        // The cast holds only because ShowMenuBarHints installs this filter on menu bars alone.
        auto *bar = static_cast<QMenuBar *>(watched);
        const auto *help = static_cast<QHelpEvent *>(event);
        const QAction *action = bar->actionAt(help->pos());
        if (action && !action->statusTip().isEmpty())
            QToolTip::showText(help->globalPos(), action->statusTip(), bar);
        else
            QToolTip::hideText();
        // Every tool tip event is taken, shown or hidden, so the bar never runs its own tool tip
        // handling; other events pass on.
        return true;
    }
};

} // namespace

void ShowMenuBarHints(QMenuBar *bar)
{
    // The filter is parented to the bar and so is deleted with it.
    bar->installEventFilter(new TMenuBarHints(bar));
}
