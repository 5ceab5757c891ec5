#pragma once

#include <memory>
#include <type_traits>

#include <windows.h>

namespace vorlith::win32 {

// Handles are owned like files: each is destroyed or deleted with its owner, on every way out.
struct WindowDestroyer {
    void operator()(HWND window) const { ::DestroyWindow(window); }
};
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};

using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using OwnedBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;

// The screen's device context, for measuring texts, with `font` selected into it while it lives.
class MeasuringContext {
public:
    explicit MeasuringContext(HFONT font) : dc_(::GetDC(nullptr)), old_(dc_ ? ::SelectObject(dc_, font) : nullptr) {}
    ~MeasuringContext() {
        if (!dc_)
            return;
        ::SelectObject(dc_, old_);
        ::ReleaseDC(nullptr, dc_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace vorlith::win32
