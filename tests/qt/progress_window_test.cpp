#include "qt/progress_window.h"

#include "core/split_procedure.h"
#include "forms/work_window_run.h"
#include "qt/application.h"
#include "qt/application_title.h"
#include "qt/work_window_services.h"
#include "tests/core/temp_dir.h"
#include "tests/qt/recording_help.h"
#include "tests/qt/scripted_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace vorlith;

class ProgressWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { set_application_title(QStringLiteral("Vorlith")); }

    void cancelAbandonsTheRunAsAbortWould() {
        testing::TempDir dir;
        const std::string bytes = testing::pattern_bytes(5 << 20);
        testing::write_file(dir / "big.bin", bytes);
        QWidget work_window;
        QPlainTextEdit status_log;
        testing::ScriptedDialog dialog;
        testing::RecordingHelp help;
        WorkWindowServices services(work_window, status_log, dialog, help);
        QString title;
        QStringList texts;
        // Cancel is clicked as soon as the window is there, while the first part is being written.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!shown || !title.isEmpty())
                return;
            title = shown->windowTitle();
            for (const QLabel* label : shown->findChildren<QLabel*>())
                texts << label->text();
            QTest::mouseClick(shown->findChild<QPushButton*>(), Qt::LeftButton);
        });
        poll.start(0);

        Outcome outcome;
        {
            // A clock on which every look takes 50 ms: the window is served after every transfer.
            std::chrono::steady_clock::time_point now{};
            WorkWindowRun run(services, kSplitPromptSuffix, split_run_names(dir / "big.bin"),
                              std::chrono::milliseconds(0), [&now] { return now += std::chrono::milliseconds(50); });
            outcome = run_split(run, {dir / "big.bin", dir / "big.zip", "1024"});
        }

        QCOMPARE(outcome, Outcome::Abandoned);
        QCOMPARE(title, QStringLiteral("Splitting big.bin"));
        QVERIFY2(texts.contains("big.1 of 6"), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains("1.0 M bytes of 5.0 M bytes"), qPrintable(texts.join('|')));
        QCOMPARE(status_log.toPlainText(),
                 QString::fromStdString("Copying 5120 K bytes...\nCancelled: " + (dir / "big.1") +
                                        " is incomplete (1024 K bytes written)."));
        QCOMPARE(testing::read_file(dir / "big.1"), bytes.substr(0, 1 << 20));
        QVERIFY(!std::filesystem::exists(dir / "big.2"));
        // Both files were let go: each can be held again at once.
        QVERIFY(native_file_system().open_read(dir / "big.bin"));
        QVERIFY(native_file_system().create(dir / "big.1", false));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The program told to end while a run shows its progress: the run is given up as by Cancel,
    // its windows close and the event loop ends, at the first request.
    void endRequestDuringARunEndsItAndTheProgram() {
        testing::TempDir dir;
        testing::write_file(dir / "big.bin", testing::pattern_bytes(5 << 20));
        QWidget work_window;
        work_window.show();
        QPlainTextEdit status_log;
        testing::ScriptedDialog dialog;
        testing::RecordingHelp help;
        WorkWindowServices services(work_window, status_log, dialog, help);
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                request_end();
            }
        });
        poll.start(0);
        Outcome outcome = Outcome::Finished;
        // A clock on which every look takes 50 ms: the window system serves the progress window
        // after every transfer of this short run, as it does every 50 ms in a long one.
        std::chrono::steady_clock::time_point now{};
        const auto slow_clock = [&now] { return now += std::chrono::milliseconds(50); };
        QTimer::singleShot(0, this, [&] {
            WorkWindowRun run(services, kSplitPromptSuffix, std::chrono::milliseconds(0), slow_clock);
            outcome = run_split(run, {dir / "big.bin", dir / "big.zip", "1024"});
        });
        // Only a safety net: a program that did not end would otherwise hold the test for ever.
        QTimer::singleShot(60000, this, [] { QCoreApplication::exit(1); });

        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(outcome, Outcome::Abandoned);
        QVERIFY(!work_window.isVisible());
        QVERIFY(native_file_system().open_read(dir / "big.bin"));
    }
};

QTEST_MAIN(ProgressWindowTest)
#include "progress_window_test.moc"
