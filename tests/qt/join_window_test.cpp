#include "qt/join_window.h"

#include "qt/application_title.h"
#include "qt/open_work_window.h"
#include "tests/core/temp_dir.h"
#include "tests/qt/file_drag.h"
#include "tests/qt/recording_help.h"
#include "tests/qt/scripted_dialog.h"
#include "tests/qt/when_shown.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>

using namespace vorlith;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The window's two notices as their box shows them: the carriage return starts a new line.
const QString kBlankExtension = QStringLiteral("Error: you can't specify a blank extension.");
const QString kNoPart1 =
    QStringLiteral("Error: You need to enter a part 1 filename.\nHint, use the \"Browse\" button.");

using testing::ScriptedDialog;

// Answers every notice shown while it lives with Enter and keeps their texts; `on_show` runs while
// each one is up.
class Notices {
public:
    QStringList texts;
    std::function<void()> on_show;

    Notices() { answer_next(); }

private:
    void answer_next() {
        testing::when_shown<QDialog>(&context_, [this](QDialog& box) {
            texts << box.findChild<QLabel*>("text")->text();
            if (on_show)
                on_show();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            answer_next();
        });
    }

    QObject context_;
};

// A join window, shown, with a scripted file-open dialog and a recording help system.
struct Shown {
    testing::RecordingHelp help;
    ScriptedDialog* dialog = new ScriptedDialog;
    JoinWindow form{std::unique_ptr<OpenDialog>(dialog), help};

    Shown() { form.show(); }
    bool active() { return QTest::qWaitForWindowActive(&form); }
    template <class Control = QLineEdit> Control* control(const char* name) { return form.findChild<Control*>(name); }
    QLineEdit* part1() { return control("Part1filename"); }
    QLineEdit* output() { return control("output_filename"); }
    QLineEdit* extension() { return control("extension"); }
    QPlainTextEdit* status() { return control<QPlainTextEdit>("Status_Memo"); }
    QStringList log() {
        const QString text = status()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    // All that the handlers change: the output field, the status log, the dialogs shown, the help
    // requests made, and whether the window is still open.
    QStringList state() {
        return {output()->text(), status()->toPlainText(), QString::number(dialog->started_with.size()),
                QString::number(help.calls.size()), form.isVisible() ? "shown" : "closed"};
    }
};

// Types `text` into `field` as a user does: a click into it, everything selected and replaced.
void type_into(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QString native(const std::string& name) {
    return QString::fromStdString(name);
}

} // namespace

class JoinWindowTest : public QObject {
    Q_OBJECT
    testing::TempDir dir;
    QString started_in;

private slots:
    // Relative names, such as the initial texts, name files in the temporary folder.
    void initTestCase() {
        set_application_title(QStringLiteral("Vorlith"));
        started_in = QDir::currentPath();
        QVERIFY(QDir::setCurrent(native(dir.path().u8string())));
    }
    void cleanupTestCase() { QDir::setCurrent(started_in); }

    void keyboardFollowsTheTabOrder() {
        Shown w;
        Notices shown;
        QVERIFY(w.active());
        QCOMPARE(QApplication::focusWidget(), w.control<QPushButton>("browse_button"));

        QStringList visited;
        for (int i = 0; i < 8; ++i) {
            press(Qt::Key_Tab);
            QVERIFY(w.active());
            visited << QApplication::focusWidget()->objectName();
            if (i == 0)
                QCOMPARE(w.part1()->selectedText(), QStringLiteral("Part 1 filename"));
        }
        QCOMPARE(visited, QStringList({"Part1filename", "output_filename", "extension", "change_extension_button",
                                       "Join_button", "Cancel_button", "Status_Memo", "browse_button"}));
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.status());
        // Tabbing past the part-1 field with its initial text is leaving it.
        QCOMPARE(shown.texts, QStringList{kNoPart1});

        // From an edit field Enter and Esc press no button and close nothing.
        const QStringList before = w.state();
        QTest::mouseClick(w.extension(), Qt::LeftButton);
        QVERIFY(!w.extension()->hasSelectedText());
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
        QCOMPARE(w.state(), before);
        // Enter presses the button that has the focus.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("change_extension_button"));
        press(Qt::Key_Return);
        QCOMPARE(w.output()->text(), QStringLiteral("Output filename.zip"));
    }

    // The notice of the exit handler takes the keyboard while the Tab is under way; the field the
    // Tab went to is still entered as from the keyboard, its text selected for typing over.
    void fieldTabbedToBehindANoticeHasItsTextSelected() {
        Shown w;
        Notices shown;
        QVERIFY(w.active());
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(shown.texts, QStringList{kNoPart1});
        QVERIFY(w.active());
        QCOMPARE(QApplication::focusWidget(), w.output());
        QCOMPARE(w.output()->selectedText(), QStringLiteral("Output filename"));
        QTest::keyClicks(w.output(), "backup.zip");
        QCOMPARE(w.output()->text(), QStringLiteral("backup.zip"));
    }

    void leavingThePart1FieldSetsTheOutput_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("part1");
        QTest::addColumn<int>("exits");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("extension_after");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("part 1's extension replaced") << "zip"
                                                     << "/parts/backup.1" << 1 << "/parts/backup.zip"
                                                     << "zip" << QStringList();
        QTest::newRow("only the last extension") << "zip"
                                                 << "backup.tar.1" << 1 << "backup.tar.zip"
                                                 << "zip" << QStringList();
        QTest::newRow("no extension: appended") << "zip"
                                                << "backup" << 1 << "backup.zip"
                                                << "zip" << QStringList();
        QTest::newRow("leading dot dropped") << ".zip"
                                             << "backup.1" << 1 << "backup.zip"
                                             << "zip" << QStringList();
        QTest::newRow("single dot: bare dot, then blank") << "."
                                                          << "backup.1" << 2 << "backup."
                                                          << "" << QStringList{kBlankExtension};
        QTest::newRow("two leading dots keep one") << "..zip"
                                                   << "backup.1" << 1 << "backup..zip"
                                                   << ".zip" << QStringList();
        QTest::newRow("blank extension first, even for the initial text") << ""
                                                                          << "Part 1 filename" << 1 << "Output filename"
                                                                          << "" << QStringList{kBlankExtension};
        QTest::newRow("initial text: notice, dot still dropped") << ".zip"
                                                                 << "Part 1 filename" << 1 << "Output filename"
                                                                 << "zip" << QStringList{kNoPart1};
        QTest::newRow("initial text in other capitals is a name") << "zip"
                                                                  << "part 1 Filename" << 1 << "part 1 Filename.zip"
                                                                  << "zip" << QStringList();
        QTest::newRow("emptied field") << "zip"
                                       << "" << 1 << ".zip"
                                       << "zip" << QStringList();
    }

    void leavingThePart1FieldSetsTheOutput() {
        QFETCH(QString, extension);
        QFETCH(QString, part1);
        QFETCH(int, exits);
        QFETCH(QString, output);
        QFETCH(QString, extension_after);
        QFETCH(QStringList, notices);
        Shown w;
        Notices shown;
        QVERIFY(w.active());

        type_into(w.extension(), extension);
        type_into(w.part1(), part1);
        QCOMPARE(w.output()->text(), QStringLiteral("Output filename"));
        press(Qt::Key_Tab);
        for (int i = 1; i < exits; ++i) {
            QVERIFY(w.active());
            press(Qt::Key_Tab, Qt::ShiftModifier);
            press(Qt::Key_Tab);
        }
        QVERIFY(w.active());
        QCOMPARE(w.output()->text(), output);
        QCOMPARE(w.extension()->text(), extension_after);
        QCOMPARE(shown.texts, notices);
        QCOMPARE(QApplication::focusWidget(), w.output());
    }

    void extensionButtonAppliesTheExtension_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("output_after");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("initial text") << "Output filename"
                                      << "zip" << 1 << "Output filename.zip" << QStringList();
        QTest::newRow("twice: the same name") << "Output filename"
                                              << "zip" << 2 << "Output filename.zip" << QStringList();
        QTest::newRow("empty field") << ""
                                     << "zip" << 1 << ".zip" << QStringList();
        QTest::newRow("dotted extension") << "x.zip"
                                          << "tar.gz" << 1 << "x.tar.gz" << QStringList();
        QTest::newRow("dotted extension, twice: grows") << "x.zip"
                                                        << "tar.gz" << 2 << "x.tar.tar.gz" << QStringList();
        QTest::newRow("blank extension") << "x.zip"
                                         << "" << 1 << "x.zip" << QStringList{kBlankExtension};
        QTest::newRow("single dot: bare dot, then blank") << "x.zip"
                                                          << "." << 2 << "x." << QStringList{kBlankExtension};
    }

    void extensionButtonAppliesTheExtension() {
        QFETCH(QString, output);
        QFETCH(QString, extension);
        QFETCH(int, presses);
        QFETCH(QString, output_after);
        QFETCH(QStringList, notices);
        Shown w;
        Notices shown;
        QVERIFY(w.active());

        type_into(w.output(), output);
        type_into(w.extension(), extension);
        for (int i = 0; i < presses; ++i)
            QTest::mouseClick(w.control<QPushButton>("change_extension_button"), Qt::LeftButton);
        QCOMPARE(w.output()->text(), output_after);
        QCOMPARE(shown.texts, notices);
        QCOMPARE(w.part1()->text(), QStringLiteral("Part 1 filename"));
    }

    void noticeOnExitComesBeforeTheClickedButtonActs_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("Browse") << "browse_button" << QStringList{"Output filename", "", "1", "0", "shown"};
        QTest::newRow("Join Files") << "Join_button"
                                    << QStringList{"Output filename", "Error: Part 1 file does not exist.", "0", "0",
                                                   "shown"};
        QTest::newRow("extension") << "change_extension_button"
                                   << QStringList{"Output filename.zip", "", "0", "0", "shown"};
        QTest::newRow("Cancel") << "Cancel_button" << QStringList{"Output filename", "", "0", "0", "closed"};
    }

    void noticeOnExitComesBeforeTheClickedButtonActs() {
        QFETCH(QString, button);
        QFETCH(QStringList, after);
        Shown w;
        QVERIFY(w.active());
        QTest::mouseClick(w.part1(), Qt::LeftButton);
        const QStringList before = w.state();
        QStringList while_noticed;
        Notices shown;
        shown.on_show = [&] { while_noticed = w.state(); };

        auto* clicked = w.control<QPushButton>(button.toLatin1());
        QTest::mouseClick(clicked, Qt::LeftButton);

        QCOMPARE(shown.texts, QStringList{kNoPart1});
        QCOMPARE(while_noticed, before);
        QCOMPARE(w.state(), after);
        if (w.form.isVisible())
            QTRY_COMPARE(QApplication::focusWidget(), clicked);
    }

    void acceleratorsActWithoutTheExitHandler_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("Alt+B") << Qt::Key_B << QStringList{"Output filename", "", "1", "0", "shown"};
        QTest::newRow("Alt+E") << Qt::Key_E << QStringList{"Output filename.zip", "", "0", "0", "shown"};
        QTest::newRow("Alt+J: joins into the output as it stands")
            << Qt::Key_J
            << QStringList{"Output filename",
                           "Writing file: Output filename\nFile part: typed.1 read (0 K bytes).\n"
                           "Output file: Output filename written (0 K bytes).",
                           "0", "0", "shown"};
        QTest::newRow("Alt+C") << Qt::Key_C << QStringList{"Output filename", "", "0", "0", "closed"};
        QTest::newRow("Alt+M") << Qt::Key_M << QStringList{"Output filename", "", "0", "0", "closed"};
        QTest::newRow("Alt+H") << Qt::Key_H << QStringList{"Output filename", "", "0", "2", "shown"};
    }

    void acceleratorsActWithoutTheExitHandler() {
        QFETCH(Qt::Key, key);
        QFETCH(QStringList, after);
        testing::write_file(dir / "typed.1", "tiny");
        Shown w;
        Notices shown;
        QVERIFY(w.active());

        type_into(w.part1(), QStringLiteral("typed.1"));
        press(key, Qt::AltModifier);

        QTRY_COMPARE(w.state(), after);
        QVERIFY(shown.texts.isEmpty());
        QCOMPARE(w.part1()->text(), QStringLiteral("typed.1"));
    }

    // A file chosen with Browse proposes the output name as leaving the field does.
    void browseFillsThePart1Field_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("part1");
        QTest::addColumn<QString>("output");
        QTest::newRow("confirmed") << std::optional<QString>("/some dir/data.1") << "/some dir/data.1"
                                   << "/some dir/data.zip";
        QTest::newRow("cancelled") << std::optional<QString>() << "Part 1 filename"
                                   << "Output filename";
    }

    void browseFillsThePart1Field() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, part1);
        QFETCH(QString, output);
        Shown w;
        QVERIFY(w.active());
        w.dialog->answer = answer;
        auto* browse = w.control<QPushButton>("browse_button");

        QTest::keyClick(browse, Qt::Key_Space);
        QTest::mouseClick(browse, Qt::LeftButton);

        QCOMPARE(w.dialog->started_with, QStringList({"*.*", "*.*"}));
        QCOMPARE(w.part1()->text(), part1);
        QCOMPARE(w.output()->text(), output);
        QCOMPARE(w.extension()->text(), QStringLiteral("zip"));
        QCOMPARE(QApplication::focusWidget(), browse);
    }

    void dialogOffersPart1FilesThatExist() {
        testing::RecordingHelp help;
        JoinWindow form({}, help);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QObject context;
        QStringList seen;
        testing::when_shown<QFileDialog>(&context, [&](QFileDialog& dialog) {
            seen << dialog.nameFilters() << dialog.selectedNameFilter() << dialog.defaultSuffix()
                 << (dialog.fileMode() == QFileDialog::ExistingFile ? "existing file" : "any file");
            dialog.reject();
        });
        QTest::mouseClick(form.findChild<QPushButton*>("browse_button"), Qt::LeftButton);
        // The types, "*.*" standing for every file; the selected one as the dialog shows it, without its pattern.
        QCOMPARE(seen, QStringList({"Part 1 files (*.1)", "First parts of other tools' sets (*.001 *.000 *aa *00)",
                                    "Check files of sets (*.crc *.check *.sfv *.md5 *.sha1 *.sha256 *.sha512 *SUMS)",
                                    "All files (*)", "Part 1 files", "1", "existing file"}));
        QCOMPARE(form.findChild<QLineEdit*>("Part1filename")->text(), QStringLiteral("Part 1 filename"));
    }

    void joinsFromTheWindow_data() {
        const std::string part1 = testing::pattern_bytes(2048, 1);
        const std::string part2 = testing::pattern_bytes(1500, 2);
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("bytes");
        const QString base = native(dir / "data");
        QTest::newRow("joined") << "zip"
                                << QStringList{"Writing file: " + base + ".zip",
                                               "File part: " + base + ".1 read (2 K bytes).",
                                               "File part: " + base + ".2 read (1 K bytes).",
                                               "Output file: " + base + ".zip written (3 K bytes)."}
                                << base + ".zip" << QByteArray::fromStdString(part1 + part2);
        QTest::newRow("output is part 1: refused") << "1" << QStringList{"Error: Output file is one of the part files."}
                                                   << base + ".1" << QByteArray::fromStdString(part1);
    }

    void joinsFromTheWindow() {
        QFETCH(QString, extension);
        QFETCH(QStringList, lines);
        QFETCH(QString, written);
        QFETCH(QByteArray, bytes);
        testing::write_file(dir / "data.1", testing::pattern_bytes(2048, 1));
        testing::write_file(dir / "data.2", testing::pattern_bytes(1500, 2));
        Shown w;
        QVERIFY(w.active());

        // What the user types into the status box, Enter included, stays until the join clears it.
        QTest::mouseClick(w.status()->viewport(), Qt::LeftButton);
        QTest::keyClicks(w.status(), "a note");
        press(Qt::Key_Return);
        QTest::keyClicks(w.status(), "on two lines");
        type_into(w.extension(), extension);
        type_into(w.part1(), native(dir / "data.1"));
        press(Qt::Key_Tab);
        QCOMPARE(w.output()->text(), QString(native(dir / "data.") + extension));
        QCOMPARE(w.log(), QStringList({"a note", "on two lines"}));

        QTest::mouseClick(w.control<QPushButton>("Join_button"), Qt::LeftButton);

        QCOMPARE(w.log(), lines);
        QCOMPARE(QByteArray::fromStdString(testing::read_file(written.toStdString())), bytes);
    }

    void helpAsksForTheTitleTopic() {
        Shown w;
        QVERIFY(w.active());
        w.control<QAction>("Help1")->trigger();
        QCOMPARE(w.help.calls, QStringList({"TForm2|VORLITH.HLP|3|", R"(TForm2|VORLITH.HLP|258|JumpID("","Title"))"}));
    }

    // An existing output file is replaced only after Yes to a question that names it; an Enter at
    // once answers No, which keeps the file and ends the join with a line that says so.
    void joinIntoAnExistingFileAsksFirst_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Enter at once: No") << Qt::Key_Return << false;
        QTest::newRow("Esc: No") << Qt::Key_Escape << false;
        QTest::newRow("Y: Yes") << Qt::Key_Y << true;
    }

    void joinIntoAnExistingFileAsksFirst() {
        QFETCH(Qt::Key, key);
        QFETCH(bool, replaced);
        testing::write_file(dir / "movie.1", "joined");
        testing::write_file(dir / "movie.avi", "the original");
        const QString output = native(dir / "movie.avi");
        Shown w;
        QVERIFY(w.active());
        w.part1()->setText(native(dir / "movie.1"));
        w.output()->setText(output);

        QString asked;
        testing::when_shown<QDialog>(this, [&](QDialog& box) {
            asked = box.findChild<QLabel*>("text")->text();
            press(key);
        });
        press(Qt::Key_J, Qt::AltModifier);

        QTRY_COMPARE(asked, "Output file already exists:\n" + output + "\nReplace it?");
        if (replaced) {
            QTRY_COMPARE(w.log().last(), "Output file: " + output + " written (0 K bytes).");
            QCOMPARE(testing::read_file(dir / "movie.avi"), std::string("joined"));
        } else {
            QTRY_COMPARE(w.log(), QStringList{"Kept the existing output file: " + output});
            QCOMPARE(testing::read_file(dir / "movie.avi"), std::string("the original"));
        }
    }

    // A drop anywhere on the window, over a field too, takes a part or the manifest of a set as
    // part 1 of the set; several files or a folder get the notice.
    void dropTakesOneSet_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("over");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("notices");
        const QString part1 = native(dir / "Grüße.1"), part3 = native(dir / "Grüße.3");
        const QString manifest = native(dir / "Grüße.sfv"), output = native(dir / "Grüße.zip");
        QTest::newRow("part 3 on the window")
            << QStringList{part3} << "" << QStringList{part1, output} << QStringList();
        QTest::newRow("the manifest on the part-1 field")
            << QStringList{manifest} << "Part1filename" << QStringList{part1, output} << QStringList();
        QTest::newRow("part 1 on the status log")
            << QStringList{part1} << "Status_Memo" << QStringList{part1, output} << QStringList();
        QTest::newRow("two parts") << QStringList{part1, part3} << ""
                                   << QStringList{"Part 1 filename", "Output filename"} << QStringList{kJoinDropNotice};
        QTest::newRow("a folder on the output field")
            << QStringList{native(dir / "folder")} << "output_filename"
            << QStringList{"Part 1 filename", "Output filename"} << QStringList{kJoinDropNotice};
    }

    void dropTakesOneSet() {
        QFETCH(QStringList, dropped);
        QFETCH(QString, over);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, notices);
        for (const char* name : {"Grüße.1", "Grüße.3", "Grüße.sfv"})
            testing::write_file(dir / name, "data");
        std::filesystem::create_directories(std::filesystem::u8path(dir / "folder"));
        Shown w;
        Notices shown;
        QVERIFY(w.active());
        QWidget* target = &w.form;
        if (over == "Status_Memo")
            target = w.status()->viewport();
        else if (!over.isEmpty())
            target = w.control(over.toLatin1());

        QVERIFY(testing::drop_urls(*target, testing::file_urls(dropped)));
        QCOMPARE(QStringList({w.part1()->text(), w.output()->text()}), fields);
        QCOMPARE(shown.texts, notices);
        QVERIFY(w.log().isEmpty());
    }

    void everyOpeningStartsAfresh() {
        QPointer<JoinWindow> first;
        testing::when_shown<JoinWindow>(this, [&](JoinWindow& form) {
            first = &form;
            form.findChild<QLineEdit*>("Part1filename")->setText("typed");
            form.findChild<QLineEdit*>("extension")->setText("7z");
            form.findChild<QPlainTextEdit*>("Status_Memo")->setPlainText("typed into the log");
            form.findChild<QAction*>("MainMain1")->trigger();
        });
        open_work_window<JoinWindow>({});
        QVERIFY(first);
        QTRY_VERIFY(!first);

        QStringList seen;
        testing::when_shown<JoinWindow>(this, [&](JoinWindow& form) {
            seen << form.windowTitle();
            for (const char* name : {"Part1filename", "output_filename", "extension"})
                seen << form.findChild<QLineEdit*>(name)->text();
            seen << form.findChild<QPlainTextEdit*>("Status_Memo")->toPlainText()
                 << QApplication::focusWidget()->objectName();
            QTest::mouseClick(form.findChild<QPushButton*>("Cancel_button"), Qt::LeftButton);
        });
        open_work_window<JoinWindow>({});
        QCOMPARE(seen, QStringList({"Please enter the required info the click \"Join Files\"", "Part 1 filename",
                                    "Output filename", "zip", "", "browse_button"}));
    }
};

QTEST_MAIN(JoinWindowTest)
#include "join_window_test.moc"
