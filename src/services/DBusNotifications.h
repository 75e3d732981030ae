#pragma once

#include "webview/DesktopNotifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>

// The desktop's notifications through the freedesktop notification service on the session bus.
// No call waits for the service: each goes out and is answered later, and a service that has
// not answered within the reply timeout counts as none. Nothing touches the bus before the
// first notice.
class DBusNotifications : public DesktopNotifications
{
    Q_OBJECT
public:
    static constexpr const char *Service = "org.freedesktop.Notifications";
    static constexpr const char *Path = "/org/freedesktop/Notifications";
    static constexpr const char *Interface = "org.freedesktop.Notifications";
    // What the desktop is told the notices come from: the program's name, and its desktop
    // entry, whose icon the desktop may show beside them.
    static constexpr const char *AppName = "QuorBrowser";
    static constexpr const char *DesktopEntry = "org.ombrane.QuorBrowser";
    // The action a click on the notice is; the only one offered.
    static constexpr const char *ClickAction = "default";

    // bus: makes the connection the service is asked on, at the first notice; none given, the
    // session bus. replyTimeout: how long the service has to answer, in milliseconds.
    explicit DBusNotifications(std::function<QDBusConnection()> bus = {}, int replyTimeout = 3000,
                               QObject *parent = nullptr);
    ~DBusNotifications() override;

    quint64 Show(const Notice &notice, quint64 replaces = 0) override;
    void Close(quint64 key) override;

private slots:
    // The service's signals. Qt D-Bus hands a bus's signals only to slots it finds by name.
    void ActionInvoked(uint id, const QString &action);
    void NotificationClosed(uint id, uint reason);

private:
    struct Waiting
    {
        quint64 key = 0;
        Notice notice;
        quint64 replaces = 0;
    };
    // A notice from Show on: the id the service gave it, once it has answered.
    struct Shown
    {
        uint id = 0;
        bool answered = false;
        bool closeWanted = false; // closed or replaced before the service answered
        quint64 replaced = 0; // the notice it takes the place of
    };

    bool Connected();
    void AskCapabilities();
    void Send(quint64 key, const Notice &notice, quint64 replaces);
    void Answered(quint64 key, uint id);
    void Unanswered(quint64 key);
    void CloseOnService(uint id);

    std::function<QDBusConnection()> m_makeBus;
    std::unique_ptr<QDBusConnection> m_bus;
    int m_timeout;
    quint64 m_lastKey = 0;
    // What the service can do is asked once, before the first notice goes out: whether it
    // reads markup in the body decides how the body is written.
    enum class Capabilities { Unknown, Asking, Known };
    Capabilities m_capabilities = Capabilities::Unknown;
    bool m_bodyMarkup = false;
    QList<Waiting> m_waiting;
    QHash<quint64, Shown> m_notices;
    QHash<uint, quint64> m_keys; // the service's id of a notice shown, to its key
};
