/*
 * Carries out help commands with one HTML viewer window, made on first need and reused until Quit.
 * Contents finds the file, opens it and brings the viewer forward; Macro moves within the open
 * document or opens the file it names first. Both reach files through open, which resolves the
 * name with find_help_file.
 */
#include "qt/help_system.h"

#include "qt/help_viewer.h"
#include "qt/screen_placement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>

namespace vorlith {

namespace {

class ViewerHelpSystem final : public HelpSystem {
public:
    bool help(QWidget* requester, const QString& help_file, HelpCommand command, const QString& data) override {
        switch (command) {
        case HelpCommand::Contents:
            if (!open(help_file))
                return false;
            // Reached only after open succeeded, so viewer_ is set when serve uses it.
            serve(requester);
            return true;
        case HelpCommand::Macro:
            return run_macro(data);
        case HelpCommand::Quit:
            // The QPointer turns null by itself, so a second Quit deletes nothing and a later
            // Contents builds a new viewer.
            delete viewer_;
            return true;
        }
        return false;
    }

private:
    bool open(const QString& help_file) {
        const QString path =
            find_help_file(help_file, {QCoreApplication::applicationDirPath(),
                                       QCoreApplication::applicationDirPath() + QStringLiteral("/../" VORLITH_DATA_DIR),
                                       QStringLiteral(VORLITH_INSTALLED_DATA_DIR)});
        if (path.isEmpty())
            return false;
        if (!viewer_)
            viewer_ = new HelpViewer;
        return viewer_->open(path);
    }

    // Shows the viewer for the window that asked. A modal window blocks every window but its own,
    // so the viewer is made one of the asking window's own, for as long as that window lives.
    void serve(QWidget* requester) {
        // Centred only while hidden, so a viewer the user has moved stays where it is.
        if (!viewer_->isVisible())
            centre_on_screen(*viewer_);
        viewer_->show();
        // The native handle is sure to exist only after show, hence the order.
        viewer_->windowHandle()->setTransientParent(requester ? requester->window()->windowHandle() : nullptr);
        viewer_->raise();
        viewer_->activateWindow();
    }

    bool run_macro(const QString& macro) {
        // JumpID("","intro") captures an empty file and the topic intro; neither part can contain
        // a quotation mark.
        static const QRegularExpression jump_id(QString::fromLatin1(R"re(^JumpID\("([^"]*)","([^"]*)"\)$)re"));
        const QRegularExpressionMatch match = jump_id.match(macro);
        if (!match.hasMatch())
            return false;
        // An empty file name keeps the document that is already open.
        if (!match.captured(1).isEmpty() && !open(match.captured(1)))
            return false;
        return viewer_ && viewer_->has_file() && viewer_->jump_to(match.captured(2));
    }

    // The viewer is an ordinary window that the user may leave open; the quit command closes it.
    QPointer<HelpViewer> viewer_;
};

} // namespace

HelpSystem& native_help_system() {
    static ViewerHelpSystem system;
    return system;
}

QString find_help_file(const QString& name, const QStringList& folders) {
    const QFileInfo named(name);
    const QString file_name = named.fileName();
    // "docs/Guide.htm" is looked for in docs alone, and the given folders are ignored.
    const QStringList searched =
        name.contains(QDir::separator()) || name.contains(QLatin1Char('/')) ? QStringList{named.path()} : folders;
    for (const QString& folder : searched) {
        const QDir dir(folder);
        // The path returned has the spelling found on disk: GUIDE.HTM may yield guide.htm, which a
        // case-sensitive file system needs.
        for (const QString& entry : dir.entryList(QDir::Files))
            if (entry.compare(file_name, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
    }
    return {};
}

} // namespace vorlith
