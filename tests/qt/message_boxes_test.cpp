/*
 * Drives the failure prompt, the question box and the notice box with simulated keys and clicks,
 * and compares what they show and return. A show call holds the test until its box is gone, so a
 * test first hands a callback to when_shown and only then makes the call. The callback runs while
 * the box is up, copies texts and sizes into locals of the test, and ends the box. The comparisons
 * come after the show call has returned, because a failing QCOMPARE leaves just the function it
 * stands in, which inside the callback would leave the box open.
 */
#include "qt/failure_prompt_box.h"
#include "qt/notice_box.h"
#include "qt/question_box.h"

#include "qt/application_title.h"
#include "qt/screen_placement.h"
#include "tests/qt/when_shown.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace vorlith;

namespace {

// The box's buttons from left to right.
std::vector<QPushButton*> buttons_of(QDialog& box) {
    // findChildren gives the buttons in the order of the object tree, which need not be their
    // order on the screen, so they are sorted by x. The box must be laid out by then, or the
    // positions mean nothing.
    auto buttons = box.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return {buttons.begin(), buttons.end()};
}

// An answer as a user gives it: a key to the focused button, a button clicked, or the close box.
struct Answer {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int tabs_before = 0;
    // An index into buttons_of, so 0 is the leftmost button; a negative value means that nothing
    // is clicked.
    int click_button = -1;
    bool close_box = false;
    bool no_answer = false; // the box ends with no button's result, as when the program is told to end
};

// Gives `answer` to the box and waits until the box is gone; a box that stays is closed with no
// answer and reported by `dismissed` = false.
void give(QDialog& box, const Answer& answer, bool& dismissed) {
    // The focused widget is looked up again in every round, since each Tab moves the focus on. In
    // the failure prompt one Tab leads from Cancel to Abort and two lead to Retry.
    for (int i = 0; i < answer.tabs_before; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The kinds of answer are tried in this order, and the key is sent only when none of the
    // others is set.
    if (answer.no_answer)
        box.done(0);
    else if (answer.close_box)
        box.close();
    else if (answer.click_button >= 0)
        QTest::mouseClick(buttons_of(box)[answer.click_button], Qt::LeftButton);
    else
        QTest::keyClick(QApplication::focusWidget(), answer.key, answer.modifiers);
    // The wait runs the event loop, so a box that closes a little after the key or click still
    // counts as dismissed.
    dismissed = QTest::qWaitFor([&] { return !box.isVisible(); });
    // Without this the show call would never return, and the test would hang where it should fail.
    if (!dismissed)
        box.done(0);
}

// This helper and the three below fill Answer by position, so their values must follow the order
// of its fields.
Answer key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int tabs_before = 0) {
    return {key, modifiers, tabs_before};
}
Answer click(int button) {
    return {Qt::Key_unknown, Qt::NoModifier, 0, button};
}
Answer close_box() {
    return {Qt::Key_unknown, Qt::NoModifier, 0, -1, true};
}
Answer no_answer() {
    return {Qt::Key_unknown, Qt::NoModifier, 0, -1, false, true};
}

} // namespace

// QTest keeps the values of a data row as QVariants, which needs these declarations. They must
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(RetryChoice)

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { set_application_title(QStringLiteral("Vorlith")); }

    void failurePromptShowsTextAndButtons() {
        QString title, text, focused;
        QStringList captions;
        QList<int> widths;
        testing::when_shown<QDialog>(this, [&](QDialog& box) {
            title = box.windowTitle();
            text = box.findChild<QLabel*>("text")->text();
            focused = static_cast<QPushButton*>(QApplication::focusWidget())->text();
            for (QPushButton* button : buttons_of(box)) {
                captions << button->text();
                widths << button->width();
            }
            // Ends the box so that the show call below can return; the choice it gives is not
            // looked at here.
            box.reject();
        });
        show_failure_prompt_box(QStringLiteral("File Open Error Try again?"));

        QCOMPARE(title, QStringLiteral("Vorlith"));
        QCOMPARE(text, QStringLiteral("File Open Error Try again?"));
        QCOMPARE(captions, QStringList({"Cancel", "&Abort", "&Retry"}));
        QCOMPARE(focused, QStringLiteral("Cancel"));
        // The first width must occur three times, which proves the buttons equally wide without
        // fixing a number of pixels.
        QCOMPARE(widths.count(widths.front()), 3);
    }

    void failureRetryChoices_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<RetryChoice>("expected");
        // The focus starts on Cancel, so a hasty Enter or Space gives the answer that Esc and the
        // close box give too.
        QTest::newRow("Enter at once") << key(Qt::Key_Return) << RetryChoice::Cancel;
        QTest::newRow("Space at once") << key(Qt::Key_Space) << RetryChoice::Cancel;
        QTest::newRow("Esc") << key(Qt::Key_Escape) << RetryChoice::Cancel;
        QTest::newRow("close box") << close_box() << RetryChoice::Cancel;
        QTest::newRow("Tab, Enter") << key(Qt::Key_Return, Qt::NoModifier, 1) << RetryChoice::Abort;
        QTest::newRow("Tab, Tab, Space") << key(Qt::Key_Space, Qt::NoModifier, 2) << RetryChoice::Retry;
        QTest::newRow("a") << key(Qt::Key_A) << RetryChoice::Abort;
        QTest::newRow("A") << key(Qt::Key_A, Qt::ShiftModifier) << RetryChoice::Abort;
        QTest::newRow("Alt+A") << key(Qt::Key_A, Qt::AltModifier) << RetryChoice::Abort;
        QTest::newRow("r") << key(Qt::Key_R) << RetryChoice::Retry;
        QTest::newRow("R") << key(Qt::Key_R, Qt::ShiftModifier) << RetryChoice::Retry;
        QTest::newRow("Alt+R") << key(Qt::Key_R, Qt::AltModifier) << RetryChoice::Retry;
        QTest::newRow("Cancel clicked") << click(0) << RetryChoice::Cancel;
        QTest::newRow("Abort clicked") << click(1) << RetryChoice::Abort;
        QTest::newRow("Retry clicked") << click(2) << RetryChoice::Retry;
        // The box ends with result 0, which belongs to no button and must be read as Cancel.
        QTest::newRow("ended without an answer") << no_answer() << RetryChoice::Cancel;
    }

    void failureRetryChoices() {
        QFETCH(Answer, answer);
        QFETCH(RetryChoice, expected);
        bool dismissed = false;
        testing::when_shown<QDialog>(this, [&](QDialog& box) { give(box, answer, dismissed); });
        const RetryChoice given = show_failure_prompt_box(QStringLiteral("File Create Error Try again?"));
        // Checked before the choice: a box that had to be closed by force also gives Cancel, and
        // would pass unnoticed in the rows that expect Cancel.
        QVERIFY(dismissed);
        QCOMPARE(given, expected);
    }

    // The question keeps what it would change unless Yes is chosen: the focus starts on "No".
    void questionShowsTextAndButtons() {
        QString title, text, focused;
        QStringList captions;
        testing::when_shown<QDialog>(this, [&](QDialog& box) {
            title = box.windowTitle();
            text = box.findChild<QLabel*>("text")->text();
            focused = static_cast<QPushButton*>(QApplication::focusWidget())->text();
            for (QPushButton* button : buttons_of(box))
                captions << button->text();
            box.reject();
        });
        // Rejecting the box counts as No. The carriage returns in the text must reach the label as
        // line feeds.
        QVERIFY(!show_question_box(QStringLiteral("Output file already exists:\r/d/movie.avi\rReplace it?")));

        QCOMPARE(title, QStringLiteral("Vorlith"));
        QCOMPARE(text, QStringLiteral("Output file already exists:\n/d/movie.avi\nReplace it?"));
        QCOMPARE(captions, QStringList({"&Yes", "&No"}));
        QCOMPARE(focused, QStringLiteral("&No"));
    }

    void questionAnswers_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Enter at once") << key(Qt::Key_Return) << false;
        QTest::newRow("Space at once") << key(Qt::Key_Space) << false;
        QTest::newRow("Esc") << key(Qt::Key_Escape) << false;
        QTest::newRow("close box") << close_box() << false;
        // The focus starts on No, the last button, so one Tab goes round to Yes.
        QTest::newRow("Tab, Enter") << key(Qt::Key_Return, Qt::NoModifier, 1) << true;
        QTest::newRow("y") << key(Qt::Key_Y) << true;
        QTest::newRow("Alt+Y") << key(Qt::Key_Y, Qt::AltModifier) << true;
        QTest::newRow("n") << key(Qt::Key_N) << false;
        QTest::newRow("Yes clicked") << click(0) << true;
        QTest::newRow("No clicked") << click(1) << false;
        QTest::newRow("ended without an answer") << no_answer() << false;
    }

    void questionAnswers() {
        QFETCH(Answer, answer);
        QFETCH(bool, yes);
        bool dismissed = false;
        testing::when_shown<QDialog>(this, [&](QDialog& box) { give(box, answer, dismissed); });
        const bool given = show_question_box(QStringLiteral("Output file already exists:\rx\rReplace it?"));
        QVERIFY(dismissed);
        QCOMPARE(given, yes);
    }

    // There is no column for an expected result, since the notice has one button and nothing to
    // choose.
    void noticeIsDismissed_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Enter") << key(Qt::Key_Return);
        QTest::newRow("Space") << key(Qt::Key_Space);
        QTest::newRow("Esc") << key(Qt::Key_Escape);
        QTest::newRow("close box") << close_box();
    }

    void noticeIsDismissed() {
        QFETCH(Answer, answer);
        QString title, text;
        QStringList captions;
        bool dismissed = false;
        testing::when_shown<QDialog>(this, [&](QDialog& box) {
            title = box.windowTitle();
            text = box.findChild<QLabel*>("text")->text();
            for (QPushButton* button : buttons_of(box))
                captions << button->text();
            // Comes last in the callback, because it ends the box whose texts were just read.
            give(box, answer, dismissed);
        });
        show_notice(QStringLiteral("Please insert destination diskette for file:\r/media/disk/data.1"));
        QVERIFY(dismissed);
        QCOMPARE(title, QStringLiteral("Vorlith"));
        QCOMPARE(text, QStringLiteral("Please insert destination diskette for file:\n/media/disk/data.1"));
        QCOMPARE(captions, QStringList({"OK"}));
    }

    void longTextsWrapAtHalfTheScreen() {
        int label_width = 0, line_height = 0, label_height = 0;
        testing::when_shown<QDialog>(this, [&](QDialog& box) {
            const auto* label = box.findChild<QLabel*>("text");
            label_width = label->width();
            label_height = label->height();
            line_height = label->fontMetrics().lineSpacing();
            box.reject();
        });
        // 200 times five characters, less the trailing blank, make 999 characters, far too many
        // for one line.
        show_notice(QString("word ").repeated(200).trimmed());
        // The label may be as wide as half the screen and at most 60 pixels narrower: on a screen
        // of 1920 pixels, 901 to 960. The height of three lines or more shows that the text was
        // wrapped and not cut off.
        QVERIFY(label_width <= screen_width() / 2);
        QVERIFY(label_width > screen_width() / 2 - 60);
        QVERIFY(label_height >= 3 * line_height);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
