// Pages that open windows and write into them at once, on the real engine in every pop-up mode:
// whatever a page does with a window it asked for, the program lives on, the window does what
// the mode says, and the main window still goes where the person sends it.
#include "EngineWindow.h"
#include "HttpServer.h"
#include "WebViewTestKit.h"
#include "browser/PopupPolicy.h"
#include "browser/frmBrowser.h"

#include <QLabel>

namespace {

// One way of opening a window and writing into it. The opener's title becomes "ran" once its
// script has done everything it does on its own; with Allow All Windows the page has then
// windows open, the first one titled popupTitle (empty: any title) and showing what shows says.
enum Shows {
    Either,
    Notice, // a page its opener wrote: our notice, the page undrawn
    Page, // a page of an address of its own, drawn
};
struct WriteWay
{
    const char *name;
    const char *script;
    int windows;
    const char *popupTitle;
    Shows shows;
};

const WriteWay kWays[] = {
    {"speaker notes: empty address with a size, innerHTML at once",
     "var w = window.open('', 'notes', 'width=600,height=400');"
     "w.document.body.innerHTML = '<h1>Notes</h1><p>first slide</p>';"
     "w.document.title = 'Notes'; document.title = 'ran';",
     1, "Notes", Notice},
    {"empty address, document.write and close",
     "var w = window.open('');"
     "w.document.write('<title>Notes</title><p>notes</p>'); w.document.close();"
     "document.title = 'ran';",
     1, "Notes", Notice},
    {"about:blank, document.open with a script written",
     "var w = window.open('about:blank', 'written');"
     "w.document.open(); w.document.write('<p>x</p><script>document.title = \"Notes\"</'"
     "+ 'script>'); w.document.close(); document.title = 'ran';",
     1, "Notes", Notice},
    {"one name asked for twice, written each time",
     "var w = window.open('', 'notes', 'width=600,height=400'); w.document.title = 'First';"
     "var v = window.open('', 'notes', 'width=600,height=400');"
     "v.document.body.innerHTML = '<p>again</p>'; v.document.title = 'Notes';"
     "document.title = 'ran';",
     1, "Notes", Notice},
    {"written, then closed at once",
     "var w = window.open(''); w.document.write('<p>gone</p>'); w.close();"
     "document.title = 'ran';",
     0, "", Either},
    {"closed, then written",
     "var w = window.open('', 'notes'); w.close();"
     "try { w.document.body.innerHTML = '<p>late</p>'; } catch (e) {}"
     "document.title = 'ran';",
     0, "", Either},
    {"written from the opener's load event",
     "onload = function () { var w = window.open('', 'notes', 'width=600,height=400');"
     "w.document.body.innerHTML = '<p>notes</p>'; w.document.title = 'Notes';"
     "document.title = 'ran'; };",
     1, "Notes", Notice},
    {"written later, from a timer",
     "var w = window.open('', 'notes', 'width=600,height=400');"
     "setTimeout(function () { w.document.body.innerHTML = '<p>notes</p>';"
     "w.document.title = 'Notes'; document.title = 'ran'; }, 100);",
     1, "Notes", Notice},
    {"written while its own page is on its way",
     "var w = window.open('/target'); w.document.write('<p>early</p>');"
     "document.title = 'ran';",
     1, "", Either},
    {"written once its own page has loaded",
     "var w = window.open('/target'); w.addEventListener('load', function () {"
     "w.document.body.innerHTML += '<p>more</p>'; w.document.title = 'Notes'; });"
     "document.title = 'ran';",
     1, "Notes", Page},
    {"a frame written into it",
     "var w = window.open('', 'framed');"
     "w.document.write('<title>Notes</title><iframe src=\"/target\"></iframe>');"
     "w.document.close(); document.title = 'ran';",
     1, "Notes", Notice},
    {"several windows written in a row",
     "for (var i = 0; i < 4; ++i) { var w = window.open('', 'n' + i);"
     "w.document.body.innerHTML = '<p>' + i + '</p>'; w.document.title = 'Notes'; }"
     "document.title = 'ran';",
     4, "Notes", Notice},
};

} // namespace

class tst_PopupWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void WriteIntoWindow_data();
    void WriteIntoWindow();

private:
    HttpServer m_server;
};

void tst_PopupWrites::initTestCase()
{
    QVERIFY(m_server.isListening());
    for (int i = 0; i < int(std::size(kWays)); ++i)
        m_server.html(
            QStringLiteral("/way%1").arg(i),
            HttpServer::Page(
                QStringLiteral("Opener"), QStringLiteral("<p>slides</p>"),
                QStringLiteral("<script>%1</script>").arg(QLatin1String(kWays[i].script))));
    m_server.html(QStringLiteral("/target"), HttpServer::Page(QStringLiteral("Target")));
    m_server.html(QStringLiteral("/sentinel"), HttpServer::Page(QStringLiteral("Sentinel")));
}

void tst_PopupWrites::WriteIntoWindow_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("mode");
    for (int i = 0; i < int(std::size(kWays)); ++i)
        for (const PopupModeRow &row : PopupModeRows())
            QTest::addRow("%s, %s", kWays[i].name, row.word) << i << int(row.mode);
}

void tst_PopupWrites::WriteIntoWindow()
{
    QFETCH(int, way);
    QFETCH(int, mode);
    const WriteWay &w = kWays[way];
    m_server.clearRequests();
    auto e = std::make_unique<EngineWindow>();
    e->start(PopupModeWord(PopupMode(mode)),
             m_server.url(QStringLiteral("/way%1").arg(way)).toString());
    if (QTest::currentTestFailed())
        return;
    QUOR_WAIT_TITLE(e->view, QStringLiteral("ran"));

    switch (PopupMode(mode)) {
    case PopupMode::AllowAll:
        QTRY_COMPARE_WITH_TIMEOUT(e->view->OpenedWindowCount(), w.windows, 10000);
        if (w.windows > 0 && *w.popupTitle)
            QTRY_COMPARE_WITH_TIMEOUT(e->view->OpenedWindows().first()->windowTitle(),
                                      QLatin1String(w.popupTitle), 10000);
        for (QWidget *popup : e->view->OpenedWindows())
            QVERIFY(popup->isVisible());
        if (w.windows > 0 && w.shows != Either) {
            auto *notice = e->view->OpenedWindows().first()->findChild<QLabel *>("lblWritten");
            QVERIFY(notice);
            QTRY_COMPARE(notice->isVisible(),
                         w.shows == Notice && !QtWebView::ShowsWrittenWindows());
        }
        break;
    case PopupMode::CancelAll:
        // Refused with the notice: no window, and nothing the page asked for fetched.
        QTRY_COMPARE_WITH_TIMEOUT(e->w->lblCanceled->text(),
                                  QStringLiteral("Pop-Up Window Canceled"), 10000);
        Q_FALLTHROUGH();
    case PopupMode::AllowParent:
        // No link of the person's: nothing opens, here or in a new instance.
        QCOMPARE(e->view->OpenedWindowCount(), 0);
        QCOMPARE(e->starter.started, 0);
        break;
    }

    // The program lives on and the main window goes where it is sent.
    QVERIFY(NavigateAndWait(e->view, m_server.url(QStringLiteral("/sentinel")).toString()));
    QCOMPARE(e->view->LocationName(), QStringLiteral("Sentinel"));
    if (PopupMode(mode) != PopupMode::AllowAll) {
        QVERIFY(!m_server.wasRequested(QStringLiteral("/target")));
        QCOMPARE(e->view->OpenedWindowCount(), 0);
    }
    e.reset();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

QTEST_MAIN(tst_PopupWrites)
#include "tst_PopupWrites.moc"
