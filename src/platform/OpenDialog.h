#pragma once
// The open-file dialog component: design values plus Execute, which goes
// through the dialog interface so that tests can answer it.

#include "Dialogs.h"

#include <string>

class TOpenDialog {
  public:
    std::string Filter;
    std::string DefaultExt;
    std::string InitialDir;
    std::string FileName;

    // Runs the dialog; true when the user confirms, with FileName set.
    bool Execute()
    {
        const auto chosen = Dialogs().OpenFile(InitialDir, Filter, DefaultExt);
        if (!chosen)
            return false;
        FileName = *chosen;
        return true;
    }
};
