// The pages' notifications: from the engine's profiles to the view that shows their site, and
// on to the desktop.

#include "webview/QtWebView_p.h"

#include <QWebEngineNotification>

#include <memory>

namespace {

QList<QtWebView *> g_views;

} // namespace

void SignInForNotifications(QtWebView *view)
{
    g_views.append(view);
}

void SignOutOfNotifications(QtWebView *view)
{
    g_views.removeAll(view);
}

void QtWebView::PresentNotification(std::unique_ptr<QWebEngineNotification> notification)
{
    if (!notification)
        return;
    // The profile is shared by every view, and the engine does not say which page asked.
    QtWebView *to = g_views.isEmpty() ? nullptr : g_views.last();
    for (QtWebView *view : std::as_const(g_views))
        if (view->d->ShowsSite(notification->origin()))
            to = view;
    if (to)
        to->d->Present(std::move(notification));
}

void QtWebView::SetDesktopNotifications(DesktopNotifications *desktop)
{
    d->notifications->SetDesktop(desktop);
}

bool QtWebView::Private::ShowsSite(const QUrl &origin) const
{
    const QString site = NotificationSite(origin);
    if (NotificationSite(page->url()) == site)
        return true;
    for (const auto &w : popups)
        if (w && NotificationSite(w->page()->url()) == site)
            return true;
    return false;
}

void QtWebView::Private::Present(std::unique_ptr<QWebEngineNotification> notification)
{
    // Kept while the desktop shows it. It goes later, not at once: the engine may be in the
    // middle of telling it something.
    const std::shared_ptr<QWebEngineNotification> kept(
        notification.release(), [](QWebEngineNotification *n) { n->deleteLater(); });
    PageNotification shown;
    shown.title = kept->title();
    shown.message = kept->message();
    shown.origin = kept->origin();
    // The engine's picture may be its own memory, which goes with the notification: the desktop
    // is shown a copy, which outlives it.
    shown.icon = kept->icon().copy();
    shown.tag = kept->tag();
    shown.clicked = [kept] { kept->click(); };
    shown.closed = [kept] { kept->close(); };
    kept->show();
    NotificationPresenter *presenter = notifications.get();
    const quint64 key = presenter->Present(std::move(shown));
    if (key != 0)
        QObject::connect(kept.get(), &QWebEngineNotification::closed, presenter,
                         [presenter, key] { presenter->PageClosed(key); });
}

void QtWebView::Private::Say(const QString &text)
{
    linkShowing.clear();
    emit q->StatusTextChange(text);
}
