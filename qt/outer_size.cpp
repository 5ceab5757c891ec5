#include "qt/outer_size.h"

#include "qt/screen_placement.h"

#include <QEvent>
#include <QWidget>

namespace vorlith {

namespace {

// Waits for the first Show, Move or Resize that comes with a frame, fits the window once and goes.
class OuterSizeKeeper final : public QObject {
public:
    explicit OuterSizeKeeper(QWidget& window) : QObject(&window), window_(window), outer_(window.size()) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        const QSize frame = window_.frameGeometry().size() - window_.size();
        if (frame.isEmpty())
            return false;
        window_.removeEventFilter(this);
        window_.resize(outer_ - frame);
        centre_on_screen(window_);
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
    QSize outer_;
};

} // namespace

void keep_outer_size(QWidget& window) {
    new OuterSizeKeeper(window);
}

} // namespace vorlith
