#include "qt/alert_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace vorlith {

namespace {

constexpr char kAlertProperty[] = "vorlith_alert";

// Qt asks the factories, the last installed first, about each class of an object, its own class
// first: a message box or a marked dialog is answered here before Qt's own factory makes it a plain
// dialog.
QAccessibleInterface* alert_interface(const QString& class_name, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !(class_name == QLatin1String("QMessageBox") || widget->property(kAlertProperty).toBool()))
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::AlertMessage);
}

} // namespace

void tell_message_boxes_as_alerts() {
    static const bool installed = (QAccessible::installFactory(&alert_interface), true);
    (void)installed;
}

void mark_as_alert(QWidget& box) {
    tell_message_boxes_as_alerts();
    box.setProperty(kAlertProperty, true);
}

} // namespace vorlith
