#include "cli/standard_output_files.h"

namespace vorlith {

std::optional<FileInfo> StandardOutputFiles::inspect(const std::string& name) {
    return name == kStandardOutputName ? inspect_standard_output() : native_file_system().inspect(name);
}

std::unique_ptr<File> StandardOutputFiles::open_read(const std::string& name) {
    return native_file_system().open_read(name);
}

std::unique_ptr<File> StandardOutputFiles::create(const std::string& name, bool flush_to_device) {
    return name == kStandardOutputName ? open_standard_output() : native_file_system().create(name, flush_to_device);
}

} // namespace vorlith
