#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace vorlith::testing {

// drop_urls: drags `urls` over the middle of `target` and drops them there as a file manager does
// (the addresses also as text, copying or moving offered). Returns whether the drop was taken as a
// copy; by then the window has done what the drop asks, a notice included.
inline bool drop_urls(QWidget& target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QStringList text;
    for (const QUrl& url : urls)
        text << url.toString();
    data.setText(text.join(QLatin1Char('\n')));
    const QPoint middle = target.rect().center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(middle, offered, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
        return false;
    QDropEvent drop(QPointF(middle), offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&target, &drop);
    // What the drop asks comes after the drop, from the event loop.
    bool done = false;
    QTimer::singleShot(0, &target, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }) && drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// file_urls: the addresses of local `paths`.
inline QList<QUrl> file_urls(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

} // namespace vorlith::testing
