/*
 * Tests how a web view acts when its renderer process is killed, checking what it shows, how its
 * loads end and how the person brings the page back. initTestCase sets up the server's routes and
 * a local file once for all tests. NewView builds each test's view and records every status text
 * and every DownloadBegin and DownloadComplete into members, which init empties before each test.
 * KillAndWaitStopped kills the renderers and polls until the view's StoppedPage shows. cleanup
 * destroys the view and waits until no top-level window is left, so popups cannot leak into the
 * next test.
 */
#include "HttpServer.h"
#include "Renderers.h"
#include "WebViewTestKit.h"
#include "webview/StoppedPage.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

// A page whose renderer ends before its time (killed here as the out-of-memory killer would):
// the real view says so in the page's place and on the status line, ends any load it was in,
// never reloads on its own, and the person's Reload, Refresh, Back or address bring a page back.
class tst_RendererEnds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void Stopped_SaysSoWithTheAddress_data();
    void Stopped_SaysSoWithTheAddress();
    void Stopped_ThePersonBringsThePageBack_data();
    void Stopped_ThePersonBringsThePageBack();
    void Stopped_NeverReloadsOnItsOwn();
    void Stopped_PopupSaysSoToo();

private:
    // Assigns m_view, so any earlier view is destroyed first, and hooks its signals to the
    // recording members below; returns null if no view could be made.
    QtWebView *NewView();
    // Kills the view's renderers and waits until the view has said so.
    bool KillAndWaitStopped(QtWebView *view);
    // Returns null until the view has a StoppedPage child, so callers check for null before
    // calling Showing.
    static StoppedPage *Stopped(QWidget *view) { return view->findChild<StoppedPage *>(); }

    HttpServer m_server;
    FakeViewDialogs m_dialogs;
    QTemporaryDir m_files;
    std::unique_ptr<QtWebView> m_view;
    // Every status text in the order it came, so tests can read the last one or search for "Done".
    QStringList m_status;
    // Count of DownloadBegin and DownloadComplete signals; the tests need the two to be equal once
    // no load is left open.
    int m_begun = 0;
    int m_completed = 0;
};

void tst_RendererEnds::initTestCase()
{
    // Every route below needs the server listening and the folder made, so the test stops here
    // otherwise.
    QVERIFY(m_server.isListening());
    QVERIFY(m_files.isValid());
    m_server.html(QStringLiteral("/one"), HttpServer::Page(QStringLiteral("One")));
    m_server.html(QStringLiteral("/two"), HttpServer::Page(QStringLiteral("Two")));
    m_server.html(QStringLiteral("/sentinel"), HttpServer::Page(QStringLiteral("Sentinel")));
    // A page that comes slowly: its title at once, then a little more every 200 ms for some
    // seconds.
    HttpServer::Response slow;
    slow.headers = {{"Content-Type", "text/html"}};
    // Each of 300 spaces becomes the 12-byte "<p>more</p>\n", giving 3600 bytes after a 44-byte
    // head. At 64 bytes every 200 ms that is about 57 chunks, over ten seconds. The title ends at
    // byte 31, inside the first chunk.
    slow.body = "<html><head><title>Slow</title></head><body>"
        + QByteArray(300, ' ').replace(' ', QByteArray("<p>more</p>\n"));
    slow.chunkBytes = 64;
    slow.chunkIntervalMs = 200;
    m_server.route(QStringLiteral("/slow"), slow);
    m_server.html(QStringLiteral("/opener"),
                  HttpServer::Page(QStringLiteral("Opener"), QString(),
                                   QStringLiteral("<script>window.open('/two')</script>")));
    // The space in the file name makes the shown file address differ from the plain path, which
    // the data row checks.
    QFile local(m_files.filePath(QStringLiteral("local page.html")));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write(HttpServer::Page(QStringLiteral("Local")));
}

void tst_RendererEnds::init()
{
    m_server.clearRequests();
    m_status.clear();
    m_begun = m_completed = 0;
}

void tst_RendererEnds::cleanup()
{
    // Destroying the view must close it and every window it opened; QTRY gives them time to go.
    m_view.reset();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

QtWebView *tst_RendererEnds::NewView()
{
    m_view = NewShownView(&m_dialogs);
    if (!m_view)
        return nullptr;
    connect(m_view.get(), &WebView::StatusTextChange, this,
            [this](const QString &text) { m_status << text; });
    connect(m_view.get(), &WebView::DownloadBegin, this, [this] { ++m_begun; });
    connect(m_view.get(), &WebView::DownloadComplete, this, [this] { ++m_completed; });
    return m_view.get();
}

bool tst_RendererEnds::KillAndWaitStopped(QtWebView *view)
{
    // With nothing killed the view would never stop, so this fails at once rather than wait out
    // the 10 s timeout.
    if (KillRenderers() == 0) {
        qWarning("no renderer found below this process");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms for up to 10000 ms. The StoppedPage may not exist yet, so it is checked
    // for null before Showing.
    while (!(Stopped(view) && Stopped(view)->Showing())) {
        if (timer.hasExpired(10000)) {
            qWarning("the view did not say its page stopped");
            return false;
        }
        QTest::qWait(20);
    }
    return true;
}

void tst_RendererEnds::Stopped_SaysSoWithTheAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    // When true, the renderer is killed while the slow page is still coming in.
    QTest::addColumn<bool>("midLoad");
    const QString one = m_server.url(QStringLiteral("/one")).toString();
    QTest::newRow("a page of a site") << one << one << false;
    const QString file = m_files.filePath(QStringLiteral("local page.html"));
    // The view is given the plain path but must show the file address made from it.
    QTest::newRow("a page from a file, by its file address")
        << file << QUrl::fromLocalFile(file).toString() << false;
    const QString slow = m_server.url(QStringLiteral("/slow")).toString();
    QTest::newRow("a page still loading") << slow << slow << true;
}

void tst_RendererEnds::Stopped_SaysSoWithTheAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QFETCH(bool, midLoad);
    QtWebView *view = NewView();
    QVERIFY(view);
    if (midLoad) {
        view->Navigate(address);
        // The title comes in the first chunk while the body keeps coming, so the view is still
        // busy here.
        QTRY_COMPARE_WITH_TIMEOUT(view->LocationName(), QStringLiteral("Slow"), 10000);
        QVERIFY(view->Busy());
    } else {
        QVERIFY(NavigateAndWait(view, address));
    }
    QCOMPARE(m_begun, 1);
    // One load has begun. It is complete only for rows not taken mid-load.
    QCOMPARE(m_completed, midLoad ? 0 : 1);
    QVERIFY(KillAndWaitStopped(view));

    StoppedPage *stopped = Stopped(view);
    QCOMPARE(stopped->lblStopped->text(), QStringLiteral("This page stopped working"));
    QCOMPARE(stopped->Address(), shown);
    QVERIFY(stopped->cmdReload->isVisible());
    // It lies over the page, where the person looks.
    QWidget *atCentre = view->childAt(view->rect().center());
    QVERIFY(atCentre == stopped || stopped->isAncestorOf(atCentre));
    QCOMPARE(m_status.last(), QStringLiteral("This page stopped working"));
    // A load in flight has ended with its pair, and nothing calls it done.
    QCOMPARE(m_completed, m_begun);
    QVERIFY(!view->Busy());
    // An ended load must not be reported as a finished one.
    if (midLoad)
        QVERIFY(!m_status.contains(QStringLiteral("Done")));
    // The view still names the page the person was on.
    QCOMPARE(view->LocationURL(), shown);
}

void tst_RendererEnds::Stopped_ThePersonBringsThePageBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the Reload key on the page") << "reload key";
    QTest::newRow("the window's Refresh") << "refresh";
    QTest::newRow("Back") << "back";
    QTest::newRow("an address") << "navigate";
}

void tst_RendererEnds::Stopped_ThePersonBringsThePageBack()
{
    QFETCH(QString, how);
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/one")).toString()));
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/two")).toString()));
    QVERIFY(KillAndWaitStopped(view));
    // Killing the renderer itself must not have fetched /two again.
    QCOMPARE(m_server.requestCount(QStringLiteral("/two")), 1);

    // Made after the kill, so only the completion from bringing the page back is counted.
    QSignalSpy done(view, &WebView::DownloadComplete);
    QString expected = QStringLiteral("Two");
    if (how == QLatin1String("reload key")) {
        QTest::mouseClick(Stopped(view)->cmdReload, Qt::LeftButton);
    } else if (how == QLatin1String("refresh")) {
        view->Refresh();
    } else if (how == QLatin1String("back")) {
        view->GoBack();
        expected = QStringLiteral("One");
    } else {
        view->Navigate(m_server.url(QStringLiteral("/sentinel")).toString());
        expected = QStringLiteral("Sentinel");
    }
    QVERIFY(done.wait(10000));
    QUOR_WAIT_TITLE(view, expected);
    QVERIFY(!Stopped(view)->Showing());
    // Reload and Refresh must fetch /two from the server again, so its count goes from 1 to 2.
    if (expected == QLatin1String("Two"))
        QCOMPARE(m_server.requestCount(QStringLiteral("/two")), 2);
    QCOMPARE(m_completed, m_begun);
    QCOMPARE(m_status.last(), QStringLiteral("Done"));
    // The page lives again: it runs script and can be stopped once more.
    QVERIFY(KillAndWaitStopped(view));
}

void tst_RendererEnds::Stopped_NeverReloadsOnItsOwn()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/one")).toString()));
    // Each round refreshes /one once, so after round n the server has seen n requests for it,
    // counting the first load.
    for (int round = 1; round <= 3; ++round) {
        QVERIFY(KillAndWaitStopped(view));
        // Whatever the engine had on its way has reached the server once another view's page
        // has come from it.
        auto other = NewShownView(&m_dialogs);
        QVERIFY(other);
        QVERIFY(NavigateAndWait(other.get(), m_server.url(QStringLiteral("/sentinel")).toString()));
        QCOMPARE(m_server.requestCount(QStringLiteral("/one")), round);
        // The page still says it stopped, so the view has not reloaded it on its own.
        QVERIFY(Stopped(view)->Showing());
        other.reset();
        view->Refresh();
        QUOR_WAIT_TITLE(view, QStringLiteral("One"));
        QTRY_VERIFY(!view->Busy());
    }
}

void tst_RendererEnds::Stopped_PopupSaysSoToo()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    connect(view, &WebView::NewWindow2, this,
            [](const WindowRequest &, WindowAnswer *answer) { answer->cancel = false; });
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/opener")).toString()));
    QTRY_COMPARE(view->OpenedWindowCount(), 1);
    QWidget *popup = view->OpenedWindows().first();
    QTRY_COMPARE(popup->windowTitle(), QStringLiteral("Two"));
    // The window shares its opener's renderer: both go, and both say so.
    QVERIFY(KillAndWaitStopped(view));
    // The popup's StoppedPage may come later than the opener's, so this waits for it.
    QTRY_VERIFY(Stopped(popup) && Stopped(popup)->isVisible());
    QCOMPARE(Stopped(popup)->Address(), m_server.url(QStringLiteral("/two")).toString());
    // The popup window stays open after its page stops.
    QCOMPARE(view->OpenedWindowCount(), 1);
    // Reloading the opener brings only the opener back; the popup is not checked again.
    QTest::mouseClick(Stopped(view)->cmdReload, Qt::LeftButton);
    QUOR_WAIT_TITLE(view, QStringLiteral("Opener"));
    QTRY_VERIFY(!Stopped(view)->Showing());
}

QTEST_MAIN(tst_RendererEnds)
#include "tst_RendererEnds.moc"
