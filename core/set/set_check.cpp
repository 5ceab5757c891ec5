/*
 * Compares a part's measured size and CRC with its manifest record, words the lines for what is
 * wrong with a set, and looks for parts beyond a given number. Only first_part_above goes to the
 * file system; the other functions work on the values handed to them. Part numbers count from 1,
 * while the manifest's records count from 0.
 */
#include "core/set/set_check.h"

#include <algorithm>
#include <vector>

namespace vorlith {

std::string missing_part_line(std::int32_t number, const std::string& name) {
    return "Error: Part " + std::to_string(number) + " file does not exist: " + name;
}

std::string wrong_size_line(std::int32_t number, const std::string& name, std::int64_t size, std::int64_t recorded) {
    return "Error: Part " + std::to_string(number) + " file has the wrong size: " + name + " holds " +
           std::to_string(size) + " bytes, the manifest says " + std::to_string(recorded) + ".";
}

// Both CRCs go through crc_text, so they show eight digits as in the manifest: 0x1A2B reads
// 00001A2B.
std::string damaged_part_line(std::int32_t number, const std::string& name, std::uint32_t crc, std::uint32_t recorded) {
    return "Error: Part " + std::to_string(number) + " file is damaged or from another set: " + name + " has CRC " +
           crc_text(crc) + ", the manifest says " + crc_text(recorded) + ".";
}

std::string unfinished_set_line(const std::string& manifest_name) {
    return "Error: The split that wrote this set did not finish: " + manifest_name;
}

std::string damaged_manifest_line(const std::string& manifest_name) {
    return "Error: The set manifest is damaged: " + manifest_name;
}

std::string not_in_set_line(const std::string& name, std::size_t recorded_parts) {
    return "Not part of this set: " + name + " (the manifest lists " + std::to_string(recorded_parts) +
           (recorded_parts == 1 ? " part)." : " parts).");
}

std::optional<std::string> part_problem(const SetManifest& manifest, std::int32_t number, const std::string& name,
                                        std::int64_t size, std::uint32_t crc) {
    // Part 1 is record 0. A number above the recorded parts makes at() throw std::out_of_range
    // instead of reading past the end.
    const PartRecord& record = manifest.parts.at(static_cast<std::size_t>(number) - 1);
    // The size is compared first, so a part cut short is reported by its length and not as a CRC
    // mismatch.
    if (size != record.size)
        return wrong_size_line(number, name, size, record.size);
    if (crc != record.crc)
        return damaged_part_line(number, name, crc, record.crc);
    return std::nullopt;
}

std::optional<std::string> first_part_above(FileSystem& files, const std::string& set_name, std::int32_t number,
                                            PathStyle style) {
    std::vector<std::int32_t> higher;
    for (const std::string& name : files.names_in_folder(folder_of(set_name, style))) {
        if (!is_member_name(name, set_name, style))
            continue;
        // The + 1 skips the dot: for "data.003" the shortened name has 4 characters, and the
        // extension starts at 5.
        const std::string extension = name.substr(replace_extension(name, "", style).size() + 1);
        if (extension.find_first_not_of("0123456789") != std::string::npos)
            continue; // the manifest
        // stol reads base 10 here, so leading zeros do not make the number octal: "010" is 10.
        const auto found = static_cast<std::int32_t>(std::stol(extension));
        if (found > number)
            higher.push_back(found);
    }
    // Nothing here relies on the order of the folder's names; sorting makes the first number that
    // passes the test below the lowest.
    std::sort(higher.begin(), higher.end());
    // A folder with a part's name is no part.
    for (const std::int32_t found : higher)
        if (files.exists(part_file_name(set_name, found, style)))
            return part_file_name(set_name, found, style);
    // Also reached when higher numbers were found but none of their names passed the exists test.
    return std::nullopt;
}

} // namespace vorlith
