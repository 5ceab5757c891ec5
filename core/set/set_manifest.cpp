#include "core/set/set_manifest.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace vorlith {

namespace {

constexpr char kHeader[] = "; Vorlith set manifest";
constexpr char kHeaderLine[] =
    "; Vorlith set manifest. Any SFV checker checks the parts in this folder; so does vorlith-cli verify.";
constexpr char kUnfinished[] = "; unfinished: the split that writes this set has not ended";

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

template <class Number> bool parse_number(const std::string& text, Number& value, int base = 10) {
    if (text.empty() || text[0] == '+')
        return false;
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && at == end;
}

// A "NAME CRC" line: the CRC is what follows the last blank.
bool parse_crc_line(const std::string& line, std::string& name, std::uint32_t& crc) {
    const auto blank = line.rfind(' ');
    if (blank == std::string::npos || blank == 0 || line.size() - blank != 9)
        return false;
    name = line.substr(0, blank);
    return parse_number(line.substr(blank + 1), crc, 16);
}

// A "; part: SIZE NAME" line's value.
bool parse_part(const std::string& value, PartRecord& part) {
    const auto blank = value.find(' ');
    if (blank == std::string::npos || blank + 1 == value.size())
        return false;
    part.name = value.substr(blank + 1);
    return parse_number(value.substr(0, blank), part.size) && part.size >= 0;
}

// A name as a line holds it: a line break in a file name would end the line early.
std::string in_line(std::string name) {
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
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

PartListing listing_of(const SetManifest& manifest) {
    return {manifest.parts.size(), [&manifest](std::size_t index) { return manifest.parts[index]; }};
}

namespace {

// The pieces handed on are about this long.
constexpr std::size_t kPieceSize = 64 * 1024;

// Text gathered into pieces of about kPieceSize for a taker, which may refuse one.
class Pieces {
public:
    explicit Pieces(const std::function<bool(const std::string&)>& take) : take_(take) {}

    Pieces& operator<<(const std::string& text) {
        piece_ += text;
        if (piece_.size() >= kPieceSize)
            flush();
        return *this;
    }

    // flush: hands on what is gathered; false once the taker has refused a piece.
    bool flush() {
        if (ok_ && !piece_.empty())
            ok_ = take_(piece_);
        piece_.clear();
        return ok_;
    }

    bool ok() const { return ok_; }

private:
    const std::function<bool(const std::string&)>& take_;
    std::string piece_;
    bool ok_ = true;
};

} // namespace

bool write_manifest_text(const SetManifest& manifest, const PartListing& parts,
                         const std::function<bool(const std::string&)>& take) {
    Pieces out(take);
    out << kHeaderLine << "\r\n";
    if (!manifest.finished) {
        out << kUnfinished << "\r\n";
        return out.flush();
    }
    out << "; input: " << in_line(manifest.input_name) << "\r\n"
        << "; input size: " << std::to_string(manifest.input_size) << "\r\n"
        << "; input crc32: " << crc_text(manifest.input_crc) << "\r\n"
        << "; blocks per part: " << std::to_string(manifest.blocks_per_part) << "\r\n"
        << "; parts: " << std::to_string(parts.count) << "\r\n";
    if (!manifest.recovery_index.empty())
        out << "; recovery: " << in_line(manifest.recovery_index) << "\r\n";
    for (std::size_t index = 0; index < parts.count && out.ok(); ++index) {
        const PartRecord part = parts.at(index);
        out << "; part: " << std::to_string(part.size) << " " << in_line(part.name) << "\r\n";
    }
    for (std::size_t index = 0; index < parts.count && out.ok(); ++index) {
        const PartRecord part = parts.at(index);
        out << in_line(part.name) << " " << crc_text(part.crc) << "\r\n";
    }
    return out.flush();
}

std::string manifest_text(const SetManifest& manifest) {
    std::string text;
    write_manifest_text(manifest, listing_of(manifest), [&text](const std::string& piece) {
        text += piece;
        return true;
    });
    return text;
}

namespace {

// The lines of a text one by one, without their line ends ("\n" or "\r\n").
class Lines {
public:
    explicit Lines(const std::string& text) : text_(text) {}

    // next: the next line into `line`; false at the end of the text.
    bool next(std::string& line) {
        if (at_ >= text_.size())
            return false;
        auto end = text_.find('\n', at_);
        if (end == std::string::npos)
            end = text_.size();
        line.assign(text_, at_, end - at_);
        at_ = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

private:
    const std::string& text_;
    std::string::size_type at_ = 0;
};

// A manifest read line by line after its header: what it has said so far, and whether that is
// a whole manifest.
class ManifestLines {
public:
    // take: one line; false when the line shows the manifest damaged.
    bool take(const std::string& line) {
        if (line.empty())
            return true;
        if (line[0] != ';')
            return take_crc_line(line);
        if (line == kUnfinished) {
            read_.finished = false;
            return true;
        }
        const auto colon = line.find(": ");
        if (colon == std::string::npos)
            return true; // a remark
        return take_value(line.substr(0, colon + 1), line.substr(colon + 2));
    }

    // whole: an unfinished manifest as it is; a finished one only with every field and every
    // part's CRC.
    bool whole() const {
        return !read_.finished || (has_input_ && has_size_ && has_crc_ && has_blocks_ && has_count_ &&
                                   part_count_ != 0 && read_.parts.size() == part_count_ && crc_lines_ == part_count_);
    }

    SetManifest& read() { return read_; }

private:
    // "NAME CRC" lines follow the part lines, in the same order.
    bool take_crc_line(const std::string& line) {
        std::string name;
        std::uint32_t crc = 0;
        if (!parse_crc_line(line, name, crc) || crc_lines_ >= read_.parts.size() ||
            read_.parts[crc_lines_].name != name)
            return false;
        read_.parts[crc_lines_++].crc = crc;
        return true;
    }

    bool take_value(const std::string& key, const std::string& value) {
        if (key == "; input:")
            has_input_ = !(read_.input_name = value).empty();
        else if (key == "; input size:")
            has_size_ = parse_number(value, read_.input_size) && read_.input_size >= 0;
        else if (key == "; input crc32:")
            has_crc_ = value.size() == 8 && parse_number(value, read_.input_crc, 16);
        else if (key == "; blocks per part:")
            has_blocks_ = parse_number(value, read_.blocks_per_part);
        else if (key == "; recovery:")
            read_.recovery_index = value;
        else if (key == "; parts:")
            has_count_ = parse_number(value, part_count_);
        else if (key == "; part:") {
            PartRecord part;
            if (crc_lines_ > 0 || !parse_part(value, part))
                return false;
            read_.parts.push_back(std::move(part));
        }
        return true;
    }

    SetManifest read_;
    bool has_input_ = false, has_size_ = false, has_crc_ = false, has_blocks_ = false, has_count_ = false;
    std::size_t part_count_ = 0;
    std::size_t crc_lines_ = 0;
};

} // namespace

ManifestReading read_manifest(const std::string& text, SetManifest& manifest) {
    Lines lines(text);
    std::string line;
    if (!lines.next(line) || !starts_with(line, kHeader))
        return ManifestReading::Foreign;
    ManifestLines reading;
    while (lines.next(line))
        if (!reading.take(line))
            return ManifestReading::Damaged;
    if (!reading.whole())
        return ManifestReading::Damaged;
    manifest = std::move(reading.read());
    return ManifestReading::Read;
}

} // namespace vorlith
