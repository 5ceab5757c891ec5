#pragma once

#include <string>

#include <windows.h>

namespace vorlith::win32 {

// serve_role: the accessible object that screen readers ask `control` for (WM_GETOBJECT) reports
// `role` (ROLE_SYSTEM_PUSHBUTTON ...), and `name` unless that is empty; everything else comes from
// the system's own object of the control. Windows gives buttons, labels and progress bars their
// roles itself, Wine gives them all the role of a plain client area: serving the role makes both
// say what the control is. A name is for a control that neither its text nor a label names.
void serve_role(HWND control, long role, const std::wstring& name = {});

// ComApartment: the calling thread in a single-threaded COM apartment while it lives. The objects
// served to screen readers reach them through COM, from the thread that made the windows.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool joined_;
};

} // namespace vorlith::win32
