#include "qt/application.h"

#include "qt/error_box.h"
#include "qt/font_substitutes.h"
#include "qt/help_request.h"

#include <QIcon>

#include <exception>

// The icon and other resources live in this static library; their initialiser must be called by
// name, outside any namespace, or the linker leaves it out.
static void load_resources() {
    Q_INIT_RESOURCE(resources);
}

namespace vorlith {

Application::Application(int& argc, char** argv, HelpSystem& help) : QApplication(argc, argv), help_(help) {
    load_resources();
    install_font_substitutes();
    setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

Application::~Application() {
    help_quit(help_);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        show_error_box(error.what());
    } catch (...) {
        show_error_box({});
    }
    return false;
}

void request_end() {
    // Every event loop of the thread ends, the modal show of a work window included.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace vorlith
