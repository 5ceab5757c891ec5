#pragma once

#include <QMainWindow>

class QTextBrowser;

namespace vorlith {

// The window in which the help viewer shows a help file: an HTML document whose topics are its
// anchors, the first topic at the top. It is named after the document's title; Esc closes it.
// Screen readers read it as a document with its links (see expose_help_documents).
class HelpViewer final : public QMainWindow {
    Q_OBJECT
public:
    HelpViewer();

    // open: shows the file at `path` from its start. False when it cannot be read.
    bool open(const QString& path);
    // jump_to: scrolls to the topic whose id is `topic_id`. False when the open file has no such topic.
    bool jump_to(const QString& topic_id);
    bool has_file() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }

private:
    QTextBrowser* browser_;
    QString path_;
};

} // namespace vorlith
