// vorlith-cli: the split and the join for scripts and machines without a display. The arguments
// are the window's field texts, taken exactly as given.
#include "cli/console_window.h"
#include "cli/part_size.h"
#include "cli/standard_output_files.h"
#include "cli/terminal.h"
#include "cli/terminal_input.h"
#include "cli/utf8_console.h"
#include "core/error_text.h"
#include "core/files/file_system.h"
#include "core/join_procedure.h"
#include "core/recovery/par2_recovery_service.h"
#include "core/recovery/repair_procedure.h"
#include "core/split_procedure.h"
#include "core/verify_procedure.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns one command line into one split, join, verify or repair run, and the run's outcome into
// the exit status. main hands the arguments to parse, which sorts them into an Invocation and
// leaves the first usage fault it meets in the text `wrong`; a fault there ends the program before
// help, version or any run is considered. run relies on that check: it indexes the operands
// without testing their number again. For each command it builds a ConsoleWindow, sets it up
// through show_as_asked and passes it to the core procedure, which does the work. The text below
// goes to standard error after a fault and to standard output for --help.
constexpr char kUsage[] = "Usage: vorlith-cli [--] split INPUT OUTPUT [SIZE]\n"
                          "       vorlith-cli --parts N [--] split INPUT OUTPUT\n"
                          "       vorlith-cli [--] split --recovery K INPUT OUTPUT [SIZE]\n"
                          "       vorlith-cli [--] join [--force] PART1 OUTPUT\n"
                          "       vorlith-cli [--] verify PART\n"
                          "       vorlith-cli [--] repair PART\n"
                          "       vorlith-cli --help | --version\n"
                          "Options for every command: --quiet (-q), --progress\n"
                          "\n"
                          "split  cuts INPUT into the parts OUTPUT.1, OUTPUT.2, ... (OUTPUT's extension is\n"
                          "       replaced by the part number), each SIZE long, the last one shorter.\n"
                          "       SIZE is a number of blocks of 1024 bytes (default 1423; 0 or less: one\n"
                          "       part), or a size with a unit, rounded down to whole blocks: K, M, G (powers\n"
                          "       of 1024) or KB, MB, GB (powers of 1000), also with a fraction (1.44MB,\n"
                          "       4.7GB), or a preset: floppy (1423 blocks), cd (700MB), dvd (4.7GB),\n"
                          "       fat32 (4194303 blocks, the most below 4 GiB), email (25MB).\n"
                          "       --parts N cuts INPUT into exactly N parts of nearly equal whole blocks.\n"
                          "       The set's manifest OUTPUT.sfv lists the parts with their sizes and CRCs.\n"
                          "       --recovery K also writes recovery data (PAR 2.0: OUTPUT.par2 and its volumes)\n"
                          "       that rebuilds any K lost or damaged parts; K% rebuilds that share of the parts.\n"
                          "join   writes the parts of the set that PART1 names, from part 1 on, into OUTPUT,\n"
                          "       checking them against the set's manifest when there is one;\n"
                          "       another program's set (NAME.001 ..., xaa ..., NAME.rclone_chunk.001 ...)\n"
                          "       is joined by its own names and checked by its own check files (NAME.crc,\n"
                          "       SFV files, md5sum ... sha512sum lists, PAR 2.0 files);\n"
                          "       OUTPUT - writes them to standard output, and the status lines to standard error.\n"
                          "       An OUTPUT that is an existing file is replaced only when the answer to the\n"
                          "       question on a terminal is yes, or with --force; with no terminal the join\n"
                          "       keeps the file and ends with exit status 1.\n"
                          "verify checks the parts of the set that PART names against its manifest (or another\n"
                          "       program's check files), writing nothing; exit status 0 only when the set is whole.\n"
                          "repair rebuilds the missing or damaged parts of the set that PART names from its\n"
                          "       recovery data (PAR 2.0 files beside the manifest), in place.\n"
                          "\n"
                          "Status lines go to standard output. Notices and failure prompts go to standard\n"
                          "error and are answered by a line on standard input: retry (r), abort (a) or\n"
                          "cancel (c); an empty line or the end of the input cancels, a notice takes any line.\n"
                          "When standard error is a terminal, a progress line there shows the percentage,\n"
                          "the bytes done of the total, the rate, the time left and the part at work; it\n"
                          "goes away before each status line, notice and prompt, and at the end.\n"
                          "--progress   shows the progress line also when standard error is no terminal.\n"
                          "--quiet, -q  writes only the status lines that begin with \"Error: \" or\n"
                          "             \"Warning: \", the notices, prompts and questions, and no progress\n"
                          "             line unless --progress asks for it; the exit status tells the rest.\n"
                          "Options may stand anywhere before --; arguments after -- are names, even when\n"
                          "they begin with a dash.\n"
                          "Exit status: 0 finished, 1 stopped, abandoned or ended with a warning, 2 wrong usage\n"
                          "or a SIZE or --parts that cannot be used.\n";

// The command line taken apart: the options asked for, the command and its arguments, or what is
// wrong with it.
struct Invocation {
    bool help = false;
    bool version = false;
    bool quiet = false;                  // --quiet: only errors, warnings, notices and prompts
    bool progress = false;               // --progress: the progress line also where standard error is no terminal
    bool force = false;                  // --force: replace an existing output without a question
    // Presence is what counts: "--parts=" stores an empty text, which still selects the count by
    // parts and is then refused by part_count. Given twice, the later value stands.
    std::optional<std::string> parts;    // --parts N, as given
    // operands[0] is the command and its arguments follow in the order given, wherever options
    // stood between them.
    std::vector<std::string> operands;   // the command and its arguments
    // Holds the first fault only: every place that writes it while parsing first checks that it is
    // empty.
    std::string wrong;                   // empty when the usage is right
    // Stays text until used: wrong_operands parses it to check it, and run parses it again for the
    // amount.
    std::optional<std::string> recovery; // --recovery K, as given
};

// The value of --recovery: a count of parts (1 to 32768) or a percentage ("10%", 1 to 100).
struct RecoveryAmount {
    std::uint32_t amount = 0; // 0: the text is not one
    bool percent = false;
};

// Strips a closing percent sign, then reads the rest as plain digits. "10%" gives amount 10 with
// percent set, "101" gives 101 parts, while "101%" and "%" give amount 0, which callers take as a
// refusal.
RecoveryAmount parse_recovery(std::string text) {
    RecoveryAmount parsed;
    parsed.percent = !text.empty() && text.back() == '%';
    if (parsed.percent)
        text.pop_back();
    // The test for digits keeps out the signs and leading blanks that std::stoul would accept, and
    // at most five characters (99999) means that it can neither throw nor overflow the 32 bits.
    // The limit counts leading zeros too, so "000010" is refused.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const auto amount = static_cast<std::uint32_t>(std::stoul(text));
    // The upper limit depends on the percent sign, so "200" passes as a count and "200%" does not.
    if (amount < 1 || amount > (parsed.percent ? 100u : 32768u))
        return {};
    parsed.amount = amount;
    return parsed;
}

// The options that take a value, given as "--name VALUE" or "--name=VALUE".
struct ValueOption {
    const char* name;
    // A pointer to the member to fill, so that one loop serves each option in the table.
    std::optional<std::string> Invocation::*value;
};
// A further option that takes a value needs a row here and an optional text in Invocation; a rule
// about which commands accept it belongs in wrong_operands.
constexpr ValueOption kValueOptions[] = {
    {"--parts", &Invocation::parts},
    {"--recovery", &Invocation::recovery},
};

// An option begins with a dash; "-" alone names the standard output and "-5" is a block count.
bool is_option(const std::string& arg) {
    // The length is tested first, so arg[1] exists when it is read, and both "" and "-" count as
    // operands. A digit after the dash makes an operand as well, which lets "-5" through as a
    // SIZE. The cast is needed because std::isdigit is undefined for negative values, which bytes
    // of a UTF-8 name can be where char is signed.
    return arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

// The option with a value that args[i] is, or null; i moves past a value given as the next argument.
const ValueOption* read_value_option(const std::vector<std::string>& args, std::size_t& i, Invocation& invocation) {
    // "--parts=3" is split at the equals sign and leaves i alone; "--parts" alone takes the next
    // argument whatever it looks like, even "--quiet" or "--", and moves i onto it so that the
    // caller's loop steps past it. A longer word such as "--partsx" matches neither form and falls
    // through to the caller's unknown option.
    for (const ValueOption& option : kValueOptions) {
        const std::string name = option.name;
        if (args[i].rfind(name + "=", 0) == 0)
            invocation.*option.value = args[i].substr(name.size() + 1);
        else if (args[i] != name)
            continue;
        else if (i + 1 < args.size())
            invocation.*option.value = args[++i];
        else if (invocation.wrong.empty())
            invocation.wrong = name + " needs a value";
        // Also reached when the value is missing: the option was recognized, and the fault is
        // already noted.
        return &option;
    }
    return nullptr;
}

// What is wrong with the command and its arguments, or nothing.
std::string wrong_operands(const Invocation& invocation) {
    const auto& operands = invocation.operands;
    // The command itself is not counted. Without the test for an empty list the unsigned
    // subtraction would wrap round to a huge number.
    const std::size_t given = operands.empty() ? 0 : operands.size() - 1;
    // Has to come before operands[0] is read. The same order holds below: the number of arguments
    // is checked before operands[1] or operands[2] is looked at.
    if (operands.empty())
        return "no command given";
    const std::string& command = operands[0];
    if (command != "split" && command != "join" && command != "verify" && command != "repair")
        return "unknown command '" + command + "'";
    if (invocation.parts && command != "split")
        return "--parts is for split only";
    if (invocation.recovery && command != "split")
        return "--recovery is for split only";
    if (invocation.force && command != "join")
        return "--force is for join only";
    if (invocation.recovery && parse_recovery(*invocation.recovery).amount == 0)
        return "--recovery takes a number of parts from 1 to 32768, or a percentage from 1% to 100%";
    // A SIZE beside --parts is refused here, since split_blocks would otherwise ignore it without
    // a word.
    if (command == "split" && invocation.parts && given != 2)
        return "split --parts N takes INPUT OUTPUT and no SIZE, not " + std::to_string(given) + " argument(s)";
    if (command == "split" && (given < 2 || given > 3))
        return "split takes INPUT OUTPUT [SIZE], not " + std::to_string(given) + " argument(s)";
    if (command == "join" && given != 2)
        return "join takes PART1 OUTPUT, not " + std::to_string(given) + " argument(s)";
    if (command == "join" && operands[1].empty())
        return "join: PART1 is empty";
    if (command == "join" && operands[2].empty())
        return "join: OUTPUT is empty";
    if (command == "verify" && given != 1)
        return "verify takes PART, not " + std::to_string(given) + " argument(s)";
    if (command == "verify" && operands[1].empty())
        return "verify: PART is empty";
    if (command == "repair" && (given != 1 || operands[1].empty()))
        return "repair takes PART, not " + std::to_string(given) + " argument(s)";
    return "";
}

// Starts at 1 because args[0] is the program's name. In "split -- -a.bin out" the dashes end the
// options, so the operands become split, -a.bin and out; a second "--" would be an operand too.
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
        else if (arg == "--quiet" || arg == "-q")
            invocation.quiet = true;
        else if (arg == "--progress")
            invocation.progress = true;
        else if (arg == "--force")
            invocation.force = true;
        else if (read_value_option(args, i, invocation))
            continue;
        else if (invocation.wrong.empty())
            invocation.wrong = "unknown option '" + arg + "'";
    }
    // With --help or --version a missing command is no fault, but an unknown option found in the
    // loop still is.
    if (invocation.wrong.empty() && !invocation.help && !invocation.version)
        invocation.wrong = wrong_operands(invocation);
    return invocation;
}

// The block count text for the split: for --parts, from the input's size; else from SIZE or the
// default.
vorlith::PartSize split_blocks(const Invocation& invocation) {
    // Four operands are the command, INPUT, OUTPUT and SIZE, so operands[3] exists exactly when a
    // SIZE was given.
    const auto& operands = invocation.operands;
    if (!invocation.parts)
        return vorlith::part_size(operands.size() == 4 ? operands[3] : "1423");
    const vorlith::PartCount count = vorlith::part_count(*invocation.parts);
    if (!count.wrong.empty())
        return {"", count.wrong};
    const auto input = vorlith::native_file_system().inspect(operands[1]);
    if (!input || input->is_folder)
        return {"0", ""}; // any count: the split itself says that there is no input file
    // For 3 parts of a 10240-byte input, 10 blocks, this gives "4": parts of 4, 4 and 2 blocks.
    return vorlith::blocks_for_parts(count.count, input->size);
}

// show_as_asked: the window shows the progress line on a terminal or when --progress asks for it,
// and keeps only errors and warnings for --quiet. `log`: where its status lines go.
void show_as_asked(vorlith::ConsoleWindow& window, const Invocation& invocation, std::ostream& log) {
    // --quiet drops the progress line a terminal would get, but an explicit --progress brings it
    // back. Without a terminal there is no value to pass on, and the line is made with 0.
    if (invocation.quiet)
        window.keep_only_errors();
    const std::optional<std::size_t> terminal = vorlith::standard_error_terminal();
    if (invocation.progress || (terminal && !invocation.quiet))
        window.show_progress(std::make_unique<vorlith::ProgressLine>(std::cerr, terminal.value_or(0), &log));
}

int exit_status(vorlith::Outcome outcome) {
    return outcome == vorlith::Outcome::Finished ? 0 : 1;
}

int run(const Invocation& invocation, bool flush_each_line) {
    const auto& operands = invocation.operands;
    vorlith::Par2RecoveryService recovery;
    if (operands[0] == "split") {
        // Worked out before the window exists, so that an unusable size ends with status 2 and no
        // split is started.
        const vorlith::PartSize blocks = split_blocks(invocation);
        if (!blocks.wrong.empty()) {
            std::cerr << "vorlith-cli: split: " << blocks.wrong << '\n';
            return 2;
        }
        vorlith::ConsoleWindow window(vorlith::kSplitPromptSuffix, std::cin, std::cout, std::cerr, flush_each_line);
        show_as_asked(window, invocation, std::cout);
        vorlith::SplitFields fields{operands[1], operands[2], blocks.blocks_text};
        if (invocation.recovery) {
            // Cannot come back as amount 0 here, because wrong_operands has already refused such a
            // text.
            const RecoveryAmount amount = parse_recovery(*invocation.recovery);
            fields.recovery_amount = amount.amount;
            fields.recovery_percent = amount.percent;
        }
        return exit_status(
            vorlith::run_split(window, fields, vorlith::native_file_system(), vorlith::kNativePathStyle, &recovery));
    }
    if (operands[0] == "repair") {
        vorlith::ConsoleWindow window(vorlith::kJoinPromptSuffix, std::cin, std::cout, std::cerr, flush_each_line);
        show_as_asked(window, invocation, std::cout);
        return exit_status(vorlith::run_repair(window, operands[1]));
    }
    if (operands[0] == "verify") {
        vorlith::ConsoleWindow window(vorlith::kJoinPromptSuffix, std::cin, std::cout, std::cerr, flush_each_line);
        show_as_asked(window, invocation, std::cout);
        return exit_status(vorlith::run_verify(window, operands[1], vorlith::native_file_system(),
                                               vorlith::kNativePathStyle, &recovery));
    }
    // Joined bytes on the standard output leave it no room for the status lines.
    const bool to_standard_output = operands[2] == vorlith::kStandardOutputName;
    vorlith::ConsoleWindow window(vorlith::kJoinPromptSuffix, std::cin, to_standard_output ? std::cerr : std::cout,
                                  std::cerr, flush_each_line);
    show_as_asked(window, invocation, to_standard_output ? std::cerr : std::cout);
    using Questions = vorlith::ConsoleWindow::Questions;
    // --force is looked at first, so it answers yes even on a terminal. Only the join sets this;
    // the windows of the other commands keep their starting answer, No.
    window.answer_questions(invocation.force                        ? Questions::AnsweredYes
                            : vorlith::standard_input_is_terminal() ? Questions::Asked
                                                                    : Questions::AnsweredNo);
    vorlith::StandardOutputFiles files;
    return exit_status(
        vorlith::run_join(window, {operands[1], operands[2]}, files, vorlith::kNativePathStyle, &recovery));
}

} // namespace

int main(int argc, char** argv) {
    // Called before anything is printed; its result goes down to each window as the choice to
    // flush every status line.
    const bool flush_each_line = vorlith::use_utf8_console();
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
        // The version is joined to the text by the compiler, so the macro must be a string
        // literal.
        std::cout << "vorlith-cli " VORLITH_VERSION "\n";
        return 0;
    }
    try {
        return run(invocation, flush_each_line);
    } catch (const std::exception& error) {
        // Status lines may still sit in the buffer, as append_line does not always flush; writing
        // them out first keeps them ahead of the error text.
        std::cout << std::flush;
        std::cerr << vorlith::error_box_text(error.what()) << '\n';
        return 1;
    }
}
