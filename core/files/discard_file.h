#pragma once

#include "core/files/file_system.h"

namespace vorlith {

// DiscardFile: where a check's copy of a part goes: nowhere. The copier still takes each part's
// length and checksums on the way.
class DiscardFile final : public File {
public:
    std::size_t read(char*, std::size_t) override { return 0; }
    std::size_t write(const char*, std::size_t size) override { return size; }
    std::int64_t size() override { return 0; }
    void close() override {}
};

} // namespace vorlith
