/*
 * Converts a set manifest to and from SFV text: lines starting with ";" hold the facts about the
 * input and the part sizes, and "NAME CRC" lines hold the checksums. The writer puts the part
 * lines before the CRC lines, and the reader depends on that order to pair them by position.
 * Reading fills a local record and hands it over only at the end, so a Foreign or Damaged result
 * leaves the caller's manifest as it was.
 */
#include "rules/set_manifest.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace vorlith {

namespace {

// Must stay a prefix of kHeaderLine: the reader compares only this much, so the wording after it
// can change and manifests already written are still recognised.
constexpr char kHeader[] = "; Vorlith set manifest";
constexpr char kHeaderLine[] =
    "; Vorlith set manifest. Any SFV checker checks the parts in this folder; so does vorlith-cli verify.";
constexpr char kUnfinished[] = "; unfinished: the split that writes this set has not ended";

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The whole text must be a number: leading blanks, trailing characters and values too large for
// Number all fail. "12x" returns false yet leaves 12 in `value`, so go by the result. A minus sign
// passes for signed types, hence the separate >= 0 tests on sizes.
template <class Number> bool parse_number(const std::string& text, Number& value, int base = 10) {
    if (text.empty() || text[0] == '+')
        return false;
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && at == end;
}

// A "NAME CRC" line: the CRC is what follows the last blank.
bool parse_crc_line(const std::string& line, std::string& name, std::uint32_t& crc) {
    // Nine is the blank plus eight hex digits. In "my file.1 0000ABCD" the last blank is at 9 of
    // 18 characters, so the blank inside the name does no harm. A blank at 0 would mean an empty
    // name.
    const auto blank = line.rfind(' ');
    if (blank == std::string::npos || blank == 0 || line.size() - blank != 9)
        return false;
    name = line.substr(0, blank);
    return parse_number(line.substr(blank + 1), crc, 16);
}

// A "; part: SIZE NAME" line's value.
bool parse_part(const std::string& value, PartRecord& part) {
    // The size holds no blank, so the first one ends it: "1024 my file.1" gives 1024 and "my
    // file.1".
    const auto blank = value.find(' ');
    if (blank == std::string::npos || blank + 1 == value.size())
        return false;
    part.name = value.substr(blank + 1);
    return parse_number(value.substr(0, blank), part.size) && part.size >= 0;
}

// A name as a line holds it: a line break in a file name would end the line early.
std::string in_line(std::string name) {
    // The part line and the CRC line both pass through here, so their names still match when read
    // back.
    for (char& c : name)
        if (c == '\r' || c == '\n')
            c = '?';
    return name;
}

} // namespace

std::string manifest_file_name(const std::string& set_name, PathStyle style) {
    return replace_extension(set_name, ".sfv", style);
}

std::string crc_text(std::uint32_t crc) {
    // Eight digits and the terminating zero. The padding matters, as the reader demands eight
    // digits: 0xAB becomes "000000AB".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

std::string manifest_text(const SetManifest& manifest) {
    std::ostringstream out;
    out << kHeaderLine << "\r\n";
    // An unfinished set gets the header and the mark alone; its sizes and checksums are left out.
    if (!manifest.finished) {
        out << kUnfinished << "\r\n";
        return out.str();
    }
    out << "; input: " << in_line(manifest.input_name) << "\r\n"
        << "; input size: " << manifest.input_size << "\r\n"
        << "; input crc32: " << crc_text(manifest.input_crc) << "\r\n"
        << "; blocks per part: " << manifest.blocks_per_part << "\r\n"
        << "; parts: " << manifest.parts.size() << "\r\n";
    if (!manifest.recovery_index.empty())
        out << "; recovery: " << in_line(manifest.recovery_index) << "\r\n";
    for (const PartRecord& part : manifest.parts)
        out << "; part: " << part.size << ' ' << in_line(part.name) << "\r\n";
    for (const PartRecord& part : manifest.parts)
        out << in_line(part.name) << ' ' << crc_text(part.crc) << "\r\n";
    return out.str();
}

ManifestReading read_manifest(const std::string& text, SetManifest& manifest) {
    std::string line;
    std::string::size_type at = 0;
    // Takes lines ending in "\r\n" or "\n", and a last line with no ending. In that case `at`
    // moves past the size, so the next call returns false.
    const auto next_line = [&] {
        if (at >= text.size())
            return false;
        auto end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        line.assign(text, at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    if (!next_line() || !starts_with(line, kHeader))
        return ManifestReading::Foreign;

    SetManifest read;
    bool has_input = false, has_size = false, has_crc = false, has_blocks = false;
    std::size_t part_count = 0;
    bool has_count = false;
    std::size_t crc_lines = 0;
    while (next_line()) {
        if (line.empty())
            continue;
        if (line[0] != ';') {
            // "NAME CRC" lines follow the part lines, in the same order.
            std::string name;
            std::uint32_t crc = 0;
            // `crc_lines` is the index of the part whose CRC is due. A surplus line, or a name out
            // of order, makes the manifest Damaged.
            if (!parse_crc_line(line, name, crc) || crc_lines >= read.parts.size() ||
                read.parts[crc_lines].name != name)
                return ManifestReading::Damaged;
            read.parts[crc_lines++].crc = crc;
            continue;
        }
        // The mark itself contains ": ", so it has to be compared whole before the line is split
        // into key and value.
        if (line == kUnfinished) {
            read.finished = false;
            continue;
        }
        const auto colon = line.find(": ");
        if (colon == std::string::npos)
            continue; // a remark
        // The split is at the first ": ", so "; input: a: b.bin" keeps "a: b.bin" as its value. An
        // unknown key is passed over, and a repeated single-value key overwrites the earlier value
        // and its flag.
        const std::string key = line.substr(0, colon + 1), value = line.substr(colon + 2);
        if (key == "; input:")
            has_input = !(read.input_name = value).empty();
        else if (key == "; input size:")
            has_size = parse_number(value, read.input_size) && read.input_size >= 0;
        else if (key == "; input crc32:")
            has_crc = value.size() == 8 && parse_number(value, read.input_crc, 16);
        else if (key == "; blocks per part:")
            has_blocks = parse_number(value, read.blocks_per_part);
        else if (key == "; recovery:")
            read.recovery_index = value;
        else if (key == "; parts:")
            has_count = parse_number(value, part_count);
        else if (key == "; part:") {
            PartRecord part;
            // A part listed after the first CRC line would break the pairing by position.
            if (crc_lines > 0 || !parse_part(value, part))
                return ManifestReading::Damaged;
            read.parts.push_back(std::move(part));
        }
    }
    // An unfinished manifest is accepted without the required fields, so the caller has to look at
    // `finished` before using the rest.
    if (!read.finished) {
        manifest = std::move(read);
        return ManifestReading::Read;
    }
    // The declared count is only compared with the lines found and reserves no memory, so an
    // absurd number costs nothing.
    if (!has_input || !has_size || !has_crc || !has_blocks || !has_count || part_count == 0 ||
        read.parts.size() != part_count || crc_lines != part_count)
        return ManifestReading::Damaged;
    manifest = std::move(read);
    return ManifestReading::Read;
}

} // namespace vorlith
