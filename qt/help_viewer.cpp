#include "qt/help_viewer.h"

#include <QFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace vorlith {

namespace {

bool has_anchor(const QTextDocument& document, const QString& name) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(name))
                return true;
    return false;
}

} // namespace

HelpViewer::HelpViewer() : browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Vorlith Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(true);
    resize(640, 560);
}

bool HelpViewer::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    path_ = path;
    return true;
}

bool HelpViewer::jump_to(const QString& topic_id) {
    if (!has_anchor(*browser_->document(), topic_id))
        return false;
    browser_->scrollToAnchor(topic_id);
    return true;
}

} // namespace vorlith
