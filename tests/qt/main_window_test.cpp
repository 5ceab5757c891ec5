// The program's shell: start-up order, the main window and its menu, and the ways the program ends.
#include "qt/main_window.h"

#include "qt/application.h"
#include "qt/application_title.h"
#include "qt/help_request.h"
#include "qt/open_work_window.h"
#include "qt/split_window.h"
#include "qt/start_up.h"
#include "qt/system_colours.h"
#include "tests/core/temp_dir.h"
#include "tests/qt/recording_help.h"
#include "tests/qt/when_shown.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

using namespace vorlith;

namespace {

testing::RecordingHelp help;

// What the application help file and title were when the main window was made and first shown.
class StartUpWitness final : public QObject {
public:
    QString help_file_when_made, title_when_made, title_when_shown;
    bool made = false, shown = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!qobject_cast<MainWindow*>(object))
            return false;
        if (!made) {
            made = true;
            help_file_when_made = application_help_file();
            title_when_made = application_title();
        }
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            title_when_shown = application_title();
        }
        return false;
    }
};

// A window that cannot be built.
class Unbuildable final : public QWidget {
public:
    Unbuildable() { throw std::runtime_error("Out of system resources"); }
    void take_file(const std::string&) {}
};

QAction* action(MainWindow& form, const char* name) {
    return form.findChild<QAction*>(name);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> main_form;
    testing::TempDir files;

private slots:
    void startsUpInOrder() {
        StartUpWitness witness;
        qApp->installEventFilter(&witness);
        main_form = start_up(help);
        qApp->removeEventFilter(&witness);

        QVERIFY(witness.made && witness.shown);
        QCOMPARE(witness.help_file_when_made, QStringLiteral("Vorlith.hlp"));
        QVERIFY(witness.title_when_made != QStringLiteral("Vorlith"));
        QCOMPARE(witness.title_when_shown, QStringLiteral("Vorlith"));
        QVERIFY(QTest::qWaitForWindowActive(main_form.get()));
        QCOMPARE(main_form->windowTitle(), QStringLiteral("Welcome..."));
        const QRect screen = main_form->screen()->geometry();
        const QRect frame = main_form->frameGeometry();
        QCOMPARE(frame.x(), std::max(0, (screen.width() - frame.width()) / 2));
        QCOMPARE(frame.y(), std::max(0, (screen.height() - frame.height()) / 2));
        QCOMPARE(main_form->centralWidget()->palette().color(QPalette::Window), scroll_bar_colour());
        const auto* banner = main_form->findChild<QLabel*>("Label1");
        QCOMPARE(banner->text(), QStringLiteral("Vorlith"));
        QCOMPARE(banner->palette().color(QPalette::Window), scroll_bar_colour());
        QVERIFY(banner->font().bold() && banner->font().italic());
        QStringList menu;
        for (QAction* item : main_form->menuBar()->actions())
            menu << item->text();
        QCOMPARE(menu, QStringList({"&Chop a File", "&Join Files", "&Quit", "&Help"}));
    }

    void menuOpensAFreshModalWorkWindowEachTimeAndReleasesIt_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window_class");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("initial_text");
        QTest::addColumn<QString>("log");
        QTest::newRow("Chop a File") << "ChopaFile1"
                                     << "vorlith::SplitWindow"
                                     << "Input_filename"
                                     << "Input filename"
                                     << "Status_memo";
        QTest::newRow("Join Files") << "JoinFiles1"
                                    << "vorlith::JoinWindow"
                                    << "Part1filename"
                                    << "Part 1 filename"
                                    << "Status_Memo";
    }

    void menuOpensAFreshModalWorkWindowEachTimeAndReleasesIt() {
        QFETCH(QString, item);
        QFETCH(QString, window_class);
        QFETCH(QString, field);
        QFETCH(QString, initial_text);
        QFETCH(QString, log);
        QTRY_VERIFY(main_form->isActiveWindow());
        QPointer<QMainWindow> first;
        testing::when_shown<QMainWindow>(this, [&](QMainWindow& window) {
            first = &window;
            QCOMPARE(window.metaObject()->className(), window_class);
            QVERIFY(window.windowModality() == Qt::ApplicationModal);
            QVERIFY(!main_form->isActiveWindow());
            window.findChild<QLineEdit*>(field)->setText("changed");
            window.findChild<QPlainTextEdit*>(log)->setPlainText("a line");
            window.close();
        });
        action(*main_form, item.toLatin1())->trigger();
        QVERIFY(first);
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(main_form->isActiveWindow());

        QString text, log_text = "not seen";
        testing::when_shown<QMainWindow>(this, [&](QMainWindow& window) {
            text = window.findChild<QLineEdit*>(field)->text();
            log_text = window.findChild<QPlainTextEdit*>(log)->toPlainText();
            window.close();
        });
        action(*main_form, item.toLatin1())->trigger();
        QCOMPARE(text, initial_text);
        QCOMPARE(log_text, QString());
    }

    // The stored sizes are outer sizes, frame and title bar included, wherever the window system
    // tells the frame (the headless one draws a frame of 2 pixels); the outer frame is centred.
    void windowsHaveTheirOuterSizeCentred_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QSize>("outer");
        QTest::newRow("main window") << "" << QSize(249, 167);
        QTest::newRow("split window") << "ChopaFile1" << QSize(524, 469);
        QTest::newRow("join window") << "JoinFiles1" << QSize(523, 470);
    }

    void windowsHaveTheirOuterSizeCentred() {
        QFETCH(QString, item);
        QFETCH(QSize, outer);
        QTRY_VERIFY(main_form->isActiveWindow());
        QRect frame;
        const auto look = [&](QWidget& window) {
            QVERIFY(window.frameGeometry().size() != window.size());
            frame = window.frameGeometry();
        };
        if (item.isEmpty()) {
            look(*main_form);
        } else {
            testing::when_shown<QMainWindow>(this, [&](QMainWindow& window) {
                look(window);
                window.close();
            });
            action(*main_form, item.toLatin1())->trigger();
        }
        QCOMPARE(frame.size(), outer);
        const QRect screen = main_form->screen()->geometry();
        QCOMPARE(frame.topLeft(), QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                                         std::max(0, (screen.height() - outer.height()) / 2)));
    }

    // Started with a file, the program shows the main window, then the work window that the file
    // is for, modal over it, with the file taken; the arguments are read as the program reads them.
    // A file that does not exist is taken all the same, after a notice that names it.
    void startedWithAFileOpensItsWorkWindowWithIt_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("window_class");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("notice");
        const QStringList split_names{"Input_filename", "Output_filename"};
        const QStringList join_names{"Part1filename", "output_filename"};
        const QString file = QString::fromStdString(files / "Grüße.tar.gz");
        const QString part1 = QString::fromStdString(files / "data.1");
        const QString output = QString::fromStdString(files / "data.zip");
        const QString missing = QString::fromStdString(files / "missing.bin");
        QTest::newRow("a file: split") << QStringList{file} << "vorlith::SplitWindow" << split_names
                                       << QStringList{file, QString::fromStdString(files / "Grüße.tar")} << "";
        QTest::newRow("a part: join") << QStringList{QString::fromStdString(files / "data.3")} << "vorlith::JoinWindow"
                                      << join_names << QStringList{part1, output} << "";
        QTest::newRow("a manifest: join") << QStringList{QString::fromStdString(files / "data.sfv")}
                                          << "vorlith::JoinWindow" << join_names << QStringList{part1, output} << "";
        QTest::newRow("a part to split") << QStringList{"--split", QString::fromStdString(files / "data.3")}
                                         << "vorlith::SplitWindow" << split_names
                                         << QStringList{QString::fromStdString(files / "data.3"),
                                                        QString::fromStdString(files / "data")}
                                         << "";
        QTest::newRow("a missing file") << QStringList{missing} << "vorlith::SplitWindow" << split_names
                                        << QStringList{missing, QString::fromStdString(files / "missing")}
                                        << "Error: The file does not exist:\n" + missing;
    }

    void startedWithAFileOpensItsWorkWindowWithIt() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, window_class);
        QFETCH(QStringList, names);
        QFETCH(QStringList, fields);
        QFETCH(QString, notice);
        for (const char* name : {"Grüße.tar.gz", "data.1", "data.3", "data.sfv"})
            testing::write_file(files / name, "data");
        std::vector<QByteArray> encoded{"vorlith"};
        for (const QString& argument : arguments)
            encoded.push_back(QFile::encodeName(argument));
        std::vector<char*> argv;
        for (QByteArray& argument : encoded)
            argv.push_back(argument.data());
        const StartArguments read = start_arguments(static_cast<int>(argv.size()), argv.data());
        QCOMPARE(QString::fromStdString(read.error), QString());

        bool main_form_shown_first = false;
        QString shown_class, noticed;
        QStringList texts;
        std::unique_ptr<MainWindow> started;
        QObject notice_watch;
        testing::when_shown<QDialog>(&notice_watch, [&](QDialog& box) {
            noticed = box.findChild<QLabel*>("text")->text();
            box.accept();
        });
        testing::when_shown<QMainWindow>(this, [&](QMainWindow& window) {
            main_form_shown_first = started && started->isVisible();
            shown_class = window.metaObject()->className();
            for (const QString& name : names)
                texts << window.findChild<QLineEdit*>(name)->text();
            window.close();
        });
        started = start_up(help, read.file);
        QVERIFY(shown_class.isEmpty());
        QTRY_COMPARE(shown_class, window_class);
        QVERIFY(main_form_shown_first);
        QCOMPARE(texts, fields);
        QCOMPARE(noticed, notice);
        started.reset();
        if (auto* application = dynamic_cast<Application*>(qApp))
            application->set_main_window(main_form.get());
        main_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_form.get()));
    }

    void helpIsAskedInTheMainWindowsName() {
        QVERIFY(QTest::qWaitForWindowActive(main_form.get()));
        help.calls.clear();
        action(*main_form, "Help1")->trigger();
        QCOMPARE(help.calls,
                 QStringList({"TMain_form|VORLITH.HLP|3|", "TMain_form|VORLITH.HLP|258|JumpID(\"\",\"Title\")"}));
    }

    void windowThatCannotBeBuiltShowsTheErrorBoxAndNothingElse() {
        QString text;
        testing::when_shown<QMessageBox>(this, [&](QMessageBox& box) {
            text = box.text();
            box.accept();
        });
        bool next_event = false;
        QTimer::singleShot(0, main_form.get(), [] { open_work_window<Unbuildable>({}); });
        QTimer::singleShot(0, main_form.get(), [&] { next_event = true; });
        QTRY_VERIFY(next_event);
        QCOMPARE(text, QStringLiteral("Out of system resources."));
        QVERIFY(main_form->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void endRequestWhileAWorkWindowIsOpenClosesItFirst() {
        QPointer<SplitWindow> open;
        testing::when_shown<SplitWindow>(this, [&](SplitWindow& window) {
            open = &window;
            request_end();
        });
        QTimer::singleShot(0, main_form.get(), [this] { action(*main_form, "ChopaFile1")->trigger(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(open.isNull() || !open->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(open.isNull());
    }

    // The end request ends the prompt's box without an answer: that counts as Cancel, so the split
    // is given up instead of acting on the Retry given to the prompt before, with its last line.
    void endRequestWhileAFailurePromptIsOpenCancelsIt() {
        // The end request of the test before closed the main window, which asked for the end once
        // more; that request comes to nothing outside the event loop.
        QCoreApplication::sendPostedEvents();
        main_form->show();
        testing::TempDir dir;
        testing::write_file(dir / "input.bin", "0123456789");
        testing::write_file(dir / "data.1", "");
        std::filesystem::permissions(dir / "data.1", std::filesystem::perms::owner_read);
        int prompts = 0;
        QStringList log;
        std::function<void(QDialog&)> answer = [&](QDialog&) {
            if (++prompts == 1) {
                testing::when_shown<QDialog>(this, answer);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
            } else {
                request_end();
            }
        };
        testing::when_shown<SplitWindow>(this, [&](SplitWindow& window) {
            window.findChild<QLineEdit*>("Input_filename")->setText(QString::fromStdString(dir / "input.bin"));
            window.findChild<QLineEdit*>("Output_filename")->setText(QString::fromStdString(dir / "data.zip"));
            testing::when_shown<QDialog>(this, answer);
            QTimer::singleShot(0, &window, [&] {
                window.findChild<QPushButton*>("Start")->click();
                log = window.findChild<QPlainTextEdit*>("Status_memo")->toPlainText().split(QLatin1Char('\n'));
            });
        });
        QTimer::singleShot(0, main_form.get(), [this] { action(*main_form, "ChopaFile1")->trigger(); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(prompts, 2);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0], QStringLiteral("Copying 0 K bytes..."));
        QVERIFY2(log[1].startsWith(QString::fromStdString("Abandoned: Cannot create file " + dir / "data.1")),
                 qPrintable(log[1]));
    }

    void quitAndTheCloseBoxEndTheEventLoop_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Quit") << "Quit1";
        QTest::newRow("close box") << "";
    }

    void quitAndTheCloseBoxEndTheEventLoop() {
        QFETCH(QString, how);
        main_form->show();
        QTimer::singleShot(0, main_form.get(), [&] {
            if (how.isEmpty())
                main_form->close();
            else
                action(*main_form, how.toLatin1())->trigger();
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!main_form->isVisible());
    }

    void cleanupTestCase() { main_form.reset(); }
};

int main(int argc, char** argv) {
    int status;
    {
        Application application(argc, argv, help);
        MainWindowTest test;
        status = QTest::qExec(&test, argc, argv);
        help.calls.clear();
    }
    // The application object, as it goes, tells the help system that help is no longer needed.
    if (help.calls != QStringList{"application|Vorlith.hlp|2|"}) {
        std::fprintf(stderr, "FAIL: the end of the program did not send the help quit once: %s\n",
                     qPrintable(help.calls.join(", ")));
        return 1;
    }
    return status;
}

#include "main_window_test.moc"
