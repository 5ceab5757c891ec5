#include "cli/progress_line.h"

#include <algorithm>
#include <ostream>

namespace vorlith {

namespace {

constexpr std::chrono::milliseconds kRedraw(250);

// columns: the characters of the UTF-8 text `text`, each taken as one column.
std::size_t columns(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// cut: `text` cut to its first `wanted` characters.
std::string cut(const std::string& text, std::size_t wanted) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == wanted)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

std::string progress_line_text(const ProgressTexts& texts) {
    std::string line;
    for (const std::string* piece : {&texts.percent, &texts.amounts, &texts.rate, &texts.time_left, &texts.part}) {
        if (piece->empty())
            continue;
        if (!line.empty())
            line += "  ";
        line += *piece;
    }
    return line;
}

ProgressLine::ProgressLine(std::ostream& out, std::size_t width, std::ostream* flushed_first,
                           std::function<Clock::time_point()> now)
    : out_(out), width_(width), flushed_first_(flushed_first), now_(std::move(now)), meter_(now_()) {}

ProgressLine::~ProgressLine() {
    clear();
}

void ProgressLine::report(const Progress& where) {
    const Clock::time_point now = now_();
    meter_.sample(now, where.bytes_done);
    if (drawn_once_ && now - drawn_at_ < kRedraw)
        return;
    drawn_once_ = true;
    drawn_at_ = now;
    draw(progress_line_text(progress_texts(where, meter_)));
}

void ProgressLine::draw(const std::string& text) {
    // The last column of a terminal moves the cursor to the next line: the line stops short of it.
    const std::string shown = width_ > 1 ? cut(text, width_ - 1) : text;
    const std::size_t shown_columns = columns(shown);
    if (flushed_first_)
        *flushed_first_ << std::flush;
    out_ << '\r' << shown;
    if (shown_columns < shown_columns_)
        out_ << std::string(shown_columns_ - shown_columns, ' ');
    out_ << std::flush;
    shown_columns_ = std::max(shown_columns, shown_columns_);
}

void ProgressLine::clear() {
    if (shown_columns_ == 0)
        return;
    out_ << '\r' << std::string(shown_columns_, ' ') << '\r' << std::flush;
    shown_columns_ = 0;
}

void ProgressLine::after_question() {
    meter_.restart(now_());
}

} // namespace vorlith
