#pragma once

#include "qt/help_system.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace vorlith::testing {

// A stand-in help system: records every request as "requester|file|command|data" (requester: the
// window's object name, or "application") and answers the contents command as told.
class RecordingHelp final : public HelpSystem {
public:
    QStringList calls;
    bool contents_succeeds = true;

    bool help(QWidget* requester, const QString& help_file, HelpCommand command, const QString& data) override {
        const QString who = requester ? requester->objectName() : QStringLiteral("application");
        calls << QStringLiteral("%1|%2|%3|%4").arg(who, help_file).arg(static_cast<unsigned>(command)).arg(data);
        return command != HelpCommand::Contents || contents_succeeds;
    }
};

} // namespace vorlith::testing
