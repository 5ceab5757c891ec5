/*
 * Works the split window by keys, clicks, drops and menu items, and checks its fields, its status
 * box and the files it leaves on disk. Most tests build a Shown, wait until its window is active,
 * act on the controls and then read the log. A scripted dialog stands in for the file chooser and
 * a recorder for the help system, so neither needs a user. A prompt that holds up a split is
 * answered by a callback given to when_shown before the click that starts the split. The last test
 * goes through open_work_window instead, to compare two openings.
 */
#include "qt/split_window.h"

#include "qt/application_title.h"
#include "qt/open_work_window.h"
#include "tests/core/temp_dir.h"
#include "tests/qt/file_drag.h"
#include "tests/qt/recording_help.h"
#include "tests/qt/scripted_dialog.h"
#include "tests/qt/when_shown.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <filesystem>
#include <functional>
#include <optional>

using namespace vorlith;

namespace {

// Ways of leaving the input field that make the window propose an output name. Browse appears here
// as a mouse press and in Away as Alt+B: the same button, but only the press counts as leaving the
// field.
enum class Leave { Tab, ShiftTab, ClickOutput, ClickStatusBox, ClickBrowse };
// Ways in which the input field loses the focus, or its window, without a proposal.
enum class Away { AltC, AltB, AltM, OtherWindow, CloseWindow };

} // namespace

// These must stand at global scope, so the unnamed namespace is closed before them and opened
// again after. They let the data rows carry the types as QVariants.
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Away)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using testing::ScriptedDialog;

// A split window, shown and active, with a scripted file-open dialog and a recording help system.
struct Shown {
    // The order of the members matters: help and dialog must exist before form, which is built
    // from them, and form is destroyed before help, which it was given by reference.
    testing::RecordingHelp help;
    // A plain pointer kept for the tests to script the dialog. The unique_ptr handed to form owns
    // the object, so it must not be deleted here.
    ScriptedDialog* dialog = new ScriptedDialog;
    SplitWindow form{std::unique_ptr<OpenDialog>(dialog), help};

    Shown() { form.show(); }
    // Keys go to the widget with the focus, which exists only once the window is active, so the
    // tests call this before they press anything.
    bool active() { return QTest::qWaitForWindowActive(&form); }
    // Finds a control by its object name; line edits are the default type because the tests ask
    // for them most often.
    template <class Control = QLineEdit> Control* control(const char* name) { return form.findChild<Control*>(name); }
    QLineEdit* input() { return control("Input_filename"); }
    QLineEdit* output() { return control("Output_filename"); }
    // An empty status box gives an empty list. Splitting the empty text would give a list with one
    // empty line, and the isEmpty checks would fail.
    QStringList log() {
        const QString text = control<QPlainTextEdit>("Status_memo")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
};

// Types `text` into `field` as a user does: a click into it, everything selected and replaced.
void type_into(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Deleting is a step of its own, because an empty `text` sends no keys and would otherwise
    // leave the old text selected but still there.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

// The folder is shared by the tests of this class, so they keep apart by file names. Names such as
// "later" and "never made" must stay unused elsewhere, since their tests need a folder that does
// not exist yet.
class SplitWindowTest : public QObject {
    Q_OBJECT
    testing::TempDir dir;

private slots:
    void initTestCase() { set_application_title(QStringLiteral("Vorlith")); }

    void keyboardFollowsTheTabOrder() {
        Shown w;
        QVERIFY(w.active());
        QCOMPARE(QApplication::focusWidget(), w.control<QPushButton>("Browse"));

        QStringList visited;
        // Seven Tabs for seven stops: the last one must come back to Browse, where the focus
        // started.
        for (int i = 0; i < 7; ++i) {
            press(Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
            // Tab into a field selects its whole text, so that typing replaces the prompt text. A
            // click, tried further down, selects nothing.
            if (i == 0)
                QCOMPARE(w.input()->selectedText(), QStringLiteral("Input filename"));
        }
        QCOMPARE(visited, QStringList({"Input_filename", "Output_filename", "How_many_blocks", "Start", "cancel_button",
                                       "Status_memo", "Browse"}));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Status_memo"));

        // Enter and Esc press no button from a field; Enter presses the focused button.
        QTest::mouseClick(w.input(), Qt::LeftButton);
        QVERIFY(!w.input()->hasSelectedText());
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
        QVERIFY(w.form.isVisible());
        QVERIFY(w.log().isEmpty());
        QVERIFY(w.dialog->started_with.isEmpty());
        // The dialog has not been shown up to here, so the count of 1 below comes from Enter on
        // the focused button alone.
        w.control<QPushButton>("Browse")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QCOMPARE(w.dialog->started_with.size(), 1);
    }

    void leavingTheInputFieldSuggestsTheOutput_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<Leave>("how");
        QTest::addColumn<QString>("output");
        // The proposal is the input without its last extension. The rows below try its limits: one
        // extension of two, and a dot that belongs to a folder and not to the file name.
        QTest::newRow("Tab: extension removed") << "/data/disk.img" << Leave::Tab << "/data/disk";
        QTest::newRow("Shift+Tab: last extension only") << "archive.tar.gz" << Leave::ShiftTab << "archive.tar";
        QTest::newRow("output field: dot in a folder") << "/old.dir/notes" << Leave::ClickOutput << "/old.dir/notes";
        // The prompt text is recognised only when it matches exactly. Other capitals, or a blank
        // at the end as in the next row, make it a name like any other.
        QTest::newRow("status box: other capitals") << "input filename" << Leave::ClickStatusBox << "input filename";
        QTest::newRow("Tab: blank after the prompt text") << "Input filename " << Leave::Tab << "Input filename ";
        // The untouched prompt text is no file name, so the output field keeps its own prompt
        // text.
        QTest::newRow("Tab: the prompt text itself") << "Input filename" << Leave::Tab << "Output filename";
        QTest::newRow("button press: emptied field, before the click") << "" << Leave::ClickBrowse << "";
    }

    void leavingTheInputFieldSuggestsTheOutput() {
        QFETCH(QString, input);
        QFETCH(Leave, how);
        QFETCH(QString, output);
        Shown w;
        QVERIFY(w.active());
        QString output_when_clicked;
        // Notes the output field at the moment the dialog opens. That tells a proposal made when
        // the button is pressed from one made only after Browse has done its work.
        w.dialog->on_show = [&] { output_when_clicked = w.output()->text(); };

        type_into(w.input(), input);
        // Typing alone proposes nothing; the name comes when the field is left.
        QCOMPARE(w.output()->text(), QStringLiteral("Output filename"));
        switch (how) {
        case Leave::Tab:
            press(Qt::Key_Tab);
            break;
        case Leave::ShiftTab:
            press(Qt::Key_Tab, Qt::ShiftModifier);
            break;
        case Leave::ClickOutput:
            QTest::mouseClick(w.output(), Qt::LeftButton);
            break;
        case Leave::ClickStatusBox:
            // The text area of a QPlainTextEdit is its viewport, a separate widget, and the click
            // has to go there.
            QTest::mouseClick(w.control<QPlainTextEdit>("Status_memo")->viewport(), Qt::LeftButton);
            break;
        case Leave::ClickBrowse:
            QTest::mouseClick(w.control<QPushButton>("Browse"), Qt::LeftButton);
            QCOMPARE(output_when_clicked, output);
            break;
        }
        QCOMPARE(w.output()->text(), output);
    }

    void focusLeavingOtherwiseSuggestsNothing_data() {
        QTest::addColumn<Away>("how");
        QTest::newRow("Alt+C starts the split") << Away::AltC;
        QTest::newRow("Alt+B browses") << Away::AltB;
        QTest::newRow("Alt+M closes the window") << Away::AltM;
        QTest::newRow("another window takes the focus") << Away::OtherWindow;
        QTest::newRow("the window closes") << Away::CloseWindow;
    }

    void focusLeavingOtherwiseSuggestsNothing() {
        QFETCH(Away, how);
        Shown w;
        QVERIFY(w.active());
        // If the dialog opened where it should not, this answer would put a proposal of its own
        // into the output field and the last comparison would fail.
        w.dialog->answer = QStringLiteral("/chosen/file.bin");
        // The file is never created, so Alt+C ends in an error line and not in a real split. The
        // name has an extension, so a proposal made by mistake would be seen as "missing".
        type_into(w.input(), QString::fromStdString(dir / "missing.img"));
        // Declared before the switch because a case label may not jump past its construction, and
        // because it must live until the output field has been compared.
        QWidget other;
        switch (how) {
        case Away::AltC:
            press(Qt::Key_C, Qt::AltModifier);
            // Waiting for the error line proves that Alt+C did reach the split; without it the
            // unchanged output field would say nothing.
            QTRY_COMPARE(w.log(), QStringList({"Error: Input file does not exist."}));
            break;
        case Away::AltB:
            w.dialog->answer.reset(); // a file chosen there would propose its own output name
            press(Qt::Key_B, Qt::AltModifier);
            QTRY_COMPARE(w.dialog->started_with.size(), 1);
            break;
        case Away::AltM:
            press(Qt::Key_M, Qt::AltModifier);
            QTRY_VERIFY(!w.form.isVisible());
            break;
        case Away::OtherWindow:
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            break;
        case Away::CloseWindow:
            w.form.close();
            break;
        }
        QCOMPARE(w.output()->text(), QStringLiteral("Output filename"));
    }

    // A file chosen with Browse proposes the output name as leaving the field does.
    void browseFillsTheInputField_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("confirmed") << std::optional<QString>("/some dir/data.bin") << "/some dir/data.bin"
                                   << "/some dir/data";
        // An empty optional is a cancelled dialog: both fields keep their prompt texts.
        QTest::newRow("cancelled") << std::optional<QString>() << "Input filename"
                                   << "Output filename";
    }

    void browseFillsTheInputField() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, input);
        QFETCH(QString, output);
        Shown w;
        QVERIFY(w.active());
        w.dialog->answer = answer;
        auto* browse = w.control<QPushButton>("Browse");

        // Browse is pressed once by key and once by mouse. Both showings must start with "*.*", so
        // the file chosen in the first is not carried over to the second.
        QTest::keyClick(browse, Qt::Key_Space);
        QTest::mouseClick(browse, Qt::LeftButton);

        QCOMPARE(w.dialog->started_with, QStringList({"*.*", "*.*"}));
        QCOMPARE(w.input()->text(), input);
        QCOMPARE(w.output()->text(), output);
        QCOMPARE(QApplication::focusWidget(), browse);
    }

    void splitsFromTheWindow() {
        // 3172 bytes: with parts of 3 K, the first part takes 3072 bytes and the second the
        // remaining 100.
        const std::string bytes = testing::pattern_bytes(3 * 1024 + 100);
        testing::write_file(dir / "data.bin", bytes);
        Shown w;
        QVERIFY(w.active());

        type_into(w.input(), QString::fromStdString(dir / "data.bin"));
        // Leaving the field proposes the output name, so this test never types one.
        press(Qt::Key_Tab);
        QCOMPARE(w.output()->text(), QString::fromStdString(dir / "data"));
        press(Qt::Key_Tab);
        // Tab has selected the number that was there, so the "3" replaces it and is not added to
        // it.
        QTest::keyClicks(QApplication::focusWidget(), "3");
        press(Qt::Key_C, Qt::AltModifier);

        const QString base = QString::fromStdString(dir / "data");
        // A part's size is rounded up and the total is rounded down: 100 bytes are reported as 1
        // K, while 3172 bytes in all are reported as 3 K. The lines of the parts therefore need
        // not add up to the last figure.
        QTRY_COMPARE(w.log(), QStringList({"Copying 3 K bytes...", "File: " + base + ".1 written (3 K bytes written)",
                                           "File: " + base + ".2 written (1 K bytes written)",
                                           "Finished! Total of 3 K bytes written.",
                                           "Manifest: " + base + ".sfv written (2 parts)."}));
        QCOMPARE(testing::read_file(dir / "data.1"), bytes.substr(0, 3 * 1024));
        QCOMPARE(testing::read_file(dir / "data.2"), bytes.substr(3 * 1024));
        QVERIFY(!std::filesystem::exists(dir / "data.3"));
    }

    // A split into thousands of parts writes a line a part: the status box takes them a batch at a
    // time, a few times a second, and ends with every line.
    void manyPartsReachTheStatusBoxInAFewWrites() {
        constexpr int kParts = 3000;
        testing::write_file(dir / "many.bin", testing::pattern_bytes(kParts * 1024));
        Shown w;
        QVERIFY(w.active());
        // The fields are set directly and not typed into, so no focus is lost and no proposal
        // overwrites the output name.
        w.input()->setText(QString::fromStdString(dir / "many.bin"));
        w.output()->setText(QString::fromStdString(dir / "many"));
        w.control("How_many_blocks")->setText("1");
        int writes = 0;
        // One signal is one write, however many lines it brings. Changes that only remove text are
        // not counted.
        connect(w.control<QPlainTextEdit>("Status_memo")->document(), &QTextDocument::contentsChange, this,
                [&writes](int, int, int added) { writes += added > 0 ? 1 : 0; });
        QElapsedTimer clock;
        clock.start();
        // The log is read right after this click, without waiting, so the click must return only
        // when the split is over.
        QTest::mouseClick(w.control<QPushButton>("Start"), Qt::LeftButton);
        // Whole seconds, rounded down; the 5 added to the limit below makes up for the part cut
        // off and for the last write. A run of 2.9 s counts as 2 and may make 13 writes.
        const auto seconds = static_cast<int>(clock.elapsed() / 1000);

        const QStringList log = w.log();
        // 3004 lines: the opening line, 3001 parts, the total and the manifest. The opening line
        // has index 0, so log[part] is the line of that part.
        QCOMPARE(log.size(), kParts + 4); // the last part is empty: the input ends on a part's end
        QCOMPARE(log.first(), QStringLiteral("Copying 3000 K bytes..."));
        const QString base = QString::fromStdString(dir / "many");
        for (int part = 1; part <= kParts; ++part)
            QCOMPARE(log[part], "File: " + base + "." + QString::number(part) + " written (1 K bytes written)");
        QCOMPARE(log.last(), "Manifest: " + base + ".sfv written (" + QString::number(kParts + 1) + " parts).");
        // Four batches a second, and the last one when the run ends.
        QVERIFY2(writes <= 4 * seconds + 5, qPrintable(QStringLiteral("%1 writes in %2 s").arg(writes).arg(seconds)));
    }

    void failurePromptAnsweredWithRetryGoesOn() {
        testing::write_file(dir / "small.bin", "0123456789");
        // The folder does not exist yet, so creating the first part fails and the prompt comes up.
        const std::string folder = dir / "later";
        Shown w;
        QVERIFY(w.active());
        w.input()->setText(QString::fromStdString(dir / "small.bin"));
        w.output()->setText(QString::fromStdString(folder + "/small.zip"));

        QString asked;
        testing::when_shown<QDialog>(this, [&](QDialog& box) {
            asked = box.findChild<QLabel*>("text")->text();
            // The cause of the failure must be gone before R is pressed, or the retry would fail
            // in the same way and ask again.
            std::filesystem::create_directory(folder);
            press(Qt::Key_R);
        });
        QTest::mouseClick(w.control<QPushButton>("Start"), Qt::LeftButton);

        // The prompt's own text, and beneath it the system's reason, which names the file.
        QCOMPARE(asked.section(QLatin1Char('\n'), 0, 0), QStringLiteral("File Create Error Try again?"));
        QVERIFY2(asked.section(QLatin1Char('\n'), 1)
                     .startsWith(QString::fromStdString("Cannot create file " + folder + "/small")),
                 qPrintable(asked));
        // Ten bytes show the rounding at its plainest: 0 K to copy and 0 K in total, but 1 K for
        // the part. The ".zip" of the output name has given way to ".1" and ".sfv".
        QCOMPARE(w.log(),
                 QStringList({"Copying 0 K bytes...",
                              QString::fromStdString("File: " + folder + "/small.1 written (1 K bytes written)"),
                              "Finished! Total of 0 K bytes written.",
                              QString::fromStdString("Manifest: " + folder + "/small.sfv written (1 part).")}));
        QCOMPARE(testing::read_file(folder + "/small.1"), std::string("0123456789"));
    }

    // A split given up at the prompt ends with a line that names the file and the reason.
    void failurePromptAnsweredWithCancelEndsWithTheReason() {
        testing::write_file(dir / "small.bin", "0123456789");
        // Never created, so a further attempt could not succeed; the prompt has to be answered
        // with Cancel.
        const std::string folder = dir / "never made";
        Shown w;
        QVERIFY(w.active());
        w.input()->setText(QString::fromStdString(dir / "small.bin"));
        w.output()->setText(QString::fromStdString(folder + "/small.zip"));

        QString asked;
        testing::when_shown<QDialog>(this, [&](QDialog& box) {
            asked = box.findChild<QLabel*>("text")->text();
            press(Qt::Key_Escape);
        });
        QTest::mouseClick(w.control<QPushButton>("Start"), Qt::LeftButton);

        QTRY_COMPARE(w.log().size(), 2);
        QCOMPARE(w.log()[0], QStringLiteral("Copying 0 K bytes..."));
        // The log must give the same reason as the prompt, which is everything beneath the
        // prompt's first line, with a full stop added.
        QCOMPARE(w.log()[1], "Abandoned: " + asked.section(QLatin1Char('\n'), 1) + ".");
        // The comparison above would also hold if both reasons were empty, so the wording and the
        // file name are checked separately.
        QVERIFY2(w.log()[1].startsWith(QString::fromStdString("Abandoned: Cannot create file " + folder + "/small")),
                 qPrintable(w.log()[1]));
    }

    // A part handed to the window (Explorer's entry, --split) keeps the proposal of its own set's
    // name; "Chop File" then refuses to write that set over it.
    void aPartHandedInIsNotSplitIntoItsOwnSet() {
        const std::string part3 = testing::pattern_bytes(1500, 3);
        for (const char* name : {"set.1", "set.2"})
            testing::write_file(dir / name, "part");
        testing::write_file(dir / "set.3", part3);
        Shown w;
        QVERIFY(w.active());
        // The window drops the "3" as it would an extension, so "set.3" proposes "set", the very
        // name its own set was written under.
        w.form.take_file(dir / "set.3");
        QCOMPARE(w.output()->text(), QString::fromStdString(dir / "set"));

        press(Qt::Key_C, Qt::AltModifier);

        // 1500 bytes fit into one part of the default size, so the split would write set.1 and not
        // touch the input itself. It is refused all the same, because set.1 is part of the same
        // set.
        QTRY_COMPARE(w.log(), QStringList({"Error: Input file belongs to the set that this split would write."}));
        // Read together, the two files show that neither the first part nor the input was changed.
        QCOMPARE(testing::read_file(dir / "set.1") + testing::read_file(dir / "set.3"), "part" + part3);
        QVERIFY(!std::filesystem::exists(dir / "set.sfv"));
    }

    void helpAsksForTheTitleTopic() {
        Shown w;
        QVERIFY(w.active());
        w.control<QAction>("Help1")->trigger();
        // One click on the menu item makes two requests, in this order. The first carries no data,
        // so its record ends with the bar; the second names the topic.
        QCOMPARE(w.help.calls, QStringList({"TForm1|VORLITH.HLP|3|", R"(TForm1|VORLITH.HLP|258|JumpID("","Title"))"}));
    }

    // The Recovery menu follows the stored menu bar's items; it starts at None with every window, and
    // its choice goes with the split.
    void recoveryMenuChoosesTheRecoveryData() {
        Shown w;
        QVERIFY(w.active());
        const QList<QAction*> bar = w.control<QMenuBar>("MainMenu1")->actions();
        QCOMPARE(bar.size(), 3);
        QCOMPARE(bar[0]->objectName(), QStringLiteral("MainMenu2"));
        QCOMPARE(bar[1]->objectName(), QStringLiteral("Help1"));
        QCOMPARE(bar[2]->text(), QStringLiteral("&Recovery"));
        const QList<QAction*> items = bar[2]->menu()->actions();
        QStringList captions;
        for (QAction* item : items)
            captions << item->text() + (item->isChecked() ? "*" : "");
        QCOMPARE(captions, QStringList({"&None*", "&1 part", "&2 parts", "1&0 % of the parts"}));

        // Hides the folder of the class, so the recovery files of this test get a folder to
        // themselves.
        testing::TempDir dir;
        testing::write_file(dir / "input.bin", testing::pattern_bytes(5000));
        items[2]->trigger();
        // The items exclude each other: choosing one must clear None.
        QVERIFY(items[2]->isChecked() && !items[0]->isChecked());
        w.input()->setText(QString::fromStdString(dir / "input.bin"));
        w.output()->setText(QString::fromStdString(dir / "data"));
        w.control("How_many_blocks")->setText("2");
        QTest::mouseClick(w.control<QPushButton>("Start"), Qt::LeftButton);
        // 5000 bytes in parts of 2 K make three parts of 2048, 2048 and 904 bytes. Two volumes are
        // written because the choice was "2 parts", not because of the number of parts.
        QTRY_VERIFY(w.log().contains("Recovery: data.par2 and 2 volumes written; any 2 parts can be rebuilt."));
        QVERIFY(std::filesystem::exists(std::filesystem::u8path(dir / "data.vol1+1.par2")));
    }

    // A drop anywhere on the window, over a field too, takes one file as the input; several files
    // or a folder get the notice; a web address is not taken.
    void dropTakesOneFile_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("over");
        // Whether the window accepts the drop, which is not the same as using it: two files are
        // accepted and then answered with the notice, while a web address is turned down without
        // one.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("notice");
        const QString initial[] = {"Input filename", "Output filename"};
        // Letters outside ASCII show that the name survives the way through the URL and back. The
        // two extensions show that the proposal removes just the last one, as for a typed name.
        const QString file = QString::fromStdString(dir / "Grüße.tar.gz");
        QTest::newRow("one file on the window")
            << QStringList{file} << "" << true << QStringList{file, QString::fromStdString(dir / "Grüße.tar")} << "";
        QTest::newRow("one file on the output field")
            << QStringList{file} << "Output_filename" << true
            << QStringList{file, QString::fromStdString(dir / "Grüße.tar")} << "";
        QTest::newRow("one file on the status log")
            << QStringList{file} << "Status_memo" << true
            << QStringList{file, QString::fromStdString(dir / "Grüße.tar")} << "";
        QTest::newRow("two files") << QStringList{file, QString::fromStdString(dir / "other.bin")} << "" << true
                                   << QStringList{initial[0], initial[1]} << kSplitDropNotice;
        QTest::newRow("a folder on the input field")
            << QStringList{QString::fromStdString(dir / "folder")} << "Input_filename" << true
            << QStringList{initial[0], initial[1]} << kSplitDropNotice;
        QTest::newRow("a web address") << QStringList{"https://example.org/data.bin"} << "" << false
                                       << QStringList{initial[0], initial[1]} << "";
    }

    void dropTakesOneFile() {
        QFETCH(QStringList, dropped);
        QFETCH(QString, over);
        QFETCH(bool, taken);
        QFETCH(QStringList, fields);
        QFETCH(QString, notice);
        testing::write_file(dir / "Grüße.tar.gz", "data");
        testing::write_file(dir / "other.bin", "data");
        // The test runs once for every row, so the folder is already there from the second row on;
        // create_directories accepts that.
        std::filesystem::create_directories(std::filesystem::u8path(dir / "folder"));
        Shown w;
        QVERIFY(w.active());
        // The callback is tied to an object of this row and not to the test class, because several
        // rows show no box at all and the callback must not outlast them.
        QObject context;
        QString shown;
        testing::when_shown<QDialog>(&context, [&](QDialog& box) {
            shown = box.findChild<QLabel*>("text")->text();
            press(Qt::Key_Return);
        });
        QList<QUrl> urls;
        for (const QString& item : dropped)
            urls << (item.startsWith("https:") ? QUrl(item) : QUrl::fromLocalFile(item));
        QWidget* target = &w.form;
        // Picks the widget that receives the drop: the window itself when `over` is empty, the
        // viewport for the status box, or else a line edit of that name.
        if (over == "Status_memo")
            target = w.control<QPlainTextEdit>("Status_memo")->viewport();
        else if (!over.isEmpty())
            target = w.control(over.toLatin1());

        QCOMPARE(testing::drop_urls(*target, urls), taken);
        QCOMPARE(QStringList({w.input()->text(), w.output()->text()}), fields);
        // `shown` stays empty when no box came up, which is what an empty notice in the row stands
        // for.
        QCOMPARE(shown, notice);
        // A drop fills the fields but starts no split.
        QVERIFY(w.log().isEmpty());
    }

    void everyOpeningStartsAfresh() {
        // A QPointer turns null when its object is destroyed, so it can tell whether the first
        // window is really gone.
        QPointer<SplitWindow> first;
        testing::when_shown<SplitWindow>(this, [&](SplitWindow& form) {
            first = &form;
            form.findChild<QLineEdit*>("Input_filename")->setText("typed");
            form.findChild<QLineEdit*>("How_many_blocks")->setText("7");
            form.findChild<QPlainTextEdit*>("Status_memo")->setPlainText("an earlier line");
            // The Recovery menu is the last one in the bar, and its item 2 is "&2 parts", so the
            // choice differs from the default.
            form.findChild<QMenuBar*>("MainMenu1")->actions().back()->menu()->actions()[2]->trigger();
            QTest::mouseClick(form.findChild<QPushButton*>("cancel_button"), Qt::LeftButton);
        });
        open_work_window<SplitWindow>({});
        // Shows that the callback ran; a null pointer that was never set would satisfy the next
        // check too. The window may outlive the call for a moment, which is why the next line
        // waits.
        QVERIFY(first);
        QTRY_VERIFY(!first);

        QStringList texts;
        testing::when_shown<SplitWindow>(this, [&](SplitWindow& form) {
            for (const char* name : {"Input_filename", "Output_filename", "How_many_blocks"})
                texts << form.findChild<QLineEdit*>(name)->text();
            texts << form.findChild<QPlainTextEdit*>("Status_memo")->toPlainText();
            // Only checked items are added, so a second one would lengthen the list and fail the
            // comparison.
            for (QAction* item : form.findChild<QMenuBar*>("MainMenu1")->actions().back()->menu()->actions())
                if (item->isChecked())
                    texts << item->text();
            // The window is left by the menu this time and by the button the first time; either
            // way the call below must return.
            form.findChild<QAction*>("MainMenu2")->trigger();
        });
        open_work_window<SplitWindow>({});
        // None of the values set in the first window may turn up here. 1423 is the number of
        // blocks a new window starts with.
        QCOMPARE(texts, QStringList({"Input filename", "Output filename", "1423", "", "&None"}));
    }
};

QTEST_MAIN(SplitWindowTest)
#include "split_window_test.moc"
