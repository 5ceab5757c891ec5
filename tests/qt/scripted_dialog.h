#pragma once

#include "qt/open_dialog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vorlith::testing {

// A file-open dialog double: records the file name each showing starts with and gives `answer`
// (nothing: cancelled); `on_show` runs while it is "shown".
class ScriptedDialog final : public OpenDialog {
public:
    std::optional<QString> answer;
    QStringList started_with;
    std::function<void()> on_show;

    std::optional<std::string> execute(const OpenDialogSettings& settings) override {
        started_with << QString::fromStdString(settings.file_name);
        if (on_show)
            on_show();
        if (!answer)
            return std::nullopt;
        return answer->toStdString();
    }
};

} // namespace vorlith::testing
