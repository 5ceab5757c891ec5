/*
 * Ties font substitution and the release of help to the application object's lifetime, and keeps
 * exceptions from passing through Qt's event loop.
 */
#include "shell/application.h"

#include "platform/error_box.h"
#include "platform/font_substitutes.h"
#include "shell/help_request.h"

#include <exception>

namespace vorlith {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    install_font_substitutes();
}

Application::~Application() {
    help_quit();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        show_error_box(error.what());
    } catch (...) {
        // What is thrown here is no std::exception and offers no message.
        show_error_box({});
    }
    return false;
}

} // namespace vorlith
