#include "qt/open_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace vorlith {

namespace {

// "*.*" stands for every file; on POSIX systems it would hide the names without a dot. The
// description is kept as it is shown, the working pattern follows in a second pair of brackets,
// which the dialog hides.
QString name_filter(const FileType& type) {
    // Several patterns are separated by ";" as the Windows dialog takes them; Qt's by blanks.
    const QString pattern =
        type.pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(type.pattern).replace(';', ' ');
    return QString::fromStdString(type.description) + QLatin1String(" (") + pattern + QLatin1Char(')');
}

} // namespace

std::optional<std::string> FileOpenDialog::execute(const OpenDialogSettings& settings) {
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.file_must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const FileType& type : settings.file_types)
        filters << name_filter(type);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix(QString::fromStdString(settings.default_extension));
    dialog.selectFile(QString::fromStdString(settings.file_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

} // namespace vorlith
