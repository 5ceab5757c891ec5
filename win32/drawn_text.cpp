#include "win32/drawn_text.h"

#include <algorithm>
#include <cstdint>

namespace vorlith::win32 {

namespace {

// A white canvas of `size` that `dc`'s font draws on in black, and that gives back where the ink is.
class Canvas {
public:
    Canvas(HDC dc, SIZE size) : size_(size), dc_(::CreateCompatibleDC(dc)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<const std::uint32_t*>(bits);
        if (!dc_ || !bitmap_)
            return;
        old_bitmap_ = ::SelectObject(dc_, bitmap_);
        old_font_ = ::SelectObject(dc_, ::GetCurrentObject(dc, OBJ_FONT));
        const RECT all{0, 0, size.cx, size.cy};
        ::FillRect(dc_, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SetTextColor(dc_, RGB(0, 0, 0));
        ::SetBkMode(dc_, TRANSPARENT);
    }
    ~Canvas() {
        if (old_bitmap_) {
            ::SelectObject(dc_, old_font_);
            ::SelectObject(dc_, old_bitmap_);
        }
        if (bitmap_)
            ::DeleteObject(bitmap_);
        if (dc_)
            ::DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ready() const { return pixels_ && old_bitmap_; }
    HDC dc() const { return dc_; }

    // One past the rightmost and the lowest pixel that is not white; 0, 0 on a blank canvas.
    SIZE ink_reach() const {
        ::GdiFlush();
        SIZE reach{0, 0};
        for (LONG y = 0; y < size_.cy; ++y)
            for (LONG x = 0; x < size_.cx; ++x)
                if ((pixels_[y * size_.cx + x] & 0xFFFFFF) != 0xFFFFFF) {
                    reach.cx = std::max(reach.cx, x + 1);
                    reach.cy = y + 1;
                }
        return reach;
    }

private:
    SIZE size_;
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    const std::uint32_t* pixels_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    HGDIOBJ old_font_ = nullptr;
};

// The size of `text` wrapped at `width` as DrawTextW measures it.
SIZE measured(HDC dc, const std::wstring& text, int width, UINT format) {
    RECT box{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | format);
    return {box.right, box.bottom};
}

} // namespace

SIZE drawn_reach(HDC dc, const std::wstring& text, int width, UINT format) {
    const SIZE lines = measured(dc, text, width, format);
    // Room around the lines for glyphs that reach past them.
    const LONG slack = 16 + lines.cy / 4;
    Canvas canvas(dc, {std::max<LONG>(width, lines.cx) + 4 * slack, lines.cy + slack});
    if (!canvas.ready())
        return lines;
    RECT box{0, 0, width, lines.cy};
    ::DrawTextW(canvas.dc(), text.c_str(), -1, &box, format | DT_NOCLIP);
    return canvas.ink_reach();
}

SIZE drawn_text_size(HDC dc, const std::wstring& text, int max_width, UINT format) {
    int limit = max_width;
    LONG width = measured(dc, text, limit, format).cx;
    // Each round widens the box to where the ink reaches, or, where that passes `max_width`, wraps
    // the text that much shorter; a round or two settles it.
    for (int round = 0; round < 8; ++round) {
        const SIZE lines = measured(dc, text, width, format);
        const SIZE reach = drawn_reach(dc, text, width, format);
        if (reach.cx <= width)
            return {width, std::max(lines.cy, reach.cy)};
        if (reach.cx <= max_width) {
            width = reach.cx;
            continue;
        }
        limit -= reach.cx - width;
        if (limit <= 0)
            break;
        width = measured(dc, text, limit, format).cx;
    }
    return measured(dc, text, width, format);
}

} // namespace vorlith::win32
