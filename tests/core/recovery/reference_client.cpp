/*
 * Runs the client through the shell, collects its output in a log file and turns the shell's
 * status into an exit code.
 */
#include "tests/core/recovery/reference_client.h"

#include "tests/core/temp_dir.h"

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

namespace vorlith::testing {

int run_par2(const std::string& folder, const std::string& arguments, std::string* output) {
    const std::string log = folder + "/par2.log";
    const std::string command = "cd '" + folder + "' && par2 " + arguments + " > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    if (output)
        *output = read_file(log);
    std::filesystem::remove(log);
    // A shell ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace vorlith::testing
