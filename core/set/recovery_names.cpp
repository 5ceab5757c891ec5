/*
 * Derives the index file's name from a set's name by replacing the extension, and recognises
 * volume names by walking the candidate from left to right, each step starting where the last one
 * ended.
 */
#include "core/set/recovery_names.h"

#include <algorithm>

namespace vorlith {

namespace {

constexpr char kIndexExtension[] = ".par2";

// A text that starts at `at` with `word`, letters compared without regard to case.
bool has_word_at(const std::string& text, std::size_t at, const std::string& word) {
    // Keeps every index in the loop below inside the text.
    if (text.size() < at + word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[at + i];
        // Only the text is lowered, so `word` must be given in lower case.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i])
            return false;
    }
    return true;
}

// Digits at `at`: where they end, or `at` when there are none.
std::size_t after_digits(const std::string& text, std::size_t at) {
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return at;
}

} // namespace

std::string recovery_index_name(const std::string& set_name, PathStyle style) {
    return replace_extension(set_name, kIndexExtension, style);
}

bool is_recovery_volume_name(const std::string& candidate, const std::string& index_file_name, PathStyle style) {
    // sizeof counts the closing null, hence the - 1: "data.par2" has 9 characters and a stem of 4.
    // The min keeps a shorter name from wrapping below zero.
    const std::size_t stem = index_file_name.size() - std::min(index_file_name.size(), sizeof kIndexExtension - 1);
    if (candidate.size() <= stem ||
        !same_file_name(candidate.substr(0, stem), index_file_name.substr(0, stem), style) ||
        !has_word_at(candidate, stem, ".vol"))
        return false;
    // In "data.vol03+4.par2" the digits start at 8 and end at 10, and the count ends at 12.
    const std::size_t first_end = after_digits(candidate, stem + 4);
    if (first_end == stem + 4 || first_end >= candidate.size() || candidate[first_end] != '+')
        return false;
    const std::size_t count_end = after_digits(candidate, first_end + 1);
    // The extension must end the name: 12 + 5 is its full length, 17.
    return count_end > first_end + 1 && count_end + 5 == candidate.size() &&
           has_word_at(candidate, count_end, kIndexExtension);
}

} // namespace vorlith
