#include "FakeDesktopNotifications.h"
#include "HttpServer.h"
#include "NotificationPermission.h"
#include "WebViewTestKit.h"

#include <QBuffer>
#include <QWebEngineView>

// A page of the real engine that may notify: its notification reaches the desktop, and what the
// person and the desktop do with it reaches the page, which tells the server and retitles
// itself.
class tst_PageNotifications : public QObject
{
    Q_OBJECT
private:
    HttpServer m_server;

    static void Row(const char *name, const QString &query, bool service, const QString &act,
                    const QString &told, int shown, bool replaced, const QString &status)
    {
        QTest::newRow(name) << query << service << act << told << shown << replaced << status;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.isListening());
        // Asks to notify, then notifies with the icon; with "twice" a second time under the
        // same tag. Every event of a notification tells the server.
        const QString script = R"(<script>
Notification.requestPermission().then(function (answer) {
  fetch('/permission?' + answer);
  if (answer !== 'granted') return;
  var show = function (title, body) {
    var n = new Notification(title, {body: body, tag: 'news', icon: '/icon.png'});
    n.onshow = function () { fetch('/shown?' + title); };
    n.onclick = function () { fetch('/clicked?' + title); };
    n.onclose = function () { fetch('/closed?' + title); };
    return n;
  };
  window.shown = show('Title', 'Body');
  if (location.search === '?twice') window.shown = show('Later', 'News');
});
</script>)";
        m_server.html("/notify.html", HttpServer::Page("Notifying", script));
        QImage icon(24, 20, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        icon.save(&png, "PNG");
        HttpServer::Response response;
        response.headers << qMakePair(QByteArray("Content-Type"), QByteArray("image/png"));
        response.body = png.data();
        m_server.route("/icon.png", response);
    }

    // query: the page's; act: what the desktop or the page does with the notification shown
    // last ("click", "dismiss", "page close", "nothing"); told: what the page tells the server
    // then; shown: notices asked of the desktop; replaced: the second in the first's place.
    void notification_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("status");
        Row("clicked", "", true, "click", "/clicked?Title", 1, false, "");
        Row("closed by the desktop", "", true, "dismiss", "/closed?Title", 1, false, "");
        Row("closed by the page", "", true, "page close", "/closed?Title", 1, false, "");
        Row("replaced by its tag", "?twice", true, "nothing", "/shown?Later", 2, true, "");
        Row("no service", "", false, "nothing", "/shown?Title", 1, false, "Title: Body");
    }
    void notification()
    {
        QFETCH(QString, query);
        QFETCH(bool, service);
        QFETCH(QString, act);
        m_server.clearRequests();
        FakeViewDialogs dialogs;
        std::unique_ptr<QtWebView> view = NewShownView(&dialogs);
        QVERIFY(view);
        FakeDesktopNotifications desktop;
        desktop.service = service;
        view->SetDesktopNotifications(&desktop);
        QWebEnginePage *page = view->findChild<QWebEngineView *>()->page();
        GrantNotificationsOn(page);
        QSignalSpy said(view.get(), &WebView::StatusTextChange);

        QVERIFY(NavigateAndWait(view.get(), m_server.url("/notify.html" + query).toString()));
        QFETCH(int, shown);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.shown.size(), shown, 10000);
        QTRY_VERIFY(m_server.wasRequested("/permission?granted"));
        const FakeDesktopNotifications::Shown first = desktop.shown.first();
        QCOMPARE(first.notice.summary, QString("Title"));
        QCOMPARE(first.notice.body,
                 QStringLiteral("http://127.0.0.1:%1\nBody").arg(m_server.port()));
        QCOMPARE(first.notice.image.size(), QSize(24, 20));
        QCOMPARE(first.notice.image.pixelColor(3, 3), QColor(Qt::blue));
        QFETCH(bool, replaced);
        if (replaced)
            QCOMPARE(desktop.shown.last().replaces, first.key);
        else
            QCOMPARE(desktop.shown.last().replaces, 0u);

        const quint64 last = desktop.shown.last().key;
        if (act == "click") {
            desktop.Click(last);
        } else if (act == "dismiss") {
            desktop.Dismiss(last);
        } else if (act == "page close") {
            page->runJavaScript("window.shown.close()");
            QTRY_COMPARE_WITH_TIMEOUT(desktop.closed, QList<quint64> {last}, 10000);
        }
        QFETCH(QString, told);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(told), 10000);
        if (act != "click")
            QVERIFY(!m_server.wasRequested("/clicked?Title"));
        if (act != "page close")
            QVERIFY(desktop.closed.isEmpty());
        QFETCH(QString, status);
        if (!status.isEmpty())
            QTRY_VERIFY(said.contains(QVariantList {status}));
    }

    // The engine does not say which view's page notifies: the view showing the site has it, not
    // the view made last.
    void toTheViewShowingTheSite()
    {
        FakeViewDialogs dialogs;
        std::unique_ptr<QtWebView> notifying = NewShownView(&dialogs);
        QVERIFY(notifying);
        FakeDesktopNotifications notifyingDesktop;
        notifying->SetDesktopNotifications(&notifyingDesktop);
        GrantNotificationsOn(notifying->findChild<QWebEngineView *>()->page());
        std::unique_ptr<QtWebView> later = NewShownView(&dialogs);
        QVERIFY(later);
        FakeDesktopNotifications laterDesktop;
        later->SetDesktopNotifications(&laterDesktop);

        QVERIFY(NavigateAndWait(notifying.get(), m_server.url("/notify.html").toString()));
        QTRY_COMPARE_WITH_TIMEOUT(notifyingDesktop.shown.size(), 1, 10000);
        QCOMPARE(laterDesktop.shown.size(), 0);
    }
};

QTEST_MAIN(tst_PageNotifications)
#include "tst_PageNotifications.moc"
