#include "cli/standard_output_files.h"

#include "core/failures.h"

namespace vorlith {

std::optional<FileInfo> StandardOutputFiles::inspect(const std::string& name) {
    return name == kStandardOutputName ? inspect_standard_output() : native_file_system().inspect(name);
}

std::optional<FileInfo> StandardOutputFiles::inspect_kind_and_size(const std::string& name) {
    return name == kStandardOutputName ? inspect_standard_output() : native_file_system().inspect_kind_and_size(name);
}

std::unique_ptr<File> StandardOutputFiles::open_read(const std::string& name) {
    return native_file_system().open_read(name);
}

std::unique_ptr<File> StandardOutputFiles::create(const std::string& name, bool flush_to_device) {
    return name == kStandardOutputName ? open_standard_output() : native_file_system().create(name, flush_to_device);
}

std::unique_ptr<File> StandardOutputFiles::create_part(const std::string& name, bool flush_to_device) {
    return native_file_system().create_part(name, flush_to_device);
}

std::unique_ptr<File> StandardOutputFiles::create_new(const std::string& name, bool flush_to_device) {
    return native_file_system().create_new(name, flush_to_device);
}

void StandardOutputFiles::replace(const std::string& from, const std::string& to) {
    native_file_system().replace(from, to);
}

void StandardOutputFiles::remove(const std::string& name) {
    if (name == kStandardOutputName)
        throw EFilerError("The standard output is no file to remove");
    native_file_system().remove(name);
}

bool StandardOutputFiles::is_stream(const std::string& name) {
    return name == kStandardOutputName;
}

std::vector<std::string> StandardOutputFiles::names_in_folder(const std::string& folder) {
    return native_file_system().names_in_folder(folder);
}

} // namespace vorlith
