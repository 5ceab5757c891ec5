#include "qt/question_box.h"

#include "qt/message_dialog.h"

namespace vorlith {

namespace {

// The buttons' results: neither 0 nor 1, the results of a box that ended without an answer.
enum ButtonResult { kYes = 6, kNo = 7 };

} // namespace

bool show_question_box(const QString& text) {
    return show_message_dialog(text, {{QStringLiteral("&Yes"), kYes}, {QStringLiteral("&No"), kNo}}, kNo, 1) == kYes;
}

} // namespace vorlith
