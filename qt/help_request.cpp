/*
 * Turns a topic id into help commands by choosing a help file and the window that asks, then
 * letting request_help_topic send the commands through the HelpSystem. File names live in a
 * dynamic property on a window or on the application object, so that object must exist before
 * these functions are called.
 */
#include "qt/help_request.h"

#include "forms/help_request_order.h"
#include "qt/application.h"

#include <QApplication>
#include <QWidget>

namespace vorlith {

namespace {

QString help_file_of(const QObject* object) {
    return object->property(kHelpFileProperty).toString();
}

} // namespace

void set_application_help_file(const QString& name) {
    qApp->setProperty(kHelpFileProperty, name);
}

QString application_help_file() {
    return help_file_of(qApp);
}

void open_help_at_topic(const QString& topic_id, HelpSystem& help) {
    QWidget* requester = QApplication::activeWindow();
    // A window counts only once its native handle exists; otherwise its own help file is passed
    // over for the application's.
    QString file = requester && requester->windowHandle() ? help_file_of(requester) : QString();
    if (file.isEmpty()) {
        const auto* application = dynamic_cast<const Application*>(qApp);
        requester = application ? application->main_window() : nullptr;
        file = application_help_file();
        if (file.isEmpty())
            return;
    }
    request_help_topic(
        [&](HelpCommand command, const std::string& data) {
            return help.help(requester, file, command, QString::fromStdString(data));
        },
        topic_id.toStdString());
}

void help_quit(HelpSystem& help) {
    const QString file = application_help_file();
    if (!file.isEmpty())
        help.help(nullptr, file, HelpCommand::Quit, {});
}

} // namespace vorlith
