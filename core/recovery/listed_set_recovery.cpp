/*
 * Checks the parts of a set against PAR2 recovery data, then repairs them or says in words whether
 * that would work. Rebuilding and assessing share one path: check_listed gathers the index and its
 * volumes, reads them, pairs each described file with a part by name and has the pairs checked.
 * The ListedCheck it returns feeds the decision, the repair and the text of problem_line. In these
 * two functions RecoveryError and std::invalid_argument end as a line of text, while other
 * exceptions pass on to the caller.
 */
#include "core/recovery/listed_set_recovery.h"

#include "core/recovery/par2_reader.h"
#include "core/recovery/par2_repair.h"
#include "core/recovery/recovery_error.h"
#include "core/recovery/set_recovery.h"

#include <algorithm>
#include <stdexcept>

namespace vorlith {

namespace {

// The index and its volumes beside it, by the names the reference client gives them.
std::vector<std::string> recovery_files(FileSystem& files, const std::string& index_name, PathStyle style) {
    const std::string folder = folder_of(index_name, style);
    const std::string index = file_name_of(index_name, style);
    std::vector<std::string> names = files.names_in_folder(folder);
    std::sort(names.begin(), names.end());
    // The index goes first and the volumes follow in name order, because read_par2_set takes its
    // set from the first valid Main packet it meets and keeps the first of two recovery slices
    // with the same exponent.
    std::vector<std::string> found{index_name};
    for (const std::string& name : names)
        if (is_recovery_volume_name(name, index, style) && files.exists(folder + name))
            found.push_back(folder + name);
    return found;
}

// The set's recovery data read and its parts checked against it.
struct ListedCheck {
    Par2Set par2;
    Par2Check check;
    std::vector<bool> placed; // for each file of the recovery data: whether it is one of the parts
};

ListedCheck check_listed(FileSystem& files, const std::string& index_name, const std::vector<std::string>& parts,
                         PathStyle style) {
    ListedCheck listed;
    listed.par2 = read_par2_set(recovery_files(files, index_name, style));
    std::vector<std::string> paths;
    // Both lists get one entry for each described file, in the description's order, so an index
    // into description.files also fits paths and placed. With two parts of the same file name, the
    // first in `parts` is taken.
    for (const Par2File& file : listed.par2.description.files) {
        const auto part = std::find_if(parts.begin(), parts.end(), [&](const std::string& name) {
            return same_file_name(file_name_of(name, style), file.name, style);
        });
        // An empty path stands for a file that no part matches; the name stored in the recovery
        // data is never used as a path.
        paths.push_back(part == parts.end() ? std::string() : *part);
        listed.placed.push_back(part != parts.end());
    }
    std::size_t next = 0;
    // The callback ignores the file it is given and hands out the next path, so it relies on being
    // asked once for each file, in the description's order.
    listed.check = check_par2_set(listed.par2, [&](const Par2File&) { return paths[next++]; });
    return listed;
}

// Every state but Complete counts as broken, so missing and damaged parts are not told apart.
std::string problem_line(const ListedCheck& listed) {
    std::size_t broken = 0;
    for (const Par2FileCheck& file : listed.check.files)
        broken += file.state != Par2FileState::Complete;
    return std::to_string(broken) + (broken == 1 ? " part is" : " parts are") + " lost or damaged (" +
           std::to_string(listed.check.lost_slices) + " slices); the recovery data can rebuild " +
           std::to_string(listed.check.recovery_slices) + " slices.";
}

} // namespace

std::optional<std::vector<RecoveryService::CoveredFile>> covered_files(const std::string& index_name) {
    try {
        // Only the index is read, not its volumes: descriptions are wanted here, not recovery
        // slices.
        const Par2Set par2 = read_par2_set({index_name});
        std::vector<RecoveryService::CoveredFile> covered;
        // The digest is passed on as 16 raw bytes in a string, not as hexadecimal text.
        for (const Par2File& file : par2.description.files)
            covered.push_back({file.name, static_cast<std::int64_t>(file.size),
                               std::string(reinterpret_cast<const char*>(file.md5.data()), file.md5.size())});
        return covered;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool rebuild_listed_parts(ProcedureWindow& window, FileSystem& files, const std::string& index_name,
                          const std::vector<std::string>& part_names, PathStyle style) {
    try {
        const ListedCheck listed = check_listed(files, index_name, part_names, style);
        for (const std::string& note : listed.par2.notes)
            window.append_line(note);
        // This comes before any repair: a broken file without a part has no path to be rebuilt
        // under. The throw is caught below and becomes an "Error:" line.
        for (std::size_t f = 0; f < listed.check.files.size(); ++f)
            if (listed.check.files[f].state != Par2FileState::Complete && !listed.placed[f])
                throw RecoveryError("The recovery data names " + listed.par2.description.files[f].name +
                                    ", which is not a part of this set.");
        // Whole parts still give false: nothing was rebuilt, so the caller's complaint from the
        // check files stands.
        if (listed.check.complete()) {
            window.append_line("Error: The recovery data " + index_name +
                               " finds every part whole: it cannot mend what the check files say.");
            return false;
        }
        if (!listed.check.repairable()) {
            window.append_line("Error: " + problem_line(listed));
            return false;
        }
        const auto accept = [](std::size_t, const std::string&) { return true; };
        std::vector<std::string> rebuilt;
        // The repair gives back indexes into check.files; they are turned into paths and sorted,
        // so that the lines come in name order rather than in the order of File IDs.
        for (const std::size_t f : repair_par2_set(listed.par2, listed.check, accept))
            rebuilt.push_back(listed.check.files[f].path);
        std::sort(rebuilt.begin(), rebuilt.end());
        for (const std::string& name : rebuilt)
            window.append_line("Rebuilt " + name + " from the recovery data.");
        return true;
    } catch (const RecoveryError& error) {
        window.append_line(std::string("Error: ") + error.what());
    } catch (const std::invalid_argument& error) {
        window.append_line(std::string("Error: ") + error.what());
    }
    return false;
}

std::string assess_listed_parts(FileSystem& files, const std::string& index_name,
                                const std::vector<std::string>& part_names, PathStyle style) {
    try {
        // The same check as for rebuilding, but with no call to the repair, and the reader's notes
        // are not passed on.
        const ListedCheck listed = check_listed(files, index_name, part_names, style);
        if (listed.check.complete())
            return "The recovery data " + index_name + " finds every part it covers whole.";
        if (!listed.check.repairable())
            return "The recovery data cannot rebuild the set: " + problem_line(listed);
        return "The recovery data can rebuild the broken parts: the join does before it joins.";
    } catch (const RecoveryError& error) {
        return std::string("The recovery data cannot be used: ") + error.what();
    } catch (const std::invalid_argument& error) {
        return std::string("The recovery data cannot be used: ") + error.what();
    }
}

} // namespace vorlith
