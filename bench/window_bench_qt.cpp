// One split through the real Qt split window, timed: the window made from its layout and shown, its
// three fields filled, "Chop File" clicked, and the clock stopped once the run has returned and the
// window has drawn what it was left with. Prints the wall seconds; exit status 1 when the status box
// does not end with the manifest's line after one line for each part.
//   window_bench_qt INPUT OUTPUT BLOCKS PARTS
#include "qt/application.h"
#include "qt/application_title.h"
#include "qt/split_window.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

using namespace vorlith;

namespace {

// Serves the window until nothing is left to do: the paint of whatever the run left behind.
void settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: window_bench_qt INPUT OUTPUT BLOCKS PARTS\n");
        return 2;
    }
    Application application(argc, argv);
    set_application_title(QStringLiteral("Vorlith"));
    SplitWindow window;
    window.show();
    settle();
    window.findChild<QLineEdit*>(QStringLiteral("Input_filename"))->setText(QString::fromLocal8Bit(argv[1]));
    window.findChild<QLineEdit*>(QStringLiteral("Output_filename"))->setText(QString::fromLocal8Bit(argv[2]));
    window.findChild<QLineEdit*>(QStringLiteral("How_many_blocks"))->setText(QString::fromLocal8Bit(argv[3]));
    settle();

    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton*>(QStringLiteral("Start"))->click();
    settle();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    const auto* status = window.findChild<QPlainTextEdit*>(QStringLiteral("Status_memo"));
    const long parts = std::strtol(argv[4], nullptr, 10);
    const QStringList lines = status->toPlainText().split(QLatin1Char('\n'));
    // "Copying ...", one line a part, "Finished! ...", "Manifest: ...".
    if (lines.size() != parts + 3 || !lines.last().startsWith(QStringLiteral("Manifest: "))) {
        std::fprintf(stderr, "window_bench_qt: the status box holds %lld lines, the last %s\n",
                     static_cast<long long>(lines.size()), qPrintable(lines.last()));
        return 1;
    }
    std::printf("%.3f\n", seconds);
    return 0;
}
