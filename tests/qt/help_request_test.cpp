/*
 * Checks which requests reach the help viewer and how a help file is looked up on disk.
 * RecordingHelp takes the viewer's place and lists each call as text: the object name of the
 * window asking or "application", the file, a number and an argument. The application's help file
 * outlasts a single test row, so each row that depends on it sets it afresh.
 */
#include "qt/help_request.h"

#include "tests/core/temp_dir.h"
#include "tests/qt/recording_help.h"

#include <QTest>
#include <QWidget>

using namespace vorlith;

class HelpRequestTest : public QObject {
    Q_OBJECT

private slots:
    void opensTheFileThenJumpsToTheTopic_data() {
        QTest::addColumn<QString>("window_file");
        QTest::addColumn<QString>("application_file");
        QTest::addColumn<bool>("contents_succeeds");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QStringList>("calls");
        const QString jump = "JumpID(\"\",\"Title\")";
        QTest::newRow("in the active window's name")
            << "VORLITH.HLP"
            << "Vorlith.hlp" << true << "Title" << QStringList{"Work|VORLITH.HLP|3|", "Work|VORLITH.HLP|258|" + jump};
        // contents_succeeds decides this: when the first call reports failure, the second one is
        // not made.
        QTest::newRow("no jump when the file does not open")
            << "VORLITH.HLP"
            << "Vorlith.hlp" << false << "Title" << QStringList{"Work|VORLITH.HLP|3|"};
        QTest::newRow("window without a help file: the application's")
            << ""
            << "Vorlith.hlp" << true << "Title"
            << QStringList{"application|Vorlith.hlp|3|", "application|Vorlith.hlp|258|" + jump};
        QTest::newRow("no help file at all: nothing asked") << ""
                                                            << "" << true << "Title" << QStringList{};
        const QString long_topic(300, QLatin1Char('x'));
        // The opening JumpID("","  is 11 characters long, so 244 of the topic's 300 characters fit
        // into 255. The closing quote and bracket are cut off as well.
        QTest::newRow("macro cut to 255 characters")
            << "VORLITH.HLP"
            << "" << true << long_topic
            << QStringList{"Work|VORLITH.HLP|3|",
                           "Work|VORLITH.HLP|258|JumpID(\"\",\"" + QString(244, QLatin1Char('x'))};
    }

    void opensTheFileThenJumpsToTheTopic() {
        QFETCH(QString, window_file);
        QFETCH(QString, application_file);
        QFETCH(bool, contents_succeeds);
        QFETCH(QString, topic);
        QFETCH(QStringList, calls);
        QWidget window;
        window.setObjectName("Work");
        // Left unset rather than set to an empty text, so in the fallback rows the window does not
        // have the property at all.
        if (!window_file.isEmpty())
            window.setProperty(kHelpFileProperty, window_file);
        window.show();
        // open_help_at_topic is not given a window, so the one under test has to be the active
        // one.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        set_application_help_file(application_file);
        testing::RecordingHelp help;
        help.contents_succeeds = contents_succeeds;

        open_help_at_topic(topic, help);

        QCOMPARE(help.calls, calls);
    }

    void quitIsSentWhenTheApplicationHasAHelpFile_data() {
        QTest::addColumn<QString>("application_file");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("help file set") << "Vorlith.hlp" << QStringList{"application|Vorlith.hlp|2|"};
        QTest::newRow("none") << "" << QStringList{};
    }

    void quitIsSentWhenTheApplicationHasAHelpFile() {
        QFETCH(QString, application_file);
        QFETCH(QStringList, calls);
        set_application_help_file(application_file);
        testing::RecordingHelp help;
        help_quit(help);
        QCOMPARE(help.calls, calls);
    }

    void helpFilesAreFoundWithoutRegardToCapitals() {
        testing::TempDir first, second;
        testing::write_file(second / "Vorlith.hlp", "<html></html>");
        const QStringList folders{QString::fromStdString(first.path().string()),
                                  QString::fromStdString(second.path().string())};
        const QString in_second = QString::fromStdString(second / "Vorlith.hlp");

        QCOMPARE(find_help_file("VORLITH.HLP", folders), in_second);
        QCOMPARE(find_help_file("vorlith.hlp", folders), in_second);
        // A full path needs no folder list, and the answer carries the capitals the file has on
        // disk.
        QCOMPARE(find_help_file(QString::fromStdString(second / "VORLITH.HLP"), {}), in_second);
        QCOMPARE(find_help_file("other.hlp", folders), QString());
        // Written only now, since the lookups above would have found it first. Folder order then
        // outweighs an exact match in capitals: the second folder still holds "Vorlith.hlp".
        testing::write_file(first / "VORLITH.HLP", "<html></html>");
        QCOMPARE(find_help_file("Vorlith.hlp", folders), QString::fromStdString(first / "VORLITH.HLP"));
    }
};

QTEST_MAIN(HelpRequestTest)
#include "help_request_test.moc"
