#include "core/foreign/set_origin.h"

#include "core/foreign/set_choice.h"
#include "core/foreign/set_record.h"
#include "core/set/manifest_file.h"
#include "core/set/set_manifest.h"

namespace vorlith {

SetOrigin find_set_origin(FileSystem& files, const std::string& name, PathStyle style) {
    SetOrigin origin;
    const SetChoice choice = choose_set(files, name, style);
    if (choice.foreign) {
        origin.foreign = true;
        origin.folder = choice.foreign->folder;
        const SetRecord record = read_set_record(files, *choice.foreign, nullptr, nullptr, style).record;
        origin.file_name = is_plain_file_name(record.recorded_name) ? record.recorded_name : choice.foreign->base_name;
        return origin;
    }
    SetManifest manifest;
    if (!choice.conflict && read_manifest_quietly(files, manifest_file_name(name, style), manifest) &&
        is_plain_file_name(manifest.input_name))
        origin.file_name = manifest.input_name;
    return origin;
}

} // namespace vorlith
