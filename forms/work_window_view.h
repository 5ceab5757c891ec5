#pragma once

#include "core/procedure_window.h"
#include "forms/open_dialog_settings.h"
#include "forms/progress_view.h"
#include "forms/taskbar_view.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// What the logic of a work window (the split and the join window) and the procedure that it runs
// need of the window, the same for both: its status log, its modal boxes and dialog, the help
// request, closing, and the progress window. Each window library implements it once for both
// windows; a window's edit fields are its own view (FieldsView). Texts and names are UTF-8; a
// window library that works in another encoding converts at its edge (the Windows one with
// core/files/win32_text.h).
class WorkWindowView {
public:
    virtual ~WorkWindowView() = default;

    // clear_log: empties the status log.
    virtual void clear_log() = 0;
    // append_line: appends one line at the end of the status log.
    virtual void append_line(const std::string& line) = 0;
    // append_lines: appends `lines` in their order at the end of the status log, as append_line
    // would one by one; a window library that can do it in one go does.
    virtual void append_lines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            append_line(line);
    }
    // notice: the modal notice with one OK button; returns once it is dismissed. A carriage
    // return ("\r") in `text` starts a new line.
    virtual void notice(const std::string& text) = 0;
    // failure_prompt: the failure prompt's modal box showing `message`, with the buttons "Cancel",
    // "&Abort" and "&Retry"; gives the button chosen (Esc, the close box and a box that ends
    // without an answer: Cancel).
    virtual RetryChoice failure_prompt(const std::string& message) = 0;
    // question: a modal box showing `text` (a carriage return starts a new line) with the buttons
    // "&Yes" and "&No", the focus on "No"; true for Yes. Esc, the close box and a box that ends
    // without an answer: No.
    virtual bool question(const std::string& text) = 0;
    // choose_file: shows the window's file-open dialog modally with `settings`. Gives the full path
    // (folder and name) of the file that the user confirmed, or nothing when they cancelled.
    virtual std::optional<std::string> choose_file(const OpenDialogSettings& settings) = 0;
    // open_help: the help request at `topic`, made in this window's name.
    virtual void open_help(const std::string& topic) = 0;
    // close: closes the window with the modal result cancel, as its Cancel button and close box do.
    virtual void close() = 0;
    // open_progress: makes the progress window of a long run over this window, not yet shown.
    // While it is shown it takes input alone. `cancel` is to be called when the user gives the
    // run up there (its Cancel button, Esc, its close box).
    virtual std::unique_ptr<ProgressView> open_progress(std::function<void()> cancel) = 0;
    // taskbar: the program's taskbar button or launcher entry, as this window's runs show there;
    // by default nothing shows.
    virtual TaskbarView& taskbar() { return no_taskbar(); }
};

// The edit fields of a window, named by `Field`, as its logic reads and writes them.
template <class Field> class FieldsView {
public:
    virtual ~FieldsView() = default;
    // text: the field's exact text, possibly empty.
    virtual std::string text(Field field) const = 0;
    // set_text: replaces the field's whole text; raises no exit event and moves no focus.
    virtual void set_text(Field field, const std::string& text) = 0;
};

} // namespace vorlith
