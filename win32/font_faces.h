#pragma once

#include "win32/owned_handle.h"

#include <string>

#include <windows.h>

namespace vorlith::win32 {

// A font as a stored layout names it: the character height is in pixels at 96 dots per inch.
struct StoredFont {
    std::wstring face;
    int height = 0;
    bool bold = false;
    bool italic = false;
    BYTE charset = DEFAULT_CHARSET;
};

// installed_face: `face` where the system has it as a font that scales; otherwise the nearest face
// that it has. The stored layouts name "MS Sans Serif", which current systems carry only as a
// bitmap font of a few sizes (or not at all): its successor "Microsoft Sans Serif" takes its place,
// then the faces of the same build that Wine and Linux offer; the system's message font comes last.
std::wstring installed_face(const std::wstring& face);

// make_font: the font of `wanted` at `dpi`, in an installed face. Raises std::runtime_error when the
// system cannot make it.
OwnedFont make_font(const StoredFont& wanted, unsigned dpi);

} // namespace vorlith::win32
