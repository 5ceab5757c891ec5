#include "cli/part_size.h"

#include "core/failures.h"
#include "core/int_parse.h"

#include <cctype>
#include <cstddef>
#include <limits>

namespace vorlith {

namespace {

using Wide = unsigned __int128;

constexpr std::int64_t kBlock = 1024;
constexpr std::int32_t kMostBlocks = std::numeric_limits<std::int32_t>::max();
// Fraction digits kept: every block boundary of every unit is a decimal of at most 20 digits, so
// the digits dropped after these never move the result across one.
constexpr int kFractionDigits = 24;
// Integer parts above this are more than the most blocks in any unit; kept as "too large".
constexpr Wide kIntegerCap = Wide(1) << 44;

struct Preset {
    const char* name;
    const char* size;
};
// Each preset is a size text of its own, converted like any other.
constexpr Preset kPresets[] = {
    {"floppy", "1423"},   // what the window proposes: a 1.44 MB diskette
    {"cd", "700MB"},      // 683593 blocks
    {"dvd", "4.7GB"},     // 4589843 blocks
    {"fat32", "4194303"}, // 4 GiB less one block: a FAT32 file is smaller than 4 GiB
    {"email", "25MB"},    // 24414 blocks
};

struct Unit {
    const char* name;
    std::int64_t bytes;
};
constexpr Unit kUnits[] = {
    {"k", 1LL << 10},   {"m", 1LL << 20}, {"g", 1LL << 30}, {"kib", 1LL << 10}, {"mib", 1LL << 20},
    {"gib", 1LL << 30}, {"kb", 1000},     {"mb", 1000000},  {"gb", 1000000000},
};

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A text in the shape of a size: spaces, a sign, digits with an optional fraction, spaces, letters.
struct SizeText {
    bool negative = false;
    bool has_fraction = false;
    Wide integer = 0;  // capped at kIntegerCap
    Wide fraction = 0; // the first kFractionDigits digits after the point, as an integer
    std::string unit;
};

bool read_size_text(const std::string& text, SizeText& size) {
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (at(i) == ' ')
        ++i;
    if (at(i) == '+' || at(i) == '-')
        size.negative = text[i++] == '-';
    std::size_t digits = 0;
    for (; is_digit(at(i)); ++i, ++digits)
        if (size.integer <= kIntegerCap)
            size.integer = size.integer * 10 + (text[i] - '0');
    if (at(i) == '.') {
        size.has_fraction = true;
        int kept = 0;
        for (++i; is_digit(at(i)); ++i, ++digits)
            if (kept < kFractionDigits) {
                size.fraction = size.fraction * 10 + (text[i] - '0');
                ++kept;
            }
        for (; kept < kFractionDigits; ++kept)
            size.fraction *= 10;
    }
    if (digits == 0)
        return false;
    while (at(i) == ' ')
        ++i;
    const std::size_t unit_start = i;
    while (is_letter(at(i)))
        ++i;
    size.unit = lower(text.substr(unit_start, i - unit_start));
    return i == text.size();
}

const Unit* find_unit(const std::string& name) {
    for (const Unit& unit : kUnits)
        if (name == unit.name)
            return &unit;
    return nullptr;
}

PartSize wrong_size(const std::string& text, const std::string& why) {
    return {"", "size " + text + ": " + why};
}

// Whole blocks of a size in a unit, rounded down: the bytes of the integer part, plus the whole
// bytes of the fraction, divided by the block.
Wide whole_blocks(const SizeText& size, const Unit& unit) {
    Wide ten_power = 1;
    for (int i = 0; i < kFractionDigits; ++i)
        ten_power *= 10;
    const Wide bytes = size.integer * Wide(unit.bytes) + size.fraction * Wide(unit.bytes) / ten_power;
    return bytes / Wide(kBlock);
}

// What a shaped size text comes to, with a unit or a fraction.
PartSize converted(const std::string& text, const SizeText& size) {
    const Unit* unit = find_unit(size.unit);
    if (!size.unit.empty() && !unit)
        return wrong_size(text, "unknown unit; use K, M, G, KB, MB, GB or a number of 1 KiB blocks");
    if (!unit)
        return wrong_size(text, "a number of 1 KiB blocks is whole; a fraction needs a unit: K, M, G, KB, MB or GB");
    if (size.negative)
        return wrong_size(text, "a size cannot be negative");
    const Wide blocks = whole_blocks(size, *unit);
    if (blocks == 0)
        return wrong_size(text, "less than one block of 1 KiB");
    if (blocks > Wide(kMostBlocks))
        return wrong_size(text, "more than the largest part, " + std::to_string(kMostBlocks) + " blocks of 1 KiB");
    return {std::to_string(static_cast<std::int32_t>(blocks)), ""};
}

std::string count_of(std::int64_t count, const char* one, const char* more) {
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

bool is_block_count(const std::string& text) {
    try {
        parse_int32(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// Can `parts` parts of `blocks` blocks each, the last shorter but not empty, hold `input_blocks`?
bool makes_exactly(std::int64_t input_blocks, std::int64_t parts, std::int64_t blocks) {
    return Wide(parts - 1) * Wide(blocks) < Wide(input_blocks) && Wide(input_blocks) < Wide(parts) * Wide(blocks);
}

// The smallest block count that leaves fewer than `parts + 1` part files: every part then holds as
// much as it can, so the last one is the largest it can be.
std::int64_t fewest_blocks(std::int64_t input_blocks, std::int64_t parts) {
    return input_blocks / parts + 1;
}

// The largest count below `parts` that can be made exactly; 1 (the whole input in one part) always
// can. The block counts are tried upward: a part count comes from block counts next to each other,
// and only one that divides the input evenly (which leaves an empty last part) is passed over.
std::int64_t nearest_fewer_parts(std::int64_t input_blocks, std::int64_t parts) {
    for (std::int64_t blocks = fewest_blocks(input_blocks, parts); blocks <= input_blocks; ++blocks) {
        const std::int64_t made = input_blocks / blocks + 1;
        if (made < parts && input_blocks % blocks != 0)
            return made;
    }
    return 1;
}

} // namespace

PartSize part_size(const std::string& text) {
    if (is_block_count(text))
        return {text, ""};
    for (const Preset& preset : kPresets)
        if (lower(text) == preset.name)
            return part_size(preset.size);
    SizeText size;
    if (!read_size_text(text, size) || (size.unit.empty() && !size.has_fraction))
        return {text, ""}; // not a size: the split reads it as it reads any block count text
    return converted(text, size);
}

PartCount part_count(const std::string& text) {
    std::int64_t count = 0;
    bool digits_only = !text.empty() && text.size() <= 10;
    for (char c : text)
        digits_only = digits_only && is_digit(c);
    if (digits_only)
        for (char c : text)
            count = count * 10 + (c - '0');
    if (!digits_only || count < 1 || count > kMostBlocks)
        return {0, "--parts " + text + ": give a number of parts from 1 to " + std::to_string(kMostBlocks)};
    return {static_cast<std::int32_t>(count), ""};
}

PartSize blocks_for_parts(std::int32_t parts, std::int64_t input_bytes) {
    const std::string option = "--parts " + std::to_string(parts) + ": ";
    if (parts == 1)
        return {"0", ""}; // no limit: the whole input in one part
    const std::int64_t input_blocks = input_bytes / kBlock + (input_bytes % kBlock != 0);
    if (input_blocks == 0)
        return {"", option + "the input is empty and makes one part"};
    const std::int64_t blocks = fewest_blocks(input_blocks, parts);
    if (!makes_exactly(input_blocks, parts, blocks)) {
        const std::int64_t fewer = nearest_fewer_parts(input_blocks, parts);
        return {"", option + "an input of " + count_of(input_blocks, "block", "blocks") +
                        " of 1 KiB makes no set of exactly " + std::to_string(parts) +
                        " parts of whole blocks without an empty last part; try --parts " + std::to_string(fewer)};
    }
    if (blocks > kMostBlocks)
        return {"", option + "parts of " + std::to_string(blocks) + " blocks are more than the largest part, " +
                        std::to_string(kMostBlocks) + " blocks of 1 KiB; use more parts"};
    return {std::to_string(blocks), ""};
}

} // namespace vorlith
