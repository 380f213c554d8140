/*
 * Sends every Qt event through one exception barrier and drops tool tips while the hint switch is
 * off. It also keeps the wait cursor in step with one flag and escapes window titles. The hint and
 * cursor state live in two file-level flags that the setters and getters share.
 */
#include "Application.h"

#include "Dialogs.h"
#include "Exceptions.h"

#include <QEvent>
#include <QWidget>
#include <new>

namespace {
bool GShowHint = false;
bool GHourGlass = false;
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Returning true marks the tool tip as handled, so no tip appears while hints are off.
    if (event->type() == QEvent::ToolTip && !GShowHint)
        return true;
    bool result = false;
    // notify's result is captured by reference; when the handler throws, result stays false after
    // the dialog has been shown.
    RunHandler([&] { result = QApplication::notify(receiver, event); });
    return result;
}

std::string ExceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.Message();
    } catch (const std::bad_alloc &) {
        return OutOfMemoryText;
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void RunHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        Dialogs().ShowException(ExceptionMessage(std::current_exception()));
    }
}

void SetShowHint(bool on)
{
    GShowHint = on;
}

bool ShowHint()
{
    return GShowHint;
}

void SetScreenCursor(TCursor cursor)
{
    const bool hourGlass = cursor == TCursor::crHourGlass;
    // Qt stacks override cursors; tracking the flag pairs each set with exactly one restore, so
    // repeated hourglass calls do not pile up.
    if (hourGlass == GHourGlass)
        return;
    GHourGlass = hourGlass;
    if (hourGlass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

TCursor ScreenCursor()
{
    return GHourGlass ? TCursor::crHourGlass : TCursor::crDefault;
}

void ProcessMessages()
{
    QCoreApplication::processEvents();
}

void BringToFront(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

QString LiteralTitle(const QString &text)
{
    // Qt shows "[*][*]" as one "[*]", and a doubled run loses no mark.
    QString title = text;
    // For example, "a[*]b" becomes "a[*][*]b", which Qt shows as "a[*]b".
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
