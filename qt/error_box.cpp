#include "qt/error_box.h"

#include "core/error_text.h"
#include "qt/alert_role.h"
#include "qt/application_title.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace vorlith {

void show_error_box(const std::string& message) {
    const QPointer<QWidget> was_active = QApplication::activeWindow();
    tell_message_boxes_as_alerts();
    QMessageBox box(QMessageBox::Critical, application_title(), QString::fromStdString(error_box_text(message)),
                    QMessageBox::Ok, was_active);
    box.setTextFormat(Qt::PlainText);
    // A screen reader announces the box by its title and reads this with it, as for a notice.
    box.setAccessibleDescription(box.text());
    box.exec();
    if (was_active && was_active->isVisible())
        was_active->activateWindow();
}

} // namespace vorlith
