#pragma once

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace vorlith {

// One entry of a file-open dialog's list of file types.
struct FileType {
    QString description; // shown as it stands, e.g. "All Files (*.*)"
    QString pattern;     // e.g. "*.*"; "*.*" means every file, dotted or not
};

// The stored settings of a window's file-open dialog.
struct OpenDialogSettings {
    std::vector<FileType> file_types; // the first one is selected when the dialog opens
    QString default_extension;        // given to a name typed without one; empty: none
    bool file_must_exist = false;     // the file and its folder must exist
};

// A window's file-open dialog, one object for the window's whole life. Windows reach the dialog
// only through this, so that tests can put a scripted one in its place.
class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    // execute: shows the dialog modally with `file_name` in its name field and waits. Returns the
    // full path (folder and name) of the file the user confirmed, or nothing when they cancelled.
    virtual std::optional<QString> execute(const QString& file_name) = 0;
};

// The system's file-open dialog, owned by `owner`'s window.
class FileOpenDialog final : public OpenDialog {
public:
    FileOpenDialog(QWidget* owner, OpenDialogSettings settings);
    std::optional<QString> execute(const QString& file_name) override;

private:
    QWidget* owner_;
    OpenDialogSettings settings_;
};

} // namespace vorlith
