/*
 * Both functions share the application name held by QCoreApplication; no copy is kept here.
 */
#include "qt/application_title.h"

#include <QCoreApplication>

namespace vorlith {

void set_application_title(const QString& title) {
    QCoreApplication::setApplicationName(title);
}

QString application_title() {
    return QCoreApplication::applicationName();
}

} // namespace vorlith
