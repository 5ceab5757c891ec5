#pragma once

#include "core/files/file_system.h"

namespace vorlith {

// The name that stands for the standard output where a run writes a file.
inline constexpr char kStandardOutputName[] = "-";

// The platform's file system, but a file created or inspected under the name "-" is the process's
// standard output, so that a join can feed another program through a pipe.
class StandardOutputFiles final : public FileSystem {
public:
    std::optional<FileInfo> inspect(const std::string& name) override;
    std::optional<FileInfo> inspect_kind_and_size(const std::string& name) override;
    std::unique_ptr<File> open_read(const std::string& name) override;
    std::unique_ptr<File> create(const std::string& name, bool flush_to_device) override;
    std::unique_ptr<File> create_part(const std::string& name, bool flush_to_device) override;
    std::unique_ptr<File> create_new(const std::string& name, bool flush_to_device) override;
    void replace(const std::string& from, const std::string& to) override;
    // remove: the standard output is no file to remove: EFilerError for "-".
    void remove(const std::string& name) override;
    // is_stream: true for "-".
    bool is_stream(const std::string& name) override;
    std::vector<std::string> names_in_folder(const std::string& folder) override;
};

} // namespace vorlith
