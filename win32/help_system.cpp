#include "win32/help_system.h"

#include "core/files/win32_text.h"
#include "win32/window_text.h"

#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>
#include <vector>

namespace vorlith::win32 {

namespace {

bool is_file(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring program_folder() {
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring program(path.data(), length);
    return program.substr(0, program.find_last_of(L'\\'));
}

std::wstring help_page_folder() {
    wchar_t temporary[MAX_PATH + 1] = {};
    if (!::GetTempPathW(MAX_PATH + 1, temporary))
        return {};
    return std::wstring(temporary) + L"Vorlith help";
}

// The guide's name without its extension, with ".html", in `folder`, which is made when missing.
std::wstring page_path(const std::wstring& folder, const std::wstring& guide) {
    if (folder.empty() || (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS))
        return {};
    std::wstring name = guide.substr(guide.find_last_of(L"\\/:") + 1);
    name = name.substr(0, name.find_last_of(L'.'));
    return folder + L'\\' + name + L".html";
}

// `text` for a web address: its bytes outside the plain ones written as %XX.
std::string address_part(const std::string& text) {
    static const char plain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    static const char digits[] = "0123456789ABCDEF";
    std::string part;
    for (const char c : text) {
        if (c != '\0' && std::string_view(plain).find(c) != std::string_view::npos) {
            part += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            part += {'%', digits[byte >> 4], digits[byte & 15]};
        }
    }
    return part;
}

std::string file_name_of(const std::wstring& path) {
    return to_utf8(path.substr(path.find_last_of(L'\\') + 1));
}

// The first anchor of the HTML page at `path` (an <a name> or an element's id), or nothing.
std::string first_anchor(const std::wstring& path) {
    std::ifstream page{std::filesystem::path(path)};
    const std::string text{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    static const std::regex anchor(R"re(<a\s[^>]*\bname\s*=\s*"([^"]*)"|<[A-Za-z][^>]*\sid\s*=\s*"([^"]*)")re",
                                   std::regex::icase);
    std::smatch match;
    if (!std::regex_search(text, match, anchor))
        return {};
    return match[1].matched ? match[1].str() : match[2].str();
}

// Writes beside `page` a page of its own that goes on to `topic` in it, and gives its path, or
// nothing when it cannot be written. A file: address with a topic after "#" is not taken by every
// system and viewer, but a page's own link to a topic is.
std::wstring page_going_to(const std::wstring& page, const std::string& topic) {
    const std::wstring path = page.substr(0, page.size() - 5) + L"-topic.html";
    const std::string target = address_part(file_name_of(page)) + '#' + address_part(topic);
    std::ofstream redirect{std::filesystem::path(path), std::ios::binary | std::ios::trunc};
    redirect << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
             << "<meta http-equiv=\"refresh\" content=\"0; url=" << target << "\">\n<title>Vorlith Help</title>\n"
             << "</head>\n<body>\n<p><a href=\"" << target << "\">Vorlith Help</a></p>\n</body>\n</html>\n";
    redirect.close();
    return redirect ? path : std::wstring();
}

} // namespace

GuideViewer::GuideViewer(std::wstring folder, std::wstring page_folder, Show show)
    : folder_(std::move(folder)), page_folder_(std::move(page_folder)), show_(std::move(show)) {}

bool GuideViewer::help(HWND requester, const std::wstring& help_file, HelpCommand command, const std::string& data) {
    switch (command) {
    case HelpCommand::Contents:
        return open(help_file);
    case HelpCommand::Macro:
        return jump(requester, data);
    case HelpCommand::Quit:
        page_.clear();
        return true;
    }
    return false;
}

bool GuideViewer::open(const std::wstring& help_file) {
    const bool named_with_folder = help_file.find_first_of(L"\\/:") != std::wstring::npos;
    const std::wstring guide = named_with_folder ? help_file : folder_ + L'\\' + help_file;
    if (!is_file(guide))
        return false;
    const std::wstring page = page_path(page_folder_, guide);
    if (page.empty() || !::CopyFileW(guide.c_str(), page.c_str(), FALSE))
        return false;
    page_ = page;
    return true;
}

bool GuideViewer::jump(HWND requester, const std::string& macro) {
    static const std::regex jump_id(R"re(^JumpID\("([^"]*)","([^"]*)"\)$)re");
    std::smatch match;
    if (!std::regex_match(macro, match, jump_id))
        return false;
    if (match[1].length() > 0 && !open(shown_text(match[1].str())))
        return false;
    if (page_.empty())
        return false;
    // The top of the page is shown by the page itself.
    const std::string topic = match[2].str();
    const std::wstring shown = topic == first_anchor(page_) ? page_ : page_going_to(page_, topic);
    return !shown.empty() && show_(requester, shown);
}

bool show_with_system_viewer(HWND requester, const std::wstring& page) {
    const auto result =
        reinterpret_cast<INT_PTR>(::ShellExecuteW(requester, nullptr, page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

HelpSystem& native_help_system() {
    static GuideViewer system(program_folder(), help_page_folder(), show_with_system_viewer);
    return system;
}

} // namespace vorlith::win32
