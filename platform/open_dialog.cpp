#include "platform/open_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace vorlith {

namespace {

// "*.*" stands for every file; on POSIX systems it would hide the names without a dot. The
// description is kept as it is shown, the working pattern follows in a second pair of brackets,
// which the dialog hides.
QString name_filter(const FileType& type) {
    const QString pattern = type.pattern == QLatin1String("*.*") ? QStringLiteral("*") : type.pattern;
    return type.description + QLatin1String(" (") + pattern + QLatin1Char(')');
}

} // namespace

FileOpenDialog::FileOpenDialog(QWidget* owner, OpenDialogSettings settings)
    : owner_(owner), settings_(std::move(settings)) {}

std::optional<QString> FileOpenDialog::execute(const QString& file_name) {
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(settings_.file_must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const FileType& type : settings_.file_types)
        filters << name_filter(type);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix(settings_.default_extension);
    dialog.selectFile(file_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().front());
}

} // namespace vorlith
