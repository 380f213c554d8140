#pragma once
// The modal boxes on Qt widgets.

#include "Dialogs.h"

#include <QString>
#include <QStringList>

class TQtDialogs : public TDialogs {
  public:
    void ShowMessage(const std::string &text) override;
    bool Confirm(const std::string &caption, const std::string &text) override;
    void ShowException(const std::string &message) override;
    std::optional<std::string> OpenFile(const std::string &initialDir, const std::string &filter,
                                        const std::string &defaultExt) override;
};

// "description|pattern|..." as Qt name filters. Patterns are separated by
// ';' in the source and by blanks in Qt; "*.*" means any file, which Qt
// writes "*" (its "*.*" needs a dot in the name).
QStringList ConvertFilter(const std::string &filter);
