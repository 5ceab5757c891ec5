/*
 * Checks that an exception thrown in an event handler is shown in a message box and the program
 * goes on. Each row pairs an exception message with the text the box must show. One timer throws,
 * a when_shown callback notes what the box holds and clicks OK, and a second timer shows that
 * events are still delivered.
 */
#include "qt/application.h"

#include "qt/application_title.h"
#include "tests/qt/when_shown.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

using namespace vorlith;

// Errors thrown by handlers that the application dispatched to.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { set_application_title(QStringLiteral("Vorlith")); }

    void escapedErrorIsShownAndTheProgramGoesOn_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in a letter") << "disk full"
                                          << "disk full.";
        QTest::newRow("ends in a digit") << "code 7"
                                         << "code 7.";
        QTest::newRow("ends in a full stop") << "failed."
                                             << "failed.";
        QTest::newRow("ends in an exclamation mark") << "no!"
                                                     << "no!";
        QTest::newRow("ends in a bracket") << "(x)"
                                           << "(x)";
        // The codes mark the boundary: in these rows a last character above the full stop's 46
        // gains one, as "/" (47) and "7" (55) do, while "-" (45), ")" (41) and "!" (33) do not.
        QTest::newRow("ends in a hyphen, code 45") << "a-"
                                                   << "a-";
        QTest::newRow("ends in a slash, code 47") << "a/"
                                                  << "a/.";
        // With no last character to look at, nothing is added.
        QTest::newRow("empty") << ""
                               << "";
    }

    void escapedErrorIsShownAndTheProgramGoesOn() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        testing::when_shown<QMessageBox>(this, [&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            for (QAbstractButton* button : box.buttons())
                buttons << button->text();
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
        bool rest_of_handler = false, next_event = false;
        QTimer::singleShot(0, &window, [&] {
            throw std::runtime_error(message.toStdString());
            rest_of_handler = true;
        });
        QTimer::singleShot(0, &window, [&] { next_event = true; });

        // Neither timer has fired yet: this wait runs the event loop in which both go off and the
        // box opens and closes.
        QTRY_VERIFY(next_event);
        QCOMPARE(text, shown);
        QCOMPARE(title, QStringLiteral("Vorlith"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QStringList({"OK"}));
        QVERIFY(!rest_of_handler);
        QVERIFY(window.isVisible());
    }
};

int main(int argc, char** argv) {
    // QTEST_MAIN would create a plain QApplication, but the thrown errors have to reach the
    // program's own Application.
    Application application(argc, argv);
    ErrorBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "error_box_test.moc"
