#pragma once

#include "forms/open_dialog_settings.h"

#include <optional>
#include <string>

class QWidget;

namespace vorlith {

// A window's file-open dialog, one object for the window's whole life. Windows reach the dialog
// only through this, so that tests can put a scripted one in its place.
class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    // execute: shows the dialog modally with `settings` and waits. Returns the full path (folder
    // and name, UTF-8) of the file the user confirmed, or nothing when they cancelled.
    virtual std::optional<std::string> execute(const OpenDialogSettings& settings) = 0;
};

// The system's file-open dialog, owned by `owner`'s window.
class FileOpenDialog final : public OpenDialog {
public:
    explicit FileOpenDialog(QWidget* owner) : owner_(owner) {}
    std::optional<std::string> execute(const OpenDialogSettings& settings) override;

private:
    QWidget* owner_;
};

} // namespace vorlith
