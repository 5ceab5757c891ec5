// vorlith-cli: the split and the join for scripts and machines without a display. The arguments
// are the window's field texts, taken exactly as given.
#include "cli/console_window.h"
#include "cli/standard_output_files.h"
#include "cli/utf8_console.h"
#include "core/recovery/par2_recovery_service.h"
#include "core/recovery/repair_procedure.h"
#include "join/join_procedure.h"
#include "join/verify_procedure.h"
#include "rules/error_text.h"
#include "split/split_procedure.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[] = "Usage: vorlith-cli [--] split INPUT OUTPUT [BLOCKS]\n"
                          "       vorlith-cli [--] split --recovery K INPUT OUTPUT [BLOCKS]\n"
                          "       vorlith-cli [--] join PART1 OUTPUT\n"
                          "       vorlith-cli [--] verify PART\n"
                          "       vorlith-cli [--] repair PART\n"
                          "       vorlith-cli --help | --version\n"
                          "\n"
                          "split  cuts INPUT into the parts OUTPUT.1, OUTPUT.2, ... (OUTPUT's extension is\n"
                          "       replaced by the part number), each BLOCKS blocks of 1024 bytes (default 1423;\n"
                          "       0 or less: one part).\n"
                          "       The set's manifest OUTPUT.sfv lists the parts with their sizes and CRCs.\n"
                          "       --recovery K also writes recovery data (PAR 2.0: OUTPUT.par2 and its volumes)\n"
                          "       that rebuilds any K lost or damaged parts; K% rebuilds that share of the parts.\n"
                          "join   writes the parts of the set that PART1 names, from part 1 on, into OUTPUT,\n"
                          "       checking them against the set's manifest when there is one;\n"
                          "       OUTPUT - writes them to standard output, and the status lines to standard error.\n"
                          "verify checks the parts of the set that PART names against its manifest, writing\n"
                          "       nothing; exit status 0 only when the set is whole.\n"
                          "repair rebuilds the missing or damaged parts of the set that PART names from its\n"
                          "       recovery data (PAR 2.0 files beside the manifest), in place.\n"
                          "\n"
                          "Status lines go to standard output. Notices and failure prompts go to standard\n"
                          "error and are answered by a line on standard input: retry (r), abort (a) or\n"
                          "cancel (c); an empty line or the end of the input cancels, a notice takes any line.\n"
                          "Arguments after -- are names, even when they begin with a dash.\n"
                          "Exit status: 0 finished, 1 stopped, abandoned or ended with a warning, 2 wrong usage.\n";

// The command line taken apart: the options asked for, the command and its arguments, or what is
// wrong with it.
struct Invocation {
    bool help = false;
    bool version = false;
    std::vector<std::string> operands; // the command and its arguments
    std::string wrong;                 // empty when the usage is right
    std::uint32_t recovery = 0;        // --recovery: parts, or a percentage of them
    bool recovery_percent = false;
};

// The value of --recovery: a count of parts (1 to 32768) or a percentage ("10%", 1 to 100).
bool parse_recovery(std::string text, Invocation& invocation) {
    invocation.recovery_percent = !text.empty() && text.back() == '%';
    if (invocation.recovery_percent)
        text.pop_back();
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    invocation.recovery = static_cast<std::uint32_t>(std::stoul(text));
    return invocation.recovery >= 1 && invocation.recovery <= (invocation.recovery_percent ? 100u : 32768u);
}

// An option begins with a dash; "-" alone names the standard output and "-5" is a block count.
bool is_option(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

Invocation parse(const std::vector<std::string>& args) {
    Invocation invocation;
    bool options_ended = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || !is_option(arg))
            invocation.operands.push_back(arg);
        else if (arg == "--")
            options_ended = true;
        else if (arg == "--help" || arg == "-h")
            invocation.help = true;
        else if (arg == "--version")
            invocation.version = true;
        else if (arg == "--recovery" || arg.rfind("--recovery=", 0) == 0) {
            const bool separate = arg == "--recovery";
            if (separate && i + 1 == args.size())
                invocation.wrong = "--recovery takes a number of parts";
            else if (!parse_recovery(separate ? args[++i] : arg.substr(11), invocation) && invocation.wrong.empty())
                invocation.wrong =
                    "--recovery takes a number of parts from 1 to 32768, or a percentage from 1% to 100%";
        } else if (invocation.wrong.empty())
            invocation.wrong = "unknown option '" + arg + "'";
    }
    if (!invocation.wrong.empty() || invocation.help || invocation.version)
        return invocation;

    const auto& operands = invocation.operands;
    const std::size_t given = operands.empty() ? 0 : operands.size() - 1;
    if (operands.empty())
        invocation.wrong = "no command given";
    else if (invocation.recovery > 0 && operands[0] != "split")
        invocation.wrong = "--recovery is for split only";
    else if (operands[0] == "split" && (given < 2 || given > 3))
        invocation.wrong = "split takes INPUT OUTPUT [BLOCKS], not " + std::to_string(given) + " argument(s)";
    else if (operands[0] == "join" && given != 2)
        invocation.wrong = "join takes PART1 OUTPUT, not " + std::to_string(given) + " argument(s)";
    else if (operands[0] == "join" && operands[1].empty())
        invocation.wrong = "join: PART1 is empty";
    else if (operands[0] == "join" && operands[2].empty())
        invocation.wrong = "join: OUTPUT is empty";
    else if (operands[0] == "verify" && given != 1)
        invocation.wrong = "verify takes PART, not " + std::to_string(given) + " argument(s)";
    else if (operands[0] == "verify" && operands[1].empty())
        invocation.wrong = "verify: PART is empty";
    else if (operands[0] == "repair" && (given != 1 || operands[1].empty()))
        invocation.wrong = "repair takes PART, not " + std::to_string(given) + " argument(s)";
    else if (operands[0] != "split" && operands[0] != "join" && operands[0] != "verify" && operands[0] != "repair")
        invocation.wrong = "unknown command '" + operands[0] + "'";
    return invocation;
}

int exit_status(vorlith::Outcome outcome) {
    return outcome == vorlith::Outcome::Finished ? 0 : 1;
}

int run(const Invocation& invocation) {
    const auto& operands = invocation.operands;
    vorlith::Par2RecoveryService recovery;
    if (operands[0] == "split") {
        vorlith::ConsoleWindow window(vorlith::kSplitPromptSuffix, std::cin, std::cout, std::cerr);
        vorlith::SplitFields fields{operands[1], operands[2], operands.size() == 4 ? operands[3] : "1423"};
        fields.recovery_amount = invocation.recovery;
        fields.recovery_percent = invocation.recovery_percent;
        return exit_status(
            vorlith::run_split(window, fields, vorlith::native_file_system(), vorlith::kNativePathStyle, &recovery));
    }
    if (operands[0] == "repair") {
        vorlith::ConsoleWindow window(vorlith::kJoinPromptSuffix, std::cin, std::cout, std::cerr);
        return exit_status(vorlith::run_repair(window, operands[1]));
    }
    if (operands[0] == "verify") {
        vorlith::ConsoleWindow window(vorlith::kJoinPromptSuffix, std::cin, std::cout, std::cerr);
        return exit_status(vorlith::run_verify(window, operands[1], vorlith::native_file_system(),
                                               vorlith::kNativePathStyle, &recovery));
    }
    // Joined bytes on the standard output leave it no room for the status lines.
    const bool to_standard_output = operands[2] == vorlith::kStandardOutputName;
    vorlith::ConsoleWindow window(vorlith::kJoinPromptSuffix, std::cin, to_standard_output ? std::cerr : std::cout,
                                  std::cerr);
    vorlith::StandardOutputFiles files;
    return exit_status(
        vorlith::run_join(window, {operands[1], operands[2]}, files, vorlith::kNativePathStyle, &recovery));
}

} // namespace

int main(int argc, char** argv) {
    vorlith::use_utf8_console();
    const Invocation invocation = parse(vorlith::utf8_arguments(argc, argv));
    if (!invocation.wrong.empty()) {
        std::cerr << "vorlith-cli: " << invocation.wrong << "\n\n" << kUsage;
        return 2;
    }
    if (invocation.help) {
        std::cout << kUsage;
        return 0;
    }
    if (invocation.version) {
        std::cout << "vorlith-cli " VORLITH_VERSION "\n";
        return 0;
    }
    try {
        return run(invocation);
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << vorlith::error_box_text(error.what()) << '\n';
        return 1;
    }
}
