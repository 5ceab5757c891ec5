#pragma once

#include "core/procedure_window.h"
#include "core/set/set_manifest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// What the split and the join ask of a set's recovery data, through this narrow interface so that
// the core's procedures need not link the recovery library: the front ends hand them one.
class RecoveryService {
public:
    virtual ~RecoveryService() = default;

    struct Written {
        std::string index_name; // the index file's name, without folder
        std::string line;       // the status line that says what was written
    };
    // write: recovery data that rebuilds any `count` of the parts `part_names` (part 1 first) of the
    // set `set_name`, beside them. Raises an exception whose message says why it could not.
    virtual Written write(const std::vector<std::string>& part_names, const std::string& set_name,
                          std::uint32_t count) = 0;
    // The sums of recovery data taken while the split's bytes pass, part by part.
    class Stream {
    public:
        virtual ~Stream() = default;
        // begin_part: the bytes that follow are part `number`'s; end_part: they are all given.
        virtual void begin_part(std::int32_t number) = 0;
        virtual void bytes(const char* data, std::size_t size) = 0;
        virtual void end_part() = 0;
        // write: the recovery data of the parts `part_names` (part 1 first); nothing when the
        // bytes given were not the ones planned (the input changed, say): then write() serves.
        virtual std::optional<Written> write(const std::vector<std::string>& part_names) = 0;
    };
    // stream: sums for recovery data that rebuilds any `count` parts of the split of `input_name`
    // (`input_size` bytes) into parts of `part_size` bytes of the set `set_name`, taken from the
    // bytes as they pass; nothing when they cannot be (the input cannot be read ahead, or the sums
    // would not fit in memory). Call it before the split opens the input. Never raises.
    virtual std::unique_ptr<Stream> stream(const std::string& input_name, std::int64_t input_size,
                                           std::int64_t part_size, const std::string& set_name,
                                           std::uint32_t count) = 0;
    // remove: removes the set's index file and volumes; true when there were any. Raises an
    // exception whose message says why one could not be removed.
    virtual bool remove(const std::string& set_name) = 0;
    // has_recovery: true when the set `set_name` has recovery files beside its manifest: its index
    // file, or a volume.
    virtual bool has_recovery(const std::string& set_name) = 0;
    // assess: for a set whose parts are not all whole, a line that says whether its recovery data
    // can rebuild them, as rebuild() would find.
    virtual std::string assess(const std::string& set_name, const SetManifest& manifest) = 0;
    // rebuild: rebuilds the set's missing and damaged parts in place, each checked against the
    // manifest (when there is one) before it replaces anything, with a line for each; nothing to do
    // for a set that is whole. False after an "Error:" line when it cannot.
    virtual bool rebuild(ProcedureWindow& window, const std::string& set_name, const SetManifest* manifest) = 0;

    // Recovery data that another tool made over the parts of a set that is not Vorlith's: a PAR 2.0
    // index and its volumes beside the parts. The parts are given by their full names.
    struct CoveredFile {
        std::string name; // as the recovery data stores it: never used as a path
        std::int64_t size = 0;
        std::string md5; // 16 raw bytes
    };
    // cover: the files that the index `index_name` covers; nothing when it is no recovery data that
    // can be read. Never raises.
    virtual std::optional<std::vector<CoveredFile>> cover(const std::string& /*index_name*/) { return std::nullopt; }
    // rebuild_listed: rebuilds in place the missing and damaged ones of `part_names` from the index
    // and its volumes, each checked against the recovery data's MD5 before it replaces anything; a
    // file of the recovery data is placed only under the one of `part_names` whose file name it has.
    // A line for each part rebuilt; false after an "Error:" line when they cannot be rebuilt.
    virtual bool rebuild_listed(ProcedureWindow& window, const std::string& index_name,
                                const std::vector<std::string>& /*part_names*/) {
        window.append_line("Error: The recovery data cannot be used: " + index_name);
        return false;
    }
    // assess_listed: for a set whose parts are not all whole, a line that says whether the recovery
    // data can rebuild them.
    virtual std::string assess_listed(const std::string& index_name, const std::vector<std::string>& /*part_names*/) {
        return "The recovery data cannot be used: " + index_name;
    }
};

} // namespace vorlith
