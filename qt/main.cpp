/*
 * Hands the command line to run_program, whose result becomes the exit status.
 */
#include "qt/start_up.h"

int main(int argc, char** argv) {
    return vorlith::run_program(argc, argv);
}
