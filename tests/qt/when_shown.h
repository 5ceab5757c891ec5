#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace vorlith::testing {

// when_shown: once a window of class Window is the modal window and active (has the keyboard),
// runs `act` on it, from within the event loop that shows it. Returns at once: the caller then
// does what shows the window. Nothing happens if no such window appears while `context` lives.
template <class Window> void when_shown(QObject* context, std::function<void(Window&)> act) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, act = std::move(act)] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isActiveWindow())
            return;
        poll->stop();
        poll->deleteLater();
        act(*window);
    });
    poll->start(0);
}

} // namespace vorlith::testing
