/*
 * Runs the four start-up steps in sequence; an exception in one skips the rest.
 */
#include "forms/start_up_order.h"

namespace vorlith {

void start_up_in_order(StartUpView& program) {
    program.set_application_help_file(kApplicationHelpFile);
    program.make_main_window();
    program.set_application_title(kApplicationTitle);
    program.show_main_window();
}

} // namespace vorlith
