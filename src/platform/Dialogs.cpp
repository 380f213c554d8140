/*
 * Holds the process-wide dialogs pointer. It starts at a console fallback that prints to stderr,
 * declines every confirmation and cancels every file choice.
 */
#include "Dialogs.h"

#include <cstdio>

namespace {

// Until the program installs its boxes: write to the error stream, answer No.
class TConsoleDialogs : public TDialogs {
  public:
    void ShowMessage(const std::string &text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    bool Confirm(const std::string &, const std::string &text) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        return false;
    }
    void ShowException(const std::string &message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
    std::optional<std::string> OpenFile(const std::string &, const std::string &, const std::string &) override
    {
        return std::nullopt;
    }
};

TConsoleDialogs GConsole;
TDialogs *GDialogs = &GConsole;

} // namespace

TDialogs &Dialogs()
{
    return *GDialogs;
}

TDialogs *SetDialogs(TDialogs *dialogs)
{
    TDialogs *previous = GDialogs;
    // A null argument restores the console fallback, so Dialogs() never dereferences null; the
    // previous value returned may be that fallback.
    GDialogs = dialogs ? dialogs : &GConsole;
    return previous;
}
