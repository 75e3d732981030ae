#pragma once

// A test's own answer to a page asking to show notifications, given on the page itself in place
// of the view's: the engines before 6.8 ask through features of the page, the later ones
// through permission objects.

#include <QWebEnginePage>
#include <QtWebEngineCore/qtwebenginecoreversion.h>
#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
inline void GrantOnlyNotifications(QWebEnginePermission permission)
{
    if (permission.permissionType() == QWebEnginePermission::PermissionType::Notifications)
        permission.grant();
    else
        permission.deny();
}
#else
inline void GrantOnlyNotifications(QWebEnginePage *page, const QUrl &origin,
                                   QWebEnginePage::Feature feature)
{
    const bool granted = feature == QWebEnginePage::Notifications;
    page->setFeaturePermission(origin, feature,
                               granted ? QWebEnginePage::PermissionGrantedByUser
                                       : QWebEnginePage::PermissionDeniedByUser);
}
#endif

// From now on the page's question for notifications is granted, every other one refused; the
// view is asked nothing.
inline void GrantNotificationsOn(QWebEnginePage *page)
{
#if QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QObject::disconnect(page, &QWebEnginePage::permissionRequested, nullptr, nullptr);
    QObject::connect(page, &QWebEnginePage::permissionRequested, page, &GrantOnlyNotifications);
#else
    QObject::disconnect(page, &QWebEnginePage::featurePermissionRequested, nullptr, nullptr);
    const auto answer = [page](const QUrl &origin, QWebEnginePage::Feature feature) {
        GrantOnlyNotifications(page, origin, feature);
    };
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page, answer);
#endif
}
