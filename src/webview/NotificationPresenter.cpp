/*
 * Turns page notifications into desktop notices, or into a status-line text when no desktop is
 * set, and routes the desktop's signals back to the pages' callbacks. Present keeps each shown
 * notification in m_shown under the key the desktop returns, and in m_tags under its site and tag,
 * so a later one with the same tag replaces it. Forget is the only place either entry is removed.
 * SetDesktop must come before Present for notices to reach the desktop.
 */
#include "webview/NotificationPresenter.h"

#include "webview/LocalFiles.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

// How long the window manager has to give the window the focus before it is asked to mark it
// instead: activation goes through the manager and takes a moment.
constexpr int kActivationWait = 750;

// Gives -1 for any other scheme, which is also what QUrl::port() returns when no port is set, so
// such a site shows a port only when one was given.
int UsualPort(const QString &scheme)
{
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    return -1;
}

} // namespace

// Local files and local-page addresses share one wording, so neither a path nor a per-file host
// shows. An origin without a host keeps its scheme and what remains once user info, path, query
// and fragment are removed.
QString NotificationSite(const QUrl &origin)
{
    const QString scheme = origin.scheme().toLower();
    if (scheme == QLatin1String("file") || scheme == QLatin1String(kLocalPageScheme))
        return QStringLiteral("File on this computer");
    if (origin.host().isEmpty())
        return origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                               | QUrl::RemoveFragment);
    QUrl site;
    site.setScheme(scheme);
    site.setHost(origin.host());
    if (origin.port() != UsualPort(scheme))
        site.setPort(origin.port());
    return site.toString();
}

DesktopNotifications::Notice NoticeFor(const PageNotification &notification)
{
    const QString site = NotificationSite(notification.origin);
    DesktopNotifications::Notice notice;
    notice.image = notification.icon;
    // A blank or whitespace-only title makes the site the headline, so the site still appears
    // while the body carries only the page's text.
    if (notification.title.trimmed().isEmpty()) {
        notice.summary = site;
        notice.body = notification.message;
        return notice;
    }
    notice.summary = notification.title;
    // An empty message leaves the site alone in the body, with no trailing newline.
    notice.body
        = notification.message.isEmpty() ? site : site + QLatin1Char('\n') + notification.message;
    return notice;
}

QString StatusTextFor(const PageNotification &notification)
{
    // Example: title "New mail" and message "Two\n unread" give "New mail: Two unread". The site
    // stands in only when both are empty after simplified().
    QStringList parts;
    for (const QString &part : {notification.title, notification.message}) {
        const QString line = part.simplified();
        if (!line.isEmpty())
            parts << line;
    }
    if (parts.isEmpty())
        parts << NotificationSite(notification.origin);
    return parts.join(QStringLiteral(": "));
}

NotificationPresenter::NotificationPresenter(QWidget *view,
                                             std::function<void(const QString &)> say,
                                             QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_say(std::move(say))
{ }

void NotificationPresenter::SetDesktop(DesktopNotifications *desktop)
{
    // Connections to a previous desktop are cut first, so its later signals no longer reach this
    // presenter's slots.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // m_desktop is a QPointer: a desktop deleted elsewhere reads as null, and Present then falls
    // back to the status line.
    m_desktop = desktop;
    if (!desktop)
        return;
    m_connections << connect(desktop, &DesktopNotifications::Clicked, this,
                             &NotificationPresenter::DesktopClicked)
                  << connect(desktop, &DesktopNotifications::Closed, this,
                             &NotificationPresenter::DesktopClosed)
                  << connect(desktop, &DesktopNotifications::Unshown, this,
                             &NotificationPresenter::DesktopUnshown);
}

quint64 NotificationPresenter::Present(PageNotification notification)
{
    // Nothing is kept on this path. The returned 0 is never a desktop key, so PageClosed(0) finds
    // nothing.
    if (!m_desktop) {
        if (m_say)
            m_say(StatusTextFor(notification));
        return 0;
    }
    // The earlier one of the tag goes without a word to its page: it was replaced, not closed.
    const quint64 replaces = notification.tag.isEmpty() ? 0 : m_tags.value(TagOf(notification));
    // The replaced notice is dropped before Show. If the desktop later reports Closed for its key,
    // Forget finds nothing, and that page's closed callback does not run.
    Forget(replaces);
    const quint64 key = m_desktop->Show(NoticeFor(notification), replaces);
    // The m_tags key pairs the site with the tag, so equal tags of two sites never collide; insert
    // overwrites the older key.
    if (!notification.tag.isEmpty())
        m_tags.insert(TagOf(notification), key);
    // The notification is moved in last, after TagOf has read its origin and tag.
    m_shown.insert(key, std::move(notification));
    return key;
}

void NotificationPresenter::PageClosed(quint64 key)
{
    // A key already forgotten, or 0 from the status-line path, does nothing.
    if (!m_shown.contains(key))
        return;
    // Forgotten before Close: if the desktop answers with Closed, Forget finds nothing, so the
    // page is not told of a close it made itself.
    Forget(key);
    if (m_desktop)
        m_desktop->Close(key);
}

QPair<QString, QString> NotificationPresenter::TagOf(const PageNotification &notification)
{
    return {NotificationSite(notification.origin), notification.tag};
}

PageNotification NotificationPresenter::Forget(quint64 key)
{
    // take gives a default PageNotification for an unknown key, with an empty tag and empty
    // callbacks; the callers rely on that.
    PageNotification gone = m_shown.take(key);
    if (!gone.tag.isEmpty()) {
        const auto tag = m_tags.constFind(TagOf(gone));
        // The tag entry is erased only while it still points at this key, since a newer notice
        // with the same tag may already own it.
        if (tag != m_tags.constEnd() && *tag == key)
            m_tags.erase(tag);
    }
    return gone;
}

void NotificationPresenter::DesktopClicked(quint64 key)
{
    // A click keeps the notification stored; only Closed, Unshown, replacement or PageClosed
    // forget it.
    const auto found = m_shown.constFind(key);
    if (found == m_shown.constEnd())
        return;
    // Told after the window has been asked forward: the page may well want to show something.
    const std::function<void()> tell = found->clicked;
    // With the view deleted, the window step is skipped but the page is still told.
    if (m_view)
        BringWindowForward(m_view->window());
    if (tell)
        tell();
}

void NotificationPresenter::DesktopClosed(quint64 key)
{
    // For a replaced or already forgotten key, Forget returns an empty notification, so nothing is
    // called.
    const PageNotification gone = Forget(key);
    if (gone.closed)
        gone.closed();
}

void NotificationPresenter::DesktopUnshown(quint64 key)
{
    // Without this check, an unknown key would still put a text in the status line: the site of an
    // empty origin.
    if (!m_shown.contains(key))
        return;
    const PageNotification unshown = Forget(key);
    if (m_say)
        m_say(StatusTextFor(unshown));
}

void BringWindowForward(QWidget *window)
{
    if (!window)
        return;
    // Only the minimized bit is cleared, so a maximized or full-screen window comes back in that
    // state.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    // The window is the timer's context, which ties the lambda to it, and asked is checked again
    // when the lambda runs.
    QPointer<QWidget> asked(window);
    QTimer::singleShot(kActivationWait, window, [asked] {
        // On X11 this marks the window as demanding attention; the mark goes once it is active.
        if (asked && !asked->isActiveWindow())
            QApplication::alert(asked);
    });
}
