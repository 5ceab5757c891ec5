#include "core/recovery/par2_recovery_service.h"

#include "core/recovery/recovery_error.h"
#include "core/recovery/set_recovery.h"

#include <stdexcept>

namespace vorlith {

RecoveryService::Written Par2RecoveryService::write(const std::vector<std::string>& part_names,
                                                    const std::string& set_name, std::uint32_t count) {
    const std::string line = write_set_recovery(files_, part_names, set_name, count, style_);
    return {file_name_of(recovery_index_name(set_name, style_), style_), line};
}

bool Par2RecoveryService::remove(const std::string& set_name) {
    return remove_set_recovery(files_, set_name, style_);
}

bool Par2RecoveryService::has_recovery(const std::string& set_name) {
    return files_.exists(recovery_index_name(set_name, style_));
}

std::string Par2RecoveryService::assess(const std::string& set_name, const SetManifest& manifest) {
    try {
        const auto recovery = find_set_recovery(files_, set_name, manifest.parts.size(), style_);
        if (!recovery)
            return "The set has no recovery data.";
        if (!recovery->check.repairable())
            return "The recovery data cannot rebuild the set: " + recovery->problem_line().substr(7);
        const std::size_t broken = recovery->broken_parts().size();
        return "The recovery data can rebuild " +
               (broken == 1 ? std::string("the broken part") : "the " + std::to_string(broken) + " broken parts") +
               ": vorlith-cli repair rebuilds them in place, and the join does before it joins.";
    } catch (const RecoveryError& error) {
        return std::string("The recovery data cannot be used: ") + error.what();
    } catch (const std::invalid_argument& error) {
        return std::string("The recovery data cannot be used: ") + error.what();
    }
}

bool Par2RecoveryService::rebuild(ProcedureWindow& window, const std::string& set_name, const SetManifest& manifest) {
    try {
        const auto recovery = find_set_recovery(files_, set_name, manifest.parts.size(), style_);
        if (!recovery) {
            window.append_line("Error: There is no recovery data: " + recovery_index_name(set_name, style_));
            return false;
        }
        for (const std::string& note : recovery->par2.notes)
            window.append_line(note);
        if (!recovery->check.repairable()) {
            window.append_line(recovery->problem_line());
            return false;
        }
        for (const std::string& line : rebuild_set_parts(*recovery, set_name, &manifest, style_))
            window.append_line(line);
        return true;
    } catch (const RecoveryError& error) {
        window.append_line(std::string("Error: ") + error.what());
    } catch (const std::invalid_argument& error) {
        window.append_line(std::string("Error: ") + error.what());
    }
    return false;
}

} // namespace vorlith
