#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

QString FromLocal(const std::string &text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

QString Title()
{
    return QCoreApplication::applicationName();
}

// Qt's file dialog stores its history, last folder, view and sidebar in the
// user's QtProject.conf when it is destroyed, even after a cancel. The
// program writes no settings but its own two files, so the dialog is
// destroyed while Qt's per-user settings point into "/dev/null", where no
// folder or file can be made: the store fails quietly. Qt's per-user folder
// is pointed back right after, so nothing else changes; the dialog still
// reads what other programs stored there when it is made.
struct TDeleteWithoutStoring {
    void operator()(QFileDialog *dialog) const
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
        delete dialog;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
};

} // namespace

QStringList ConvertFilter(const std::string &filter)
{
    const QStringList parts = FromLocal(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        // Qt reads the patterns from the last parentheses; drop a copy of
        // them that the description carries for the reader.
        const QString shown = "(" + pattern + ")";
        if (description.endsWith(shown))
            description = description.chopped(shown.size()).trimmed();
        QStringList patterns = pattern.split(';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            if (p.trimmed() == "*.*")
                p = "*";
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

void TQtDialogs::ShowMessage(const std::string &text)
{
    QMessageBox::information(QApplication::activeWindow(), Title(), FromLocal(text));
}

bool TQtDialogs::Confirm(const std::string &caption, const std::string &text)
{
    return QMessageBox::question(QApplication::activeWindow(), FromLocal(caption), FromLocal(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TQtDialogs::ShowException(const std::string &message)
{
    QMessageBox::critical(QApplication::activeWindow(), Title(), FromLocal(message));
}

std::optional<std::string> TQtDialogs::OpenFile(const std::string &initialDir, const std::string &filter,
                                                const std::string &defaultExt)
{
    const std::unique_ptr<QFileDialog, TDeleteWithoutStoring> dialog(new QFileDialog(QApplication::activeWindow()));
    // A desktop's own dialog keeps its state and recent folders in the
    // desktop's settings; Qt's own is kept from storing anything (above).
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setNameFilters(ConvertFilter(filter));
    QString suffix = FromLocal(defaultExt);
    if (suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog->setDefaultSuffix(suffix);
    if (!initialDir.empty())
        dialog->setDirectory(FromLocal(initialDir));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst().toLocal8Bit().toStdString();
}
