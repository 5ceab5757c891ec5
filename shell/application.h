#pragma once

#include <QApplication>

namespace vorlith {

// The application object. An error that escapes a handler is caught where the event was
// dispatched: the rest of the handler is abandoned, the error box shows the message, and the
// program goes on with the next event, every window staying open. As it goes, the application
// object tells the help system that help is no longer needed.
class Application final : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vorlith
