#pragma once

#include "webview/DesktopNotifications.h"

#include <QHash>
#include <QImage>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// A page's notification as the engine hands it over, with no engine type: what the page gave,
// and how the page is told what became of it.
struct PageNotification
{
    QString title;
    QString message;
    QUrl origin; // the site that asked
    QImage icon;
    QString tag; // a later one of the same site with the same tag takes its place
    std::function<void()> clicked; // tells the page the person clicked it
    std::function<void()> closed; // tells the page it is gone from the desktop
};

// The site a notification names, as a person reads it: scheme://host[:port], the port only
// where it is not the scheme's usual one; a page of this machine's files says so.
QString NotificationSite(const QUrl &origin);
// What the desktop shows for a page's notification: the page's title as the headline (the site
// when the title is empty), and the site on the first line of the body, above the page's text,
// so that no page can pass its words off as another site's.
DesktopNotifications::Notice NoticeFor(const PageNotification &notification);
// What the status line says instead when the desktop cannot show it: the title and the text on
// one line.
QString StatusTextFor(const PageNotification &notification);

// Shows the notifications of the pages of one view on the desktop and tells the pages what the
// person did with them: a click on one also brings the view's window to the front. Without a
// desktop service the view's status line says them.
class NotificationPresenter : public QObject
{
    Q_OBJECT
public:
    // view: the view whose pages notify; say: puts a text in its status line.
    NotificationPresenter(QWidget *view, std::function<void(const QString &)> say,
                          QObject *parent = nullptr);

    // Where the notifications show from now on; nullptr: in the status line only.
    void SetDesktop(DesktopNotifications *desktop);

    // Shows a page's notification, in the place of the one of its site with the same tag.
    // Returns the key PageClosed takes; 0 when it went to the status line.
    quint64 Present(PageNotification notification);
    // The page closed a notification it showed: it leaves the desktop too.
    void PageClosed(quint64 key);

private:
    void DesktopClicked(quint64 key);
    void DesktopClosed(quint64 key);
    void DesktopUnshown(quint64 key);
    static QPair<QString, QString> TagOf(const PageNotification &notification);
    // Drops what is kept of a notification and gives it back (empty for a key not kept).
    PageNotification Forget(quint64 key);

    QPointer<QWidget> m_view;
    std::function<void(const QString &)> m_say;
    QPointer<DesktopNotifications> m_desktop;
    QList<QMetaObject::Connection> m_connections;
    QHash<quint64, PageNotification> m_shown;
    // The notification shown for a site's tag.
    QHash<QPair<QString, QString>, quint64> m_tags;
};

// Brings a window to the front with the keyboard focus, out of the task bar if it was
// minimized. A window manager that keeps the focus where it is (it guards against programs
// taking it) is asked at least to mark the window as wanting attention.
void BringWindowForward(QWidget *window);
