#include "qt/main_window.h"

#include "ui_main_window.h"

#include "qt/application.h"
#include "qt/help_request.h"
#include "qt/join_window.h"
#include "qt/open_work_window.h"
#include "qt/outer_size.h"
#include "qt/split_window.h"
#include "qt/system_colours.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

namespace vorlith {

namespace {

// Closing the main window in any way ends the program, as Quit does, even while a help viewer
// is still open.
class EndOnClose final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            request_end();
        return false;
    }
};

void paint_with(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void write_with(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

} // namespace

MainWindow::MainWindow(HelpSystem& help) : ui(std::make_unique<Ui::MainWindow>()), help_(help) {
    ui->setupUi(this);
    keep_outer_size(*this);
    connect(ui->ChopaFile1, &QAction::triggered, this, [this] { logic_.open_split_window(); });
    connect(ui->JoinFiles1, &QAction::triggered, this, [this] { logic_.open_join_window(); });
    connect(ui->Quit1, &QAction::triggered, this, [this] { logic_.quit_program(); });
    connect(ui->Help1, &QAction::triggered, this, [this] { logic_.show_help(); });
    installEventFilter(new EndOnClose(this));
    // The layout's fourth label holds no text: hidden, it keeps its place in the layout without a
    // screen reader stopping at an empty, nameless label.
    ui->Label4->hide();
    // The layout stores the banner's colour as a style sheet, which no palette can override: it is
    // read once, and the palette carries it from then on.
    ui->Label1->ensurePolished();
    banner_colour_ = ui->Label1->palette().color(QPalette::WindowText);
    ui->Label1->setStyleSheet({});
    paint_in_scroll_bar_colour();
}

MainWindow::~MainWindow() = default;

void MainWindow::paint_in_scroll_bar_colour() {
    // The banner keeps a colour of its own; the other labels show the window's. On a dark desktop
    // the scroll bar colour is dark too, and the banner's blue would hardly show on it.
    const QColor background = scroll_bar_colour();
    paint_with(*centralWidget(), background);
    paint_with(*ui->Label1, background);
    write_with(*ui->Label1, readable_text_colour(banner_colour_, background));
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    for (QLabel* label : {ui->Label2, ui->Label3, ui->Label4})
        write_with(*label, readable_text_colour(text, background));
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && banner_colour_.isValid())
        paint_in_scroll_bar_colour();
    QMainWindow::changeEvent(event);
}

void MainWindow::open_modally(WorkWindow which, const std::string& file) {
    if (which == WorkWindow::Split)
        open_work_window<SplitWindow>(file);
    else
        open_work_window<JoinWindow>(file);
}

void MainWindow::quit() {
    request_end();
}

void MainWindow::open_help(const std::string& topic) {
    open_help_at_topic(QString::fromStdString(topic), help_);
}

} // namespace vorlith
