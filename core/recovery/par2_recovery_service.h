/*
 * Declares the recovery service that keeps its data in PAR 2.0 files. An object holds only a file
 * system and a path style, and nothing about a set is remembered between calls: each call names
 * its set or index file afresh. Work that spans several calls lives in the Stream that stream()
 * hands out.
 */
#pragma once

#include "core/files/file_system.h"
#include "core/names.h"
#include "core/recovery/recovery_service.h"

namespace vorlith {

// The recovery service of PAR 2.0 files beside a set's manifest (see set_recovery.h).
class Par2RecoveryService final : public RecoveryService {
public:
    explicit Par2RecoveryService(FileSystem& files = native_file_system(), PathStyle style = kNativePathStyle)
        : files_(files), style_(style) {}

    Written write(const std::vector<std::string>& part_names, const std::string& set_name,
                  std::uint32_t count) override;
    std::unique_ptr<Stream> stream(const std::string& input_name, std::int64_t input_size, std::int64_t part_size,
                                   const std::string& set_name, std::uint32_t count) override;
    bool remove(const std::string& set_name) override;
    bool has_recovery(const std::string& set_name) override;
    std::string assess(const std::string& set_name, const SetManifest& manifest) override;
    bool rebuild(ProcedureWindow& window, const std::string& set_name, const SetManifest* manifest) override;
    std::optional<std::vector<CoveredFile>> cover(const std::string& index_name) override;
    bool rebuild_listed(ProcedureWindow& window, const std::string& index_name,
                        const std::vector<std::string>& part_names) override;
    std::string assess_listed(const std::string& index_name, const std::vector<std::string>& part_names) override;

private:
    // Held by reference and passed on to each Stream, so the file system must outlive both the
    // service and its streams.
    FileSystem& files_;
    PathStyle style_;
};

} // namespace vorlith
