#include "platform/exit_event.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace vorlith {

ExitEvent::ExitEvent(QWidget* field) : QObject(field) {
    field->installEventFilter(this);
}

bool ExitEvent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
        break;
    default:
        return false;
    }
    // The new focus widget is already current when the old one hears of the move.
    const QWidget* field = static_cast<QWidget*>(watched);
    const QWidget* next = QApplication::focusWidget();
    if (next && next != field && next->window() == field->window())
        emit exited();
    return false;
}

} // namespace vorlith
