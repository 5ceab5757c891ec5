#include "core/set/manifest_file.h"

#include "core/failures.h"
#include "core/files/temporary_name.h"
#include "core/guard.h"
#include "core/guard_texts.h"

#include <memory>

namespace vorlith {

namespace {

// A manifest lists every part in two short lines; anything much longer is no manifest.
constexpr std::size_t kLongestManifest = std::size_t{64} << 20;

// read_text: the contents of `name`, at most kLongestManifest + 1 bytes. EFOpenError, EFilerError.
std::string read_text(FileSystem& files, const std::string& name) {
    const std::unique_ptr<File> file = files.open_read(name);
    std::string text;
    char buffer[65536];
    while (text.size() <= kLongestManifest) {
        const std::size_t n = file->read(buffer, sizeof buffer);
        if (n == 0)
            break;
        text.append(buffer, n);
    }
    return text;
}

ManifestLookup parse(const std::string& text, SetManifest& manifest) {
    if (text.size() > kLongestManifest)
        return ManifestLookup::Foreign;
    switch (read_manifest(text, manifest)) {
    case ManifestReading::Read:
        return ManifestLookup::Found;
    case ManifestReading::Foreign:
        return ManifestLookup::Foreign;
    case ManifestReading::Damaged:
        break;
    }
    return ManifestLookup::Damaged;
}

// create_fresh: a new file beside `name` that is to take its name, under the first free one of its
// temporary names, in `fresh`: never a file or link that holds a name already. EFCreateError.
std::unique_ptr<File> create_fresh(FileSystem& files, const std::string& name, bool flush_to_device,
                                   std::string& fresh) {
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        fresh = temporary_name(name, ".new", attempt);
        if (auto file = files.create_new(fresh, flush_to_device))
            return file;
    }
    throw EFCreateError("Cannot create file " + name + ".new: every name tried beside it is taken");
}

} // namespace

ManifestLookup find_manifest(ProcedureWindow& window, FileSystem& files, const std::string& name,
                             SetManifest& manifest) {
    if (!files.exists(name))
        return ManifestLookup::Absent;
    std::string text;
    if (!guarded<EFOpenError>(window, kOpenTexts, [&] { text = read_text(files, name); }))
        return ManifestLookup::Abandoned;
    return parse(text, manifest);
}

bool read_manifest_quietly(FileSystem& files, const std::string& name, SetManifest& manifest) {
    try {
        return files.exists(name) && parse(read_text(files, name), manifest) == ManifestLookup::Found;
    } catch (const std::exception&) {
        return false;
    }
}

bool write_manifest(ProcedureWindow& window, FileSystem& files, BlockCopier& copier, const std::string& name,
                    const SetManifest& manifest, const PartListing& parts, bool flush_to_device) {
    std::string fresh;
    std::unique_ptr<File> file;
    if (!guarded<EFCreateError>(window, kCreateTexts,
                                [&] { file = create_fresh(files, name, flush_to_device, fresh); }))
        return false;
    const auto write_piece = [&](const std::string& piece) { return copier.write_all(*file, piece); };
    const bool written = write_manifest_text(manifest, parts, write_piece) && copier.close_written(*file) &&
                         guarded<EFCreateError>(window, kCreateTexts, [&] { files.replace(fresh, name); });
    if (!written) {
        file.reset();
        try {
            files.remove(fresh);
        } catch (const std::exception&) {
            // Nothing more to do: the run is abandoned, and the new file is no manifest by its name.
        }
    }
    return written;
}

bool write_manifest(ProcedureWindow& window, FileSystem& files, BlockCopier& copier, const std::string& name,
                    const SetManifest& manifest, bool flush_to_device) {
    return write_manifest(window, files, copier, name, manifest, listing_of(manifest), flush_to_device);
}

} // namespace vorlith
