#pragma once

#include "forms/help_request_order.h"

#include <functional>
#include <string>

#include <windows.h>

namespace vorlith::win32 {

// The system's help service: one function, asked in the name of a window.
class HelpSystem {
public:
    virtual ~HelpSystem() = default;
    // help: carries out `command` on `help_file` for `requester` (null: the application itself);
    // `data` is the macro text of a Macro command and empty otherwise. True on success.
    virtual bool help(HWND requester, const std::wstring& help_file, HelpCommand command, const std::string& data) = 0;
};

// The user guide, an HTML document whose topics are its anchors, shown by the viewer that the
// system has for HTML pages (the system's help function of old is gone). Contents finds the guide
// (a name without a folder: in `folder`) and keeps a copy of it named .html in `page_folder`, so
// that the viewer takes it; the macro JumpID("file","topic id") (an empty file: the one found) hands
// `show` that page by its path when the topic is its first anchor, at its top, and otherwise a page
// of its own beside it that goes on to the topic; Quit forgets it, the viewer being the system's.
class GuideViewer final : public HelpSystem {
public:
    // Shows the page at the path `page` in the name of `requester`.
    using Show = std::function<bool(HWND requester, const std::wstring& page)>;

    GuideViewer(std::wstring folder, std::wstring page_folder, Show show);
    bool help(HWND requester, const std::wstring& help_file, HelpCommand command, const std::string& data) override;

private:
    bool open(const std::wstring& help_file);
    bool jump(HWND requester, const std::string& macro);

    std::wstring folder_;
    std::wstring page_folder_;
    Show show_;
    std::wstring page_; // the .html copy of the guide that is open
};

// show_with_system_viewer: opens `page` with the program that the system has for it.
bool show_with_system_viewer(HWND requester, const std::wstring& page);

// native_help_system: the guide next to the program, shown by the system's viewer from a copy in the
// folder "Vorlith help" of the user's temporary folder.
HelpSystem& native_help_system();

} // namespace vorlith::win32
