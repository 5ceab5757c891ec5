// vorlith-cli: the split and the join for scripts and machines without a display. The arguments
// are the window's field texts, taken exactly as given.
#include "cli/console_window.h"
#include "cli/utf8_console.h"
#include "join/join_procedure.h"
#include "join/verify_procedure.h"
#include "rules/error_text.h"
#include "split/split_procedure.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[] = "Usage: vorlith-cli split INPUT OUTPUT [BLOCKS]\n"
                          "       vorlith-cli join PART1 OUTPUT\n"
                          "       vorlith-cli verify PART\n"
                          "\n"
                          "split  cuts INPUT into the parts OUTPUT.1, OUTPUT.2, ... (OUTPUT's extension is\n"
                          "       replaced by the part number), each BLOCKS blocks of 1024 bytes (default 1423;\n"
                          "       0 or less: one part).\n"
                          "       The set's manifest OUTPUT.sfv lists the parts with their sizes and CRCs.\n"
                          "join   writes the parts of the set that PART1 names, from part 1 on, into OUTPUT,\n"
                          "       checking them against the set's manifest when there is one.\n"
                          "verify checks the parts of the set that PART names against its manifest, writing\n"
                          "       nothing; exit status 0 only when the set is whole.\n"
                          "\n"
                          "Status lines go to standard output. Notices and failure prompts go to standard\n"
                          "error and are answered by a line on standard input: r retries, a aborts, anything\n"
                          "else cancels. Exit status: 0 finished, 1 stopped, abandoned or warned, 2 wrong usage.\n";

int usage(std::ostream& out, int status) {
    out << kUsage;
    return status;
}

int exit_status(vorlith::Outcome outcome) {
    return outcome == vorlith::Outcome::Finished ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    vorlith::use_utf8_console();
    const std::vector<std::string> args = vorlith::utf8_arguments(argc, argv);
    const auto count = args.size();
    if (count == 2 && (args[1] == "--help" || args[1] == "-h"))
        return usage(std::cout, 0);
    try {
        if (count >= 4 && count <= 5 && args[1] == "split") {
            vorlith::ConsoleWindow window(vorlith::kSplitPromptSuffix, std::cin, std::cout, std::cerr);
            return exit_status(vorlith::run_split(window, {args[2], args[3], count == 5 ? args[4] : "1423"}));
        }
        if (count == 4 && args[1] == "join") {
            vorlith::ConsoleWindow window(vorlith::kJoinPromptSuffix, std::cin, std::cout, std::cerr);
            return exit_status(vorlith::run_join(window, {args[2], args[3]}));
        }
        if (count == 3 && args[1] == "verify") {
            vorlith::ConsoleWindow window(vorlith::kJoinPromptSuffix, std::cin, std::cout, std::cerr);
            return exit_status(vorlith::run_verify(window, args[2]));
        }
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << vorlith::error_box_text(error.what()) << '\n';
        return 1;
    }
    return usage(std::cerr, 2);
}
