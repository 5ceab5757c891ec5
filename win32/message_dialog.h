#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorlith::win32 {

// One button of a message dialog: its caption ("&" marks its accelerator letter) and the answer
// that pressing it gives, which is also its control id (IDOK, IDCANCEL, IDABORT, IDRETRY ...).
struct DialogButton {
    std::wstring caption;
    int answer;
};

// show_message_dialog: the modal box behind the notice, the failure prompt and the question.
// Caption: the application title; no icon; `text` wrapped at blanks to at most half the screen's
// width, a carriage return starting a new line; one row of equally wide buttons, centred under the
// text, the focus on the one numbered `focused` (from 0). Enter and Space press the focused
// button, Tab moves between them, a button's accelerator letter answers with or without Alt, Esc
// and the close box answer `escape_answer`. Centred on the screen; the program's other windows take
// no input meanwhile, and the window that was active is active again afterwards. Gives the answer,
// or nothing when the box ended without one because the application was told to end while it was
// up.
std::optional<int> show_message_dialog(const std::wstring& text, const std::vector<DialogButton>& buttons,
                                       int escape_answer, std::size_t focused = 0);

} // namespace vorlith::win32
