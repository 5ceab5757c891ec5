#pragma once

#include "tests/win32/window_driver.h"
#include "win32/help_system.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlith::testing {

// A stand-in help system: records every request as "requester|file|command|data" (requester: the
// window class of the window, or "application") and answers the contents command as told, or
// raises `failure` when there is one.
class RecordingHelp final : public win32::HelpSystem {
public:
    std::vector<std::wstring> calls;
    bool contents_succeeds = true;
    std::optional<std::string> failure;

    bool help(HWND requester, const std::wstring& help_file, HelpCommand command, const std::string& data) override {
        if (failure)
            throw std::runtime_error(*failure);
        calls.push_back((requester ? class_of(requester) : L"application") + L"|" + help_file + L"|" +
                        std::to_wstring(static_cast<unsigned>(command)) + L"|" + wide(data));
        return command != HelpCommand::Contents || contents_succeeds;
    }
};

} // namespace vorlith::testing
