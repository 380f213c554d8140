#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString FromLocal(const std::string &text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

QString Title()
{
    return QCoreApplication::applicationName();
}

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
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setNameFilters(ConvertFilter(filter));
    QString suffix = FromLocal(defaultExt);
    if (suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (!initialDir.empty())
        dialog.setDirectory(FromLocal(initialDir));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toLocal8Bit().toStdString();
}
