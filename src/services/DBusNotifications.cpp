/*
 * Keeps notices on the notification service while the caller knows them only by keys that Show
 * hands out at once. Show opens the bus lazily, then sends the notice or queues it until the
 * service's capabilities are known. Each Notify reply goes to Answered or Unanswered, which
 * records the service's id in m_notices and m_keys. A Close or replace that comes before the reply
 * only marks the entry, and the reply finishes it. The service's signals map an id back to its key
 * through m_keys.
 */
#include "services/DBusNotifications.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

#include <utility>

namespace {

// A picture as the notification service takes it (the "image-data" hint): rows of RGBA bytes.
struct ImageData
{
    int width = 0;
    int height = 0;
    int rowStride = 0;
    // These defaults describe RGBA8888 bytes, the format ImageDataOf converts to; it sets only the
    // size, stride and bytes.
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};

} // namespace

Q_DECLARE_METATYPE(ImageData)

namespace {

// The fields go out in the same order operator>> reads them back; qDBusRegisterMetaType needs both
// operators.
QDBusArgument &operator<<(QDBusArgument &argument, const ImageData &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha
             << image.bitsPerSample << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ImageData &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha
        >> image.bitsPerSample >> image.channels >> image.data;
    argument.endStructure();
    return argument;
}

// The stride, not the width, tells the service where each row starts; the copy takes the whole
// buffer, stride times height bytes. A null image never comes here: Send checks it first.
ImageData ImageDataOf(const QImage &picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    ImageData image;
    image.width = rgba.width();
    image.height = rgba.height();
    image.rowStride = int(rgba.bytesPerLine());
    image.data
        = QByteArray(reinterpret_cast<const char *>(rgba.constBits()), int(rgba.sizeInBytes()));
    return image;
}

// Every call goes to the one service object; the caller appends the arguments.
QDBusMessage Call(const char *method)
{
    return QDBusMessage::createMethodCall(
        QLatin1String(DBusNotifications::Service), QLatin1String(DBusNotifications::Path),
        QLatin1String(DBusNotifications::Interface), QLatin1String(method));
}

} // namespace

DBusNotifications::DBusNotifications(std::function<QDBusConnection()> bus, int replyTimeout,
                                     QObject *parent)
    : DesktopNotifications(parent)
    , m_makeBus(std::move(bus))
    , m_timeout(replyTimeout)
{
    // This registration lets Send put an ImageData into the hints as a D-Bus structure, so it has
    // to happen before the first Send.
    qDBusRegisterMetaType<ImageData>();
}

DBusNotifications::~DBusNotifications() = default;

// The connection is made once, at the first call; later calls only report whether it is connected.
// The signals are subscribed only when that first connection is up.
bool DBusNotifications::Connected()
{
    if (m_bus)
        return m_bus->isConnected();
    m_bus = std::make_unique<QDBusConnection>(m_makeBus ? m_makeBus()
                                                        : QDBusConnection::sessionBus());
    if (!m_bus->isConnected())
        return false;
    // Only the service's own signals arrive: Qt follows which connection owns its name.
    const QString service = QLatin1String(Service);
    const QString path = QLatin1String(Path);
    const QString interface = QLatin1String(Interface);
    m_bus->connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                   SLOT(ActionInvoked(uint, QString)));
    m_bus->connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                   SLOT(NotificationClosed(uint, uint)));
    return true;
}

// Keys start at 1, so 0 means none: a replaces of 0 finds no entry, and m_keys.value gives 0 for
// an unknown id. The entry goes in first, so Close works on a key whose notice is still queued.
quint64 DBusNotifications::Show(const Notice &notice, quint64 replaces)
{
    const quint64 key = ++m_lastKey;
    m_notices.insert(key, Shown());
    if (!Connected()) {
        // Told once the caller has the key.
        QTimer::singleShot(0, this, [this, key] { Unanswered(key); });
        return key;
    }
    if (m_capabilities == Capabilities::Known) {
        Send(key, notice, replaces);
        return key;
    }
    m_waiting.append({key, notice, replaces});
    // With a query already out, the notice just waits for its reply.
    if (m_capabilities == Capabilities::Unknown)
        AskCapabilities();
    return key;
}

void DBusNotifications::AskCapabilities()
{
    m_capabilities = Capabilities::Asking;
    auto *watcher
        = new QDBusPendingCallWatcher(m_bus->asyncCall(Call("GetCapabilities"), m_timeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                // The queue is taken whole before anything is emitted, so a Show run from a
                // handler lands in a fresh queue and not in the list being walked.
                const QList<Waiting> waiting = std::exchange(m_waiting, {});
                if (reply.isError()) {
                    // Asked again with the next notice: a service may start by then.
                    m_capabilities = Capabilities::Unknown;
                    for (const Waiting &w : waiting)
                        Unanswered(w.key);
                    return;
                }
                m_capabilities = Capabilities::Known;
                m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
                for (const Waiting &w : waiting)
                    Send(w.key, w.notice, w.replaces);
            });
}

void DBusNotifications::Send(quint64 key, const Notice &notice, quint64 replaces)
{
    // The entry is gone when the notice was closed and its earlier send already failed.
    const auto shown = m_notices.find(key);
    if (shown == m_notices.end())
        return;
    if (shown->closeWanted) {
        m_notices.erase(shown); // closed before it went out
        return;
    }
    // An id of 0 asks the service for a new notice. If key 5 was answered with id 42, Notify
    // carries 42 and this entry remembers key 5, which Answered then removes.
    uint replacesId = 0;
    const auto earlier = m_notices.find(replaces);
    if (earlier != m_notices.end()) {
        if (earlier->answered) {
            replacesId = earlier->id;
            shown->replaced = replaces;
        } else {
            // Its id is not known yet: it goes as soon as it is, and this one shows beside it
            // till then.
            earlier->closeWanted = true;
        }
    }
    // A service that reads markup in the body would take the page's "<" and "&" for it.
    const QString body = m_bodyMarkup ? notice.body.toHtmlEscaped() : notice.body;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QLatin1String(DesktopEntry));
    if (!notice.image.isNull())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageDataOf(notice.image)));
    QDBusMessage call = Call("Notify");
    // The Notify arguments are the app name, the id replaced, the icon (the desktop entry), the
    // summary, the body, the actions as id and label pairs, the hints and the expiry, where -1
    // leaves it to the service.
    call << QLatin1String(AppName) << replacesId << QLatin1String(DesktopEntry) << notice.summary
         << body << QStringList {QLatin1String(ClickAction), QStringLiteral("Show")} << hints << -1;
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, m_timeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                const QDBusPendingReply<uint> reply = *answer;
                if (reply.isError())
                    Unanswered(key);
                else
                    Answered(key, reply.value());
            });
}

void DBusNotifications::Answered(quint64 key, uint id)
{
    const auto shown = m_notices.find(key);
    if (shown == m_notices.end())
        return;
    // Closed while in flight, it is already on the screen, so it is closed on the service now that
    // its id is known.
    if (shown->closeWanted) {
        m_notices.erase(shown);
        CloseOnService(id);
        return;
    }
    shown->id = id;
    shown->answered = true;
    // If the reply for key 5's replacement is 42 again, the service replaced it itself and nothing
    // is closed; if it is 57, id 42 is closed. The earlier id is removed before the new one is
    // inserted, so an equal id ends up mapped to the new key.
    const auto earlier = m_notices.find(shown->replaced);
    if (earlier != m_notices.end()) {
        const uint earlierId = earlier->id;
        m_notices.erase(earlier);
        m_keys.remove(earlierId);
        // A service that did not replace it left it shown.
        if (earlierId != id)
            CloseOnService(earlierId);
    }
    m_keys.insert(id, key);
}

void DBusNotifications::Unanswered(quint64 key)
{
    const auto shown = m_notices.find(key);
    if (shown == m_notices.end())
        return;
    // Unshown is emitted only for a notice the caller still wants; one already closed goes
    // quietly.
    const bool wanted = !shown->closeWanted;
    m_notices.erase(shown);
    if (wanted)
        emit Unshown(key);
}

void DBusNotifications::Close(quint64 key)
{
    const auto shown = m_notices.find(key);
    if (shown == m_notices.end())
        return;
    // Until the reply comes there is no id to close; Send or Answered acts on the mark.
    if (!shown->answered) {
        shown->closeWanted = true;
        return;
    }
    const uint id = shown->id;
    m_notices.erase(shown);
    m_keys.remove(id);
    CloseOnService(id);
}

void DBusNotifications::CloseOnService(uint id)
{
    QDBusMessage call = Call("CloseNotification");
    call << id;
    // The answer tells nothing: the notice is gone either way.
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, m_timeout), this);
    // The watcher deletes itself when the reply comes, whatever it says.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void DBusNotifications::ActionInvoked(uint id, const QString &action)
{
    // Signals carry ids of other programs' notices too; those give 0 and are ignored.
    const quint64 key = m_keys.value(id);
    if (key != 0 && action == QLatin1String(ClickAction))
        emit Clicked(key);
}

void DBusNotifications::NotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason); // expired, dismissed or closed: gone all the same
    // take drops the mapping, so a second signal for the same id finds nothing.
    const quint64 key = m_keys.take(id);
    if (key == 0)
        return;
    m_notices.remove(key);
    emit Closed(key);
}
