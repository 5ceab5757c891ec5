// The windows on a dark desktop: every text keeps the contrast it needs against what it is drawn
// on (4.5:1), and on a light desktop the stored colours stay as they are.
#include "qt/join_window.h"
#include "qt/main_window.h"
#include "qt/split_window.h"

#include "qt/application_title.h"
#include "tests/qt/recording_help.h"
#include "tests/qt/scripted_dialog.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

using namespace vorlith;

namespace {

// The contrast ratio of two colours by the WCAG 2 formula: (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, the lighter one's first.
double luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop's palette, as a dark theme gives one: light text on dark grey.
QPalette dark_palette() {
    return QPalette(QColor(0x35, 0x35, 0x35));
}

// change_palette: the desktop's palette changed while the program runs, which the application
// passes on to its windows from within its event loop (not before it runs).
void change_palette(const QPalette& palette) {
    QTimer::singleShot(0, qApp, [palette] {
        QApplication::setPalette(palette);
        // Once what the change brought is done.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
    QApplication::exec();
}

// What `label` shows as it is drawn: the commonest colour (its background) and the colour of the
// pixel that stands out from it the most (its text).
struct Drawn {
    QColor background, text;
};

Drawn drawn(QWidget& label) {
    const QImage image = label.grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const QColor background(
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
    QColor text = background;
    for (const auto& [pixel, count] : counts)
        if (contrast(QColor(pixel), background) > contrast(text, background))
            text = QColor(pixel);
    return {background, text};
}

// Every label and field of `window` with less than 4.5:1 between its text and its background.
QStringList hard_to_read(QWidget& window) {
    QStringList found;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible())
            continue;
        const Drawn shown = drawn(*label);
        if (contrast(shown.text, shown.background) < 4.5)
            found << QStringLiteral("%1: %2 on %3 (%4:1)")
                         .arg(label->objectName(), shown.text.name(), shown.background.name())
                         .arg(contrast(shown.text, shown.background), 0, 'f', 2);
    }
    for (QWidget* field : window.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QPlainTextEdit*>(field))
            continue;
        const QPalette& palette = field->palette();
        if (contrast(palette.color(QPalette::Text), palette.color(QPalette::Base)) < 4.5)
            found << field->objectName();
    }
    return found;
}

} // namespace

class DarkDesktopTest : public QObject {
    Q_OBJECT
    QPalette light_ = QApplication::palette();
    testing::RecordingHelp help;

private slots:
    void initTestCase() { set_application_title(QStringLiteral("Vorlith")); }
    void cleanup() { QApplication::setPalette(light_); }

    void mainWindowKeepsItsStoredColoursOnALightDesktop() {
        MainWindow form(help);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* banner = form.findChild<QLabel*>("Label1");
        QCOMPARE(banner->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xff));
        // Drawn smoothed, its most saturated pixels are within a step or two of the stored blue.
        const QColor title = drawn(*banner).text;
        QVERIFY2(title.red() <= 4 && title.green() <= 4 && title.blue() >= 251, qPrintable(title.name()));
        QCOMPARE(hard_to_read(form), QStringList());
    }

    void mainWindowTitleCanBeReadOnADarkDesktop() {
        QApplication::setPalette(dark_palette());
        MainWindow form(help);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(hard_to_read(form), QStringList());
        // Still blue: lighter, not another colour.
        const QColor title = drawn(*form.findChild<QLabel*>("Label1")).text;
        QCOMPARE(title.blue(), 255);
        QVERIFY(title.red() == title.green() && title.red() < title.blue());
    }

    // A desktop turned dark while the program runs: the window follows.
    void mainWindowFollowsAPaletteChosenWhileItIsOpen() {
        MainWindow form(help);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        change_palette(dark_palette());
        QCOMPARE(form.centralWidget()->palette().color(QPalette::Window), dark_palette().color(QPalette::Midlight));
        QCOMPARE(hard_to_read(form), QStringList());
        change_palette(light_);
        QCOMPARE(form.centralWidget()->palette().color(QPalette::Window), light_.color(QPalette::Midlight));
        QCOMPARE(form.findChild<QLabel*>("Label1")->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xff));
    }

    void workWindowsCanBeReadOnADarkDesktop() {
        QApplication::setPalette(dark_palette());
        SplitWindow split(std::make_unique<testing::ScriptedDialog>(), help);
        JoinWindow join(std::make_unique<testing::ScriptedDialog>(), help);
        for (QWidget* window : {static_cast<QWidget*>(&split), static_cast<QWidget*>(&join)}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(hard_to_read(*window), QStringList());
        }
    }
};

QTEST_MAIN(DarkDesktopTest)
#include "dark_desktop_test.moc"
