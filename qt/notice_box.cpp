/*
 * Wraps the message dialog with a single button; kOk is also the escape answer, so the result
 * tells nothing and is dropped.
 */
#include "qt/notice_box.h"

#include "qt/message_dialog.h"

namespace vorlith {

void show_notice(const QString& text) {
    constexpr int kOk = 1;
    show_message_dialog(text, {{QStringLiteral("OK"), kOk}}, kOk);
}

} // namespace vorlith
