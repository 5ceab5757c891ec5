#pragma once

#include "files/file_system.h"

namespace vorlith {

// The name that stands for the standard output where a run writes a file.
inline constexpr char kStandardOutputName[] = "-";

// The platform's file system, but a file created or inspected under the name "-" is the process's
// standard output, so that a join can feed another program through a pipe.
class StandardOutputFiles final : public FileSystem {
public:
    std::optional<FileInfo> inspect(const std::string& name) override;
    std::unique_ptr<File> open_read(const std::string& name) override;
    std::unique_ptr<File> create(const std::string& name, bool flush_to_device) override;
};

} // namespace vorlith
