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
