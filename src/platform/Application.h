#pragma once
// The application object and the few application-wide services: the one
// place where exceptions that leave an event handler are caught and shown,
// the hint switch, the screen cursor, servicing events once, bringing the
// program to the front, and window titles that show text as it is.

#include <QApplication>

#include <exception>
#include <functional>
#include <string>

class TApplication : public QApplication {
  public:
    TApplication(int &argc, char **argv);
    // Every event passes here: an exception that leaves a handler goes to the
    // standard exception dialog and the program goes on.
    bool notify(QObject *receiver, QEvent *event) override;
};

// The text the exception dialog shows for an exception.
std::string ExceptionMessage(std::exception_ptr error);

// Runs an event handler; an exception that leaves it is shown through
// Dialogs().ShowException and goes no further.
void RunHandler(const std::function<void()> &handler);

// Hints (tool tips) are shown only while switched on.
void SetShowHint(bool on);
bool ShowHint();

enum class TCursor { crDefault, crHourGlass };
void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

// Services pending window events once.
void ProcessMessages();

// Brings the program's window to the front.
void BringToFront(QWidget *window);

// A window title that shows text unchanged: Qt takes "[*]" in a title for
// the place of the modified mark, so a file name could lose it.
QString LiteralTitle(const QString &text);
