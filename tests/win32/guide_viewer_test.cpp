// The help service of the Windows program: the user guide beside the program, shown by the
// system's viewer for HTML pages.
#include "win32/help_system.h"

#include "core/files/win32_text.h"
#include "tests/core/temp_dir.h"
#include "tests/win32/window_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlith::testing {
namespace {

// The build folder, where vorlith.exe and its guide are: two folders above this test program.
std::wstring build_folder() {
    std::vector<wchar_t> path(32768, L'\0');
    std::wstring program(path.data(), ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    for (int up = 0; up < 3; ++up)
        program = program.substr(0, program.find_last_of(L'\\'));
    return program;
}

struct Shown {
    HWND requester;
    std::wstring page;
};

TEST(GuideViewer, FindsTheGuideBesideTheProgramAndShowsItAtTheTopic) {
    const TempDir temporary;
    const std::wstring pages = wide(temporary / "Vorlith help");
    std::vector<Shown> shown;
    win32::GuideViewer viewer(build_folder(), pages, [&](HWND requester, const std::wstring& page) {
        shown.push_back({requester, page});
        return true;
    });
    const HWND requester = reinterpret_cast<HWND>(0x1234);
    request_help_topic(
        [&](HelpCommand command, const std::string& data) {
            // Names are compared without regard to capitals, as the system does.
            return viewer.help(requester, L"VORLITH.HLP", command, data);
        },
        "Title");

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].requester, requester);
    const std::wstring page = shown[0].page;
    EXPECT_EQ(page.rfind(L"file:///", 0), 0u) << to_utf8(page);
    const std::wstring end = L"/Vorlith%20help/VORLITH.html#Title";
    ASSERT_GE(page.size(), end.size());
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
    const std::string guide = read_file(to_utf8(build_folder() + L"\\Vorlith.hlp"));
    EXPECT_NE(guide.find("name=\"Title\""), std::string::npos) << "the guide's first topic";
    EXPECT_EQ(read_file(temporary / "Vorlith help\\VORLITH.html"), guide);
    EXPECT_TRUE(viewer.help(nullptr, L"Vorlith.hlp", HelpCommand::Quit, {}));
}

TEST(GuideViewer, WithoutTheGuideNothingIsShown) {
    const TempDir empty;
    int shown = 0;
    win32::GuideViewer viewer(wide(empty.path().u8string()), wide(empty / "pages"),
                              [&](HWND, const std::wstring&) { return ++shown > 0; });
    EXPECT_FALSE(viewer.help(nullptr, L"Vorlith.hlp", HelpCommand::Contents, {}));
    EXPECT_FALSE(viewer.help(nullptr, L"Vorlith.hlp", HelpCommand::Macro, "JumpID(\"\",\"Title\")"));
    EXPECT_EQ(shown, 0);
}

} // namespace
} // namespace vorlith::testing
