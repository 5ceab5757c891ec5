#include "qt/file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace vorlith {

namespace {

// Catches the drag events of local files on the window and its controls. A drop is taken as a
// copy, so that a file manager that proposes moving the file leaves it where it is.
class FileDropFilter final : public QObject {
public:
    FileDropFilter(QWidget& window, std::function<void(const std::vector<DroppedItem>&)> take)
        : QObject(&window), window_(window), take_(std::move(take)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            break;
        default:
            return false;
        }
        auto& drag = static_cast<QDropEvent&>(*event);
        std::vector<DroppedItem> items = dropped_items(*drag.mimeData());
        if (items.empty())
            return false;
        if (drag.possibleActions() & Qt::CopyAction)
            drag.setDropAction(Qt::CopyAction);
        drag.accept();
        if (event->type() == QEvent::Drop)
            QTimer::singleShot(0, &window_, [this, items = std::move(items)] { take_(items); });
        return true;
    }

private:
    QWidget& window_;
    std::function<void(const std::vector<DroppedItem>&)> take_;
};

} // namespace

std::vector<DroppedItem> dropped_items(const QMimeData& data) {
    std::vector<DroppedItem> items;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            return {};
        const QString path = url.toLocalFile();
        items.push_back({path.toStdString(), QFileInfo(path).isDir()});
    }
    return items;
}

void take_file_drops(QWidget& window, std::function<void(const std::vector<DroppedItem>&)> take) {
    auto* filter = new FileDropFilter(window, std::move(take));
    window.setAcceptDrops(true);
    window.installEventFilter(filter);
    for (QWidget* control : window.findChildren<QWidget*>())
        control->installEventFilter(filter);
}

} // namespace vorlith
