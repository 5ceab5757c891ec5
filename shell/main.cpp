#include "platform/application_title.h"
#include "shell/application.h"
#include "shell/help_request.h"
#include "shell/open_work_window.h"
#include "split/split_window.h"

#include <QTimer>

int main(int argc, char** argv) {
    vorlith::Application application(argc, argv);
    vorlith::set_application_help_file(QStringLiteral("Vorlith.hlp"));
    vorlith::set_application_title(QStringLiteral("Vorlith"));
    // Until the main window exists, the program is the split window: it ends when that closes,
    // or when it could not be opened.
    QTimer::singleShot(0, &application, [] {
        struct QuitAfter {
            ~QuitAfter() { QCoreApplication::quit(); }
        } quit_after;
        vorlith::open_work_window<vorlith::TForm1>();
    });
    return application.exec();
}
