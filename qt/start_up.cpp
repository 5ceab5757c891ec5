#include "qt/start_up.h"

#include "forms/start_up_order.h"
#include "qt/application.h"
#include "qt/application_title.h"
#include "qt/end_signals.h"
#include "qt/help_request.h"
#include "qt/screen_placement.h"

#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vorlith {

namespace {

// Without a display Qt would stop with a message about its platform plugin; say what to do instead,
// naming the program as it was started (from the build folder, or installed).
bool display_reachable(const char* program) {
#if defined(__linux__)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "vorlith: no display to show its windows on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it in a desktop session, or under a virtual X server: xvfb-run %s\n"
                     "Without a display, vorlith-cli splits and joins from the command line: vorlith-cli --help\n",
                     program);
        return false;
    }
#endif
    return true;
}

// answered: "--help" and "--version" answered on the standard output, as vorlith-cli answers
// them; nothing for any other arguments.
std::optional<int> answered(const StartArguments& arguments) {
    if (arguments.help)
        std::fputs(kStartHelp, stdout);
    else if (arguments.version)
        std::fputs("vorlith " VORLITH_VERSION "\n", stdout);
    else
        return std::nullopt;
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The steps of start-up with Qt: the help file and the title are properties of the application
// object, and the main window is recorded there as the window that help falls back on.
class QtStartUp final : public StartUpView {
public:
    explicit QtStartUp(HelpSystem& help) : help_(help) {}

    void set_application_help_file(const std::string& name) override {
        vorlith::set_application_help_file(QString::fromStdString(name));
    }
    void make_main_window() override {
        main_form = std::make_unique<MainWindow>(help_);
        if (auto* application = dynamic_cast<Application*>(qApp))
            application->set_main_window(main_form.get());
    }
    void set_application_title(const std::string& title) override {
        vorlith::set_application_title(QString::fromStdString(title));
    }
    void show_main_window() override {
        centre_on_screen(*main_form);
        main_form->show();
    }

    std::unique_ptr<MainWindow> main_form;

private:
    HelpSystem& help_;
};

} // namespace

std::unique_ptr<MainWindow> start_up(HelpSystem& help, const std::optional<FileToOpen>& file) {
    QtStartUp program(help);
    start_up_in_order(program);
    // The work window is modal: opened from the event loop, so that start-up returns first.
    if (file) {
        MainWindow* main_form = program.main_form.get();
        QTimer::singleShot(0, main_form, [main_form, file = *file] { main_form->open_file(file); });
    }
    return std::move(program.main_form);
}

StartArguments start_arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QFile::decodeName(argv[i]).toStdString());
    return read_start_arguments(arguments);
}

int run_program(int argc, char** argv) {
    // Help and the version need no display; asked for after an option of Qt's own, they are
    // answered once Qt has taken that out.
    if (const auto status = answered(start_arguments(argc, argv)))
        return *status;
    if (!display_reachable(argc > 0 ? argv[0] : "vorlith"))
        return 1;
    Application application(argc, argv);
    const StartArguments arguments = start_arguments(argc, argv);
    if (const auto status = answered(arguments))
        return *status;
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "%s\n%s\n", arguments.error.c_str(), kStartUsage);
        return 2;
    }
    on_end_signals(request_end);
    const std::unique_ptr<MainWindow> main_form = start_up(native_help_system(), arguments.file);
    application.exec();
    return 0;
}

} // namespace vorlith
