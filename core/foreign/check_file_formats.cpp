/*
 * Turns the text of other tools' check files into ListedFile entries with raw digest bytes. Each
 * reader takes text already in memory and answers with entries or with an error and no entries, so
 * a half-understood file is never used in part. Digests pass through digest_from_hex, which holds
 * them to the exact length of their kind. A sums file is split into lines and each line tried
 * against the formats that its name allows, while chunk metadata goes through a small JSON reader
 * of its own.
 */
#include "core/foreign/check_file_formats.h"

#include "core/foreign/part_scheme.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace vorlith {

namespace {

// The lines of a text, without their line ends and without a byte order mark before the first.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    // Searching backwards from position 0 tests the very start only. The mark is three bytes long.
    std::string::size_type at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // Steps over the line end, so a text that ends with one gives no empty last line: "a\nb\n"
        // is two lines.
        at = end + 1;
    }
    return lines;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for the negative values that a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// True only when the whole text is an unsigned decimal number that fits: "12" passes, while "12a",
// "-1", an empty text and an overflow do not. The sign is refused first because from_chars would
// accept a minus for a signed type.
template <class Number> bool parse_number(const std::string& text, Number& value) {
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return false;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && at == text.data() + text.size();
}

bool is_ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A digest of `kind` written as hexadecimal digits, or nothing.
std::optional<std::string> digest_from_hex(DigestKind kind, const std::string& text) {
    // The length must be exact: 64 digits for SHA-256, 8 for CRC-32. A digest of another kind or a
    // cut one is refused here.
    if (text.size() != digest_size(kind) * 2)
        return std::nullopt;
    return from_hex(text);
}

// The digest kind that untagged lines of a sums file of this name hold.
std::optional<DigestKind> kind_of_sums_file(const std::string& file_name) {
    static const std::pair<const char*, DigestKind> kinds[] = {
        {"md5", DigestKind::Md5},       {"sha1", DigestKind::Sha1},  {"sha256", DigestKind::Sha256},
        {"sha512", DigestKind::Sha512}, {"b2", DigestKind::Blake2b},
    };
    const std::string name = lower(file_name);
    // Matches the extension or the whole name in any case: "SHA256SUMS" is lowered and equals
    // "sha256" with "sums" added. SHA-224 and SHA-384 are not in the table, so they are known from
    // tagged lines only.
    for (const auto& [extension, kind] : kinds)
        if (has_extension(name, extension) || name == lower(extension) + "sums")
            return kind;
    return std::nullopt;
}

// The algorithm names of "--tag" lines.
std::optional<DigestKind> kind_of_tag(const std::string& tag) {
    static const std::pair<const char*, DigestKind> tags[] = {
        {"MD5", DigestKind::Md5},         {"SHA1", DigestKind::Sha1},           {"SHA224", DigestKind::Sha224},
        {"SHA256", DigestKind::Sha256},   {"SHA384", DigestKind::Sha384},       {"SHA512", DigestKind::Sha512},
        {"BLAKE2b", DigestKind::Blake2b}, {"BLAKE2b-512", DigestKind::Blake2b},
    };
    // The tag must match exactly, case included.
    for (const auto& [name, kind] : tags)
        if (tag == name)
            return kind;
    return std::nullopt;
}

// The escapes of a name that starts its line with a backslash: "\\" and "\n".
std::optional<std::string> unescaped(const std::string& name) {
    std::string plain;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            plain += name[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the name is refused, as it is for
        // an unknown escape.
        if (++i == name.size())
            return std::nullopt;
        if (name[i] == '\\')
            plain += '\\';
        else if (name[i] == 'n')
            plain += '\n';
        else
            return std::nullopt;
    }
    return plain;
}

// "ALGORITHM (NAME) = DIGEST".
std::optional<ListedFile> tagged_line(const std::string& line) {
    // The first " (" and the last ") = " are taken, so a name may hold brackets itself: "MD5 (a
    // (1).txt) = ..." gives "a (1).txt".
    const auto open = line.find(" (");
    const auto close = line.rfind(") = ");
    // An end found before the start of the name would make the length below wrap round.
    if (open == std::string::npos || close == std::string::npos || close < open + 2)
        return std::nullopt;
    const auto kind = kind_of_tag(line.substr(0, open));
    if (!kind)
        return std::nullopt;
    const auto digest = digest_from_hex(*kind, line.substr(close + 4));
    if (!digest)
        return std::nullopt;
    return ListedFile{line.substr(open + 2, close - open - 2), false, std::nullopt, {{*kind, *digest}}};
}

// "DIGEST  NAME" or "DIGEST *NAME".
std::optional<ListedFile> untagged_line(const std::string& line, DigestKind kind) {
    const std::size_t length = digest_size(kind) * 2;
    // The digest, two separators and at least one character of name: 35 characters for MD5. The
    // size test comes first, so the two indexed characters exist.
    if (line.size() < length + 3 || line[length] != ' ' || (line[length + 1] != ' ' && line[length + 1] != '*'))
        return std::nullopt;
    const auto digest = digest_from_hex(kind, line.substr(0, length));
    if (!digest)
        return std::nullopt;
    return ListedFile{line.substr(length + 2), false, std::nullopt, {{kind, *digest}}};
}

// "NAME CRC32": the CRC is the last word.
std::optional<ListedFile> sfv_line(const std::string& line) {
    const std::string text = trimmed(line);
    // Splitting at the last blank lets the name hold blanks: "my file.bin 1A2B3C4D" gives "my
    // file.bin".
    const auto blank = text.find_last_of(" \t");
    if (blank == std::string::npos)
        return std::nullopt;
    const auto crc = digest_from_hex(DigestKind::Crc32, text.substr(blank + 1));
    const std::string name = trimmed(text.substr(0, blank));
    if (!crc || name.empty())
        return std::nullopt;
    return ListedFile{name, false, std::nullopt, {{DigestKind::Crc32, *crc}}};
}

} // namespace

// Collects the key=value lines first, so their order does not matter. Keys are compared in lower
// case, lines without "=" are passed over, and the first of two equal keys wins because emplace
// keeps what is there.
CheckFileContents read_crc_file(const std::string& text) {
    std::map<std::string, std::string> values;
    for (const std::string& line : lines_of(text)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            values.emplace(lower(trimmed(line.substr(0, equals))), trimmed(line.substr(equals + 1)));
    }
    CheckFileContents contents;
    ListedFile whole;
    whole.whole = true;
    std::int64_t size = 0;
    if (!values.count("size") || !parse_number(values["size"], size)) {
        contents.error = "it has no size= line that holds a size";
        return contents;
    }
    // A missing key reads as an empty text, which has the wrong length for a digest, so it ends in
    // the same error as a bad value.
    const auto crc = digest_from_hex(DigestKind::Crc32, values["crc32"]);
    if (!crc) {
        contents.error = "it has no crc32= line that holds a CRC-32";
        return contents;
    }
    whole.size = size;
    whole.digests.emplace_back(DigestKind::Crc32, *crc);
    // The code page of a filename= that is not ASCII is not known here, so the name then stays
    // empty; `whole` still says which file is meant.
    if (!values["filenameutf8"].empty())
        whole.name = values["filenameutf8"];
    else if (is_ascii(values["filename"]))
        whole.name = values["filename"];
    contents.files.push_back(std::move(whole));
    return contents;
}

// SFV is asked for separately, since kind_of_sums_file knows only the digest lists.
bool is_sums_file_name(const std::string& file_name) {
    return has_extension(file_name, "sfv") || kind_of_sums_file(file_name).has_value();
}

// Tries each line as a tagged one first, then in the format that the file's name tells. A name of
// no known kind leaves tagged lines only.
CheckFileContents read_sums_file(const std::string& file_name, const std::string& text) {
    const bool sfv = has_extension(file_name, "sfv");
    const auto kind = kind_of_sums_file(file_name);
    CheckFileContents contents;
    std::size_t number = 0;
    for (const std::string& line : lines_of(text)) {
        // Counted before blank lines and comments are skipped, so the number in the error is the
        // line's place in the file, from 1.
        ++number;
        // The test for a blank line comes first, so line[0] exists in the others. Each comment
        // sign holds for its own format only: a "#" in an SFV file starts a name.
        if (trimmed(line).empty() || (sfv && line[0] == ';') || (!sfv && line[0] == '#'))
            continue;
        // In an SFV file a leading backslash belongs to the name and is kept.
        const bool escaped = !sfv && line[0] == '\\';
        const std::string body = escaped ? line.substr(1) : line;
        std::optional<ListedFile> listed = tagged_line(body);
        if (!listed && sfv)
            listed = sfv_line(body);
        else if (!listed && kind)
            listed = untagged_line(body, *kind);
        // The escapes are undone only after the line has been split. A bad escape empties
        // `listed`, so the line fails below like any other.
        if (listed && escaped) {
            const auto name = unescaped(listed->name);
            listed = name ? std::optional<ListedFile>(ListedFile{*name, false, std::nullopt, listed->digests})
                          : std::nullopt;
        }
        if (!listed) {
            // Entries gathered so far are dropped, so one bad line refuses the whole file.
            contents.files.clear();
            contents.error = "line " + std::to_string(number) + " is not a line of a checksum list";
            return contents;
        }
        contents.files.push_back(std::move(*listed));
    }
    if (contents.files.empty())
        contents.error = "it lists no file";
    return contents;
}

namespace {

// The members of a flat JSON object whose values are strings or whole numbers, as texts;
// nothing when the text is not such an object.
std::optional<std::map<std::string, std::string>> flat_json_object(const std::string& text) {
    // The lambdas share the position `at`; each leaves it just behind what it took.
    std::map<std::string, std::string> members;
    std::size_t at = 0;
    const auto blanks = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    };
    const auto string_value = [&](std::string& out) {
        if (at >= text.size() || text[at] != '"')
            return false;
        for (++at; at < text.size() && text[at] != '"'; ++at) {
            if (text[at] == '\\' || static_cast<unsigned char>(text[at]) < 0x20)
                return false; // no escapes in what the chunker writes
            out += text[at];
        }
        // True when the loop stopped at a closing quote, which is then stepped over; false when
        // the text ended first.
        return at++ < text.size();
    };
    blanks();
    if (at >= text.size() || text[at++] != '{')
        return std::nullopt;
    // The loop has no step of its own: each pass moves `at` by reading a key and a value, or
    // returns.
    for (blanks(); at < text.size() && text[at] != '}';) {
        std::string key, value;
        if (!string_value(key))
            return std::nullopt;
        blanks();
        if (at >= text.size() || text[at++] != ':')
            return std::nullopt;
        blanks();
        if (at < text.size() && text[at] == '"') {
            if (!string_value(value))
                return std::nullopt;
        } else {
            // Only digits are taken. A minus, a nested object or a word such as true leaves the
            // value empty and is refused; 1.5 stops at the point, which then fails as the next
            // key.
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
                value += text[at++];
            if (value.empty())
                return std::nullopt;
        }
        // A repeated key refuses the object, since it would not be clear which value holds.
        if (!members.emplace(key, value).second)
            return std::nullopt;
        blanks();
        if (at < text.size() && text[at] == ',') {
            ++at;
            blanks();
        }
    }
    if (at >= text.size())
        return std::nullopt;
    ++at;
    blanks();
    // Only blanks may follow the closing brace.
    if (at != text.size())
        return std::nullopt;
    return members;
}

} // namespace

CheckFileContents read_chunk_metadata(const std::string& file_name, const std::string& text) {
    CheckFileContents contents;
    auto members = flat_json_object(text);
    std::int64_t size = 0;
    std::uint64_t chunks = 0;
    // Values are kept as texts, so "ver" may be the number 1 or the string "1". A missing member
    // reads as an empty text and fails these tests.
    if (!members || (*members)["ver"] != "1" || !parse_number((*members)["size"], size) ||
        !parse_number((*members)["nchunks"], chunks)) {
        contents.error = "it is not a chunker metadata object of version 1 with size and nchunks";
        return contents;
    }
    ListedFile whole;
    whole.name = file_name;
    whole.whole = true;
    whole.size = size;
    // An absent or empty digest is skipped, but one that is present and malformed refuses the
    // file. The entry is added last, so an error leaves the list empty.
    for (const auto& [key, kind] : {std::pair{"md5", DigestKind::Md5}, std::pair{"sha1", DigestKind::Sha1}}) {
        const std::string& value = (*members)[key];
        if (value.empty())
            continue;
        const auto digest = digest_from_hex(kind, value);
        if (!digest) {
            contents.error = std::string("its ") + key + " is not a digest";
            return contents;
        }
        whole.digests.emplace_back(kind, *digest);
    }
    contents.part_count = chunks;
    contents.files.push_back(std::move(whole));
    return contents;
}

} // namespace vorlith
