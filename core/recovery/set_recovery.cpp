#include "core/recovery/set_recovery.h"

#include "core/crc32.h"
#include "core/files/random_access_file.h"
#include "core/printable_name.h"
#include "core/recovery/recovery_builder.h"
#include "core/recovery/recovery_error.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

namespace vorlith {

namespace {

constexpr char kIndexExtension[] = ".par2";

// A text that starts at `at` with `word`, letters compared without regard to case.
bool has_word_at(const std::string& text, std::size_t at, const std::string& word) {
    if (text.size() < at + word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[at + i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i])
            return false;
    }
    return true;
}

// Digits at `at`: where they end, or `at` when there are none.
std::size_t after_digits(const std::string& text, std::size_t at) {
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return at;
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

// The manifest's judgement of a part that the recovery data does not check: from its size, and
// when it has bytes, from reading them.
PartState judge_by_reading(FileSystem& files, const std::string& name, const PartRecord& record) {
    const auto info = files.inspect(name);
    if (!info || info->is_folder)
        return PartState::Missing;
    if (info->size != record.size)
        return PartState::Damaged;
    if (record.size == 0)
        return PartState::Whole;
    const auto [crc, size] = crc_of_file(name);
    return size == record.size && crc == record.crc ? PartState::Whole : PartState::Damaged;
}

// The manifest's judgement of a part from what the recovery data's check read of it.
PartState judge_checked(const Par2FileCheck& check, const PartRecord& record) {
    if (check.state == Par2FileState::Missing)
        return PartState::Missing;
    const bool as_recorded = check.size == static_cast<std::uint64_t>(record.size) && check.crc == record.crc;
    return as_recorded ? PartState::Whole : PartState::Damaged;
}

PartState state_of(Par2FileState state) {
    return state == Par2FileState::Complete  ? PartState::Whole
           : state == Par2FileState::Missing ? PartState::Missing
                                             : PartState::Damaged;
}

std::string broken_line(PartState state, const std::string& name) {
    return (state == PartState::Missing ? "Missing: " : "Damaged: ") + name;
}

// place_files: each file of the recovery data at the part whose name it stores, among the set's
// first `part_count` parts.
void place_files(SetRecovery& recovery, const std::string& set_name, std::size_t part_count, PathStyle style) {
    std::map<std::string, std::int32_t> numbers;
    for (std::size_t n = 1; n <= part_count && n <= kPar2MaxInputSlices; ++n)
        numbers.emplace(file_name_of(part_file_name(set_name, static_cast<std::int32_t>(n), style), style),
                        static_cast<std::int32_t>(n));
    std::set<std::int32_t> placed; // each part once, however often the recovery data names it
    for (const Par2File& file : recovery.par2.description.files) {
        const auto number = numbers.find(file.name);
        const bool place = number != numbers.end() && placed.insert(number->second).second;
        recovery.part_numbers.push_back(place ? number->second : 0);
        recovery.one_slice_per_part = recovery.one_slice_per_part && file.slices.size() <= 1;
    }
}

// judge_with_manifest: every part the manifest lists, judged by it; false when the recovery data
// describes a part otherwise than the manifest does (another length, or other bytes): it is then
// not this set's.
bool judge_with_manifest(SetRecovery& recovery, FileSystem& files, const std::string& set_name,
                         const SetManifest& manifest, PathStyle style) {
    std::vector<std::size_t> file_of(manifest.parts.size(), SIZE_MAX);
    for (std::size_t f = 0; f < recovery.part_numbers.size(); ++f)
        if (recovery.part_numbers[f] > 0 && static_cast<std::size_t>(recovery.part_numbers[f]) <= manifest.parts.size())
            file_of[static_cast<std::size_t>(recovery.part_numbers[f]) - 1] = f;
    bool agrees = true;
    for (std::size_t index = 0; index < manifest.parts.size(); ++index) {
        const PartRecord& record = manifest.parts[index];
        JudgedPart part{static_cast<std::int32_t>(index + 1), PartState::Whole, false, record.size};
        const std::size_t f = file_of[index];
        if (f != SIZE_MAX && recovery.par2.description.files[f].size == static_cast<std::uint64_t>(record.size)) {
            part.covered = true;
            part.state = judge_checked(recovery.check.files[f], record);
            agrees = agrees &&
                     (part.state == PartState::Whole) == (recovery.check.files[f].state == Par2FileState::Complete);
        } else {
            agrees = agrees && f == SIZE_MAX;
            part.state = judge_by_reading(files, part_file_name(set_name, part.number, style), record);
        }
        recovery.parts.push_back(part);
    }
    return agrees;
}

// judge_alone: the parts that the recovery data describes, judged by it.
void judge_alone(SetRecovery& recovery) {
    for (std::size_t f = 0; f < recovery.part_numbers.size(); ++f)
        if (recovery.part_numbers[f] > 0)
            recovery.parts.push_back({recovery.part_numbers[f], state_of(recovery.check.files[f].state), true,
                                      static_cast<std::int64_t>(recovery.par2.description.files[f].size)});
    std::sort(recovery.parts.begin(), recovery.parts.end(),
              [](const JudgedPart& a, const JudgedPart& b) { return a.number < b.number; });
}

// The files of the recovery data that are no part of the set and are not whole, by stored name.
std::vector<std::string> broken_strangers(const SetRecovery& recovery) {
    std::vector<std::string> names;
    for (std::size_t f = 0; f < recovery.part_numbers.size(); ++f)
        if (recovery.part_numbers[f] == 0 && recovery.check.files[f].state != Par2FileState::Complete)
            names.push_back(printable_name(recovery.par2.description.files[f].name));
    return names;
}

// list_broken: a line for each broken part, and without a manifest for each broken file of the
// recovery data that is no part (by its stored name, first).
void list_broken(SetRecovery& recovery, const std::string& set_name, bool with_manifest, PathStyle style) {
    if (!with_manifest)
        for (std::size_t f = 0; f < recovery.part_numbers.size(); ++f)
            if (recovery.part_numbers[f] == 0 && recovery.check.files[f].state != Par2FileState::Complete)
                recovery.broken_lines.push_back(broken_line(state_of(recovery.check.files[f].state),
                                                            printable_name(recovery.par2.description.files[f].name)));
    for (const JudgedPart& part : recovery.parts)
        if (part.state != PartState::Whole)
            recovery.broken_lines.push_back(broken_line(part.state, part_file_name(set_name, part.number, style)));
}

// The first broken part that only the recovery data could rebuild and that it does not cover.
std::optional<JudgedPart> uncovered_broken(const SetRecovery& recovery) {
    for (const JudgedPart& part : recovery.parts)
        if (part.state != PartState::Whole && !part.covered && part.size != 0)
            return part;
    return std::nullopt;
}

std::string too_little_line(const SetRecovery& recovery) {
    const std::size_t broken = recovery.check.damaged_files();
    const std::string parts = std::to_string(broken) + (broken == 1 ? " part is" : " parts are");
    if (recovery.one_slice_per_part)
        return "Error: " + parts + " lost or damaged; the recovery data can rebuild " +
               std::to_string(recovery.check.recovery_slices) + ".";
    return "Error: " + parts + " lost or damaged (" + std::to_string(recovery.check.lost_slices) +
           " slices); the recovery data can rebuild " + std::to_string(recovery.check.recovery_slices) + " slices.";
}

// decide: whether the broken parts can be rebuilt (the problem when not), and the plan when they
// can: everything a rebuild could stop on is found here, before it writes anything.
void decide(SetRecovery& recovery, const std::string& set_name, bool with_manifest, bool agrees, PathStyle style) {
    const bool describes_a_part = std::any_of(recovery.part_numbers.begin(), recovery.part_numbers.end(),
                                              [](std::int32_t number) { return number > 0; });
    if (!with_manifest && !describes_a_part) {
        recovery.problem = "Error: The recovery data describes none of the set's parts: " + recovery.shown_name;
        return;
    }
    const std::string mismatch = "The recovery data does not match the set's parts: " + recovery.shown_name;
    if (recovery.broken_lines.empty()) {
        if (!agrees)
            recovery.notes.push_back(mismatch);
        return;
    }
    const auto uncovered = uncovered_broken(recovery);
    const auto strangers = broken_strangers(recovery);
    if (!agrees)
        recovery.problem = "Error: " + mismatch;
    else if (uncovered)
        recovery.problem = "Error: The recovery data does not cover " +
                           part_file_name(set_name, uncovered->number, style) + ", which is " +
                           (uncovered->state == PartState::Missing ? "missing" : "damaged") + ": it cannot be rebuilt.";
    else if (!strangers.empty())
        recovery.problem = "Error: The recovery data names " + strangers.front() + ", which is not a part of this set.";
    else if (!recovery.check.repairable())
        recovery.problem = too_little_line(recovery);
    else if (recovery.check.damaged_files() > 0)
        try {
            recovery.plan = plan_par2_repair(recovery.par2, recovery.check);
        } catch (const RecoveryError& error) {
            recovery.problem = std::string("Error: ") + error.what();
        }
}

// write_empty_part: the empty part `name`, made new beside it and put in its place (over a link
// there, never through it).
void write_empty_part(const std::string& name) {
    std::string fresh;
    RandomAccessFile::create_temporary(name, ".rebuilt", fresh).close();
    try {
        rename_file(fresh, name);
    } catch (const RecoveryError&) {
        remove_file(fresh);
        throw;
    }
}

} // namespace

std::string recovery_index_name(const std::string& set_name, PathStyle style) {
    return replace_extension(set_name, kIndexExtension, style);
}

bool is_recovery_volume_name(const std::string& candidate, const std::string& index_file_name, PathStyle style) {
    const std::size_t stem = index_file_name.size() - std::min(index_file_name.size(), sizeof kIndexExtension - 1);
    if (candidate.size() <= stem ||
        !same_file_name(candidate.substr(0, stem), index_file_name.substr(0, stem), style) ||
        !has_word_at(candidate, stem, ".vol"))
        return false;
    const std::size_t first_end = after_digits(candidate, stem + 4);
    if (first_end == stem + 4 || first_end >= candidate.size() || candidate[first_end] != '+')
        return false;
    const std::size_t count_end = after_digits(candidate, first_end + 1);
    return count_end > first_end + 1 && count_end + 5 == candidate.size() &&
           has_word_at(candidate, count_end, kIndexExtension);
}

std::vector<std::string> recovery_file_names(FileSystem& files, const std::string& set_name, PathStyle style) {
    const std::string index = recovery_index_name(set_name, style);
    const std::string folder = folder_of(index, style);
    std::vector<std::string> names;
    if (files.exists(index))
        names.push_back(index);
    std::vector<std::string> entries = files.names_in_folder(folder);
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
        if (is_recovery_volume_name(entry, file_name_of(index, style), style) && files.exists(folder + entry))
            names.push_back(folder + entry);
    return names;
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
    const bool has_index = files.exists(index);
    std::optional<Md5Digest> set_id;
    if (has_index)
        try {
            set_id = par2_first_set_id(index);
        } catch (const RecoveryError&) {
            // An index that cannot be read names no set: its volumes stay.
        }
    bool removed = false;
    for (const std::string& name : recovery_file_names(files, set_name, style))
        if (name != index && set_id && par2_first_set_id(name) == set_id) {
            remove_file(name);
            removed = true;
        }
    if (has_index) {
        remove_file(index);
        removed = true;
    }
    return removed;
}

std::vector<std::int32_t> SetRecovery::broken_parts() const {
    std::vector<std::int32_t> numbers;
    for (const JudgedPart& part : parts)
        if (part.state != PartState::Whole)
            numbers.push_back(part.number);
    return numbers;
}

std::optional<SetRecovery> find_set_recovery(FileSystem& files, const std::string& set_name,
                                             const SetManifest* manifest, PathStyle style) {
    const std::vector<std::string> names = recovery_file_names(files, set_name, style);
    if (names.empty())
        return std::nullopt;
    SetRecovery recovery;
    recovery.shown_name = printable_name(file_name_of(names.front(), style));
    recovery.par2 = read_par2_set(names);
    recovery.notes = recovery.par2.notes;
    place_files(recovery, set_name, manifest ? manifest->parts.size() : recovery.par2.description.files.size(), style);
    std::size_t next = 0;
    recovery.check = check_par2_set(recovery.par2, [&](const Par2File&) {
        const std::int32_t number = recovery.part_numbers[next++];
        return number == 0 ? std::string() : part_file_name(set_name, number, style);
    });
    bool agrees = true;
    if (manifest)
        agrees = judge_with_manifest(recovery, files, set_name, *manifest, style);
    else
        judge_alone(recovery);
    list_broken(recovery, set_name, manifest != nullptr, style);
    decide(recovery, set_name, manifest != nullptr, agrees, style);
    return recovery;
}

std::vector<std::string> rebuild_set_parts(const SetRecovery& recovery, const std::string& set_name,
                                           const SetManifest* manifest, PathStyle style) {
    if (recovery.problem)
        throw RecoveryError(recovery.problem->substr(7));
    std::vector<std::int32_t> rebuilt;
    if (recovery.plan) {
        const auto accept = [&](std::size_t f, const std::string& fresh) {
            if (!manifest)
                return true;
            const auto index = static_cast<std::size_t>(recovery.part_numbers[f]) - 1;
            const auto [crc, size] = crc_of_file(fresh);
            return index < manifest->parts.size() && crc == manifest->parts[index].crc &&
                   size == manifest->parts[index].size;
        };
        for (std::size_t f : repair_par2_set(recovery.par2, recovery.check, *recovery.plan, accept))
            rebuilt.push_back(recovery.part_numbers[f]);
    }
    // Empty parts have no slices in the recovery data; the manifest alone tells them.
    for (const JudgedPart& part : recovery.parts)
        if (part.state != PartState::Whole && !part.covered && part.size == 0) {
            write_empty_part(part_file_name(set_name, part.number, style));
            rebuilt.push_back(part.number);
        }
    std::sort(rebuilt.begin(), rebuilt.end());
    std::vector<std::string> lines;
    for (std::int32_t number : rebuilt)
        lines.push_back("Rebuilt " + part_file_name(set_name, number, style) + " from the recovery data.");
    return lines;
}

} // namespace vorlith
