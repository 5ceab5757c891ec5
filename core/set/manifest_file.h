#pragma once

#include "core/block_copier.h"
#include "core/files/file_system.h"
#include "core/procedure_window.h"
#include "core/set/set_manifest.h"

#include <string>

namespace vorlith {

// How a look for a set's manifest on disk ended.
enum class ManifestLookup {
    Absent,    // no file of that name
    Found,     // read into the caller's manifest (possibly one of an unfinished split)
    Foreign,   // a file of that name that is no manifest of a set: taken as absent
    Damaged,   // a manifest of a set, but cut short or changed
    Abandoned, // it could not be opened or read, and the failure prompt was answered Abort or Cancel
};

// find_manifest: reads the manifest `name` into `manifest`. Opening and reading are guarded with
// the open texts.
ManifestLookup find_manifest(ProcedureWindow& window, FileSystem& files, const std::string& name,
                             SetManifest& manifest);

// read_manifest_quietly: the manifest `name` when it can be read and is one of ours, asking
// nothing; false otherwise.
bool read_manifest_quietly(FileSystem& files, const std::string& name, SetManifest& manifest);

// write_manifest: writes `manifest` under `name` whole or not at all: into a new file beside it
// (made new under a name that nothing holds, never through a file or link there), which then takes
// its name (replacing a link at `name` itself, never writing through it). Create, write, close and
// the renaming are guarded; the write and the close go through `copier`. False when abandoned; the
// new file is then removed. The parts listed are `parts`; without it, the manifest's own.
bool write_manifest(ProcedureWindow& window, FileSystem& files, BlockCopier& copier, const std::string& name,
                    const SetManifest& manifest, const PartListing& parts, bool flush_to_device);
bool write_manifest(ProcedureWindow& window, FileSystem& files, BlockCopier& copier, const std::string& name,
                    const SetManifest& manifest, bool flush_to_device);

} // namespace vorlith
