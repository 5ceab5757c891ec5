#include "qt/exit_event.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace vorlith {

ExitEvent::ExitEvent(QWidget* field) : QObject(field) {
    field->installEventFilter(this);
}

bool ExitEvent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
        return false;
    // The new focus widget is already current when the old one hears of the move.
    const QWidget* field = static_cast<QWidget*>(watched);
    const QPointer<QWidget> next = QApplication::focusWidget();
    if (!next || next == field || next->window() != field->window())
        return false;

    const bool pressed = QGuiApplication::mouseButtons() & Qt::LeftButton;
    emit exited();
    // A field entered from the keyboard has its text selected for typing over. A box shown by the
    // handler took the keyboard before the field heard of its entry, and gave it back as a window
    // activation, which selects nothing: select it here.
    if (reason != Qt::MouseFocusReason)
        if (auto* entered = qobject_cast<QLineEdit*>(next.data()))
            entered->selectAll();
    // A box shown by the handler took the release of the press that moved the focus, and the
    // press reaches the pressed control only after this. A release away from the control ends that
    // press without a click, instead of leaving the control held down.
    if (reason == Qt::MouseFocusReason && pressed && next && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        const QPointF away(-1, -1);
        QCoreApplication::postEvent(next, new QMouseEvent(QEvent::MouseButtonRelease, away, next->mapToGlobal(away),
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    return false;
}

} // namespace vorlith
