// The help service of the Windows program: the user guide beside the program, shown by the
// system's viewer for HTML pages.
#include "win32/help_system.h"

#include "core/files/win32_text.h"
#include "tests/core/temp_dir.h"
#include "tests/win32/started_program.h"
#include "tests/win32/window_driver.h"
#include "win32/application_settings.h"
#include "win32/start_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vorlith::testing {
namespace {

struct Shown {
    HWND requester;
    std::wstring page;
};

struct TopicCase {
    const char* name;
    std::string topic;
    std::wstring shown_page; // in the folder of the pages
    std::string going_to;    // the address that a page of its own goes on to; none: the guide itself
};

void PrintTo(const TopicCase& c, std::ostream* out) {
    *out << c.name;
}

class GuideViewerTopic : public ::testing::TestWithParam<TopicCase> {};

// The viewer is handed a page by its path, never an address with a topic after "#", which neither
// every system nor every viewer takes.
TEST_P(GuideViewerTopic, FindsTheGuideBesideTheProgramAndShowsItAtTheTopic) {
    const TopicCase& c = GetParam();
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
        c.topic);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].requester, requester);
    EXPECT_EQ(shown[0].page, pages + L"\\" + c.shown_page);
    const std::string guide = read_file(to_utf8(build_folder() + L"\\Vorlith.hlp"));
    EXPECT_NE(guide.find("<a name=\"" + c.topic + "\">"), std::string::npos) << "a topic of the guide";
    EXPECT_EQ(read_file(temporary / "Vorlith help\\VORLITH.html"), guide);
    if (!c.going_to.empty()) {
        const std::string page = read_file(to_utf8(shown[0].page));
        EXPECT_NE(page.find("<meta http-equiv=\"refresh\" content=\"0; url=" + c.going_to + "\">"), std::string::npos)
            << page;
        EXPECT_NE(page.find("<a href=\"" + c.going_to + "\">"), std::string::npos) << page;
    }
    EXPECT_TRUE(viewer.help(nullptr, L"Vorlith.hlp", HelpCommand::Quit, {}));
}

INSTANTIATE_TEST_SUITE_P(Topics, GuideViewerTopic,
                         ::testing::Values(TopicCase{"TitleIsTheTopOfTheGuide", "Title", L"VORLITH.html", ""},
                                           TopicCase{"ALaterTopicThroughAPageOfItsOwn", "Joining",
                                                     L"VORLITH-topic.html", "VORLITH.html#Joining"}),
                         [](const auto& info) { return info.param.name; });

TEST(GuideViewer, WithoutTheGuideNothingIsShown) {
    const TempDir empty;
    int shown = 0;
    win32::GuideViewer viewer(wide(empty.path().u8string()), wide(empty / "pages"),
                              [&](HWND, const std::wstring&) { return ++shown > 0; });
    EXPECT_FALSE(viewer.help(nullptr, L"Vorlith.hlp", HelpCommand::Contents, {}));
    EXPECT_FALSE(viewer.help(nullptr, L"Vorlith.hlp", HelpCommand::Macro, "JumpID(\"\",\"Title\")"));
    EXPECT_EQ(shown, 0);
}

// The file in which the stand-in opener (tests/win32/opener) notes what Wine handed it, as a Windows
// name: Z: is the Linux root.
std::wstring opened_file() {
    wchar_t name[4096] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"VORLITH_OPENED", name, 4096);
    std::wstring path = L"Z:" + std::wstring(name, length < 4096 ? length : 0);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// The Windows name of the file at a file: address, its %XX read as bytes.
std::wstring file_at(const std::string& address) {
    const std::string start = "file://";
    if (address.rfind(start, 0) != 0)
        return {};
    std::string path = "Z:";
    for (std::size_t i = start.size(); i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size()) {
            path += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += address[i] == '/' ? '\\' : address[i];
        }
    }
    return wide(path);
}

struct WindowCase {
    const char* name;
    std::function<void()> ask;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class HelpFromTheWindows : public ::testing::TestWithParam<WindowCase> {
protected:
    TempDir temporary;
    win32::GuideViewer viewer{build_folder(), wide(temporary / "Vorlith help"), win32::show_with_system_viewer};
    std::unique_ptr<win32::MainWindow> main_form = win32::start_up(SW_SHOWNORMAL, viewer);

    void SetUp() override {
        ASSERT_FALSE(opened_file() == L"Z:") << "the stand-in opener is not set up";
        ::DeleteFileW(opened_file().c_str());
        ASSERT_TRUE(serve_until([&] { return ::GetActiveWindow() == main_form->handle(); }));
    }
    void TearDown() override { win32::set_main_window(nullptr); }
};

// Help reaches the system's viewer, here through Wine's browser, with the guide itself: its first
// topic is the top of the page.
TEST_P(HelpFromTheWindows, ReachesTheSystemsViewerWithTheGuide) {
    GetParam().ask();
    std::string opened;
    serve_until([&] {
        if (::GetFileAttributesW(opened_file().c_str()) == INVALID_FILE_ATTRIBUTES)
            return false;
        opened = read_file(to_utf8(opened_file()));
        return !opened.empty() && opened.back() == '\n';
    });
    ASSERT_FALSE(opened.empty()) << "the viewer was handed nothing";
    opened.pop_back();
    EXPECT_EQ(opened.find('\n'), std::string::npos) << "one request: " << opened;
    const std::wstring page = file_at(opened);
    ASSERT_FALSE(page.empty()) << opened;
    EXPECT_EQ(read_file(to_utf8(page)), read_file(to_utf8(build_folder() + L"\\Vorlith.hlp"))) << opened;
}

void help_from(WORD opening_key) {
    when_shown([](HWND window) { return class_of(window) == L"TForm1" || class_of(window) == L"TForm2"; },
               [](HWND) {
                   press({VK_MENU, 'H'});
                   press({VK_MENU, 'M'});
               });
    press({VK_MENU, opening_key});
}

INSTANTIATE_TEST_SUITE_P(Windows, HelpFromTheWindows,
                         ::testing::Values(WindowCase{"MainWindow",
                                                      [] {
                                                          press({VK_MENU, 'H'});
                                                      }},
                                           WindowCase{"SplitWindow", [] { help_from('C'); }},
                                           WindowCase{"JoinWindow", [] { help_from('J'); }}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vorlith::testing
