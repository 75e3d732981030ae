#include "HttpServer.h"
#include "WebViewTestKit.h"

#include <QImage>

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>
#include <QUrlQuery>

// Catches what the view hands to the desktop (mailto:) instead of starting a mail program.
class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    // QDesktopServices::setUrlHandler is given this slot's name as a string, so the name must stay
    // Open. Each call appends, so several mailto openings show up as several entries, in order.
    void Open(const QUrl &url) { urls << url; }

public:
    // Every URL handed over, in arrival order; Mailto compares their string forms with the row's
    // expected list.
    QList<QUrl> urls;
};

// The real engine view on pages from 127.0.0.1: the events it raises, the commands it runs and
// what it does by itself.
class tst_QtWebView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test: stops the whole run if the server or the scratch folder is
    // unusable, then registers the routes the tests share.
    void initTestCase();
    // Runs before each test function, and before each data row of the data-driven ones.
    void init();
    // Runs after each test function or row; the view goes before the watchdog is judged.
    void cleanup();

    void StatusText_LinkUnderPointer();
    void StatusText_LoadStartAndDone();
    void TitleChange_AfterTheLoad();
    void CommandState_FirstAndAfterMoves();
    // Each _data slot adds rows with QTest::newRow; QtTest then runs the matching test once per
    // row, with init and cleanup around each run.
    void LoadEvents_data();
    void LoadEvents();
    void LoadEvents_ViewDestroyedMidLoad();
    void LocalPage_KeepsItsOwnButReadsNoOtherFile();
    void LocalPage_BackAndForthWithTheWeb_data();
    void LocalPage_BackAndForthWithTheWeb();
    void ViewSource_BackAndForth_data();
    void ViewSource_BackAndForth();
    void Busy_FromTheRequestToTheEnd_data();
    void Busy_FromTheRequestToTheEnd();
    void Navigate_data();
    void Navigate();
    void Mailto_data();
    void Mailto();
    void GoHome_StartPageSearches();
    void GoSearch_OpensSearchPage();
    void ExecWB_NoPage_data();
    void ExecWB_NoPage();
    void ExecWB_SaveAs_data();
    void ExecWB_SaveAs();
    void ExecWB_PrintUsesPageSetup();
    void ExecWB_PrintCancelled();
    void ExecWB_ViewClosedWhilePrinting();
    void ExecWB_Editing();
    void ScriptDialogs_data();
    void ScriptDialogs();
    void ScriptDialogs_ALoopCanBeStopped();
    void Authentication_data();
    void Authentication();
    void CertificateProblem_data();
    void CertificateProblem();
    void FileDownload_data();
    void FileDownload();

private:
    // Replaces any earlier view. The pointer returned stays valid only until m_view is reset or
    // NewView is called again.
    QtWebView *NewView();
    // The search page on the test server; "%s" stands for the words.
    QString SearchPage() const
    {
        // The %1 is the server's port; %s is left in for the view to fill with the words, so a
        // search with no words requests /find?q= and "two words" requests /find?q=two%20words.
        return QStringLiteral("http://127.0.0.1:%1/find?q=%s").arg(m_server.port());
    }

    // One server for the whole run: routes added in initTestCase hold for every test, and
    // LocalPage_BackAndForthWithTheWeb registers /webpage again on each of its rows.
    HttpServer m_server;
    // Reset to a default-constructed value in init, so answers a test sets (saveAs, stopAt,
    // authUser and the like) and its asked list never carry into the next test.
    FakeViewDialogs m_dialogs;
    // Owner of the view under test. cleanup resets it, and some tests reset it earlier to see what
    // happens when the view goes away mid-load or mid-print.
    std::unique_ptr<QtWebView> m_view;
    // Fresh for each test; cleanup fails the test if its closed list holds any entry, and names
    // every entry in the failure message.
    std::unique_ptr<DialogWatchdog> m_watchdog;
    // Lives for the whole run; Navigate and ViewSource_BackAndForth write their local pages into
    // it.
    QTemporaryDir m_tmp;
};

// Where the element a test points at or clicks sits on a page, and a point inside it.
static const QString kBox = QStringLiteral(
    "style=\"position:absolute;left:100px;top:100px;width:200px;height:60px;display:block\"");
// Inside the kBox area: 100 <= 150 < 300 across and 100 <= 130 < 160 down, so a click or pointer
// move here lands on the styled element.
static const QPoint kInBox(150, 130);

// Wraps a body as an HTML response with a UTF-8 content type. status defaults to 200; /missing
// passes 404 and the log-in route 401.
static HttpServer::Response HtmlPage(const QByteArray &body, int status = 200)
{
    HttpServer::Response r;
    r.status = status;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = body;
    return r;
}

// Parses the query part of the request path and returns the value fully decoded, so
// /page?title=Target gives "Target" and a percent-encoded script comes back as plain script text.
// A missing key gives an empty string.
static QString QueryValue(const HttpServer::Request &r, const QString &key)
{
    return QUrlQuery(QUrl(r.path).query()).queryItemValue(key, QUrl::FullyDecoded);
}

void tst_QtWebView::initTestCase()
{
    // Without a listening server or a usable temporary folder no test can run, and a failed
    // QVERIFY here ends the whole case.
    QVERIFY(m_server.isListening());
    QVERIFY(m_tmp.isValid());
    // /page?title=T: a page titled T.
    m_server.route(QStringLiteral("/page"), [](const HttpServer::Request &r) {
        // Built per request, so each title asked for in the query becomes the page's title, e.g.
        // /page?title=A gives a page titled A.
        return HtmlPage(HttpServer::Page(QueryValue(r, QStringLiteral("title")),
                                         QStringLiteral("<p>Page text</p>")));
    });
    // A page with a part of its own, as a complete save keeps beside it.
    m_server.route(QStringLiteral("/dressed"),
                   HtmlPage(HttpServer::Page(
                       QStringLiteral("Saved Page"), QStringLiteral("<p>Page <b>words</b></p>"),
                       QStringLiteral("<link rel=stylesheet href=/look.css>"))));
    // Sent as text/css so the engine applies it as a style sheet; it is the part that a complete
    // save keeps in the parts folder ExecWB_SaveAs looks for.
    HttpServer::Response look;
    look.headers = {{"Content-Type", "text/css"}};
    look.body = "p { color: #202080 }";
    m_server.route(QStringLiteral("/look.css"), look);
    // Answers only after 5000 ms, long enough for tests to stop, supersede or destroy the load
    // while it waits.
    m_server.route(QStringLiteral("/slow"), [](const HttpServer::Request &) {
        HttpServer::Response r = HtmlPage(HttpServer::Page(QStringLiteral("Slow")));
        r.delayMs = 5000;
        return r;
    });
    // Still an HTML page, but with status 404; LoadEvents expects the same B, N, C sequence from
    // it as from a normal page.
    m_server.route(QStringLiteral("/missing"),
                   HtmlPage(HttpServer::Page(QStringLiteral("Missing")), 404));
    // The link covers the kBox area, so the pointer at kInBox is over it and
    // StatusText_LinkUnderPointer reads its address as the status text.
    m_server.html(QStringLiteral("/links"),
                  HttpServer::Page(QStringLiteral("Links"),
                                   QStringLiteral("<a href=\"/page?title=Target\" style=\"position:"
                                                  "absolute;left:100px;top:100px;width:200px;"
                                                  "height:60px;display:block\">target</a>")));
    // Hovering sets the title to Armed, which lets Mailto confirm the pointer reached the link
    // before it clicks.
    m_server.html(
        QStringLiteral("/mailtolink"),
        HttpServer::Page(QStringLiteral("Mail"),
                         QStringLiteral("<a href=\"mailto:clicked@example.invalid\" "
                                        "onmouseover=\"document.title='Armed'\" "
                                        "style=\"position:absolute;left:100px;top:100px;"
                                        "width:200px;height:60px;display:block\">mail</a>")));
    // Moves to a mailto address with no click at all, then sets the title to tried, so the test
    // knows the script ran past that line.
    m_server.html(QStringLiteral("/mailscript"),
                  HttpServer::Page(QStringLiteral("Mail"),
                                   QStringLiteral("<script>location = 'mailto:script@example."
                                                  "invalid'; document.title = 'tried'</script>")));
    // One click tries five mailto addresses in a row (rider0 to rider4); the rider row expects the
    // person to be asked only about the first.
    m_server.html(
        QStringLiteral("/mailrider"),
        HttpServer::Page(QStringLiteral("Mail"),
                         QStringLiteral("<div onmouseover=\"document.title='Armed'\" "
                                        "onclick=\"for (var i = 0; i < 5; ++i) location = "
                                        "'mailto:rider' + i + '@example.invalid'\" "
                                        "style=\"position:absolute;left:100px;top:100px;"
                                        "width:200px;height:60px\">mail</div>")));
    // The field reports that it has the focus, then what it holds.
    m_server.html(QStringLiteral("/edit"),
                  HttpServer::Page(QStringLiteral("Edit"),
                                   QStringLiteral("<input id=\"i\" %1 "
                                                  "onfocus=\"document.title='v:'+this.value\" "
                                                  "oninput=\"document.title='v:'+this.value\">")
                                       .arg(kBox)));
    // Retitled by its script twice, a while after its load.
    m_server.html(QStringLiteral("/retitle"),
                  HttpServer::Page(QStringLiteral("First"),
                                   QStringLiteral("<script>setTimeout(function () {"
                                                  " document.title = 'Later 1';"
                                                  " document.title = 'Later 2'; }, 1000);"
                                                  "</script>")));
    m_server.html(QStringLiteral("/copy"),
                  HttpServer::Page(QStringLiteral("Copy"),
                                   QStringLiteral("<p %1 onclick=\"document.title='clicked'\">"
                                                  "Selectable words</p>")
                                       .arg(kBox)));
    // /dialogs?script=S: runs S on load; S reports through the title.
    m_server.route(QStringLiteral("/dialogs"), [](const HttpServer::Request &r) {
        return HtmlPage(HttpServer::Page(
            QStringLiteral("before"),
            QStringLiteral("<script>%1</script>").arg(QueryValue(r, QStringLiteral("script")))));
    });
    // /<folder>/auth?realm=R: basic log-in as quor/secret. The engine offers a log-in again,
    // unasked, to the same folder, so each case has a folder of its own.
    const auto auth = [](const HttpServer::Request &r) {
        // Compares against the exact Basic header for quor:secret, Base64-encoded; any other
        // value, or no header at all, gets the 401 below.
        if (r.header("Authorization") == "Basic " + QByteArray("quor:secret").toBase64())
            return HtmlPage(HttpServer::Page(QStringLiteral("Welcome")));
        // The realm comes from the request's query, so each case's log-in dialog names its own
        // realm, e.g. realm=Realm%20one gives Basic realm="Realm one".
        HttpServer::Response denied = HtmlPage(HttpServer::Page(QStringLiteral("Denied")), 401);
        denied.headers.append(
            {"WWW-Authenticate",
             "Basic realm=\"" + QueryValue(r, QStringLiteral("realm")).toUtf8() + '"'});
        return denied;
    };
    // Two folders, one handler: since the engine offers a log-in again to a folder it has seen,
    // each Authentication row uses a folder of its own.
    m_server.route(QStringLiteral("/one/auth"), auth);
    m_server.route(QStringLiteral("/two/auth"), auth);
    // The attachment disposition makes the engine take this as a download rather than a page; the
    // ten-byte body is what FileDownload reads back.
    HttpServer::Response file;
    file.headers = {{"Content-Type", "application/octet-stream"},
                    {"Content-Disposition", "attachment; filename=\"data.bin\""}};
    file.body = "0123456789";
    m_server.route(QStringLiteral("/data.bin"), file);
}

void tst_QtWebView::init()
{
    // Replaces the answers and the record of questions left by the previous test.
    m_dialogs = FakeViewDialogs();
    // A watchdog made per test, so closed entries from one test never fail another.
    m_watchdog = std::make_unique<DialogWatchdog>();
}

void tst_QtWebView::cleanup()
{
    // The view is destroyed before the check below, so whatever happens while it goes counts
    // toward this test.
    m_view.reset();
    // The failure message lists the recorded entries joined by commas.
    QVERIFY2(m_watchdog->closed.isEmpty(), qPrintable(m_watchdog->closed.join(u',')));
    m_watchdog.reset();
}

QtWebView *tst_QtWebView::NewView()
{
    // The view is given the shared fake dialogs, so every question it asks lands in m_dialogs.
    m_view = NewShownView(&m_dialogs);
    return m_view.get();
}

void tst_QtWebView::StatusText_LinkUnderPointer()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/links")).toString()));
    // Mouse events need a widget to go to, which may appear only once the page shows, so it is
    // polled.
    QTRY_VERIFY(InputTarget(view));
    // Connected after the load, so only status texts from the pointer moves below are seen.
    QSignalSpy status(view, &WebView::StatusTextChange);

    // Moves there (in two steps, so there is always a move to see) and reads the status text.
    const auto statusAfterMoveTo = [&](QPoint pos) {
        // The detour of (3,3) makes the second move a real change of position even when the
        // pointer already sits at pos.
        QTest::mouseMove(InputTarget(view), pos + QPoint(3, 3));
        QTest::mouseMove(InputTarget(view), pos);
        return status.isEmpty() ? QStringLiteral("<none>") : status.last().at(0).toString();
    };
    const QString link = m_server.url(QStringLiteral("/page?title=Target")).toString();
    // QTRY_COMPARE calls the lambda again on each try, so the moves repeat until the hover status
    // arrives.
    QTRY_COMPARE(statusAfterMoveTo(QPoint(150, 130)), link);
    // (600,450) is outside the box, so the status text must clear to an empty string.
    QTRY_COMPARE(statusAfterMoveTo(QPoint(600, 450)), QString());
}

void tst_QtWebView::StatusText_LoadStartAndDone()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    // Connected before navigating, so the text told at the start of the load is caught too.
    QSignalSpy status(view, &WebView::StatusTextChange);
    const QUrl url = m_server.url(QStringLiteral("/page?title=One"));
    QVERIFY(NavigateAndWait(view, url.toString()));

    QStringList texts;
    for (const auto &args : status)
        texts << args.at(0).toString();
    QVERIFY2(!texts.isEmpty(), "no status text at all");
    // "Done" must be the last text the load leaves behind.
    QCOMPARE(texts.last(), QStringLiteral("Done"));
    // The window takes a text beginning with "http" for a link under the pointer.
    for (const QString &t : texts)
        QVERIFY2(!t.startsWith(QLatin1String("http")), qPrintable(t));
    // The first text names the address being loaded, in a form that does not begin with http.
    QVERIFY2(texts.first().contains(url.toString()), qPrintable(texts.first()));
}

void tst_QtWebView::TitleChange_AfterTheLoad()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/retitle")).toString()));
    // Read before the spy exists, so the spy sees only the titles the page's timer sets about a
    // second later.
    QCOMPARE(view->LocationName(), QStringLiteral("First"));
    QSignalSpy titles(view, &WebView::TitleChange);
    // Ten seconds leaves room for the page's 1000 ms timer.
    QTRY_COMPARE_WITH_TIMEOUT(view->LocationName(), QStringLiteral("Later 2"), 10000);
    QTRY_VERIFY(!titles.isEmpty());
    // Each as LocationName() says it then; the last is the page's last.
    QCOMPARE(titles.last().at(0).toString(), QStringLiteral("Later 2"));
    for (const auto &args : std::as_const(titles))
        QVERIFY2(args.at(0).toString().startsWith(QLatin1String("Later")),
                 qPrintable(args.at(0).toString()));
    // A title change by script starts no load, so the view is idle.
    QVERIFY(!view->Busy());
}

// The last state told for each command.
static QMap<int, bool> LastStates(const QSignalSpy &spy)
{
    QMap<int, bool> out;
    for (const auto &args : spy)
        out[args.at(0).toInt()] = args.at(1).toBool();
    return out;
}

void tst_QtWebView::CommandState_FirstAndAfterMoves()
{
    // Built directly instead of through NewView, with an OffTheRecord profile, and the spy is
    // attached right after construction so the first states are not missed.
    m_view = std::make_unique<QtWebView>(&m_dialogs, QtWebProfile::Kind::OffTheRecord);
    QtWebView *view = m_view.get();
    QSignalSpy state(view, &WebView::CommandStateChange);
    // The first state comes by itself, once someone could have connected.
    QTRY_COMPARE(state.count(), 2);
    QMap<int, bool> expected {{WebView::CSC_NAVIGATEBACK, false},
                              {WebView::CSC_NAVIGATEFORWARD, false}};
    QCOMPARE(LastStates(state), expected);

    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=A")).toString()));
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=B")).toString()));
    expected[WebView::CSC_NAVIGATEBACK] = true;
    QTRY_COMPARE(LastStates(state), expected);
    // Taken after two pages: the first two states plus one for Back turning on, which the last
    // check below pins to 3.
    const qsizetype afterTwoPages = state.count();

    QSignalSpy done(view, &WebView::DownloadComplete);
    view->GoBack();
    // Waits for the load Back started before looking at the title and the states.
    QVERIFY(done.wait(10000));
    QUOR_WAIT_TITLE(view, QStringLiteral("A"));
    expected[WebView::CSC_NAVIGATEBACK] = false;
    expected[WebView::CSC_NAVIGATEFORWARD] = true;
    // After going back to A: nothing behind, B ahead.
    QTRY_COMPARE(LastStates(state), expected);

    view->GoForward();
    QUOR_WAIT_TITLE(view, QStringLiteral("B"));
    expected[WebView::CSC_NAVIGATEBACK] = true;
    expected[WebView::CSC_NAVIGATEFORWARD] = false;
    // After going forward to B: A behind, nothing ahead.
    QTRY_COMPARE(LastStates(state), expected);
    // Told on change only: two pages gave one "back on".
    QCOMPARE(afterTwoPages, 3);
}

// One value per way of starting the load LoadEvents measures; the switch there turns each into
// calls on the view.
enum class LoadCase {
    Normal,
    NotFound,
    RefusedPort,
    // Stop is called once the server has seen /slow, while its 5000 ms delay still runs.
    StopBeforeResponse,
    // A second Navigate replaces /slow while it waits; one DownloadComplete is expected for both
    // together.
    Superseded,
    Reload,
    SameAddress
};
// Lets LoadCase be used as a QTest data column.
Q_DECLARE_METATYPE(LoadCase)

void tst_QtWebView::LoadEvents_data()
{
    QTest::addColumn<LoadCase>("scenario");
    // B: DownloadBegin, N: NavigateComplete2, C: DownloadComplete
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("location"); // path on the server; "" for the refused port page

    QTest::newRow("normal page") << LoadCase::Normal << "BNC"
                                 << "/page?title=A";
    QTest::newRow("404 page") << LoadCase::NotFound << "BNC"
                              << "/missing";
    // Location "" selects the closed-port address; N is still expected there.
    QTest::newRow("refused port") << LoadCase::RefusedPort << "BNC"
                                  << "";
    // No N: the stopped load never enters a page, and the view stays at Start.
    QTest::newRow("stop before response") << LoadCase::StopBeforeResponse << "BC"
                                          << "/page?title=Start";
    // The location expected is B's, not /slow's.
    QTest::newRow("superseded by another") << LoadCase::Superseded << "BNC"
                                           << "/page?title=B";
    QTest::newRow("reload") << LoadCase::Reload << "BNC"
                            << "/page?title=Start";
    QTest::newRow("same address again") << LoadCase::SameAddress << "BNC"
                                        << "/page?title=Start";
}

void tst_QtWebView::LocalPage_KeepsItsOwnButReadsNoOtherFile()
{
    // A page saved to disk shows its own picture and one from the web, but its scripts cannot
    // read other files of the machine: not one beside it, not one elsewhere.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No route is added for /beacon; the test only looks at which /beacon paths the server was
    // asked for.
    const QString beacon = m_server.url(QStringLiteral("/beacon")).toString();
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::green);
    QVERIFY(pixel.save(dir.filePath(QStringLiteral("own.png"))));
    // A file beside the page that its scripts try to read; its contents must never reach the
    // server.
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("TOPSECRET");
    secret.close();
    // Each outcome loads an image from the beacon with its own query: own once the local picture
    // loads, remote for the web picture, read-... with the contents when a read succeeds,
    // refused-... when it throws or is rejected.
    const QString page
        = QStringLiteral("<img src='own.png' onload=\"new Image().src='%1?own'\">"
                         "<img src='%1?remote'>"
                         "<script>"
                         "function read(u, tag) {"
                         "  try { var x = new XMLHttpRequest(); x.open('GET', u, false); x.send();"
                         "        new Image().src = '%1?read-' + tag + '=' + "
                         "encodeURIComponent(x.responseText); }"
                         "  catch (e) { new Image().src = '%1?refused-' + tag; } }"
                         "read('file:///etc/hostname', 'elsewhere'); read('secret.txt', 'beside');"
                         "fetch('secret.txt').then(r => r.text())"
                         "  .then(t => { new Image().src = '%1?read-fetch=' + t; })"
                         "  .catch(() => { new Image().src = '%1?refused-fetch'; });"
                         "</script>")
              .arg(beacon);
    QFile html(dir.filePath(QStringLiteral("page.html")));
    QVERIFY(html.open(QIODevice::WriteOnly));
    html.write(HttpServer::Page(QStringLiteral("Local"), page));
    html.close();

    QtWebView *view = NewView();
    QVERIFY(view);
    // A plain path, not a file: URL, is given to Navigate.
    view->Navigate(html.fileName());
    // Waits for each expected beacon in turn; on failure the message lists every path requested so
    // far.
    for (const char *expected :
         {"own", "remote", "refused-elsewhere", "refused-beside", "refused-fetch"})
        QTRY_VERIFY2_WITH_TIMEOUT(m_server.wasRequested("/beacon?" + QString::fromLatin1(expected)),
                                  qPrintable(m_server.requestedPaths().join(", ")), 10000);
    // No read-... beacon may have arrived, for any of the three tries.
    for (const QString &path : m_server.requestedPaths())
        QVERIFY2(!path.contains(QLatin1String("read-")), qPrintable(path));
}

void tst_QtWebView::LocalPage_BackAndForthWithTheWeb_data()
{
    // In the script row the person never presses Back; the title column is read only in the person
    // row.
    QTest::addColumn<QString>("back"); // who goes back: "person" or "script"
    QTest::addColumn<QString>("title"); // where the person's Back goes
    // The person's Back returns to the local page they came from, and Forward to the web page;
    // the web page's own script cannot send the view to a local file.
    QTest::newRow("the person goes back") << "person"
                                          << "Local Start";
    QTest::newRow("the page's script goes back") << "script"
                                                 << "Web Page";
}

void tst_QtWebView::LocalPage_BackAndForthWithTheWeb()
{
    QFETCH(QString, back);
    QFETCH(QString, title);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Registered again on each row; the page's script goes back 300 ms after its load, and only
    // when its query is ?back.
    m_server.html(QStringLiteral("/webpage"),
                  HttpServer::Page(QStringLiteral("Web Page"),
                                   QStringLiteral("<script>if (location.search == '?back')"
                                                  " setTimeout(function () { history.back(); },"
                                                  " 300);</script>")));
    const QString local = dir.filePath(QStringLiteral("start.html"));
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The link fills the kBox area, and in the script row it carries ?back so the web page tries
    // to return to the local page on its own.
    file.write(QStringLiteral("<title>Local Start</title><a href=\"%1\" %2>web</a>")
                   .arg(m_server
                            .url(back == QLatin1String("script") ? QStringLiteral("/webpage?back")
                                                                 : QStringLiteral("/webpage"))
                            .toString(),
                        kBox)
                   .toUtf8());
    file.close();
    QtWebView *view = NewView();
    QVERIFY(view);
    // Navigates by the file's path, as a person would type it.
    QVERIFY(NavigateAndWait(view, local));
    QUOR_WAIT_TITLE(view, QStringLiteral("Local Start"));
    // While the title is not yet Web Page, the comma expression clicks the link and yields false,
    // so the macro clicks again on each try until the web page loads or 10 s pass.
    QTRY_VERIFY_WITH_TIMEOUT(view->LocationName() == QLatin1String("Web Page")
                                 || (ClickAt(view, kInBox, QString()), false),
                             10000);
    if (back == QLatin1String("person")) {
        view->GoBack();
        QUOR_WAIT_TITLE(view, title);
        // The engine may tell the entry's title before its address.
        QTRY_COMPARE(view->LocationURL(), QUrl::fromLocalFile(local).toString());
        view->GoForward();
        QUOR_WAIT_TITLE(view, QStringLiteral("Web Page"));
    } else {
        // Given time to try, the local page has not come back.
        QSignalSpy done(view, &WebView::DownloadComplete);
        // The wait's result is not checked: in this row no load is expected, it only gives the
        // script's history.back() time to act.
        done.wait(2000);
        QVERIFY(view->LocationName() != QLatin1String("Local Start"));
    }
}

void tst_QtWebView::ViewSource_BackAndForth_data()
{
    // "$PORT" and "$FILE" are replaced in the test; "$FILE" becomes the file: URL of shown.html in
    // the scratch folder.
    QTest::addColumn<QString>("page"); // "$PORT" filled in
    QTest::newRow("web page") << "http://127.0.0.1:$PORT/page?title=Shown";
    QTest::newRow("web page with a fragment") << "http://127.0.0.1:$PORT/page?title=Shown#part";
    QTest::newRow("local page") << "$FILE";
}

void tst_QtWebView::ViewSource_BackAndForth()
{
    // The source of the page shown is a page of its own in the history: Back returns to the
    // page, Forward to the source, and the page before stays where it was.
    QFETCH(QString, page);
    // Written on every row, though only the local row loads it.
    const QString file = m_tmp.filePath(QStringLiteral("shown.html"));
    QFile local(file);
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write(HttpServer::Page(QStringLiteral("Shown")));
    local.close();
    page.replace(QLatin1String("$PORT"), QString::number(m_server.port()));
    page.replace(QLatin1String("$FILE"), QUrl::fromLocalFile(file).toString());
    QtWebView *view = NewView();
    QVERIFY(view);
    // A page before, to prove later that the source entry leaves it one step behind the page.
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=Before")).toString()));
    QVERIFY(NavigateAndWait(view, page));
    QUOR_WAIT_TITLE(view, QStringLiteral("Shown"));
    // Later checks use the address as the view reports it rather than the string navigated to.
    const QString shown = view->LocationURL();
    QVERIFY(NavigateAndWait(view, QStringLiteral("view-source:") + shown));
    // The engine shows the source of the whole document: without the fragment.
    const QString source = QStringLiteral("view-source:") + shown.section(QLatin1Char('#'), 0, 0);
    // For the fragment row, section keeps everything before the first '#':
    // ...page?title=Shown#part becomes ...page?title=Shown.
    QTRY_COMPARE(view->LocationURL(), source);
    QVERIFY(view->LocationName().startsWith(QLatin1String("view-source:")));
    // The name must not end in a dangling ? or & left over from the query.
    QVERIFY2(!view->LocationName().endsWith(QLatin1Char('?'))
                 && !view->LocationName().endsWith(QLatin1Char('&')),
             qPrintable(view->LocationName()));
    // Back, Forward, Back, Back: the source entry sits right after the page, and Before stays one
    // step behind the page.
    view->GoBack();
    QUOR_WAIT_TITLE(view, QStringLiteral("Shown"));
    // The engine may tell the entry's title before its address.
    QTRY_COMPARE(view->LocationURL(), shown);
    view->GoForward();
    QTRY_COMPARE(view->LocationURL(), source);
    view->GoBack();
    QUOR_WAIT_TITLE(view, QStringLiteral("Shown"));
    view->GoBack();
    QUOR_WAIT_TITLE(view, QStringLiteral("Before"));
}

void tst_QtWebView::Busy_FromTheRequestToTheEnd_data()
{
    // How the new load starts; "jump" moves to a fragment of the page already shown.
    QTest::addColumn<QString>("how");
    QTest::newRow("navigate") << "navigate";
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("back") << "back";
    QTest::newRow("jump within the page") << "jump";
}

void tst_QtWebView::Busy_FromTheRequestToTheEnd()
{
    // The window reads Busy every few milliseconds to put the title in its caption; between
    // the request and the engine's own report of the load it must not read idle.
    QFETCH(QString, how);
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=First")).toString()));
    // /links is the current page, so the jump row goes to /links#part within the same document,
    // and Back has /page?title=First to return to.
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/links")).toString()));
    QVERIFY(!view->Busy());
    // Connected before the request so its completion cannot be missed.
    QSignalSpy complete(view, &WebView::DownloadComplete);
    if (how == QLatin1String("navigate"))
        view->Navigate(m_server.url(QStringLiteral("/page?title=Next")).toString());
    else if (how == QLatin1String("refresh"))
        view->Refresh();
    else if (how == QLatin1String("back"))
        view->GoBack();
    else
        view->Navigate(m_server.url(QStringLiteral("/links#part")).toString());
    // A jump loads nothing, so neither Busy nor a DownloadComplete is expected for it.
    if (how != QLatin1String("jump")) {
        // Checked right after the call, with no event-loop turn between, so the request itself
        // must set Busy.
        QVERIFY(view->Busy());
        QVERIFY(complete.wait(10000));
    }
    // Done, or nothing to load: idle again, and for good.
    QTRY_VERIFY(!view->Busy());
}

void tst_QtWebView::LoadEvents()
{
    QFETCH(LoadCase, scenario);
    QFETCH(QString, events);
    QFETCH(QString, location);

    QtWebView *view = NewView();
    QVERIFY(view);
    // Every row starts from this page; SameAddress navigates to it again.
    const QString start = m_server.url(QStringLiteral("/page?title=Start")).toString();
    QVERIFY(NavigateAndWait(view, start));

    QString seen;
    QStringList locationsAtN, namesAtN;
    // The handlers append a letter each in arrival order, so seen holds the sequence, e.g. "BNC"
    // for a normal page.
    connect(view, &WebView::DownloadBegin, this, [&] { seen += u'B'; });
    connect(view, &WebView::DownloadComplete, this, [&] { seen += u'C'; });
    // Records the address and name as the view tells them inside NavigateComplete2, checked once
    // the load is over.
    connect(view, &WebView::NavigateComplete2, this, [&] {
        seen += u'N';
        locationsAtN << view->LocationURL();
        namesAtN << view->LocationName();
    });
    QSignalSpy begin(view, &WebView::DownloadBegin);
    QSignalSpy complete(view, &WebView::DownloadComplete);

    // Used only by the refused-port row; an empty location in the data selects this address as the
    // expected one.
    const quint16 closedPort = HttpServer::ClosedPort();
    const QString closedUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort);
    switch (scenario) {
    case LoadCase::Normal:
        view->Navigate(m_server.url(QStringLiteral("/page?title=A")).toString());
        break;
    case LoadCase::NotFound:
        view->Navigate(m_server.url(QStringLiteral("/missing")).toString());
        break;
    case LoadCase::RefusedPort:
        view->Navigate(closedUrl);
        break;
    case LoadCase::StopBeforeResponse:
        view->Navigate(m_server.url(QStringLiteral("/slow")).toString());
        // Stop only after the server has the request, so the load is stopped while waiting for the
        // response.
        QVERIFY(begin.wait(10000));
        QTRY_VERIFY(m_server.wasRequested(QStringLiteral("/slow")));
        view->Stop();
        break;
    case LoadCase::Superseded:
        view->Navigate(m_server.url(QStringLiteral("/slow")).toString());
        // Supersedes only after /slow has begun, so two loads overlap.
        QVERIFY(begin.wait(10000));
        view->Navigate(m_server.url(QStringLiteral("/page?title=B")).toString());
        break;
    case LoadCase::Reload:
        view->Refresh();
        break;
    case LoadCase::SameAddress:
        view->Navigate(start);
        break;
    }
    // Exactly one completion, even when two Navigate calls overlap; ten seconds leaves room for
    // /slow.
    QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 10000);
    QCOMPARE(seen, events);
    QVERIFY(!view->Busy());

    // E.g. location "/page?title=A" expects the server's URL for it; "" expects the closed-port
    // address.
    const QString expectedUrl = location.isEmpty() ? closedUrl : m_server.url(location).toString();
    QCOMPARE(view->LocationURL(), expectedUrl);
    // Inside NavigateComplete2 the view already describes the page entered.
    for (const QString &atN : locationsAtN)
        QCOMPARE(atN, expectedUrl);
    // For Reload and SameAddress the page entered is Start again, so its name at N may rightly be
    // Start.
    if (expectedUrl != start)
        for (const QString &atN : namesAtN)
            QVERIFY2(atN != QLatin1String("Start"), "the name is still the old page's");
}

void tst_QtWebView::LoadEvents_ViewDestroyedMidLoad()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    QSignalSpy begin(view, &WebView::DownloadBegin);
    QSignalSpy complete(view, &WebView::DownloadComplete);
    // /slow keeps the load pending for 5000 ms, long enough to destroy the view in the middle.
    view->Navigate(m_server.url(QStringLiteral("/slow")).toString());
    QVERIFY(begin.wait(10000));
    m_view.reset();
    // Counted right after reset with no wait between, so the view must tell DownloadComplete while
    // it is destroyed.
    QCOMPARE(complete.count(), 1);
}

void tst_QtWebView::Navigate_data()
{
    QTest::addColumn<QString>("address"); // "$PORT" and "$DIR" filled in
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("location");

    // No scheme typed: the view must take the host and port as an http address.
    QTest::newRow("bare host with port and path") << "127.0.0.1:$PORT/page?title=Bare"
                                                  << "Bare"
                                                  << "http://127.0.0.1:$PORT/page?title=Bare";
    // Blanks in the path must survive from the typed path into the file: location.
    QTest::newRow("local file, blanks in the path") << "$DIR/dir with space/file one.html"
                                                    << "Local File"
                                                    << "file://$DIR/dir with space/file one.html";
    QTest::newRow("about:blank") << "about:blank"
                                 << "about:blank"
                                 << "about:blank";
    // The title the engine gives a source view drops the scheme of the address inside it.
    QTest::newRow("view-source") << "view-source:http://127.0.0.1:$PORT/page?title=VS"
                                 << "view-source:127.0.0.1:$PORT/page?title=VS"
                                 << "view-source:http://127.0.0.1:$PORT/page?title=VS";
}

void tst_QtWebView::Navigate()
{
    QFETCH(QString, address);
    QFETCH(QString, title);
    QFETCH(QString, location);
    const QString dir = m_tmp.path();
    // The scratch folder lasts the run, so mkpath may find the folder already made by an earlier
    // row.
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/dir with space")));
    QFile file(dir + QStringLiteral("/dir with space/file one.html"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(HttpServer::Page(QStringLiteral("Local File")));
    file.close();
    // The placeholders are replaced in all three columns.
    for (QString *s : {&address, &title, &location}) {
        s->replace(QLatin1String("$PORT"), QString::number(m_server.port()));
        s->replace(QLatin1String("$DIR"), dir);
    }

    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, address));
    QUOR_WAIT_TITLE(view, title);
    // Compared as QUrl rather than as strings, so a percent-encoded report of the blanks and the
    // blanks in the expected location compare equal.
    QCOMPARE(QUrl(view->LocationURL()), QUrl(location));
}

void tst_QtWebView::Mailto_data()
{
    // "typed" navigates to the address itself, "link" clicks it, "script" lets the page's script
    // try alone, "rider" has the click run a script.
    QTest::addColumn<QString>("how"); // typed, a link clicked, a script alone, a script on a click
    QTest::addColumn<bool>("yes"); // the person's answer when asked
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("opened");
    // Typed by the person: opened at once, with no question asked.
    QTest::newRow("typed") << "typed" << false << QStringList()
                           << QStringList {"mailto:typed@example.invalid"};
    QTest::newRow("link clicked, Yes")
        << "link" << true << QStringList {"OpenExternally:mailto:clicked@example.invalid"}
        << QStringList {"mailto:clicked@example.invalid"};
    QTest::newRow("link clicked, No")
        << "link" << false << QStringList {"OpenExternally:mailto:clicked@example.invalid"}
        << QStringList();
    // A script with no click behind it: nothing asked, nothing opened.
    QTest::newRow("a script alone reaches nothing")
        << "script" << true << QStringList() << QStringList();
    // One question for rider0; the other four addresses from the same click are neither asked
    // about nor opened.
    QTest::newRow("a script on a click asks once")
        << "rider" << true << QStringList {"OpenExternally:mailto:rider0@example.invalid"}
        << QStringList {"mailto:rider0@example.invalid"};
}

void tst_QtWebView::Mailto()
{
    QFETCH(QString, how);
    QFETCH(bool, yes);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, opened);
    UrlCatcher catcher;
    // Catches mailto in place of the desktop; the scope guard removes the handler even when a
    // check fails and the test returns early.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "Open");
    auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); });
    // The fake's answer when asked whether to open the address externally.
    m_dialogs.openExternally = yes;

    QtWebView *view = NewView();
    QVERIFY(view);
    // The typed row also loads /mailtolink, only to have a page before the address is typed.
    const QString page
        = m_server
              .url(how == QLatin1String("script")      ? QStringLiteral("/mailscript")
                       : how == QLatin1String("rider") ? QStringLiteral("/mailrider")
                                                       : QStringLiteral("/mailtolink"))
              .toString();
    QVERIFY(NavigateAndWait(view, page));
    // Connected after the first load, so the only NavigateComplete2 expected is the After page's.
    QSignalSpy nav(view, &WebView::NavigateComplete2);
    if (how == QLatin1String("typed")) {
        view->Navigate(QStringLiteral("mailto:typed@example.invalid"));
    } else if (how == QLatin1String("script")) {
        QUOR_WAIT_TITLE(view, QStringLiteral("tried"));
    } else {
        // Hovers until the title reads Armed, so the click below lands on the element.
        QTRY_VERIFY(PointAt(view, QPoint(150, 130), QStringLiteral("Armed")));
        QTest::mouseClick(InputTarget(view), Qt::LeftButton, {}, QPoint(150, 130));
    }
    // Waits for the expected count to arrive before moving on, first the opened URLs if any, else
    // the questions.
    if (!opened.isEmpty())
        QTRY_COMPARE(catcher.urls.size(), opened.size());
    else if (!asked.isEmpty())
        QTRY_COMPARE(m_dialogs.asked.size(), asked.size());
    // Whatever was still to come has come once the view has loaded a page after it.
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=After")).toString()));
    QCOMPARE(m_dialogs.asked, asked);
    QStringList got;
    for (const QUrl &u : catcher.urls)
        got << u.toString();
    // Compared as strings, in the order opened.
    QCOMPARE(got, opened);
    // The page stayed as it was until then.
    QCOMPARE(nav.count(), 1);
}

void tst_QtWebView::GoHome_StartPageSearches()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    // Set before GoHome, so the start page's search box submits to the test server.
    view->SetSearchPage(SearchPage());
    QSignalSpy done(view, &WebView::DownloadComplete);
    view->GoHome();
    QVERIFY(done.wait(10000));
    // The start page's own title; its address is the view's HomePage().
    QCOMPARE(view->LocationName(), QStringLiteral("QuorBrowser"));
    QCOMPARE(view->LocationURL(), view->HomePage());

    // The search box has the focus and submits to the view's search page. Keys reach the page
    // once it shows: its background is drawn then.
    QTRY_VERIFY(InputTarget(view));
    QTRY_COMPARE(view->grab().toImage().pixelColor(5, 5), QColor(0xf4, 0xf6, 0xf9));
    QTest::keyClicks(InputTarget(view), QStringLiteral("two words"));
    QTest::keyClick(InputTarget(view), Qt::Key_Return);
    // The space arrives percent-encoded in place of %s.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(QStringLiteral("/find?q=two%20words")), 10000);
}

void tst_QtWebView::GoSearch_OpensSearchPage()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    view->SetSearchPage(SearchPage());
    // Reads back exactly what was set, "%s" included.
    QCOMPARE(view->SearchPage(), SearchPage());
    QSignalSpy done(view, &WebView::DownloadComplete);
    view->GoSearch();
    QVERIFY(done.wait(10000));
    // No words: %s is replaced by nothing.
    QCOMPARE(m_server.requestedPaths().last(), QStringLiteral("/find?q="));
    // Words typed where an address goes are searched for on the same page.
    QVERIFY(NavigateAndWait(view, QStringLiteral("quokka facts")));
    QCOMPARE(m_server.requestedPaths().last(), QStringLiteral("/find?q=quokka%20facts"));
}

void tst_QtWebView::ExecWB_NoPage_data()
{
    // Command ids are passed as int, so a value outside the enum can be tried too.
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("result");
    QTest::newRow("save as") << int(WebView::OLECMDID_SAVEAS) << false;
    QTest::newRow("print") << int(WebView::OLECMDID_PRINT) << false;
    QTest::newRow("cut") << int(WebView::OLECMDID_CUT) << false;
    QTest::newRow("copy") << int(WebView::OLECMDID_COPY) << false;
    QTest::newRow("paste") << int(WebView::OLECMDID_PASTE) << false;
    QTest::newRow("select all") << int(WebView::OLECMDID_SELECTALL) << false;
    QTest::newRow("unknown command") << 99 << false;
    // Page setup needs no page: the choice waits for the next print.
    QTest::newRow("page setup") << int(WebView::OLECMDID_PAGESETUP) << true;
}

void tst_QtWebView::ExecWB_NoPage()
{
    QFETCH(int, command);
    QFETCH(bool, result);
    QtWebView *view = NewView();
    QVERIFY(view);
    // A fresh view that has loaded nothing.
    QCOMPARE(view->ExecWB(command, WebView::OLECMDEXECOPT_PROMPTUSER), result);
    // No page: nobody was asked for a file name or a printer.
    QVERIFY(m_dialogs.AskedStartingWith(QStringLiteral("Save")).isEmpty());
    QVERIFY(m_dialogs.AskedStartingWith(QStringLiteral("PrintDialog")).isEmpty());
}

void tst_QtWebView::ExecWB_SaveAs_data()
{
    // savedName shows how the typed name meets the chosen type: a fitting extension is kept
    // (saved.html as complete, notes.txt as text), otherwise the type's own is added (saved gives
    // saved.mhtml; saved.html as single file gives saved.html.mhtml).
    QTest::addColumn<QString>("fileName"); // as typed; "" cancels
    QTest::addColumn<QString>("type"); // the file type chosen in the dialog
    QTest::addColumn<QString>("savedName"); // the file that is written
    QTest::addColumn<QByteArray>("starts"); // the saved file's beginning
    QTest::addColumn<QByteArray>("mark"); // in the saved file
    QTest::addColumn<QByteArray>("absent"); // not in the saved file
    QTest::addColumn<bool>("partsFolder"); // a folder of the page's parts beside it
    const QString complete = QStringLiteral("Web page, complete (*.htm *.html)");
    const QString single = QStringLiteral("Web page, single file (*.mhtml)");
    const QString text = QStringLiteral("Text only (*.txt)");
    // "From:" is the first header of the single-file form, and multipart/related is found inside
    // it.
    QTest::newRow("single file") << "saved" << single << "saved.mhtml" << QByteArray("From:")
                                 << QByteArray("multipart/related") << QByteArray() << false;
    QTest::newRow("single file, .html typed")
        << "saved.html" << single << "saved.html.mhtml" << QByteArray("From:")
        << QByteArray("multipart/related") << QByteArray() << false;
    QTest::newRow("complete") << "saved" << complete << "saved.htm" << QByteArray()
                              << QByteArray("Page <b>words</b>") << QByteArray() << true;
    QTest::newRow("complete, .html typed")
        << "saved.html" << complete << "saved.html" << QByteArray()
        << QByteArray("Page <b>words</b>") << QByteArray() << true;
    // "<" must be absent: no markup is left in the text-only form.
    QTest::newRow("text only") << "saved" << text << "saved.txt" << QByteArray()
                               << QByteArray("Page words") << QByteArray("<") << false;
    QTest::newRow("text only, .txt typed") << "notes.txt" << text << "notes.txt" << QByteArray()
                                           << QByteArray("Page words") << QByteArray("<") << false;
    // An empty name cancels; nothing is checked in the file, since none is written.
    QTest::newRow("cancelled") << "" << single << "" << QByteArray() << QByteArray() << QByteArray()
                               << false;
}

void tst_QtWebView::ExecWB_SaveAs()
{
    QFETCH(QString, fileName);
    QFETCH(QString, type);
    QFETCH(QString, savedName);
    QFETCH(QByteArray, starts);
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, absent);
    QFETCH(bool, partsFolder);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // The chosen name is placed in a fresh temporary folder, so its listing shows exactly what the
    // save wrote.
    m_dialogs.saveAs = fileName.isEmpty() ? QString() : out.filePath(fileName);
    m_dialogs.saveType = type;

    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/dressed")).toString()));
    QUOR_WAIT_TITLE(view, QStringLiteral("Saved Page"));
    // ExecWB returns true even when the person cancels the dialog.
    QVERIFY(view->ExecWB(WebView::OLECMDID_SAVEAS, WebView::OLECMDEXECOPT_PROMPTUSER));
    const QStringList asked = m_dialogs.AskedStartingWith(QStringLiteral("SavePageName:"));
    QCOMPARE(asked.size(), 1);
    // The name offered is the page title with .mhtml, so single file is the type offered first as
    // the name.
    QVERIFY2(asked.first().endsWith(QLatin1String("/Saved Page.mhtml")), qPrintable(asked.first()));
    // The filters in the order the dialog shows them.
    QCOMPARE(m_dialogs.offeredFilters,
             QStringList({QStringLiteral("Web page, complete (*.htm *.html)"),
                          QStringLiteral("Web page, single file (*.mhtml)"),
                          QStringLiteral("Text only (*.txt)")}));

    if (fileName.isEmpty()) {
        // Saving would have started at once; a page loaded afterwards proves it did not.
        QVERIFY(
            NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=After")).toString()));
        // Neither a file nor a folder appeared.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
        return;
    }
    QFile saved(out.filePath(savedName));
    // Saving runs on after ExecWB returns, so the file is polled until it exists and has content.
    QTRY_VERIFY_WITH_TIMEOUT(saved.exists() && saved.size() > 0, 10000);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray content = saved.readAll();
    // Each failure message shows the first 300 bytes of what was written.
    QVERIFY2(content.startsWith(starts), content.left(300).constData());
    QVERIFY2(content.contains(mark), content.left(300).constData());
    if (!absent.isEmpty())
        QVERIFY2(!content.contains(absent), content.left(300).constData());
    // Only the chosen form is written: one file, and a folder of parts for a complete page.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(out.path()).entryList(QDir::Files), QStringList {savedName},
                              10000);
    // Taken once, now; only the branch without a parts folder compares it.
    const QStringList folders = QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (partsFolder) {
        QTRY_COMPARE_WITH_TIMEOUT(
            QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1, 10000);
        const QDir parts(
            out.filePath(QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).first()));
        // The parts folder holds at least one file, such as the page's style sheet.
        QTRY_VERIFY_WITH_TIMEOUT(!parts.entryList(QDir::Files).isEmpty(), 10000);
    } else {
        QCOMPARE(folders, QStringList());
    }
    // The page's own file download handling did not ask again.
    QCOMPARE(m_dialogs.AskedStartingWith(QStringLiteral("Save")).size(), 1);
}

void tst_QtWebView::ExecWB_PrintUsesPageSetup()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // Where the fake print dialog directs the output, as a PDF.
    m_dialogs.printTo = out.filePath(QStringLiteral("printed.pdf"));
    // The orientation the fake page setup dialog chooses.
    m_dialogs.setupOrientation = QPageLayout::Landscape;

    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=Printed")).toString()));
    // Page setup first, so its choice is in place for the print that follows.
    QVERIFY(view->ExecWB(WebView::OLECMDID_PAGESETUP, WebView::OLECMDEXECOPT_PROMPTUSER));
    QVERIFY(view->ExecWB(WebView::OLECMDID_PRINT, WebView::OLECMDEXECOPT_PROMPTUSER));
    QCOMPARE(m_dialogs.asked,
             QStringList({QStringLiteral("PageSetupDialog"), QStringLiteral("PrintDialog")}));
    // The page setup's choice is on the printer the print dialog gets.
    QCOMPARE(m_dialogs.printers.at(0), m_dialogs.printers.at(1));
    QCOMPARE(m_dialogs.printOrientations.first(), QPageLayout::Landscape);

    // A second print while one runs is refused without asking; once printed, it runs.
    QVERIFY(!view->ExecWB(WebView::OLECMDID_PRINT, 0));
    QCOMPARE(m_dialogs.asked.size(), 2);
    bool printedAgain = false;
    // Once a print is accepted, printedAgain is true and || skips the call, so only one more print
    // is started however often the macro tries.
    QTRY_VERIFY_WITH_TIMEOUT(
        printedAgain = printedAgain || view->ExecWB(WebView::OLECMDID_PRINT, 0), 20000);
    QFile pdf(m_dialogs.printTo);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A written PDF begins with %PDF-.
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
}

void tst_QtWebView::ExecWB_ViewClosedWhilePrinting()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    m_dialogs.printTo = out.filePath(QStringLiteral("cut-short.pdf"));
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=Printed")).toString()));
    // Starts the print; it continues after ExecWB returns.
    QVERIFY(view->ExecWB(WebView::OLECMDID_PRINT, WebView::OLECMDEXECOPT_PROMPTUSER));
    // The view is destroyed while the print runs.
    m_view.reset();
    // The print goes on to its end; then nothing of the view is left.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 20000);
    QFile pdf(m_dialogs.printTo);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Trimmed so a trailing line break does not hide the %%EOF a finished PDF ends with.
    QVERIFY(pdf.readAll().trimmed().endsWith("%%EOF"));
}

void tst_QtWebView::ExecWB_PrintCancelled()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(
        NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=NotPrinted")).toString()));
    // An empty printTo makes the fake print dialog answer as cancelled, as the single question
    // below and the immediate second one show.
    m_dialogs.printTo.clear();
    // ExecWB returns true even when the print is cancelled.
    QVERIFY(view->ExecWB(WebView::OLECMDID_PRINT, WebView::OLECMDEXECOPT_PROMPTUSER));
    QCOMPARE(m_dialogs.asked, QStringList {QStringLiteral("PrintDialog")});
    // Nothing is printing: the next print is asked for at once.
    QVERIFY(view->ExecWB(WebView::OLECMDID_PRINT, WebView::OLECMDEXECOPT_PROMPTUSER));
    QCOMPARE(m_dialogs.asked.size(), 2);
}

void tst_QtWebView::ExecWB_Editing()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    QClipboard *clipboard = QGuiApplication::clipboard();

    // Paste into the focused field, then select its text and cut it.
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/edit")).toString()));
    // Clicks until the field's focus handler reports its empty value as v:, so the field has the
    // focus before the paste.
    QTRY_VERIFY(ClickAt(view, kInBox, QStringLiteral("v:")));
    clipboard->setText(QStringLiteral("pasted-text"));
    QVERIFY(view->ExecWB(WebView::OLECMDID_PASTE, 0));
    // The field's input handler reports the pasted value in the title.
    QUOR_WAIT_TITLE(view, QStringLiteral("v:pasted-text"));
    // The clipboard is changed, so the check below proves the cut wrote the field's text back to
    // it.
    clipboard->setText(QStringLiteral("something else"));
    QVERIFY(view->ExecWB(WebView::OLECMDID_SELECTALL, 0));
    QVERIFY(view->ExecWB(WebView::OLECMDID_CUT, 0));
    QUOR_WAIT_TITLE(view, QStringLiteral("v:"));
    // The clipboard now holds what was cut.
    QTRY_COMPARE(clipboard->text(), QStringLiteral("pasted-text"));

    // Select the whole page and copy it.
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/copy")).toString()));
    // Clicks until the paragraph reports the click, so the page has the focus before selecting
    // all.
    QTRY_VERIFY(ClickAt(view, kInBox, QStringLiteral("clicked")));
    QVERIFY(view->ExecWB(WebView::OLECMDID_SELECTALL, 0));
    QVERIFY(view->ExecWB(WebView::OLECMDID_COPY, 0));
    // Trimmed because a page-wide selection may carry blank space around the words.
    QTRY_COMPARE(clipboard->text().trimmed(), QStringLiteral("Selectable words"));
}

void tst_QtWebView::ScriptDialogs_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("confirmAnswer");
    // "<cancel>" leaves promptAnswer at its default, which the prompt rows expect to answer as
    // cancelled.
    QTest::addColumn<QString>("promptAnswer"); // "<cancel>" cancels
    // What the fake records: "Alert:", "Confirm:" or "Prompt:" with the message, and for a prompt
    // "=" and its default text.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("title");

    QTest::newRow("alert") << "alert('Hello');document.title='after'" << false << ""
                           << "Alert:Hello"
                           << "after";
    QTest::newRow("confirm, yes") << "document.title='c:'+confirm('Sure?')" << true << ""
                                  << "Confirm:Sure?"
                                  << "c:true";
    QTest::newRow("confirm, no") << "document.title='c:'+confirm('Sure?')" << false << ""
                                 << "Confirm:Sure?"
                                 << "c:false";
    QTest::newRow("prompt, answered")
        << "document.title='p:'+prompt('Name?','def')" << false << "Quor"
        << "Prompt:Name?=def"
        << "p:Quor";
    // A cancelled prompt returns null, which the script turns into the title p:null.
    QTest::newRow("prompt, cancelled")
        << "document.title='p:'+prompt('Name?','def')" << false << "<cancel>"
        << "Prompt:Name?=def"
        << "p:null";
}

void tst_QtWebView::ScriptDialogs()
{
    QFETCH(QString, script);
    QFETCH(bool, confirmAnswer);
    QFETCH(QString, promptAnswer);
    QFETCH(QString, asked);
    QFETCH(QString, title);
    m_dialogs.confirmAnswer = confirmAnswer;
    if (promptAnswer != QLatin1String("<cancel>"))
        m_dialogs.promptAnswer = promptAnswer;

    QtWebView *view = NewView();
    QVERIFY(view);
    QUrl url = m_server.url(QStringLiteral("/dialogs"));
    QUrlQuery query;
    // QUrlQuery encodes the script for the address, and the route's QueryValue decodes it back
    // into the page.
    query.addQueryItem(QStringLiteral("script"), script);
    url.setQuery(query);
    QVERIFY(NavigateAndWait(view, url.toString()));
    QUOR_WAIT_TITLE(view, title);
    // Exactly one dialog was asked per row.
    QCOMPARE(m_dialogs.asked, QStringList {asked});
}

void tst_QtWebView::ScriptDialogs_ALoopCanBeStopped()
{
    // Each OK brings the next: from the second on, the person may stop them.
    m_dialogs.stopAt = 2;
    QtWebView *view = NewView();
    QVERIFY(view);
    QUrl url = m_server.url(QStringLiteral("/dialogs"));
    QUrlQuery query;
    // A thousand alerts, then a confirm and a prompt; once stopped, the title shows the confirm
    // answered false and the prompt null.
    query.addQueryItem(QStringLiteral("script"),
                       QStringLiteral("for (var i = 0; i < 1000; ++i) alert('again ' + i);"
                                      "document.title = 'c:' + confirm('More?') + ',p:' +"
                                      " prompt('Name?', 'x')"));
    url.setQuery(query);
    QVERIFY(NavigateAndWait(view, url.toString()));
    QUOR_WAIT_TITLE(view, QStringLiteral("c:false,p:null"));
    // Only the first two alerts reached the person; "+stop" marks the one where the stop was
    // offered and taken.
    QCOMPARE(m_dialogs.asked, (QStringList {"Alert:again 0", "Alert:again 1+stop"}));
    // The page entered again starts afresh.
    m_dialogs.asked.clear();
    m_dialogs.stopAt = 4;
    // The same page entered again on the same view.
    QVERIFY(NavigateAndWait(view, url.toString()));
    QUOR_WAIT_TITLE(view, QStringLiteral("c:false,p:null"));
    QCOMPARE(m_dialogs.asked, (QStringList {"Alert:again 0", "Alert:again 1+stop"}));
}

void tst_QtWebView::Authentication_data()
{
    // An empty user makes the fake refuse to log in, so the server's Denied page stays.
    QTest::addColumn<QString>("user"); // "" refuses to log in
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::newRow("logged in") << "quor"
                               << "one"
                               << "Welcome";
    QTest::newRow("refused") << ""
                             << "two"
                             << "Denied";
}

void tst_QtWebView::Authentication()
{
    QFETCH(QString, user);
    QFETCH(QString, folder);
    QFETCH(QString, title);
    // E.g. folder "one" gives the realm "Realm one".
    const QString realm = QStringLiteral("Realm ") + folder;
    m_dialogs.authUser = user;
    m_dialogs.authPassword = QStringLiteral("secret");

    QtWebView *view = NewView();
    QVERIFY(view);
    QUrl url = m_server.url(QLatin1Char('/') + folder + QStringLiteral("/auth"));
    // The realm is percent-encoded for the query, e.g. Realm%20one, and decoded back by the
    // server's QueryValue.
    url.setQuery(QStringLiteral("realm=") + QString::fromLatin1(QUrl::toPercentEncoding(realm)));
    QVERIFY(NavigateAndWait(view, url.toString()));
    QUOR_WAIT_TITLE(view, title);
    QCOMPARE(m_dialogs.asked, QStringList {QStringLiteral("Authenticate:127.0.0.1/") + realm});
}

void tst_QtWebView::CertificateProblem_data()
{
    QTest::addColumn<bool>("accept");
    // Refused first: the engine remembers an accepted certificate for the rest of the run.
    QTest::newRow("refused") << false;
    QTest::newRow("accepted") << true;
}

void tst_QtWebView::CertificateProblem()
{
    QFETCH(bool, accept);
    // QUOR_TEST_DATA joins the string literal by literal concatenation into the folder of the
    // test's data files.
    QFile certFile(QStringLiteral(QUOR_TEST_DATA "/selfsigned-cert.pem"));
    QFile keyFile(QStringLiteral(QUOR_TEST_DATA "/selfsigned-key.pem"));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(QSslCertificate(certFile.readAll()));
    // The key is read as RSA.
    ssl.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    // A second server of its own, with the self-signed certificate; it is destroyed when the
    // function returns.
    HttpServer secure(ssl);
    QVERIFY(secure.isListening());
    secure.html(QStringLiteral("/secret"), HttpServer::Page(QStringLiteral("Secret")));
    m_dialogs.acceptCertificate = accept;

    QtWebView *view = NewView();
    QVERIFY(view);
    // NavigateAndWait is expected to return true even when the certificate is refused.
    QVERIFY(NavigateAndWait(view, secure.url(QStringLiteral("/secret")).toString()));
    // The question names the full address of the page asked for.
    QCOMPARE(m_dialogs.asked,
             QStringList {QStringLiteral("AcceptCertificate:")
                          + secure.url(QStringLiteral("/secret")).toString()});
    if (accept) {
        QUOR_WAIT_TITLE(view, QStringLiteral("Secret"));
    } else {
        QVERIFY(view->LocationName() != QLatin1String("Secret"));
        // Refused before any HTTP request reached the server.
        QVERIFY(!secure.wasRequested(QStringLiteral("/secret")));
    }
}

void tst_QtWebView::FileDownload_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void tst_QtWebView::FileDownload()
{
    QFETCH(bool, save);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString target = out.filePath(QStringLiteral("kept.bin"));
    // An empty name answers the save dialog as cancelled.
    m_dialogs.saveAs = save ? target : QString();

    QtWebView *view = NewView();
    QVERIFY(view);
    const QString page = m_server.url(QStringLiteral("/page?title=Here")).toString();
    QVERIFY(NavigateAndWait(view, page));
    // The download is started from a shown page, so the test can check that the page stays.
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/data.bin")).toString()));
    // The engine asks where to save once the page's load has ended.
    QTRY_COMPARE(m_dialogs.AskedStartingWith(QStringLiteral("SaveFileName:")).size(), 1);
    const QStringList asked = m_dialogs.AskedStartingWith(QStringLiteral("SaveFileName:"));
    // The name offered is the file name the server gave in its attachment header.
    QVERIFY2(asked.first().endsWith(QLatin1String("/data.bin")), qPrintable(asked.first()));
    QCOMPARE(view->LocationURL(), page); // a download is no page change

    if (save) {
        QFile file(target);
        // Polled until all ten bytes of the body are written.
        QTRY_COMPARE_WITH_TIMEOUT(file.size(), qint64(10), 10000);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("0123456789"));
    } else {
        // A later load gives a cancelled download time to leave any trace.
        QVERIFY(
            NavigateAndWait(view, m_server.url(QStringLiteral("/page?title=After")).toString()));
        // Nothing was written to the folder.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    }
}

// Supplies main: builds the application object and runs each private slot of tst_QtWebView as a
// test. The moc include that follows is needed because both Q_OBJECT classes are declared in this
// file.
QTEST_MAIN(tst_QtWebView)
#include "tst_QtWebView.moc"
