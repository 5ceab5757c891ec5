#include "core/foreign/part_scheme.h"

#include <algorithm>
#include <utility>

namespace vorlith {

namespace {

constexpr char kChunkMark[] = ".rclone_chunk.";
// Longer suffixes are no part numbers: their numbers would not fit 64 bits.
constexpr std::size_t kLongestSuffix = 18;

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// starts_with_name: `file_name` begins with `prefix`, compared as the file system compares names.
bool starts_with_name(const std::string& file_name, const std::string& prefix, PathStyle style) {
    return file_name.size() >= prefix.size() && same_name(file_name.substr(0, prefix.size()), prefix, style);
}

// GNU split's counting suffixes: stage k is k markers ("z" or "9") followed by k + 2 characters of
// the alphabet, the first of which is not the marker. Stage 0 is "aa" ... "yz" (or "00" ... "89"),
// stage 1 "zaaa" ... "zyzz", and so on: the names widen instead of running out.
struct GnuAlphabet {
    char first;     // 'a' or '0'
    unsigned radix; // 26 or 10; the marker is the last character

    char marker() const { return static_cast<char>(first + radix - 1); }

    // The number of names in the stages before stage k.
    std::uint64_t before_stage(std::size_t k) const {
        std::uint64_t total = 0, power = radix;
        for (std::size_t j = 0; j < k; ++j, power *= radix)
            total += (radix - 1) * power;
        return total;
    }

    std::optional<std::uint64_t> position(const std::string& suffix) const {
        const std::size_t n = suffix.size();
        if (n < 2 || n % 2 != 0 || n > kLongestSuffix)
            return std::nullopt;
        const std::size_t k = (n - 2) / 2;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = suffix[i];
            if (c < first || c > marker())
                return std::nullopt;
            if (i < k && c != marker())
                return std::nullopt;
            if (i == k && c == marker())
                return std::nullopt;
            if (i >= k)
                value = value * radix + static_cast<unsigned>(c - first);
        }
        return before_stage(k) + value;
    }

    std::string name_at(std::uint64_t position) const {
        std::size_t k = 0;
        while (position >= before_stage(k + 1))
            ++k;
        std::uint64_t value = position - before_stage(k);
        std::string digits(k + 2, first);
        for (std::size_t i = digits.size(); i-- > 0; value /= radix)
            digits[i] = static_cast<char>(first + value % radix);
        return std::string(k, marker()) + digits;
    }
};

constexpr GnuAlphabet kLetters{'a', 26};
constexpr GnuAlphabet kDigits{'0', 10};

std::string padded(std::uint64_t number, std::size_t width) {
    std::string text = std::to_string(number);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// The set's name without the part numbers: the prefix less the separator that ends it.
std::string base_name_of(const PartScheme& scheme) {
    std::string base = scheme.prefix;
    if (scheme.kind == SchemeKind::RcloneChunks)
        return base.substr(0, base.size() - (sizeof kChunkMark - 1));
    if (base.size() > 1 &&
        (base.back() == '.' || (scheme.kind != SchemeKind::Numbered && (base.back() == '_' || base.back() == '-'))))
        base.pop_back();
    return base;
}

// The schemes that a file name could belong to, the likelier first. Numbered schemes get their
// width and start from what exists on disk.
class Candidates {
public:
    Candidates(FileSystem& files, std::string folder, PathStyle style)
        : files_(files), folder_(std::move(folder)), style_(style) {}

    std::vector<PartScheme> of(const std::string& file) {
        const auto chunk = file.rfind(kChunkMark);
        if (chunk != std::string::npos && is_digits(file.substr(chunk + sizeof kChunkMark - 1)))
            add_numbered(SchemeKind::RcloneChunks, file.substr(0, chunk + sizeof kChunkMark - 1),
                         file.substr(chunk + sizeof kChunkMark - 1));
        else
            add_numbered(SchemeKind::RcloneChunks, file + kChunkMark, ""); // the metadata object
        const auto dot = file.rfind('.');
        if (dot != std::string::npos) {
            const std::string extension = file.substr(dot + 1);
            if (is_digits(extension) && extension.size() >= 3)
                add_numbered(SchemeKind::Numbered, file.substr(0, dot + 1), extension);
            if (has_extension(file, "crc") || has_extension(file, "check"))
                add_numbered(SchemeKind::Numbered, file.substr(0, dot + 1), "");
        }
        add_gnu(file, SchemeKind::GnuDigits, kDigits);
        add_gnu(file, SchemeKind::GnuLetters, kLetters);
        return std::move(found_);
    }

private:
    bool exists(const std::string& file_name) { return files_.exists(folder_ + file_name); }

    // A numbered scheme whose first part (number 0 or 1, `width` digits) exists; `suffix` (when
    // given) must be a name of it. The narrowest width that fits comes first.
    void add_numbered(SchemeKind kind, const std::string& prefix, const std::string& suffix) {
        if (prefix.empty() || suffix.size() > kLongestSuffix)
            return;
        const std::size_t widest = suffix.empty() ? 3 : suffix.size();
        for (std::size_t width = 3; width <= widest; ++width) {
            if (!suffix.empty() && suffix.size() != width && suffix[0] == '0')
                continue;
            for (std::uint64_t start : {0, 1})
                if (exists(prefix + padded(start, width))) {
                    found_.push_back({kind, prefix, width, start, style_});
                    return;
                }
        }
        // A number with leading zeros is no part number of Vorlith's: its set is another tool's even
        // when its first part is lost (its check files or recovery data may say so, or rebuild it).
        if (suffix.size() >= 3 && suffix[0] == '0' && exists(prefix + suffix))
            found_.push_back({kind, prefix, suffix.size(), 1, style_});
    }

    // GNU's schemes: the suffix is a run of the alphabet at the end of the name, of any even
    // length that is a valid stage; the first part is the prefix and the stage-0 "aa" ("00").
    void add_gnu(const std::string& file, SchemeKind kind, const GnuAlphabet& alphabet) {
        std::string folded = file;
        if (style_ == PathStyle::Windows)
            std::transform(folded.begin(), folded.end(), folded.begin(), fold);
        std::size_t run = 0;
        while (run < folded.size() && folded[folded.size() - 1 - run] >= alphabet.first &&
               folded[folded.size() - 1 - run] <= alphabet.marker())
            ++run;
        // The longest suffix first: "xzaaa" is "x" and "zaaa" before it is "xza" and "aa".
        for (std::size_t n = std::min(run, kLongestSuffix) / 2 * 2; n >= 2; n -= 2) {
            const std::string prefix = file.substr(0, file.size() - n);
            // Digits after a prefix that ends in a digit are a longer number, not a suffix.
            if (prefix.empty() || (kind == SchemeKind::GnuDigits && prefix.back() >= '0' && prefix.back() <= '9'))
                continue;
            if (alphabet.position(folded.substr(folded.size() - n)) && exists(prefix + alphabet.name_at(0)))
                found_.push_back({kind, prefix, 2, 0, style_});
        }
    }

    FileSystem& files_;
    std::string folder_;
    PathStyle style_;
    std::vector<PartScheme> found_;
};

// The set of `scheme` in a folder whose entries are `names`: its parts from the first up to the
// first missing number, and the first part past that gap.
ForeignSet survey(FileSystem& files, const PartScheme& scheme, const std::string& folder,
                  std::vector<std::string> names) {
    ForeignSet set;
    set.scheme = scheme;
    set.folder = folder;
    set.base_name = base_name_of(scheme);
    std::vector<std::pair<std::uint64_t, std::string>> numbered;
    for (const std::string& name : names)
        if (const auto number = scheme.number(name))
            numbered.emplace_back(*number, name);
    std::sort(numbered.begin(), numbered.end());
    std::uint64_t expected = scheme.start;
    for (const auto& [number, name] : numbered) {
        if (number < expected)
            continue;
        if (!files.exists(folder + name))
            continue; // a folder with a part's name is no part
        if (number != expected) {
            set.past_gap = folder + name;
            break;
        }
        set.parts.push_back(folder + name);
        ++expected;
    }
    set.folder_names = std::move(names);
    return set;
}

} // namespace

bool same_name(const std::string& a, const std::string& b, PathStyle style) {
    if (style == PathStyle::Posix)
        return a == b;
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

bool has_extension(const std::string& file_name, const std::string& extension) {
    return file_name.size() > extension.size() + 1 && file_name[file_name.size() - extension.size() - 1] == '.' &&
           same_name(file_name.substr(file_name.size() - extension.size()), extension, PathStyle::Windows);
}

bool is_plain_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::optional<std::uint64_t> PartScheme::number(const std::string& file_name) const {
    if (!starts_with_name(file_name, prefix, style))
        return std::nullopt;
    std::string suffix = file_name.substr(prefix.size());
    if (style == PathStyle::Windows)
        std::transform(suffix.begin(), suffix.end(), suffix.begin(), fold);
    switch (kind) {
    case SchemeKind::GnuLetters:
        return kLetters.position(suffix);
    case SchemeKind::GnuDigits:
        return kDigits.position(suffix);
    case SchemeKind::Numbered:
    case SchemeKind::RcloneChunks:
        break;
    }
    if (!is_digits(suffix) || suffix.size() < width || suffix.size() > kLongestSuffix ||
        (suffix.size() > width && suffix[0] == '0'))
        return std::nullopt;
    return std::stoull(suffix);
}

std::string PartScheme::name_of(std::uint64_t number) const {
    switch (kind) {
    case SchemeKind::GnuLetters:
        return prefix + kLetters.name_at(number);
    case SchemeKind::GnuDigits:
        return prefix + kDigits.name_at(number);
    case SchemeKind::Numbered:
    case SchemeKind::RcloneChunks:
        break;
    }
    return prefix + padded(number, width);
}

std::optional<ForeignSet> find_foreign_set(FileSystem& files, const std::string& name, PathStyle style) {
    const std::string folder = folder_of(name, style);
    const std::string file = file_name_of(name, style);
    const std::vector<PartScheme> candidates = Candidates(files, folder, style).of(file);
    if (candidates.empty())
        return std::nullopt;
    const std::vector<std::string> names = files.names_in_folder(folder);
    // Two sets can share a prefix: the one that holds the given part in its unbroken run wins.
    std::optional<ForeignSet> first;
    for (const PartScheme& scheme : candidates) {
        ForeignSet set = survey(files, scheme, folder, names);
        if (set.parts.empty() && !set.past_gap)
            continue;
        const auto number = scheme.number(file);
        if (!number || *number - scheme.start < set.parts.size())
            return set;
        if (!first)
            first = std::move(set);
    }
    return first;
}

std::string scheme_description(const ForeignSet& set) {
    switch (set.scheme.kind) {
    case SchemeKind::Numbered:
        return "numbered parts";
    case SchemeKind::GnuLetters:
        return "GNU split's names with the prefix " + set.scheme.prefix;
    case SchemeKind::GnuDigits:
        return "GNU split's numeric names with the prefix " + set.scheme.prefix;
    case SchemeKind::RcloneChunks:
        return "rclone's chunks of " + set.base_name;
    }
    return "parts";
}

} // namespace vorlith
