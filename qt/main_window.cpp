#include "qt/main_window.h"

#include "ui_main_window.h"

#include "qt/application.h"
#include "qt/help_request.h"
#include "qt/join_window.h"
#include "qt/open_work_window.h"
#include "qt/outer_size.h"
#include "qt/split_window.h"
#include "qt/system_colours.h"

#include <QCloseEvent>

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

} // namespace

TMain_form::TMain_form(HelpSystem& help) : ui(std::make_unique<Ui::TMain_form>()), help_(help) {
    ui->setupUi(this);
    keep_outer_size(*this);
    connect(ui->ChopaFile1, &QAction::triggered, this, &TMain_form::ChopaFile1Click);
    connect(ui->JoinFiles1, &QAction::triggered, this, &TMain_form::JoinFiles1Click);
    connect(ui->Quit1, &QAction::triggered, this, &TMain_form::Quit1Click);
    connect(ui->Help1, &QAction::triggered, this, &TMain_form::Help1Click);
    installEventFilter(new EndOnClose(this));
    FormCreate();
}

TMain_form::~TMain_form() = default;

void TMain_form::FormCreate() {
    // The banner keeps a colour of its own; the other labels show the window's.
    paint_with(*centralWidget(), scroll_bar_colour());
    paint_with(*ui->Label1, scroll_bar_colour());
}

void TMain_form::open_modally(WorkWindow which) {
    if (which == WorkWindow::Split)
        open_work_window<TForm1>();
    else
        open_work_window<TForm2>();
}

void TMain_form::quit() {
    request_end();
}

void TMain_form::open_help(const std::string& topic) {
    open_help_at_topic(QString::fromStdString(topic), help_);
}

void TMain_form::ChopaFile1Click() {
    logic_.ChopaFile1Click();
}

void TMain_form::JoinFiles1Click() {
    logic_.JoinFiles1Click();
}

void TMain_form::Quit1Click() {
    logic_.Quit1Click();
}

void TMain_form::Help1Click() {
    logic_.Help1Click();
}

} // namespace vorlith
