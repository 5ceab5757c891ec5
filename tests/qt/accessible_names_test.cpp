/*
 * Asks Qt's accessibility layer what a screen reader would be told of the windows and boxes, and
 * compares the answers with fixed lists of text. The helpers turn controls into such text: heard
 * describes one, heard_in looks up a window's controls by object name, and heard_box reads out a
 * dialog. Windows are built and queried directly. The notice, failure and error boxes are read
 * from a when_shown callback, which must be set up before the box opens and also closes it.
 */
#include "qt/error_box.h"
#include "qt/failure_prompt_box.h"
#include "qt/join_window.h"
#include "qt/main_window.h"
#include "qt/notice_box.h"
#include "qt/progress_window.h"
#include "qt/split_window.h"

#include "qt/application_title.h"
#include "tests/qt/recording_help.h"
#include "tests/qt/scripted_dialog.h"
#include "tests/qt/when_shown.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <map>

using namespace vorlith;

namespace {

// A control as a screen reader is told of it: its role and its name, as "role: name".
QString heard(QObject* control) {
    // Qt keeps the interface it returns, so it is not deleted here. A null one gets a text of its
    // own, so that the comparison fails with a readable line.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible)
        return QStringLiteral("(no accessible interface)");
    const std::map<QAccessible::Role, QString> roles{
        {QAccessible::EditableText, "text"},  {QAccessible::Button, "button"},
        {QAccessible::StaticText, "label"},   {QAccessible::Dialog, "dialog"},
        {QAccessible::AlertMessage, "alert"}, {QAccessible::ProgressBar, "progress bar"}};
    // A role outside the table comes out as its number, so an unexpected one can be told from the
    // failed comparison. The entry fields and the status boxes share EditableText and are all
    // heard as "text".
    const auto role = roles.find(accessible->role());
    return (role == roles.end() ? QString::number(accessible->role()) : role->second) + ": " +
           accessible->text(QAccessible::Name);
}

// The controls of `window` named in `stored_names`, as a screen reader hears them.
QStringList heard_in(QWidget& window, const QStringList& stored_names) {
    QStringList found;
    for (const QString& name : stored_names) {
        auto* control = window.findChild<QWidget*>(name);
        found << name + " = " + (control ? heard(control) : QStringLiteral("(missing)"));
    }
    return found;
}

// The box that is shown as heard: the box itself with its description, then its labels and buttons.
QStringList heard_box(QDialog& box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    QStringList result{heard(&box), "description: " + (accessible ? accessible->text(QAccessible::Description) : "")};
    // Labels come in the order findChildren meets them in the object tree, and before the buttons,
    // wherever the layout puts them. Labels without text, such as one that only holds an icon, are
    // left out.
    for (QLabel* label : box.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            result << heard(label);
    for (QPushButton* button : box.findChildren<QPushButton*>())
        result << heard(button);
    return result;
}

} // namespace

// Each control of the windows and boxes is heard by what it is: a field by its label, the status
// box as "Status", a button by its caption, a box by the program's title with its message.
class AccessibleNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { set_application_title(QStringLiteral("Vorlith")); }

    void splitWindowControlsAreNamed() {
        testing::RecordingHelp help;
        SplitWindow window(std::make_unique<testing::ScriptedDialog>(), help);
        QCOMPARE(heard_in(window, {"Input_filename", "Output_filename", "How_many_blocks", "Status_memo", "Start",
                                   "Browse", "cancel_button"}),
                 (QStringList{"Input_filename = text: Input Filename:", "Output_filename = text: Output Filename:",
                              "How_many_blocks = text: How many 1K blocks per chopped portion?",
                              "Status_memo = text: Status", "Start = button: Chop File", "Browse = button: Browse...",
                              "cancel_button = button: Cancel"}));
    }

    void joinWindowControlsAreNamed() {
        testing::RecordingHelp help;
        JoinWindow window(std::make_unique<testing::ScriptedDialog>(), help);
        // Object names are matched exactly, capitals included, and they differ from the split
        // window's: output_filename here, Output_filename there. A wrong one reads as "(missing)".
        QCOMPARE(heard_in(window, {"Part1filename", "output_filename", "extension", "Status_Memo", "Join_button",
                                   "Cancel_button", "browse_button", "change_extension_button"}),
                 (QStringList{"Part1filename = text: Part 1 Filename:", "output_filename = text: Output Filename:",
                              "extension = text: Output Filename Extension:", "Status_Memo = text: Status",
                              "Join_button = button: Join Files", "Cancel_button = button: Cancel",
                              "browse_button = button: Browse...",
                              "change_extension_button = button: Change File Extension"}));
    }

    // The labels name their fields without becoming accelerators: no label text holds a "&".
    void labelsNameFieldsWithoutAccelerators() {
        testing::RecordingHelp help;
        SplitWindow split(std::make_unique<testing::ScriptedDialog>(), help);
        JoinWindow join(std::make_unique<testing::ScriptedDialog>(), help);
        for (QWidget* window : {static_cast<QWidget*>(&split), static_cast<QWidget*>(&join)}) {
            int buddies = 0;
            for (QLabel* label : window->findChildren<QLabel*>()) {
                // In a label with a buddy, Qt takes "&" as the mark of a shortcut key that moves
                // the focus to the buddy.
                QVERIFY2(!label->text().contains(QLatin1Char('&')), qPrintable(label->text()));
                buddies += label->buddy() ? 1 : 0;
            }
            // Three in each window: input file, output file and block count when splitting; part
            // 1, output file and extension when joining. A field that loses the link to its label
            // leaves 2.
            QCOMPARE(buddies, 3);
        }
    }

    // The Recovery menu's items are one group of radio buttons, the chosen one checked, and each
    // can be chosen through its press action.
    void recoveryMenuIsOneGroupOfRadioItems() {
        testing::RecordingHelp help;
        SplitWindow window(std::make_unique<testing::ScriptedDialog>(), help);
        QMenu* menu = window.findChild<QMenu*>("Recovery");
        QVERIFY(menu);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu);
        // The items are asked afresh on each call, so the same lambda gives their state before and
        // after the press.
        const auto items = [shown] {
            QStringList found;
            for (int i = 0; i < shown->childCount(); ++i) {
                QAccessibleInterface* item = shown->child(i);
                const QAccessible::State state = item->state();
                found << QStringLiteral("%1 %2%3%4")
                             .arg(item->role() == QAccessible::RadioButton ? "radio" : "other",
                                  item->text(QAccessible::Name), state.checkable ? "" : " (not checkable)",
                                  state.checked ? " checked" : "");
            }
            return found;
        };
        QCOMPARE(items(),
                 (QStringList{"radio None checked", "radio 1 part", "radio 2 parts", "radio 10 % of the parts"}));
        // Children count from 0, so 2 is the third item, "2 parts".
        QAccessibleActionInterface* press = shown->child(2)->actionInterface();
        QVERIFY(press);
        press->doAction(QAccessibleActionInterface::pressAction());
        // Only "2 parts" was pressed, yet "None" has lost its check: the group is exclusive.
        QCOMPARE(items(),
                 (QStringList{"radio None", "radio 1 part", "radio 2 parts checked", "radio 10 % of the parts"}));
        QVERIFY(menu->actions()[2]->isChecked());
    }

    // The main window shows no label that a screen reader would stop at without a name.
    void mainWindowShowsNoNamelessLabel() {
        testing::RecordingHelp help;
        MainWindow window(help);
        // Shown first, because the loop passes over labels whose state is invisible. In a window
        // that was never shown that would be all of them, and the test would prove nothing.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList nameless;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
            if (!accessible->state().invisible && accessible->text(QAccessible::Name).isEmpty())
                nameless << label->objectName();
        }
        QCOMPARE(nameless, QStringList());
        QVERIFY(window.findChild<QLabel*>("Label4")); // the layout keeps its names
    }

    void boxesAreNamedAndSayTheirMessage_data() {
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("heard");
        const QString two_lines =
            QStringLiteral("Error: You need to enter a part 1 filename.\rHint, use the \"Browse\" button.");
        // replace changes the string it is called on, hence the copy: two_lines keeps the "\r"
        // that is passed in, shown has the "\n" that is expected out.
        const QString shown = QString(two_lines).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QTest::newRow("notice") << true << two_lines
                                << QStringList{"alert: Vorlith", "description: " + shown, "label: " + shown,
                                               "button: OK"};
        // Two "\r" in a row become two "\n", which leaves an empty line between the messages. The
        // buttons are listed in object tree order, which need not be their order on screen.
        QTest::newRow("failure prompt") << false << "File Create Error\r\rRead Error (opening output file)"
                                        << QStringList{
                                               "alert: Vorlith",
                                               "description: File Create Error\n\nRead Error (opening output file)",
                                               "label: File Create Error\n\nRead Error (opening output file)",
                                               "button: Cancel",
                                               "button: Abort",
                                               "button: Retry"};
    }

    void boxesAreNamedAndSayTheirMessage() {
        QFETCH(bool, notice);
        QFETCH(QString, message);
        // Hides the function heard for the rest of this test; here it is the expected list.
        QFETCH(QStringList, heard);
        QStringList box;
        // Registered before the call below, which returns only once the box is closed; reject
        // closes it without pressing a button.
        testing::when_shown<QDialog>(this, [&](QDialog& shown) {
            box = heard_box(shown);
            shown.reject();
        });
        if (notice)
            show_notice(message);
        else
            show_failure_prompt_box(message);
        QCOMPARE(box, heard);
    }

    void errorBoxIsNamedAndSaysItsMessage() {
        QStringList box;
        testing::when_shown<QMessageBox>(this, [&](QMessageBox& shown) {
            box = heard_box(shown);
            shown.accept();
        });
        // The box adds the full stop: "disk full" is heard as "disk full."
        show_error_box("disk full");
        QCOMPARE(box, (QStringList{"alert: Vorlith", "description: disk full.", "label: disk full.", "button: OK"}));
    }

    void progressWindowIsNamedAfterItsRunAndReadsItsFigures() {
        QWidget work_window;
        auto progress = open_progress_window(&work_window, [] {});
        progress->show_figures(
            {"Splitting big.bin", "big.1 of 3", 500, "1.0 M bytes of 2.0 M bytes", "2.0 M bytes per second, 1 s left"});
        // Unlike the boxes above, this dialog does not hold up its caller: open_progress_window
        // returns while it is open, so it can be looked up as the active modal widget.
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(shown);
        QStringList controls{heard(shown)};
        // Takes the direct children in the order they were added, and isWidgetType drops objects
        // such as layouts. heard_box would leave out the progress bar.
        for (QObject* child : shown->children())
            if (child->isWidgetType())
                controls << heard(child);
        QCOMPARE(controls, (QStringList{"dialog: Splitting big.bin", "label: big.1 of 3", "progress bar: Progress",
                                        "label: 1.0 M bytes of 2.0 M bytes", "label: 2.0 M bytes per second, 1 s left",
                                        "button: Cancel"}));
        // The bar's value, as a screen reader reads it: thousandths of the run.
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(shown->findChild<QProgressBar*>());
        QVERIFY(bar && bar->valueInterface());
        // 500 is the third figure given above: half of 1000, as 1.0 M bytes are half of 2.0 M.
        QCOMPARE(bar->valueInterface()->currentValue().toInt(), 500);
        QCOMPARE(bar->valueInterface()->maximumValue().toInt(), 1000);
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
