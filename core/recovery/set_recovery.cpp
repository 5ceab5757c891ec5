#include "core/recovery/set_recovery.h"

#include "core/crc32.h"
#include "core/files/random_access_file.h"
#include "core/recovery/recovery_builder.h"
#include "core/recovery/recovery_error.h"

#include <algorithm>
#include <map>

namespace vorlith {

namespace {

bool is_volume_of(const std::string& candidate, const std::string& index_file_name) {
    const std::string base = index_file_name.substr(0, index_file_name.size() - 5); // without ".par2"
    return candidate.size() > base.size() + 9 && candidate.compare(0, base.size(), base) == 0 &&
           candidate.compare(base.size(), 4, ".vol") == 0 && candidate.compare(candidate.size() - 5, 5, ".par2") == 0;
}

// The CRC-32 and length of a file.
std::pair<std::uint32_t, std::int64_t> crc_of_file(const std::string& name) {
    RandomAccessFile file = RandomAccessFile::open_read(name);
    std::vector<char> buffer(std::size_t{1} << 20);
    std::uint32_t crc = 0;
    std::uint64_t at = 0;
    for (std::size_t got; (got = file.read_at(at, buffer.data(), buffer.size())) > 0; at += got)
        crc = crc32_update(crc, buffer.data(), got);
    return {crc, static_cast<std::int64_t>(at)};
}

} // namespace

std::string recovery_index_name(const std::string& set_name, PathStyle style) {
    return replace_extension(set_name, ".par2", style);
}

std::string write_set_recovery(FileSystem& file_system, const std::vector<std::string>& part_names,
                               const std::string& set_name, std::uint32_t count, PathStyle style) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : part_names)
        files.emplace_back(file_name_of(name, style), name);
    const std::string index = recovery_index_name(set_name, style);
    // Volumes of an earlier set of this name would be taken for damaged ones of this set.
    remove_set_recovery(file_system, set_name, style);
    const auto written = create_recovery_files(files, index, count);
    return recovery_written_line(file_name_of(index, style), written.size() - 1, count);
}

std::string recovery_written_line(const std::string& index_name, std::size_t volumes, std::uint32_t count) {
    return "Recovery: " + index_name + " and " + std::to_string(volumes) + (volumes == 1 ? " volume" : " volumes") +
           " written; any " + std::to_string(count) + (count == 1 ? " part can be rebuilt." : " parts can be rebuilt.");
}

bool remove_set_recovery(FileSystem& files, const std::string& set_name, PathStyle style) {
    const std::string index = recovery_index_name(set_name, style);
    const std::string folder = folder_of(index, style);
    bool removed = false;
    for (const std::string& name : files.names_in_folder(folder))
        if (name == file_name_of(index, style) || is_volume_of(name, file_name_of(index, style))) {
            remove_file(folder + name);
            removed = true;
        }
    return removed;
}

std::vector<std::int32_t> SetRecovery::broken_parts() const {
    std::vector<std::int32_t> parts;
    for (std::size_t f = 0; f < check.files.size(); ++f)
        if (check.files[f].state != Par2FileState::Complete)
            parts.push_back(part_numbers[f]);
    std::sort(parts.begin(), parts.end());
    return parts;
}

std::string SetRecovery::problem_line() const {
    const std::size_t broken = broken_parts().size();
    const std::string parts = std::to_string(broken) + (broken == 1 ? " part is" : " parts are");
    if (one_slice_per_part)
        return "Error: " + parts + " lost or damaged; the recovery data can rebuild " +
               std::to_string(check.recovery_slices) + ".";
    return "Error: " + parts + " lost or damaged (" + std::to_string(check.lost_slices) +
           " slices); the recovery data can rebuild " + std::to_string(check.recovery_slices) + " slices.";
}

std::optional<SetRecovery> find_set_recovery(FileSystem& files, const std::string& set_name, std::size_t part_count,
                                             PathStyle style) {
    const std::string index = recovery_index_name(set_name, style);
    if (!files.exists(index))
        return std::nullopt;
    std::vector<std::string> par2_files{index};
    const std::string folder = folder_of(index, style);
    std::vector<std::string> names = files.names_in_folder(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (is_volume_of(name, file_name_of(index, style)) && files.exists(folder + name))
            par2_files.push_back(folder + name);

    SetRecovery recovery;
    recovery.par2 = read_par2_set(par2_files);
    if (part_count == 0)
        part_count = recovery.par2.description.files.size();
    // The set's own part names, and the paths they stand for.
    std::map<std::string, std::int32_t> numbers;
    for (std::size_t n = 1; n <= part_count && n <= kPar2MaxInputSlices; ++n)
        numbers.emplace(file_name_of(part_file_name(set_name, static_cast<std::int32_t>(n), style), style),
                        static_cast<std::int32_t>(n));
    for (const Par2File& file : recovery.par2.description.files) {
        const auto number = numbers.find(file.name);
        recovery.part_numbers.push_back(number == numbers.end() ? 0 : number->second);
        recovery.one_slice_per_part = recovery.one_slice_per_part && file.slices.size() <= 1;
    }
    std::size_t next = 0;
    recovery.check = check_par2_set(recovery.par2, [&](const Par2File&) {
        const std::int32_t number = recovery.part_numbers[next++];
        return number == 0 ? std::string() : part_file_name(set_name, number, style);
    });
    return recovery;
}

std::vector<std::string> rebuild_set_parts(const SetRecovery& recovery, const std::string& set_name,
                                           const SetManifest* manifest, PathStyle style) {
    const auto& files = recovery.par2.description.files;
    for (std::size_t f = 0; f < files.size(); ++f)
        if (recovery.check.files[f].state != Par2FileState::Complete && recovery.part_numbers[f] == 0)
            throw RecoveryError("The recovery data names " + files[f].name + ", which is not a part of this set.");
    const auto accept = [&](std::size_t f, const std::string& rebuilt) {
        if (!manifest)
            return true;
        const auto index = static_cast<std::size_t>(recovery.part_numbers[f]) - 1;
        if (index >= manifest->parts.size())
            return false;
        const auto [crc, size] = crc_of_file(rebuilt);
        return crc == manifest->parts[index].crc && size == manifest->parts[index].size;
    };
    std::vector<std::int32_t> rebuilt;
    for (std::size_t f : repair_par2_set(recovery.par2, recovery.check, accept))
        rebuilt.push_back(recovery.part_numbers[f]);
    // Empty parts have no slices in the recovery data; the manifest alone tells them.
    if (manifest)
        for (std::size_t index = 0; index < manifest->parts.size(); ++index) {
            const auto number = static_cast<std::int32_t>(index + 1);
            const std::string name = part_file_name(set_name, number, style);
            if (manifest->parts[index].size == 0 && !file_exists(name)) {
                RandomAccessFile::create(name).close();
                rebuilt.push_back(number);
            }
        }
    std::sort(rebuilt.begin(), rebuilt.end());
    std::vector<std::string> lines;
    for (std::int32_t number : rebuilt)
        lines.push_back("Rebuilt " + part_file_name(set_name, number, style) + " from the recovery data.");
    return lines;
}

} // namespace vorlith
