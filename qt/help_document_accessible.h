#pragma once

#include <QString>

class QTextBrowser;

namespace vorlith {

// A link of a help document: its text, where it stands in the document, and where it leads.
struct HelpLink {
    QString text;
    QString href;
    int start = 0; // positions in the document's plain text
    int end = 0;
};

// links_of: the links of the document that `browser` shows, in their order.
QList<HelpLink> links_of(const QTextBrowser& browser);

// expose_help_documents: from now on, screen readers meet the document view of the help viewer as a
// document named by the document's title: its whole text readable through AT-SPI's Text, the caret
// and selection with it, and one link object for each link, named by its text, whose press action
// follows it. Qt's own view of a read-only rich text reports an unnamed label and no links. The
// view is a QTextBrowser whose object name is kHelpDocumentName. Safe to call more than once.
void expose_help_documents();

inline constexpr char kHelpDocumentName[] = "help_document";

} // namespace vorlith
