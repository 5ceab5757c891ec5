#include "qt/exit_event.h"

#include "qt/application_title.h"
#include "qt/notice_box.h"
#include "tests/qt/when_shown.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace vorlith;

// The exit event as a window whose exit handler shows a notice meets it; the split window's cases
// are in split_window_test.
class ExitEventTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { set_application_title(QStringLiteral("Vorlith")); }

    void noticeOnExitComesFirstAndThePressEndsWithoutAClick() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("Go"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(button);
        QStringList events;
        connect(new ExitEvent(field), &ExitEvent::exited, &window, [&] {
            show_notice(QStringLiteral("Error: you can't specify a blank extension."));
            events << "notice dismissed";
        });
        connect(button, &QPushButton::clicked, &window, [&] { events << "click"; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(field, Qt::LeftButton);

        // The user lets go of the mouse while the notice is up, then dismisses it with Enter.
        testing::when_shown<QDialog>(this, [](QDialog& box) {
            QTest::mouseRelease(&box, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::mousePress(button, Qt::LeftButton);

        QCOMPARE(events, QStringList{"notice dismissed"});
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QTRY_VERIFY(!button->isDown());
        QCOMPARE(events, QStringList{"notice dismissed"});
    }
};

QTEST_MAIN(ExitEventTest)
#include "exit_event_test.moc"
