#include "core/foreign/set_files.h"

namespace vorlith {

namespace {

bool same_folder(FileSystem& files, const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    const auto first = files.inspect(a.empty() ? "." : a);
    const auto second = files.inspect(b.empty() ? "." : b);
    return first && second && first->identity == second->identity;
}

bool named_like_the_set(const std::string& file, const ForeignSet& set, const SetRecord& record, PathStyle style) {
    if (set.scheme.number(file))
        return true;
    if (set.scheme.kind == SchemeKind::RcloneChunks && same_name(file, set.base_name, style))
        return true;
    for (const std::string& source : record.sources)
        if (same_name(file, file_name_of(source, style), style))
            return true;
    return false;
}

} // namespace

bool output_is_in_set(FileSystem& files, const std::string& output, const ForeignSet& set, const SetRecord& record,
                      const std::vector<std::string>& parts, PathStyle style) {
    if (named_like_the_set(file_name_of(output, style), set, record, style) &&
        same_folder(files, folder_of(output, style), set.folder))
        return true;
    const auto written = files.inspect(output);
    if (!written)
        return false;
    for (const std::string& part : parts) {
        const auto info = files.inspect(part);
        if (info && info->identity == written->identity)
            return true;
    }
    return false;
}

} // namespace vorlith
