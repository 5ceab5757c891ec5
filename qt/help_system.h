#pragma once

#include "forms/help_request_order.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace vorlith {

// The system's help service: one function, asked in the name of a window.
class HelpSystem {
public:
    virtual ~HelpSystem() = default;
    // help: carries out `command` on `help_file` for `requester` (null: the application itself);
    // `data` is the macro text of a Macro command and empty otherwise. True on success.
    virtual bool help(QWidget* requester, const QString& help_file, HelpCommand command, const QString& data) = 0;
};

// The help service of this platform: the program's own help viewer. It finds a help file named
// without a folder next to the program and then in the installed data folder, capitals not
// counting; it understands the macro JumpID("file","topic id") (an empty file: the open one).
HelpSystem& native_help_system();

// find_help_file: the path of the file in the first of `folders` that holds a file whose name
// equals `name` without regard to capitals; a name with a folder is looked for in that folder
// alone. Empty when there is none.
QString find_help_file(const QString& name, const QStringList& folders);

} // namespace vorlith
