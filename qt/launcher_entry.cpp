/*
 * Reports a run to the desktop over the session bus, as progress on the launcher entry and as a
 * notification at the end. Showing and clearing progress both pass through update, which remembers
 * the last value and drops repeats. Nothing here waits for a reply.
 */
#include "qt/launcher_entry.h"

#include "qt/application_title.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace vorlith {

namespace {

// The desktop entry that names the program, resources/vorlith.desktop.
const QString kDesktopEntry = QStringLiteral("vorlith");

} // namespace

// Sends the hiding signal only if progress is still shown.
LauncherEntry::~LauncherEntry() {
    clear();
}

void LauncherEntry::show_progress(std::optional<int> permille) {
    // A run of unknown total has no share to show.
    update(permille);
}

void LauncherEntry::clear() {
    update(std::nullopt);
}

void LauncherEntry::update(std::optional<int> shown) {
    // An entry that never showed progress equals nullopt already, so clearing it sends nothing.
    if (shown == shown_)
        return;
    // Recorded before the bus is checked, so an unchanged value is not tried again when there is
    // no connection.
    shown_ = shown;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/vorlith"),
                                   QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // 250 thousandths are sent as 0.25 with the bar visible; no value is sent as 0.0 with the bar
    // hidden.
    signal << QStringLiteral("application://%1.desktop").arg(kDesktopEntry)
           << QVariantMap{{QStringLiteral("progress"), shown ? *shown / 1000.0 : 0.0},
                          {QStringLiteral("progress-visible"), shown.has_value()}};
    bus.send(signal);
}

void LauncherEntry::announce_end(const RunEndNote& note) {
    // With one of the program's windows active, the user is taken to be present and no
    // notification is sent.
    if (QApplication::activeWindow())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("category"),
                             note.failed ? QStringLiteral("transfer.error") : QStringLiteral("transfer.complete")},
                            {QStringLiteral("desktop-entry"), kDesktopEntry}};
    // Order and types must match the Notify signature: the unsigned 0 replaces no earlier
    // notification, the empty list offers no actions, and -1 leaves the display time to the
    // service.
    notify << application_title() << 0u << kDesktopEntry << QString::fromStdString(note.summary)
           << QString::fromStdString(note.body) << QStringList() << hints << -1;
    // Sent without waiting for the answer: where no service takes it, the bus answers with an error
    // that nobody needs.
    bus.asyncCall(notify);
}

} // namespace vorlith
