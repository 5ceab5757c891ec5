/*
 * Converts between UTF-8 and the system's UTF-16, refusing bad input one way and replacing it the
 * other. The error texts and the command line come from wide system calls and pass through
 * to_utf8.
 */
#include "core/files/win32_text.h"

#include <climits>

#include <windows.h>

#include <shellapi.h>

#include <memory>

namespace vorlith {

std::optional<std::wstring> to_utf16(const std::string& utf8) {
    if (utf8.empty())
        return std::wstring();
    // The system call takes its length as an int.
    if (utf8.size() > INT_MAX)
        return std::nullopt;
    const int size = static_cast<int>(utf8.size());
    // The first call has no buffer and only measures; the second fills. The length is given, so no
    // terminating zero is counted.
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring utf16(static_cast<std::size_t>(length), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, utf16.data(), length) != length)
        return std::nullopt;
    return utf16;
}

std::string to_utf8(const std::wstring& utf16) {
    if (utf16.empty() || utf16.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf16.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string system_message(unsigned long error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores the address of its own buffer in `text`, hence the
    // cast. IGNORE_INSERTS leaves placeholders such as %1 alone, since no arguments are given. On
    // failure `text` stays null and the length is 0.
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", length);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    if (message.empty())
        return "error " + std::to_string(error);
    return to_utf8(message);
}

namespace {

// The array and its strings are one block, so one LocalFree releases them all.
struct LocalRelease {
    void operator()(LPWSTR* memory) const { ::LocalFree(memory); }
};

} // namespace

std::vector<std::string> command_line_utf8() {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalRelease> split(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    for (int index = 0; split && index < count; ++index)
        arguments.push_back(to_utf8(split.get()[index]));
    return arguments;
}

} // namespace vorlith
