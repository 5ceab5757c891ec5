/*
 * Centres windows by their outer frame on the active window's screen, or on the primary screen
 * when no window is active.
 */
#include "qt/screen_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vorlith {

namespace {

QScreen* program_screen() {
    if (const QWidget* active = QApplication::activeWindow())
        return active->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

void centre_on_screen(QWidget& window) {
    const QRect screen = program_screen()->geometry();
    const QSize outer = window.frameGeometry().size();
    const int left = std::max(0, (screen.width() - outer.width()) / 2);
    const int top = std::max(0, (screen.height() - outer.height()) / 2);
    // Screens share one coordinate space: on a 1920 wide screen starting at x = 1920, an 800 wide
    // frame gets 1920 + 560 = 2480.
    window.move(screen.left() + left, screen.top() + top);
}

int screen_width() {
    return program_screen()->geometry().width();
}

} // namespace vorlith
