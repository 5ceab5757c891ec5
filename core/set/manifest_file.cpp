#include "core/set/manifest_file.h"

#include "core/failures.h"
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
                    const SetManifest& manifest, bool flush_to_device) {
    const std::string fresh = name + ".new";
    std::unique_ptr<File> file;
    if (!guarded<EFCreateError>(window, kCreateTexts, [&] { file = files.create(fresh, flush_to_device); }))
        return false;
    const bool written = copier.write_all(*file, manifest_text(manifest)) && copier.close_written(*file) &&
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

} // namespace vorlith
