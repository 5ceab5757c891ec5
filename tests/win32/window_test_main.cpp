#include "win32/application_settings.h"

#include <gtest/gtest.h>

#include <commctrl.h>

// The window tests run as the program does: its controls, its application title.
int main(int argc, char** argv) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    vorlith::win32::set_application_title(L"Vorlith");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
