#pragma once

#include <string>

#include <windows.h>

namespace vorlith::win32 {

// drawn_text_size: the room that `text` takes when a control draws it with DrawTextW in `format`
// (DT_WORDBREAK: wrapped at blanks) and the font selected into `dc`, wrapped at `max_width` at
// the most: a box of that size, drawing the text, shows all of it. The lines are measured as
// DrawTextW measures them, then drawn, and the box widened (or the text wrapped shorter) where the
// glyphs reach further than they measure: with Wine's smoothed fonts a line of text comes out a
// few pixels wider than its measured width, and a box of exactly that width cuts off its end.
SIZE drawn_text_size(HDC dc, const std::wstring& text, int max_width, UINT format);

// drawn_reach: how far `text`, drawn as a control of `width` draws it (wrapped there, and not cut
// off at its edges), reaches to the right and downwards: one past its rightmost and lowest pixel.
SIZE drawn_reach(HDC dc, const std::wstring& text, int width, UINT format);

} // namespace vorlith::win32
