#pragma once

#include <string>

namespace vorlith::win32 {

// show_question_box: the question's box: caption the application title, no icon, `text` wrapped at
// blanks (a carriage return starts a new line), the buttons "&Yes" and "&No" from left to right
// with the focus on "No", so that an Enter typed at once keeps what the question would change. Y
// answers Yes and N No, with or without Alt; Esc, closing the box and a box that ends without an
// answer (the application told to end) answer No. True for Yes.
bool show_question_box(const std::wstring& text);

} // namespace vorlith::win32
