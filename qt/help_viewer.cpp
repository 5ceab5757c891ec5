#include "qt/help_viewer.h"

#include "qt/help_document_accessible.h"

#include <QFile>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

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
    // A main window of its own, so that screen readers meet a window (a frame), not a pane.
    setCentralWidget(browser_);
    browser_->setOpenExternalLinks(true);
    browser_->setObjectName(QString::fromLatin1(kHelpDocumentName));
    expose_help_documents();
    // Esc closes the viewer, as it closes the system's help windows.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    resize(640, 560);
}

bool HelpViewer::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    path_ = path;
    // The window is named after the guide it shows.
    if (!browser_->documentTitle().isEmpty())
        setWindowTitle(browser_->documentTitle());
    return true;
}

bool HelpViewer::jump_to(const QString& topic_id) {
    if (!has_anchor(*browser_->document(), topic_id))
        return false;
    browser_->scrollToAnchor(topic_id);
    return true;
}

} // namespace vorlith
