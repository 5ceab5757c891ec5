/*
 * Turns a binary resource of this program into a WindowLayout. load_layout finds the bytes and
 * reads the window's own values, then one control after another until the end marker. A
 * LayoutReader keeps the position, so the order of the calls is the format: a read left out or
 * swapped shifts the meaning of what follows. Damaged data ends in an exception, not in a partial
 * layout.
 */
#include "win32/stored_layout.h"

#include "resources/layout_format.h"

#include <cstring>
#include <stdexcept>

namespace vorlith::win32 {

namespace {

static_assert(LAYOUT_ANSI_CHARSET == ANSI_CHARSET && LAYOUT_DEFAULT_CHARSET == DEFAULT_CHARSET);
// load_layout casts stored kind numbers straight to ControlKind, so both sets of numbers have to
// agree.
static_assert(static_cast<int>(ControlKind::Memo) == LAYOUT_MEMO &&
              static_cast<int>(ControlKind::Button) == LAYOUT_BUTTON);
static_assert(ParentColor == kParentColour);

// Reads the numbers and texts of a layout one after another, never past its end.
class LayoutReader {
public:
    LayoutReader(const BYTE* data, std::size_t size) : at_(data), end_(data + size) {}

    // Stored as an unsigned 16-bit value, so the result lies between 0 and 65535 and is never
    // negative.
    int number() { return take<WORD>(); }
    LayoutColour colour() { return take<DWORD>(); }
    std::wstring text() {
        std::wstring text;
        // A text without its closing zero runs into the end check in take and raises.
        for (wchar_t c = take<wchar_t>(); c != L'\0'; c = take<wchar_t>())
            text += c;
        return text;
    }

private:
    template <class Value> Value take() {
        // The bytes left are counted before the read, so at_ can't pass end_.
        if (static_cast<std::size_t>(end_ - at_) < sizeof(Value))
            throw std::runtime_error("A stored window layout is damaged");
        Value value;
        // Copied bytewise because values follow texts of varying length and may not be aligned for
        // their type.
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }

    const BYTE* at_;
    const BYTE* end_;
};

ControlLayout read_control(ControlKind kind, LayoutReader& reader) {
    ControlLayout control;
    control.kind = kind;
    control.id = reader.number();
    const int left = reader.number();
    const int top = reader.number();
    const int width = reader.number();
    const int height = reader.number();
    // Stored as position and size but kept as edges: left 10 and width 75 give right 85.
    control.bounds = {left, top, left + width, top + height};
    control.read_only = reader.number() & LAYOUT_READ_ONLY;
    control.text_colour = reader.colour();
    control.background = reader.colour();
    control.font.face = reader.text();
    control.font.height = reader.number();
    // Read once, as both flags share this number; a second read would take the charset.
    const int style = reader.number();
    control.font.bold = style & LAYOUT_BOLD;
    control.font.italic = style & LAYOUT_ITALIC;
    control.font.charset = static_cast<BYTE>(reader.number());
    control.text = reader.text();
    return control;
}

} // namespace

WindowLayout load_layout(const wchar_t* name) {
    const HMODULE program = ::GetModuleHandleW(nullptr);
    const HRSRC found = ::FindResourceW(program, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = found ? ::LoadResource(program, found) : nullptr;
    // The locked bytes belong to the loaded program and need no release; the layout keeps copies
    // of what it reads.
    const auto* data = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!data)
        throw std::runtime_error("The program has no stored layout of its window");
    LayoutReader reader(data, ::SizeofResource(program, found));

    WindowLayout layout;
    layout.caption = reader.text();
    layout.outer.cx = reader.number();
    layout.outer.cy = reader.number();
    layout.colour = reader.colour();
    layout.help_file = reader.text();
    for (int kind = reader.number(); kind != LAYOUT_END; kind = reader.number()) {
        // Checked before the cast, so that read_control gets just the kinds from label to button.
        if (kind < LAYOUT_LABEL || kind > LAYOUT_BUTTON)
            throw std::runtime_error("A stored window layout is damaged");
        layout.controls.push_back(read_control(static_cast<ControlKind>(kind), reader));
    }
    return layout;
}

} // namespace vorlith::win32
