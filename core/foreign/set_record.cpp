#include "core/foreign/set_record.h"

#include "core/failures.h"
#include "core/foreign/check_file_formats.h"
#include "core/guard.h"
#include "core/guard_texts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace vorlith {

namespace {

// A folder's check files are few and small; a folder full of them, or a huge one, is not read.
constexpr std::size_t kMostCheckFiles = 64;
constexpr std::size_t kLongestCheckFile = std::size_t{16} << 20;
// The notes about lines left out name a few of them; the rest are counted.
constexpr std::size_t kNotesNamed = 5;

// read_text: the contents of `name`, or nothing when it is longer than a check file can be.
// EFOpenError, EFilerError.
std::optional<std::string> read_text(FileSystem& files, const std::string& name) {
    const std::unique_ptr<File> file = files.open_read(name);
    std::string text;
    char buffer[65536];
    while (text.size() <= kLongestCheckFile) {
        const std::size_t n = file->read(buffer, sizeof buffer);
        if (n == 0)
            return text;
        text.append(buffer, n);
    }
    return std::nullopt;
}

// A name from a file as a status line shows it: control characters cannot forge a line.
std::string shown(const std::string& name) {
    std::string text = name;
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    return text;
}

bool is_par2_volume(const std::string& file_name) {
    const auto vol = file_name.rfind(".vol");
    return has_extension(file_name, "par2") && vol != std::string::npos &&
           file_name.find('+', vol) != std::string::npos;
}

// How a check file came to be read: it is named after the set (a file that lists nothing of the
// set is then a fault), or it was found among the folder's files (and is passed over then).
enum class Found { ByName, ByContent };

class RecordBuilder {
public:
    RecordBuilder(FileSystem& files, const ForeignSet& set, RecoveryService* recovery, ProcedureWindow* window,
                  PathStyle style)
        : files_(files), set_(set), recovery_(recovery), window_(window), style_(style) {}

    RecordLookup build() {
        std::vector<std::string> names = set_.folder_names;
        std::sort(names.begin(), names.end());
        std::size_t read = 0;
        for (const std::string& name : names) {
            if (lookup_.abandoned || lookup_.record.problem || read == kMostCheckFiles)
                break;
            if (!is_check_file_name(name) && !is_metadata(name))
                continue;
            ++read;
            take_file(name);
        }
        note_lines_left_out();
        return std::move(lookup_);
    }

private:
    SetRecord& record() { return lookup_.record; }

    bool is_metadata(const std::string& name) const {
        return set_.scheme.kind == SchemeKind::RcloneChunks && same_name(name, set_.base_name, style_);
    }
    // named_after_set: "BASE.EXTENSION", the extension in any case.
    bool named_after_set(const std::string& name) const {
        const auto dot = name.rfind('.');
        return dot != std::string::npos && same_name(name.substr(0, dot), set_.base_name, style_);
    }

    void take_file(const std::string& name) {
        const std::string full = set_.folder + name;
        if (is_metadata(name)) {
            take_contents(full, Found::ByName, read_chunk_metadata(name, text_of(full).value_or("")));
            return;
        }
        if (has_extension(name, "check")) {
            if (named_after_set(name))
                record().not_used.push_back("Not used: " + full +
                                            ": the layout of this kind of check file is not published, so it "
                                            "cannot be read.");
            return;
        }
        if (has_extension(name, "par2"))
            return take_recovery(full, named_after_set(name) ? Found::ByName : Found::ByContent);
        const bool named = named_after_set(name);
        if (has_extension(name, "crc") && !named)
            return;
        const auto text = text_of(full);
        if (!text) {
            if (named && !lookup_.abandoned)
                record().not_used.push_back("Not used: " + full + ": it could not be read, or it is larger than " +
                                            "a check file can be.");
            return;
        }
        take_contents(full, named ? Found::ByName : Found::ByContent,
                      has_extension(name, "crc") ? read_crc_file(*text) : read_sums_file(name, *text));
    }

    // text_of: the file's text; nothing when it cannot be read (after the failure prompt, with a
    // window) or is too long.
    std::optional<std::string> text_of(const std::string& name) {
        std::optional<std::string> text;
        if (window_) {
            if (!guarded<EFOpenError>(*window_, kOpenTexts, [&] { text = read_text(files_, name); }))
                lookup_.abandoned = true;
            return text;
        }
        try {
            return read_text(files_, name);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    void take_recovery(const std::string& name, Found found) {
        if (!recovery_ || is_par2_volume(name) || !record().recovery_index.empty())
            return;
        const auto covered = recovery_->cover(name);
        if (!covered) {
            if (found == Found::ByName)
                record().not_used.push_back("Not used: " + name + ": it is no recovery data that can be read.");
            return;
        }
        CheckFileContents contents;
        for (const RecoveryService::CoveredFile& file : *covered)
            contents.files.push_back({file.name, false, file.size, {{DigestKind::Md5, file.md5}}});
        if (take_contents(name, found, contents))
            record().recovery_index = name;
    }

    // take_contents: the facts of one check file, when they are about this set. True when taken.
    bool take_contents(const std::string& source, Found found, const CheckFileContents& contents) {
        if (!contents.error.empty()) {
            if (found == Found::ByName)
                record().problem = "Error: " + source + " cannot be read as a check file: " + contents.error + ".";
            return false;
        }
        // A file found among others is this set's when it names a part or the whole file.
        std::vector<const ListedFile*> ours;
        std::vector<std::string> others;
        std::optional<std::string> path;
        for (const ListedFile& listed : contents.files) {
            std::string name = listed.name;
            if (!listed.whole && name.rfind("./", 0) == 0)
                name.erase(0, 2);
            if (listed.whole || set_.scheme.number(name) || same_name(name, set_.base_name, style_))
                ours.push_back(&listed);
            else if (!is_plain_file_name(name))
                path = path ? path : name;
            else
                others.push_back(name);
        }
        if (path && (found == Found::ByName || !ours.empty())) {
            record().problem = "Error: " + source + " names " + shown(*path) +
                               ", which is not a file in the set's folder: check files may name only the files "
                               "beside them.";
            return false;
        }
        if (ours.empty()) {
            if (found == Found::ByName)
                record().problem = "Error: " + source + " lists other files, not the parts of this set.";
            return false;
        }
        const std::size_t taken = take_facts(source, ours);
        if (contents.part_count) {
            record().part_count = contents.part_count;
            record().part_count_source = source;
        }
        if (taken == 0 && !contents.part_count)
            return false;
        record().sources.push_back(source);
        for (const std::string& other : others)
            left_out_.emplace_back(source, other);
        return true;
    }

    // take_facts: adds the sizes and the digests that this build computes; the number of facts taken.
    std::size_t take_facts(const std::string& source, const std::vector<const ListedFile*>& listed) {
        std::size_t taken = 0;
        std::set<DigestKind> missing;
        for (const ListedFile* file : listed) {
            std::string name = file->name;
            if (!file->whole && name.rfind("./", 0) == 0)
                name.erase(0, 2);
            FileFacts* facts = &record().whole;
            const auto number = file->whole ? std::nullopt : set_.scheme.number(name);
            if (number)
                facts = &record().parts[*number];
            else if (record().recorded_name.empty() && is_plain_file_name(name))
                record().recorded_name = name;
            if (file->size) {
                if (facts->size && *facts->size != *file->size && !record().problem)
                    record().problem = "Error: " + facts->size_source + " and " + source +
                                       " record different sizes for " + (number ? set_.part_name(*number) : name) + ".";
                facts->size = file->size;
                facts->size_source = source;
                ++taken;
            }
            for (const auto& [kind, value] : file->digests) {
                if (!computable(kind)) {
                    missing.insert(kind);
                    continue;
                }
                facts->digests.push_back({kind, value, source});
                ++taken;
            }
        }
        for (const DigestKind kind : missing)
            record().not_used.push_back("Not used: the " + std::string(digest_name(kind)) + " digests of " + source +
                                        ": this build cannot compute them.");
        return taken;
    }

    bool computable(DigestKind kind) {
        const auto known = computable_.find(kind);
        if (known != computable_.end())
            return known->second;
        return computable_[kind] = can_compute(kind);
    }

    void note_lines_left_out() {
        for (std::size_t i = 0; i < left_out_.size() && i < kNotesNamed; ++i)
            record().notes.push_back("Not used: the line of " + left_out_[i].first + " for " +
                                     shown(left_out_[i].second) + ", which is not part of this set.");
        if (left_out_.size() > kNotesNamed)
            record().notes.push_back("Not used: " + std::to_string(left_out_.size() - kNotesNamed) +
                                     " more lines of check files for files that are not part of this set.");
    }

    FileSystem& files_;
    const ForeignSet& set_;
    RecoveryService* recovery_;
    ProcedureWindow* window_;
    PathStyle style_;
    RecordLookup lookup_;
    std::map<DigestKind, bool> computable_;
    std::vector<std::pair<std::string, std::string>> left_out_;
};

} // namespace

bool SetRecord::checks_anything() const {
    return !whole.empty() || part_count ||
           std::any_of(parts.begin(), parts.end(), [](const auto& part) { return !part.second.empty(); });
}

bool is_check_file_name(const std::string& file_name) {
    return has_extension(file_name, "crc") || has_extension(file_name, "check") || has_extension(file_name, "par2") ||
           is_sums_file_name(file_name);
}

RecordLookup read_set_record(FileSystem& files, const ForeignSet& set, RecoveryService* recovery,
                             ProcedureWindow* window, PathStyle style) {
    return RecordBuilder(files, set, recovery, window, style).build();
}

} // namespace vorlith
