#pragma once
// Every modal box of the program goes through this interface, so that a test
// can answer it without a display. The Qt implementation is installed by the
// program's entry; tests install their own.

#include <optional>
#include <string>

class TDialogs {
  public:
    virtual ~TDialogs() = default;
    // A text with one OK button and the toolkit's default caption.
    virtual void ShowMessage(const std::string &text) = 0;
    // A caption, a text and the buttons Yes and No; true for Yes.
    virtual bool Confirm(const std::string &caption, const std::string &text) = 0;
    // The standard exception dialog: shows the message of an exception that
    // left an event handler.
    virtual void ShowException(const std::string &message) = 0;
    // The open-file dialog. filter is "description|pattern|..."; returns the
    // chosen file's full path, or nothing when cancelled.
    virtual std::optional<std::string> OpenFile(const std::string &initialDir, const std::string &filter,
                                                const std::string &defaultExt) = 0;
};

// The dialogs in use; never null once the program or a test has set them.
TDialogs &Dialogs();
// Installs dialogs (not owned); returns the previous ones.
TDialogs *SetDialogs(TDialogs *dialogs);
