/*
 * Shows a message in a modal error box and returns once it is closed.
 */
#include "platform/error_box.h"

#include "platform/application_title.h"
#include "rules/error_text.h"

#include <QApplication>
#include <QMessageBox>

namespace vorlith {

void show_error_box(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, application_title(), QString::fromStdString(error_box_text(message)),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Keeps Qt from taking tags in the message for rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace vorlith
