#include "core/foreign/set_choice.h"

#include "core/foreign/check_file_formats.h"
#include "core/set/manifest_file.h"
#include "core/set/set_manifest.h"

#include <memory>

namespace vorlith {

namespace {

// Lists are small: a longer file is not looked into for a part's name.
constexpr std::size_t kLongestList = std::size_t{1} << 20;

bool vorlith_set_is_there(FileSystem& files, const std::string& name, PathStyle style) {
    if (files.exists(part_file_name(name, 1, style)))
        return true;
    SetManifest manifest;
    return read_manifest_quietly(files, manifest_file_name(name, style), manifest);
}

// The set of another tool that an SFV file or a digest list `name` lists a part of.
std::optional<ForeignSet> set_of_list(FileSystem& files, const std::string& name, PathStyle style) {
    const std::string file = file_name_of(name, style);
    if (!is_sums_file_name(file))
        return std::nullopt;
    std::string text;
    try {
        const std::unique_ptr<File> list = files.open_read(name);
        char buffer[65536];
        for (std::size_t n; text.size() <= kLongestList && (n = list->read(buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (text.size() > kLongestList)
        return std::nullopt;
    for (const ListedFile& listed : read_sums_file(file, text).files)
        if (is_plain_file_name(listed.name))
            if (auto set = find_foreign_set(files, folder_of(name, style) + listed.name, style))
                return set;
    return std::nullopt;
}

std::string conflict_line(const std::string& name, const std::string& part1, const ForeignSet& set) {
    return "Error: Two sets answer to " + name + ": " + part1 + " ... and " + set.part_name(set.first_number()) +
           " ...; move one of them into a folder of its own.";
}

} // namespace

SetChoice choose_set(FileSystem& files, const std::string& name, PathStyle style) {
    SetChoice choice;
    if (vorlith_set_is_there(files, name, style)) {
        if (auto set = find_foreign_set(files, name, style))
            choice.conflict = conflict_line(name, part_file_name(name, 1, style), *set);
        return choice;
    }
    choice.foreign = find_foreign_set(files, name, style);
    if (!choice.foreign)
        choice.foreign = set_of_list(files, name, style);
    return choice;
}

std::optional<std::string> first_part_of(FileSystem& files, const std::string& name, PathStyle style) {
    const SetChoice choice = choose_set(files, name, style);
    if (choice.foreign)
        return choice.foreign->part_name(choice.foreign->first_number());
    if (is_set_file_name(name, style))
        return part_file_name(name, 1, style);
    return std::nullopt;
}

} // namespace vorlith
