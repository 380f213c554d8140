#pragma once
// A menu item over a QAction. Its click operation runs OnClick only while
// the item is enabled, and nothing but SetChecked changes its check mark:
// a checkable QAction flips itself before it reports the trigger, and the
// item undoes that.

#include <QObject>

#include <functional>
#include <string>

class QAction;

class TMenuItem : public QObject {
    Q_OBJECT
  public:
    // A caption of "-" makes the item a separator.
    explicit TMenuItem(QAction *action, QObject *parent = nullptr);

    QAction *Action() const { return FAction; }
    std::string Caption() const;
    std::string Hint() const;
    bool IsSeparator() const;

    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;

    // Runs OnClick while the item is enabled; an exception goes to the caller.
    void Click();

    std::function<void()> OnClick;

  private:
    void Triggered();

    QAction *FAction;
    bool FChecked;
};

class QMenuBar;
// A menu bar shows no tool tips of its own: this shows the hint of the menu
// under the mouse, as for the items inside the menus.
void ShowMenuBarHints(QMenuBar *bar);
