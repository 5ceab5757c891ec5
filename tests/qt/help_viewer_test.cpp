// The help viewer: a window named after the guide, which Esc closes, whose document a screen reader
// reads as a document: its text, and its links, which it can follow.
#include "qt/help_viewer.h"

#include "tests/core/temp_dir.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <QTextBrowser>

using namespace vorlith;

namespace {

// A guide of two topics, the first with links to both and to a page elsewhere.
const char kGuide[] = "<!DOCTYPE html>\n"
                      "<html><head><meta charset=\"utf-8\"><title>Test Guide</title></head>\n"
                      "<body>\n"
                      "<h1><a name=\"Title\"></a>Test</h1>\n"
                      "<p>Read <a href=\"#Second\">the <b>second</b> topic</a> or <a href=\"#Title\">this one</a>,\n"
                      "or <a href=\"https://example.invalid/more\">more</a>.</p>\n"
                      "<h2><a name=\"Second\"></a>Second topic</h2>\n"
                      "<p>The end.</p>\n"
                      "</body></html>\n";

} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT
    testing::TempDir dir;

    QString guide() {
        testing::write_file(dir / "guide.html", kGuide);
        return QString::fromStdString(dir / "guide.html");
    }

private slots:
    void isNamedAfterTheGuideAndEscClosesIt() {
        HelpViewer viewer;
        QVERIFY(viewer.open(guide()));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Test Guide"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&viewer)->role(), QAccessible::Window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
    }

    // The document view is a document named by the guide's title, with its whole text to read and
    // its links as its parts.
    void screenReadersReadTheDocumentAndItsLinks() {
        HelpViewer viewer;
        QVERIFY(viewer.open(guide()));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto* browser = viewer.findChild<QTextBrowser*>();
        QAccessibleInterface* document = QAccessible::queryAccessibleInterface(browser);
        QCOMPARE(document->role(), QAccessible::Document);
        QCOMPARE(document->text(QAccessible::Name), QStringLiteral("Test Guide"));
        QVERIFY(document->state().readOnly);

        QAccessibleTextInterface* text = document->textInterface();
        QVERIFY(text);
        const QString plain = browser->document()->toPlainText();
        QCOMPARE(text->characterCount(), plain.size());
        QCOMPARE(text->text(0, text->characterCount()), plain);
        QVERIFY(plain.contains(QStringLiteral("Read the second topic or this one")));

        QStringList links;
        for (int i = 0; i < document->childCount(); ++i) {
            QAccessibleInterface* link = document->child(i);
            QCOMPARE(link->role(), QAccessible::Link);
            QCOMPARE(link->parent(), document);
            QCOMPARE(document->indexOfChild(link), i);
            links << link->text(QAccessible::Name) + " -> " + link->text(QAccessible::Value);
        }
        QCOMPARE(links, (QStringList{"the second topic -> #Second", "this one -> #Title",
                                     "more -> https://example.invalid/more"}));
    }

    // Following a link through its press action goes where a click goes, and the caret with it, so
    // that the screen reader reads on from there.
    void aLinksPressActionFollowsIt() {
        HelpViewer viewer;
        QVERIFY(viewer.open(guide()));
        viewer.resize(300, 120); // small enough that the second topic lies below the window's end
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto* browser = viewer.findChild<QTextBrowser*>();
        QAccessibleInterface* document = QAccessible::queryAccessibleInterface(browser);
        QAccessibleTextInterface* text = document->textInterface();
        QCOMPARE(text->cursorPosition(), 0);

        document->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        const int second = browser->document()->toPlainText().indexOf(QStringLiteral("Second topic"));
        QCOMPARE(text->cursorPosition(), second);
        QCOMPARE(text->text(second, second + 12), QStringLiteral("Second topic"));
        QVERIFY(browser->viewport()->rect().intersects(browser->cursorRect()));
        QCOMPARE(browser->source().fragment(), QStringLiteral("Second"));
    }
};

QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
