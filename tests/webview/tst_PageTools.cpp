/*
 * Drives a real web view against a local HttpServer whose routes are all set up once in
 * initTestCase, and checks downloads, printing to PDF, find in page, zoom, the link menu and
 * spelling suggestions. Each test gets its view from NewView, which keeps it in m_view so that
 * cleanup destroys it. FakeViewDialogs takes the view's save and print questions, answers them
 * with the paths in saveAs and printTo, and records each question in asked. init clears those
 * answers and starts a fresh DialogWatchdog, and cleanup fails the test if the watchdog's closed
 * list is not empty.
 */
#include "HttpServer.h"
#include "WebViewTestKit.h"
#include "webview/DownloadNames.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

// What a browser's view does for the person beyond showing pages, on the real engine with pages
// from 127.0.0.1: downloads, find, zoom, PDF files and the page's menu.
class tst_PageTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void Download_ServerNameBecomesAPlainName_data();
    void Download_ServerNameBecomesAPlainName();
    void Download_ProgressThenCancelLeavesNothing();
    void Download_FinishedFileIsWhole();
    void Print_PdfFileHoldsTheText();
    void FindText_CountsAndSteps();
    void Zoom_FactorAndCtrlWheel();
    void LinkMenu_NewWindowIsThePersonsRequest_data();
    void LinkMenu_NewWindowIsThePersonsRequest();
    void LinkMenu_CopyLinkAddress_data();
    void LinkMenu_CopyLinkAddress();
    void Spelling_MisspeltWordGetsSuggestions();

private:
    // Any earlier view is destroyed when m_view is replaced. The result may be null, so every
    // caller checks it with QVERIFY.
    QtWebView *NewView()
    {
        m_view = NewShownView(&m_dialogs);
        return m_view.get();
    }
    // Starts a download of path and waits for the view to report it.
    Download *StartDownload(QtWebView *view, const QString &path)
    {
        // The spy is made before Navigate so that a download reported during the navigation is not
        // missed. After 15 seconds without a report the helper returns nullptr.
        QSignalSpy started(view, &WebView::FileDownloadStarted);
        view->Navigate(m_server.url(path).toString());
        if (!started.wait(15000))
            return nullptr;
        return started.first().first().value<Download *>();
    }

    HttpServer m_server;
    FakeViewDialogs m_dialogs;
    std::unique_ptr<QtWebView> m_view;
    std::unique_ptr<DialogWatchdog> m_watchdog;
    // Filled once in initTestCase: /slow.bin sends all 4 MiB of it, and /small.bin sends its first
    // 256 KiB.
    QByteArray m_big;
};

// The attachment disposition with a generic content type makes the engine treat the response as a
// download. The name goes between the quotes exactly as given, so tests can offer names with
// slashes and dots.
static HttpServer::Response Attachment(const QByteArray &name, const QByteArray &body)
{
    HttpServer::Response r;
    r.headers = {{"Content-Type", "application/octet-stream"},
                 {"Content-Disposition", "attachment; filename=\"" + name + "\""}};
    r.body = body;
    return r;
}

void tst_PageTools::initTestCase()
{
    QVERIFY(m_server.isListening());
    // Bytes that show a file cut short or put together wrongly.
    m_big.resize(4 * 1024 * 1024);
    // Byte i is (7i + i/4096) mod 256. Byte 1 is 7, and byte 4096 is (28672 + 1) mod 256 = 1. The
    // block term shifts the pattern every 4 KiB, so a block that is repeated or out of place does
    // not compare equal.
    for (int i = 0; i < m_big.size(); ++i)
        m_big[i] = char((i * 7 + i / 4096) & 0xff);
    // /name?<the name the server suggests>
    m_server.route(QStringLiteral("/name"), [](const HttpServer::Request &r) {
        // The decoded query becomes the name the server suggests. The body is a short fixed script
        // so the saved file can be compared whole.
        return Attachment(
            QUrl::fromPercentEncoding(QUrl(r.path).query(QUrl::FullyEncoded).toLatin1()).toUtf8(),
            "#!/bin/sh\necho hello\n");
    });
    HttpServer::Response slow = Attachment("big.bin", m_big);
    // 4 MiB in 32 KiB chunks is 128 chunks, and at 40 ms each that is about 5.1 seconds.
    slow.chunkBytes = 32 * 1024;
    slow.chunkIntervalMs = 40; // about five seconds for the whole file
    m_server.route(QStringLiteral("/slow.bin"), slow);
    HttpServer::Response small = Attachment("small.bin", m_big.left(256 * 1024));
    small.chunkBytes = 32 * 1024;
    // 256 KiB is 8 chunks of 32 KiB, about 160 ms at 20 ms each.
    small.chunkIntervalMs = 20;
    m_server.route(QStringLiteral("/small.bin"), small);
    // "apple" appears three times when letter case is ignored, counting "Apple", which
    // FindText_CountsAndSteps relies on.
    m_server.html(QStringLiteral("/words"),
                  HttpServer::Page(QStringLiteral("Words"),
                                   QStringLiteral("<p>apple banana apple cherry Apple</p>")));
    m_server.html(QStringLiteral("/printed"),
                  HttpServer::Page(QStringLiteral("Printed"),
                                   QStringLiteral("<p>Quorum zephyr marmalade</p>")));
    // The title reports innerWidth and scrollY and is updated on resize and scroll, so tests read
    // the layout from the title.
    m_server.html(QStringLiteral("/width"),
                  HttpServer::Page(QStringLiteral("w0"),
                                   QStringLiteral("<div style='height:5000px'></div><script>"
                                                  "function tell(){document.title='w'+innerWidth+"
                                                  "',y'+scrollY}"
                                                  "onresize=tell;onscroll=tell;tell()</script>")));
    // The link covers x 100 to 300 and y 100 to 160, so the right clicks at (150, 130) land on it.
    m_server.html(QStringLiteral("/links"),
                  HttpServer::Page(QStringLiteral("Links"),
                                   QStringLiteral("<a href=\"/linked\" style=\"position:absolute;"
                                                  "left:100px;top:100px;width:200px;height:60px;"
                                                  "display:block\">linked</a>")));
    m_server.html(QStringLiteral("/linked"), HttpServer::Page(QStringLiteral("Linked")));
}

void tst_PageTools::init()
{
    // Fresh dialog answers keep one test's saveAs, printTo and asked from reaching the next.
    m_dialogs = FakeViewDialogs();
    m_watchdog = std::make_unique<DialogWatchdog>();
}

void tst_PageTools::cleanup()
{
    // The view is destroyed first, so whatever its teardown does is finished before the watchdog's
    // list is checked.
    m_view.reset();
    QVERIFY2(m_watchdog->closed.isEmpty(), qPrintable(m_watchdog->closed.join(u',')));
    m_watchdog.reset();
}

void tst_PageTools::Download_ServerNameBecomesAPlainName_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("plain");
    // Only the last part of the suggested path is kept, and a leading dot is dropped, so
    // "../.profile" becomes "profile".
    QTest::newRow("climbs two folders") << "../../evil.sh"
                                        << "evil.sh";
    QTest::newRow("a hidden file in the folder above") << "../.profile"
                                                       << "profile";
    QTest::newRow("an absolute path") << "/etc/cron.d/job"
                                      << "job";
}

void tst_PageTools::Download_ServerNameBecomesAPlainName()
{
    QFETCH(QString, suggested);
    QFETCH(QString, plain);
    const QString folder = DownloadFolder();
    // Removing an earlier copy makes sure the first save is proposed under the plain name and not
    // with " (1)".
    QFile::remove(QDir(folder).filePath(plain));
    // The person takes what is proposed.
    m_dialogs.saveAs = QDir(folder).filePath(plain);
    QtWebView *view = NewView();
    QVERIFY(view);
    // The suggested name is percent-encoded so that its slashes and dots reach the /name route as
    // a single query value.
    const QString route
        = QStringLiteral("/name?%1").arg(QLatin1String(QUrl::toPercentEncoding(suggested)));
    Download *download = StartDownload(view, route);
    QVERIFY(download);
    // Exactly one save question was asked, and it proposed the plain name in the download folder.
    QCOMPARE(m_dialogs.AskedStartingWith("SaveFileName:"),
             QStringList {"SaveFileName:" + QDir(folder).filePath(plain)});
    QCOMPARE(download->Path(), QDir(folder).filePath(plain));
    QTRY_COMPARE_WITH_TIMEOUT(int(download->CurrentState()), int(Download::State::Completed),
                              10000);
    QFile file(download->Path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("#!/bin/sh\necho hello\n"));
    // A second copy does not overwrite the first unasked.
    m_dialogs.asked.clear();
    m_dialogs.saveAs.clear();
    view->Navigate(m_server.url(route).toString());
    QTRY_COMPARE(m_dialogs.AskedStartingWith("SaveFileName:").size(), 1);
    const QString second = m_dialogs.AskedStartingWith("SaveFileName:").first();
    QVERIFY2(second.startsWith("SaveFileName:" + folder + "/") && second.contains(" (1)"),
             qPrintable(second));
}

void tst_PageTools::Download_ProgressThenCancelLeavesNothing()
{
    QTemporaryDir out;
    m_dialogs.saveAs = out.filePath(QStringLiteral("big.bin"));
    QSignalSpy ended(&m_server, &HttpServer::streamEnded);
    QtWebView *view = NewView();
    QVERIFY(view);
    Download *download = StartDownload(view, QStringLiteral("/slow.bin"));
    QVERIFY(download);
    QCOMPARE(download->Path(), m_dialogs.saveAs);
    // The progress moves: two different counts on the way, short of the whole.
    QList<qint64> seen;
    // Records each new received count while the download runs, skipping repeats, so seen holds
    // only distinct steps.
    connect(download, &Download::Changed, this, [&] {
        if (download->Running() && (seen.isEmpty() || seen.last() != download->ReceivedBytes()))
            seen << download->ReceivedBytes();
    });
    // Three counts with the last one above zero show the progress moving. A last count below 4 MiB
    // shows the download was still running when Cancel is called.
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 3 && seen.last() > 0, 10000);
    QCOMPARE(download->TotalBytes(), qint64(m_big.size()));
    QVERIFY(seen.last() < m_big.size());
    download->Cancel();
    QTRY_COMPARE_WITH_TIMEOUT(int(download->CurrentState()), int(Download::State::Cancelled),
                              10000);
    // The server stops sending, and nothing of the file is left.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
    QCOMPARE(ended.first().at(2).toBool(), false);
    // Hidden files are listed too, so a hidden partial file would also fail the check. The check
    // retries because removal can come after the state change.
    QTRY_COMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_PageTools::Download_FinishedFileIsWhole()
{
    QTemporaryDir out;
    m_dialogs.saveAs = out.filePath(QStringLiteral("small.bin"));
    QtWebView *view = NewView();
    QVERIFY(view);
    Download *download = StartDownload(view, QStringLiteral("/small.bin"));
    QVERIFY(download);
    QTRY_COMPARE_WITH_TIMEOUT(int(download->CurrentState()), int(Download::State::Completed),
                              15000);
    // 256 * 1024 is 262144 bytes, the whole of /small.bin.
    QCOMPARE(download->ReceivedBytes(), qint64(256 * 1024));
    QFile file(m_dialogs.saveAs);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == m_big.left(256 * 1024));
    // Cancel after the end changes nothing.
    download->Cancel();
    QCOMPARE(int(download->CurrentState()), int(Download::State::Completed));
    QVERIFY(QFile::exists(m_dialogs.saveAs));
}

void tst_PageTools::Print_PdfFileHoldsTheText()
{
    QTemporaryDir out;
    m_dialogs.printTo = out.filePath(QStringLiteral("printed.pdf"));
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/printed")).toString()));
    // Printing with a prompt goes through the print dialog, which m_dialogs answers with printTo.
    QVERIFY(view->ExecWB(WebView::OLECMDID_PRINT, WebView::OLECMDEXECOPT_PROMPTUSER));
    // The file is written whole once the engine has made it.
    const auto whole = [&] {
        QFile f(m_dialogs.printTo);
        return f.open(QIODevice::ReadOnly) && f.readAll().trimmed().endsWith("%%EOF");
    };
    QTRY_VERIFY_WITH_TIMEOUT(whole(), 20000);
    QFile pdf(m_dialogs.printTo);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // A one-line page must print to less than 204800 bytes.
    QVERIFY2(bytes.size() < 200 * 1024, qPrintable(QString::number(bytes.size())));
    QProcess text;
    // The "-" argument makes pdftotext write the text to standard output. The tool has to be
    // installed, and if it has not finished within 20 seconds the test fails.
    text.start(QStringLiteral("pdftotext"), {m_dialogs.printTo, QStringLiteral("-")});
    QVERIFY2(text.waitForFinished(20000), "pdftotext (poppler-utils) did not run");
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(words.contains(QLatin1String("Quorum zephyr marmalade")), qPrintable(words));
}

void tst_PageTools::FindText_CountsAndSteps()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/words")).toString()));
    QSignalSpy result(view, &WebView::FindTextResult);
    // Returns the current match number and the match total from FindTextResult, or (-1, -1) if no
    // result comes within 10 seconds. Clearing first ties the result to this call.
    const auto find = [&](const QString &text, bool backward, bool all) {
        result.clear();
        view->FindText(text, backward, all);
        return result.wait(10000)
            ? QPair<int, int>(result.last().at(0).toInt(), result.last().at(1).toInt())
            : QPair<int, int>(-1, -1);
    };
    // Any case; forwards, backwards, and round the end.
    QCOMPARE(find("apple", false, true), (QPair<int, int>(1, 3)));
    QCOMPARE(find("apple", false, true), (QPair<int, int>(2, 3)));
    QCOMPARE(find("apple", false, true), (QPair<int, int>(3, 3)));
    QCOMPARE(find("apple", false, true), (QPair<int, int>(1, 3)));
    QCOMPARE(find("apple", true, true), (QPair<int, int>(3, 3)));
    QCOMPARE(find("cherry", false, false), (QPair<int, int>(1, 1)));
    // With only the match found marked, the steps go on from it all the same.
    QCOMPARE(find("banana", false, false), (QPair<int, int>(1, 1)));
    // The search goes on from the banana match, so the next "apple" forward is the second of
    // three.
    QCOMPARE(find("apple", false, false), (QPair<int, int>(2, 3)));
    QCOMPARE(find("apple", false, false), (QPair<int, int>(3, 3)));
    // After the clear inside find, one call gave exactly one result signal.
    QCOMPARE(result.size(), 1);
    // No match still sends a result, (0, 0), and not the timeout value.
    QCOMPARE(find("zzz", false, true), (QPair<int, int>(0, 0)));
}

void tst_PageTools::Zoom_FactorAndCtrlWheel()
{
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/width")).toString()));
    // The view is 800 pixels wide at zoom 1, and at factor 2 the page's width halves to 400.
    QUOR_WAIT_TITLE(view, QStringLiteral("w800,y0"));
    view->SetZoomFactor(2.0);
    QCOMPARE(view->ZoomFactor(), 2.0);
    QUOR_WAIT_TITLE(view, QStringLiteral("w400,y0"));
    // Ctrl and the wheel are the window's to zoom with; the page neither scrolls nor zooms.
    // The wheel turns as the window system reports it, onto whatever lies under the pointer.
    QSignalSpy wheel(view, &WebView::ZoomWheel);
    QWindow *window = view->window()->windowHandle();
    QVERIFY(window);
    // The event is sent to the QWindow, not to a widget, so it takes the same path as one from the
    // window system. An angle of 120 is one wheel notch.
    const auto turn = [window](int angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at(200, 200);
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
    };
    // One notch up with Ctrl gives one ZoomWheel step of +1.
    turn(120, Qt::ControlModifier);
    QCOMPARE(wheel.size(), 1);
    QCOMPARE(wheel.first().first().toInt(), 1);
    // Half notches (a touchpad) add up to a step.
    turn(-60, Qt::ControlModifier);
    QCOMPARE(wheel.size(), 1);
    turn(-60, Qt::ControlModifier);
    QCOMPARE(wheel.size(), 2);
    QCOMPARE(wheel.last().first().toInt(), -1);
    // ZoomWheel only reports the steps; the factor itself stays at 2.0.
    QCOMPARE(view->ZoomFactor(), 2.0);
    // Without Ctrl the wheel is the page's.
    turn(-120, Qt::NoModifier);
    QCOMPARE(wheel.size(), 2);
}

void tst_PageTools::LinkMenu_NewWindowIsThePersonsRequest_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::newRow("refused: nothing opens") << true;
    QTest::newRow("allowed: a window of the view's") << false;
}

void tst_PageTools::LinkMenu_NewWindowIsThePersonsRequest()
{
    QFETCH(bool, refuse);
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/links")).toString()));
    QWidget *target = InputTarget(view);
    QVERIFY(target);
    QList<QPair<WindowGesture, QString>> asked;
    // The handler records the gesture and address of each request and refuses it when the row says
    // so.
    connect(view, &WebView::NewWindow2, this,
            [&](const WindowRequest &request, WindowAnswer *answer) {
                asked << qMakePair(request.gesture, request.address);
                answer->cancel = refuse;
            });
    // A right click on the link brings the page's menu; a page takes input a little after its
    // load, so the click is made again until the menu is there.
    QMenu *menu = nullptr;
    // If a menu is the active popup the check passes. Otherwise the comma expression right-clicks
    // on the link and yields false, so QTRY tries again.
    QTRY_VERIFY_WITH_TIMEOUT(
        (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            || (QTest::mouseClick(target, Qt::RightButton, {}, QPoint(150, 130)), false),
        10000);
    QStringList items;
    QAction *newWindow = nullptr;
    for (QAction *a : menu->actions()) {
        items << a->text();
        if (a->text() == QLatin1String("Open link in new window"))
            newWindow = a;
    }
    QVERIFY2(newWindow, qPrintable(items.join(u'|')));
    // No menu item may mention tabs, in any letter case.
    QVERIFY2(!items.join(u'|').contains(QLatin1String("tab"), Qt::CaseInsensitive),
             qPrintable(items.join(u'|')));
    // Clearing the server's log means the checks below count only requests made after the menu
    // item was triggered.
    m_server.clearRequests();
    newWindow->trigger();
    menu->close();
    const QString link = m_server.url(QStringLiteral("/linked")).toString();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(int(asked.first().first), int(WindowGesture::LinkMenu));
    QCOMPARE(asked.first().second, link);
    if (refuse) {
        QVERIFY(view->OpenedWindows().isEmpty());
        // Loading another page and waiting for it gives a refused window time to show up before
        // the check that /linked was never fetched.
        QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/words")).toString()));
        QVERIFY(!m_server.wasRequested(QStringLiteral("/linked")));
    } else {
        QCOMPARE(view->OpenedWindows().size(), 1);
        // Allowed, the view keeps one opened window, and it loads /linked once.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/linked")), 1, 10000);
    }
}

void tst_PageTools::LinkMenu_CopyLinkAddress_data()
{
    QTest::addColumn<bool>("local");
    QTest::newRow("web page: its address") << false;
    QTest::newRow("local page: the file: address") << true;
}

void tst_PageTools::LinkMenu_CopyLinkAddress()
{
    QFETCH(bool, local);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The target is created empty so that the link points to a file that exists.
    const QString targetFile = dir.filePath(QStringLiteral("target page.html"));
    QVERIFY(QFile(targetFile).open(QIODevice::WriteOnly));
    QString page = m_server.url(QStringLiteral("/links")).toString();
    QString expected = m_server.url(QStringLiteral("/linked")).toString();
    if (local) {
        page = dir.filePath(QStringLiteral("links.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The href "target%20page.html" is relative, so it resolves to the target file in the same
        // folder.
        file.write("<title>Local Links</title><a href=\"target%20page.html\" style=\"position:"
                   "absolute;left:100px;top:100px;width:200px;height:60px;display:block\">t</a>");
        file.close();
        expected = QUrl::fromLocalFile(targetFile).toString();
    }
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, page));
    QWidget *target = InputTarget(view);
    QVERIFY(target);
    // Clearing first keeps text copied earlier from passing the check.
    QGuiApplication::clipboard()->clear();
    QMenu *menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            || (QTest::mouseClick(target, Qt::RightButton, {}, QPoint(150, 130)), false),
        10000);
    QAction *copy = nullptr;
    QStringList items;
    for (QAction *a : menu->actions()) {
        items << a->text();
        if (a->text() == QLatin1String("Copy link address"))
            copy = a;
    }
    QVERIFY2(copy, qPrintable(items.join(u'|')));
    copy->trigger();
    menu->close();
    // The clipboard may change a little after trigger, so the check retries.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), expected);
}

void tst_PageTools::Spelling_MisspeltWordGetsSuggestions()
{
    // The person's text field is checked in English here (the test's locale): the page menu on
    // a misspelt word offers the dictionary's words, and one chosen takes the word's place.
    m_server.html(QStringLiteral("/spelling"),
                  HttpServer::Page(QStringLiteral("Spelling"),
                                   QStringLiteral("<textarea id=\"t\" spellcheck=\"true\" style=\""
                                                  "position:absolute;left:100px;top:100px;"
                                                  "width:300px;height:60px;font-size:24px\" "
                                                  "oninput=\"document.title = this.value\">"
                                                  "Thsi text</textarea><script>t.focus();"
                                                  "</script>")));
    QtWebView *view = NewView();
    QVERIFY(view);
    QVERIFY(NavigateAndWait(view, m_server.url(QStringLiteral("/spelling")).toString()));
    QWidget *target = InputTarget(view);
    QVERIFY(target);
    // The word is checked a moment after the page shows it; the menu asked for before then
    // has no suggestions and is closed again.
    QMenu *menu = nullptr;
    QAction *suggestion = nullptr;
    QStringList items;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Each try either looks at an open menu or right-clicks. A menu without "This" is
            // closed so that the next try can ask again once the word has been checked.
            if (auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                items.clear();
                for (QAction *a : open->actions()) {
                    items << a->text();
                    if (a->text() == QLatin1String("This"))
                        suggestion = a;
                }
                if (suggestion) {
                    menu = open;
                    return true;
                }
                open->close();
                return false;
            }
            // (125, 120) lies inside the textarea, which spans x 100 to 400 and y 100 to 160, over
            // the word "Thsi" at its start.
            QTest::mouseClick(target, Qt::RightButton, {}, QPoint(125, 120));
            return false;
        }(),
        15000);
    QVERIFY2(suggestion, qPrintable(items.join(u'|')));
    suggestion->trigger();
    menu->close();
    // The page's oninput sets the title to the textarea's text, so the replaced word shows as
    // "This text".
    QUOR_WAIT_TITLE(view, QStringLiteral("This text"));
}

QTEST_MAIN(tst_PageTools)
#include "tst_PageTools.moc"
