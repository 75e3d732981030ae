#include "HttpServer.h"
#include "WebViewTestKit.h"

#include "webview/PermissionBar.h"

#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>

// What today's pages ask of the browser, on the real engine: to use the camera or the location
// (the person answers), to fill the screen, to show a PDF, to be asked before they are left.
class tst_PageAsks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void Permission_AskedRememberedForgotten_data();
    void Permission_AskedRememberedForgotten();
    void Permission_LocalPageRefusedUnasked();
    void Permission_QuestionGoesWithThePage();

    void LeavePage_data();
    void LeavePage();

    void FullScreen_EnterAndLeave_data();
    void FullScreen_EnterAndLeave();

    void Pdf_ShownInPlace_data();
    void Pdf_ShownInPlace();

private:
    QtWebView *NewView();
    QUrl Asking(const QString &script) const;
    PermissionBar *Bar() const { return m_view->findChild<PermissionBar *>(); }
    bool Answer(const QString &button);
    bool ForgetByPageMenu();

    HttpServer m_server;
    FakeViewDialogs m_dialogs;
    std::unique_ptr<QtWebView> m_view;
    std::unique_ptr<DialogWatchdog> m_watchdog;
    QTemporaryDir m_tmp;
};

namespace {

const QString kBox = QStringLiteral(
    "style=\"position:absolute;left:100px;top:100px;width:200px;height:60px;display:block\"");
const QPoint kInBox(150, 130);

QString QueryValue(const HttpServer::Request &r, const QString &key)
{
    return QUrlQuery(QUrl(r.path).query()).queryItemValue(key, QUrl::FullyDecoded);
}

HttpServer::Response Typed(const QByteArray &type, const QByteArray &body)
{
    HttpServer::Response r;
    r.headers = {{"Content-Type", type}};
    r.body = body;
    return r;
}

QByteArray PdfBytes(const QString &words)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(words);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), words);
    }
    return buffer.data();
}

} // namespace

void tst_PageAsks::initTestCase()
{
    QVERIFY(m_server.isListening());
    QVERIFY(m_tmp.isValid());
    // /ask?script=S: runs S once the page has loaded; S tells what happened by the title.
    m_server.route(QStringLiteral("/ask"), [](const HttpServer::Request &r) {
        return Typed("text/html; charset=utf-8",
                     HttpServer::Page(QStringLiteral("asking"),
                                      QStringLiteral("<script>%1</script>")
                                          .arg(QueryValue(r, QStringLiteral("script")))));
    });
    m_server.html(QStringLiteral("/other"), HttpServer::Page(QStringLiteral("Other")));
    // A field to type into, and a page that asks before it is left once something is typed.
    m_server.html(QStringLiteral("/form"),
                  HttpServer::Page(QStringLiteral("Form"),
                                   QStringLiteral("<input id=\"i\" %1 "
                                                  "onfocus=\"document.title='typed:'+this.value\" "
                                                  "oninput=\"document.title='typed:'+this.value\">"
                                                  "<script>if (location.search == '?ask') "
                                                  "addEventListener('beforeunload', function (e) {"
                                                  " e.preventDefault(); e.returnValue = ''; });"
                                                  "</script>")
                                       .arg(kBox)));
    // A box that fills the screen when clicked; ?leave: it leaves by itself a moment later.
    m_server.html(
        QStringLiteral("/full"),
        HttpServer::Page(
            QStringLiteral("Full"),
            QStringLiteral("<div id=\"d\" %1 onclick=\"this.requestFullscreen().then(function () {"
                           " document.title = 'full';"
                           " if (location.search == '?leave') setTimeout(function () {"
                           " document.exitFullscreen(); }, 500); },"
                           " function (e) { document.title = 'refused'; })\">go</div>"
                           "<script>document.addEventListener('fullscreenchange', function () {"
                           " if (!document.fullscreenElement) document.title = 'left'; });"
                           "</script>")
                .arg(kBox)));
    m_server.route(QStringLiteral("/doc.pdf"),
                   Typed("application/pdf", PdfBytes(QStringLiteral("Quorum PDF"))));
    m_server.route(QStringLiteral("/damaged.pdf"),
                   Typed("application/pdf", QByteArray("%PDF-1.4\nnot really a document")));
    m_server.route(QStringLiteral("/empty.pdf"), Typed("application/pdf", QByteArray()));
    m_server.html(QStringLiteral("/pdflink"),
                  HttpServer::Page(QStringLiteral("PDF Link"),
                                   QStringLiteral("<a href=\"/doc.pdf\" %1>doc</a>").arg(kBox)));
    QFile local(m_tmp.filePath(QStringLiteral("local.pdf")));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write(PdfBytes(QStringLiteral("Local PDF")));
}

void tst_PageAsks::init()
{
    m_dialogs = FakeViewDialogs();
    m_watchdog = std::make_unique<DialogWatchdog>();
}

void tst_PageAsks::cleanup()
{
    m_view.reset();
    QVERIFY2(m_watchdog->closed.isEmpty(), qPrintable(m_watchdog->closed.join(u',')));
    m_watchdog.reset();
}

QtWebView *tst_PageAsks::NewView()
{
    m_view = NewShownView(&m_dialogs);
    return m_view.get();
}

QUrl tst_PageAsks::Asking(const QString &script) const
{
    QUrl url = m_server.url(QStringLiteral("/ask"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("script"), script);
    url.setQuery(query);
    return url;
}

bool tst_PageAsks::Answer(const QString &button)
{
    for (QPushButton *b : Bar()->findChildren<QPushButton *>())
        if (b->text() == button) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    return false;
}

bool tst_PageAsks::ForgetByPageMenu()
{
    QWidget *target = InputTarget(m_view.get());
    if (!target)
        return false;
    QMenu *menu = nullptr;
    const auto menuShown = [&] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            QTest::mouseClick(target, Qt::RightButton, {}, QPoint(400, 400));
        return menu != nullptr;
    };
    QElapsedTimer timer;
    timer.start();
    while (!menuShown()) {
        if (timer.hasExpired(10000))
            return false;
        QTest::qWait(50);
    }
    QAction *forget = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QLatin1String("Forget permissions"))
            forget = a;
    if (forget)
        forget->trigger();
    menu->close();
    return forget != nullptr;
}

void tst_PageAsks::Permission_AskedRememberedForgotten_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");

    const QString notify = QStringLiteral(
        "Notification.requestPermission().then(function (p) { document.title = 'r:' + p; })");
    // Without a source of positions an allowed request still fails (or runs out of time), but
    // not as refused.
    const QString where = QStringLiteral(
        "navigator.geolocation.getCurrentPosition(function () { document.title = 'r:allowed'; },"
        " function (e) { document.title = e.code == 1 ? 'r:denied' : 'r:allowed'; },"
        " {timeout: 2000})");
    QTest::newRow("notifications, allowed") << notify << "wants to show notifications."
                                            << "Allow"
                                            << "r:granted";
    QTest::newRow("notifications, blocked") << notify << "wants to show notifications."
                                            << "Block"
                                            << "r:denied";
    QTest::newRow("location, allowed") << where << "wants to use your location."
                                       << "Allow"
                                       << "r:allowed";
    QTest::newRow("location, blocked") << where << "wants to use your location."
                                       << "Block"
                                       << "r:denied";
}

void tst_PageAsks::Permission_AskedRememberedForgotten()
{
    QFETCH(QString, script);
    QFETCH(QString, question);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QtWebView *view = NewView();
    QVERIFY(view);
    const QString site = m_server.url(QString()).toString(QUrl::StripTrailingSlash);

    // Asked, naming the site; the page waits for the answer.
    QVERIFY(NavigateAndWait(view, Asking(script).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(Bar()->isVisible(), 10000);
    QCOMPARE(Bar()->Question(), site + u' ' + question);
    QCOMPARE(view->LocationName(), QStringLiteral("asking"));
    QVERIFY(Answer(button));
    QUOR_WAIT_TITLE(view, title);
    QVERIFY(!Bar()->isVisible());

    // Asked again, the site gets the same answer without a question.
    QVERIFY(NavigateAndWait(view, Asking(script).toString()));
    QUOR_WAIT_TITLE(view, title);
    QVERIFY(!Bar()->isVisible());

    // Forgotten from the page's menu: the site asks again. Left unanswered, the question goes
    // with the page.
    QVERIFY(ForgetByPageMenu());
    QVERIFY(NavigateAndWait(view, Asking(script).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(Bar()->isVisible(), 10000);
    QCOMPARE(view->LocationName(), QStringLiteral("asking"));
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/other")).toString()));
    QTRY_VERIFY(!Bar()->isVisible());
    QVERIFY(m_dialogs.asked.isEmpty());
}

void tst_PageAsks::Permission_LocalPageRefusedUnasked()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    const QString path = m_tmp.filePath(QStringLiteral("asks.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<title>local</title><script>"
               "navigator.geolocation.getCurrentPosition(function () { document.title = 'yes'; },"
               " function (e) { document.title = 'code:' + e.code; });</script>");
    file.close();
    QVERIFY(NavigateAndWait(view, path));
    QUOR_WAIT_TITLE(view, QStringLiteral("code:1"));
    QVERIFY(!Bar()->isVisible());
}

void tst_PageAsks::Permission_QuestionGoesWithThePage()
{
    // Two requests of the same site and kind are one question; both get its answer.
    QtWebView *view = NewView();
    QVERIFY(view);
    const QString twice = QStringLiteral(
        "var n = 0; function told(p) { if (++n == 2) document.title = 'both:' + p; }"
        "Notification.requestPermission().then(told);"
        "Notification.requestPermission().then(told);");
    QVERIFY(NavigateAndWait(view, Asking(twice).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(Bar()->isVisible(), 10000);
    QVERIFY(Answer(QStringLiteral("Block")));
    QUOR_WAIT_TITLE(view, QStringLiteral("both:denied"));
    QVERIFY(!Bar()->isVisible());
    QVERIFY(ForgetByPageMenu());
}

void tst_PageAsks::LeavePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("typed"); // the person typed into the page first
    QTest::addColumn<bool>("leave"); // the person's answer, if asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");

    QTest::newRow("asks, the person stays") << "/form?ask" << true << false << true << false;
    QTest::newRow("asks, the person leaves") << "/form?ask" << true << true << true << true;
    // The engine lets a page ask only once the person has done something in it.
    QTest::newRow("asks, nothing typed") << "/form?ask" << false << false << false << true;
    QTest::newRow("no question") << "/form" << true << false << false << true;
}

void tst_PageAsks::LeavePage()
{
    QFETCH(QString, page);
    QFETCH(bool, typed);
    QFETCH(bool, leave);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    m_dialogs.confirmAnswer = leave;
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(page).toString()));
    if (typed) {
        QTRY_VERIFY_WITH_TIMEOUT(ClickAt(view, kInBox, QStringLiteral("typed:")), 10000);
        QTest::keyClicks(InputTarget(view), QStringLiteral("abc"));
        QUOR_WAIT_TITLE(view, QStringLiteral("typed:abc"));
    }
    QSignalSpy agreed(view, &WebView::CloseAgreed);
    QSignalSpy refused(view, &WebView::CloseRefused);
    view->RequestClose();
    QTRY_VERIFY_WITH_TIMEOUT(agreed.size() + refused.size() > 0, 10000);
    QCOMPARE(agreed.size(), closes ? 1 : 0);
    QCOMPARE(refused.size(), closes ? 0 : 1);
    QCOMPARE(m_dialogs.AskedStartingWith(QStringLiteral("Confirm:")).size(), asked ? 1 : 0);
    if (!closes) {
        // The page stays as it was, with what was typed; the next close asks again.
        QCOMPARE(view->LocationName(), QStringLiteral("typed:abc"));
        QTest::keyClicks(InputTarget(view), QStringLiteral("d"));
        QUOR_WAIT_TITLE(view, QStringLiteral("typed:abcd"));
        m_dialogs.confirmAnswer = true;
        view->RequestClose();
        QTRY_COMPARE_WITH_TIMEOUT(agreed.size(), 1, 10000);
        QCOMPARE(m_dialogs.AskedStartingWith(QStringLiteral("Confirm:")).size(), 2);
    }
}

void tst_PageAsks::FullScreen_EnterAndLeave_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("key"); // 0: the page leaves by itself
    QTest::newRow("Esc") << "/full" << int(Qt::Key_Escape);
    QTest::newRow("F11") << "/full" << int(Qt::Key_F11);
    QTest::newRow("the page leaves") << "/full?leave" << 0;
}

void tst_PageAsks::FullScreen_EnterAndLeave()
{
    QFETCH(QString, page);
    QFETCH(int, key);
    QtWebView *view = NewView();
    QVERIFY(view);
    QWidget *engineView = nullptr;
    for (QWidget *w : view->findChildren<QWidget *>())
        if (!engineView && w->inherits("QWebEngineView"))
            engineView = w;
    QVERIFY(engineView);
    QVERIFY(NavigateAndWait(view, m_server.url(page).toString()));
    QTRY_VERIFY_WITH_TIMEOUT(ClickAt(view, kInBox, QStringLiteral("full")), 10000);
    // The page alone fills a window of its own; the view's window keeps its place and size.
    QWidget *full = engineView->window();
    QVERIFY(full != view->window());
    QCOMPARE(full->objectName(), QStringLiteral("PageFullScreen"));
    QTRY_VERIFY(full->isFullScreen());
    QCOMPARE(view->size(), QSize(800, 600));
    QVERIFY(full->findChild<QLabel *>(QStringLiteral("FullScreenHint"))->isVisible());
    if (key != 0) {
        // The keys are the full-screen window's, which takes them once it has the keyboard and
        // the page has settled there: pressed until that window has gone.
        QPointer<QWidget> fullWindow = full;
        QTRY_VERIFY(full->isActiveWindow());
        const auto press = [&] {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == fullWindow ? focus : fullWindow.data(),
                            Qt::Key(key));
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!fullWindow || press(), 10000);
    } else {
        // The page left by itself, and knows it.
        QUOR_WAIT_TITLE(view, QStringLiteral("left"));
    }
    QTRY_COMPARE(engineView->window(), view->window());
    QCOMPARE(engineView->parentWidget(), view);
    QTRY_COMPARE(engineView->size(), view->size());
    // Whatever the view does next, it does on its page as before.
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/other")).toString()));
    QUOR_WAIT_TITLE(view, QStringLiteral("Other"));
}

void tst_PageAsks::Pdf_ShownInPlace_data()
{
    QTest::addColumn<QString>("address"); // "local" for the local file
    QTest::addColumn<bool>("click"); // reached by a link's click
    QTest::addColumn<QString>("title"); // the document's own, once the viewer shows it
    QTest::newRow("typed") << "/doc.pdf" << false << "Quorum PDF";
    QTest::newRow("link") << "/pdflink" << true << "Quorum PDF";
    QTest::newRow("local file") << "local" << false << "Local PDF";
    QTest::newRow("damaged") << "/damaged.pdf" << false << "";
    QTest::newRow("empty") << "/empty.pdf" << false << "";
}

void tst_PageAsks::Pdf_ShownInPlace()
{
    QFETCH(QString, address);
    QFETCH(bool, click);
    QFETCH(QString, title);
    QtWebView *view = NewView();
    QVERIFY(view);
    const QString target = address == QLatin1String("local")
        ? m_tmp.filePath(QStringLiteral("local.pdf"))
        : m_server.url(address).toString();
    QVERIFY(NavigateAndWait(view, target));
    QString shown = target;
    if (click) {
        m_server.clearRequests();
        // A page takes clicks a little after its load: clicked until the link is followed.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(QStringLiteral("/doc.pdf"))
                                     || (ClickAt(view, kInBox, QString()), false),
                                 10000);
        shown = m_server.url(QStringLiteral("/doc.pdf")).toString();
    }
    // In the window, not offered for saving.
    QTRY_COMPARE_WITH_TIMEOUT(
        view->LocationURL(),
        address == QLatin1String("local") ? QUrl::fromLocalFile(shown).toString() : shown, 10000);
    if (!title.isEmpty())
        QUOR_WAIT_TITLE(view, title);
    QVERIFY(!view->Busy() || QTest::qWaitFor([view] { return !view->Busy(); }, 10000));
    QVERIFY2(m_dialogs.AskedStartingWith(QStringLiteral("SaveFileName:")).isEmpty(),
             qPrintable(m_dialogs.asked.join(u',')));
    // The view is still alive and goes on.
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/other")).toString()));
    QUOR_WAIT_TITLE(view, QStringLiteral("Other"));
}

QTEST_MAIN(tst_PageAsks)
#include "tst_PageAsks.moc"
