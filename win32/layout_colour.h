#pragma once

#include <cstdint>

#include <windows.h>

namespace vorlith::win32 {

// A colour of a stored layout (resources/layout_format.h): a COLORREF, a system colour
// (0xFF000000 plus its index), or ParentColor, the colour of the window the control stands on.
using LayoutColour = std::uint32_t;

inline constexpr LayoutColour kParentColour = 0x1FFFFFFF;

// colour_value: the COLORREF that `colour` stands for now; not for kParentColour.
inline COLORREF colour_value(LayoutColour colour) {
    if ((colour & 0xFF000000) == 0xFF000000)
        return ::GetSysColor(static_cast<int>(colour & 0xFF));
    return colour;
}

} // namespace vorlith::win32
