/*
 * Turns termination signals into a byte on a socket pair whose other end a notifier watches, so
 * the callback runs in the event loop and not inside the handler. The pair and the notifier exist
 * before the handlers are installed.
 */
#include "qt/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace vorlith {

namespace {

int signal_pipe[2] = {-1, -1};

// A signal handler may do almost nothing: it hands the signal to the event loop through a socket.
extern "C" void pass_to_event_loop(int) {
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(signal_pipe[0], &byte, 1);
}

} // namespace

void on_end_signals(std::function<void()> end) {
    // On failure no handler goes in, and the signals keep the action they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signal_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
        char byte;
        [[maybe_unused]] const auto ignored = ::read(signal_pipe[1], &byte, 1);
        end();
    });
    struct sigaction action {};
    action.sa_handler = pass_to_event_loop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace vorlith
