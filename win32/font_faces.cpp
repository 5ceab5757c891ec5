/*
 * Chooses a face that scales and builds a font from it. make_font asks installed_face, which
 * answers from a cache and on a miss tries the wanted face, its listed substitutes in order, and
 * last the system's message font. The cache is a plain static map without a lock.
 */
#include "win32/font_faces.h"

#include "win32/dpi.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace vorlith::win32 {

namespace {

int CALLBACK note_scalable(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found) {
    // A raster entry leaves the flag as it is, and returning 1 goes on to the next entry.
    if (!(type & RASTER_FONTTYPE))
        *reinterpret_cast<bool*>(found) = true;
    return 1;
}

bool has_scalable_face(const std::wstring& face) {
    // An empty name would list the fonts of all families and so nearly always succeed; a name of
    // LF_FACESIZE characters leaves no room for the terminating null.
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    const MeasuringContext screen(nullptr);
    bool found = false;
    if (screen.get())
        ::EnumFontFamiliesExW(screen.get(), &wanted, note_scalable, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring find_installed_face(const std::wstring& face) {
    static const std::map<std::wstring, std::vector<std::wstring>> substitutes = {
        {L"MS Sans Serif", {L"Microsoft Sans Serif", L"Tahoma", L"Liberation Sans"}},
        {L"Arial", {L"Liberation Sans"}},
    };
    if (has_scalable_face(face))
        return face;
    if (const auto found = substitutes.find(face); found != substitutes.end())
        for (const std::wstring& substitute : found->second)
            if (has_scalable_face(substitute))
                return substitute;
    return message_font(kLayoutDpi).lfFaceName;
}

} // namespace

std::wstring installed_face(const std::wstring& face) {
    // Looking through the system's fonts is slow; the answer holds for the program's life.
    static std::map<std::wstring, std::wstring> known;
    const auto found = known.find(face);
    if (found != known.end())
        return found->second;
    // The right side is evaluated first, so a search that throws leaves no empty entry in the
    // cache.
    return known[face] = find_installed_face(face);
}

OwnedFont make_font(const StoredFont& wanted, unsigned dpi) {
    LOGFONTW font{};
    // A negative height means character height, without internal leading: 16 at 192 dots per inch
    // becomes -32.
    font.lfHeight = -scaled(wanted.height, dpi);
    font.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = wanted.italic;
    font.lfCharSet = wanted.charset;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = CLEARTYPE_QUALITY;
    const std::wstring face = installed_face(wanted.face);
    // Copies at most 31 characters; the zeroed structure supplies the terminating null.
    face.copy(font.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    OwnedFont made(::CreateFontIndirectW(&font));
    if (!made)
        throw std::runtime_error("Cannot make the font of a window");
    return made;
}

} // namespace vorlith::win32
