#include "qt/modal_show.h"

#include "qt/screen_placement.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace vorlith {

namespace {

// Ends the modal loop when the window is hidden, which every close does. A minimised window hears
// of a hide as well but stays visible.
class EndOnHide final : public QObject {
public:
    EndOnHide(QWidget& window, QEventLoop& loop) : window_(window), loop_(loop) { window_.installEventFilter(this); }
    ~EndOnHide() override { window_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !window_.isVisible())
            loop_.exit();
        return false;
    }

private:
    QWidget& window_;
    QEventLoop& loop_;
};

} // namespace

void show_modal(QWidget& window) {
    const QPointer<QWidget> active_before = QApplication::activeWindow();
    window.setWindowModality(Qt::ApplicationModal);
    centre_on_screen(window);
    window.show();
    QEventLoop loop;
    EndOnHide end_on_hide(window, loop);
    loop.exec(QEventLoop::DialogExec);
    window.hide();
    // Unless another window has taken the keyboard meanwhile, the window that was active before
    // takes it again, as after any modal window.
    QWidget* active_now = QApplication::activeWindow();
    if (active_before && (!active_now || active_now == &window))
        active_before->activateWindow();
}

} // namespace vorlith
