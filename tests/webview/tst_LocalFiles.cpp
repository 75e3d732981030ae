/*
 * Checks the functions that turn the machine's files into pages. LocalPageUrl gives each file a
 * page address whose host comes from the file's path, and LocalFileUrl turns it back. ShownAddress
 * turns the engine's address into the one a person sees, and SourceViewAddress adjusts a
 * view-source request. DecideLocalRequest passes, blocks or redirects each request that touches
 * local files. Each test slot with a _data twin gets its rows from it: the twin adds named columns
 * and rows, and the test QFETCHes them by those names. SourceViewAddress's rows also exercise
 * ShownAddress, which must undo what SourceViewAddress adds.
 */
#include "webview/LocalFiles.h"

#include <QRegularExpression>
#include <QtTest>

// Local files shown as pages: the address each gets, the address a person sees, and what becomes
// of every request that touches the machine's files.
class tst_LocalFiles : public QObject
{
    Q_OBJECT

private slots:
    void LocalPageUrl_OwnHostPerFile_data();
    void LocalPageUrl_OwnHostPerFile();
    void LocalPageUrl_KeepsPathQueryAndFragment();
    void ShownAddress_data();
    void ShownAddress();
    void SourceViewAddress_data();
    void SourceViewAddress();
    void DecideLocalRequest_data();
    void DecideLocalRequest();
    void DecideLocalRequest_PersonsHistory_data();
    void DecideLocalRequest_PersonsHistory();
};

// Several spellings of one file must share a host, and any other file must get its own. The host
// therefore follows the file's path after ".." is resolved, ignores the query, and keeps the
// path's letter case.
void tst_LocalFiles::LocalPageUrl_OwnHostPerFile_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("sameHost");

    QTest::newRow("the same file") << "file:///home/me/page.html"
                                   << "file:///home/me/page.html" << true;
    QTest::newRow("the same file, spelt with ..") << "file:///home/me/page.html"
                                                  << "file:///home/me/sub/../page.html" << true;
    // The second address is already a page address carrying some host. The row expects the host to
    // come from the path it names, whatever host it carries, so a page's relative link lands on
    // the same origin as the file opened directly.
    QTest::newRow("the same file, from a local page's relative link")
        << "file:///home/me/page.html"
        << "localfile://fdeadbeefdeadbeefdeadbeefdeadbeef/home/me/page.html" << true;
    QTest::newRow("the same file, another query") << "file:///home/me/page.html"
                                                  << "file:///home/me/page.html?x=1" << true;
    QTest::newRow("a file beside it") << "file:///home/me/page.html"
                                      << "file:///home/me/secret.html" << false;
    QTest::newRow("a file in another folder") << "file:///home/me/page.html"
                                              << "file:///home/you/page.html" << false;
    // Paths differ by case only, and still count as different files with different hosts.
    QTest::newRow("only the case differs") << "file:///home/me/Page.html"
                                           << "file:///home/me/page.html" << false;
}

// Each row checks four things. The host has the fixed form, the scheme is kLocalPageScheme, and
// mapping a page address again changes nothing. Last, the two hosts are equal exactly when the row
// says so.
void tst_LocalFiles::LocalPageUrl_OwnHostPerFile()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, sameHost);

    const QUrl pageA = LocalPageUrl(QUrl(a)), pageB = LocalPageUrl(QUrl(b));
    // A host name that never reads as an IP address, and a page's own address is stable.
    static const QRegularExpression host(QStringLiteral("^f[0-9a-f]{32}$"));
    // The address goes in as the failure message, so a host that fails the pattern is shown.
    QVERIFY2(host.match(pageA.host()).hasMatch(), qPrintable(pageA.toString()));
    QCOMPARE(pageA.scheme(), QString::fromLatin1(kLocalPageScheme));
    QCOMPARE(LocalPageUrl(pageA), pageA);
    QCOMPARE(pageA.host() == pageB.host(), sameHost);
}

void tst_LocalFiles::LocalPageUrl_KeepsPathQueryAndFragment()
{
    // fromLocalFile keeps the space and the '#' as part of the path, so the '#' is not read as the
    // start of a fragment.
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/home/me/My Pages/a#b.html"));
    QUrl withParts = file;
    withParts.setQuery(QStringLiteral("q=1&r=%C3%A9"));
    withParts.setFragment(QStringLiteral("part"));

    const QUrl page = LocalPageUrl(withParts);
    // path() gives the decoded form, so the space and '#' appear literally here.
    QCOMPARE(page.path(), QStringLiteral("/home/me/My Pages/a#b.html"));
    QCOMPARE(page.query(QUrl::FullyEncoded), QStringLiteral("q=1&r=%C3%A9"));
    QCOMPARE(page.fragment(), QStringLiteral("part"));
    QVERIFY(page.isValid());
    // And back to the file, whole.
    QCOMPARE(LocalFileUrl(page), withParts);
    // Without a query or fragment, the round trip must still give back the same local path.
    QCOMPARE(LocalFileUrl(LocalPageUrl(file)).toLocalFile(), file.toLocalFile());
}

// Rows pair an address as the engine reports it with what the person sees. A page address shows as
// its file: address with the path decoded, for example a%20b becomes "a b". A '?' or '&' that
// SourceViewAddress adds under view-source: is removed, and anything that is not such an address
// passes unchanged.
void tst_LocalFiles::ShownAddress_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("shown");

    const QString page
        = LocalPageUrl(QUrl(QStringLiteral("file:///home/me/a%20b.html?x=1#top"))).toString();
    QTest::newRow("local page") << page << "file:///home/me/a b.html?x=1#top";
    QTest::newRow("view-source of a local page")
        << QStringLiteral("view-source:") + page << "view-source:file:///home/me/a b.html?x=1#top";
    QTest::newRow("web page") << "http://127.0.0.1:8080/p?q=1"
                              << "http://127.0.0.1:8080/p?q=1";
    // These rows undo SourceViewAddress. A lone trailing '?' goes, and a trailing '&' goes, before
    // a fragment too. With "?&" only the '&' goes, which keeps the page's own empty query.
    QTest::newRow("source of a page, empty query added") << "view-source:http://127.0.0.1:8080/p?"
                                                         << "view-source:http://127.0.0.1:8080/p";
    QTest::newRow("source of a page with a query and fragment, '&' added")
        << "view-source:http://127.0.0.1:8080/p?q=1&#top"
        << "view-source:http://127.0.0.1:8080/p?q=1#top";
    QTest::newRow("source of a page whose own query is empty")
        << "view-source:http://127.0.0.1:8080/p?&"
        << "view-source:http://127.0.0.1:8080/p?";
    QTest::newRow("source of a local page, empty query added") << QStringLiteral("view-source:")
            + LocalPageUrl(QUrl(QStringLiteral("file:///a.html?"))).toString()
                                                               << "view-source:file:///a.html";
    // Outside view-source: nothing was added, so an empty query is the page's and stays.
    QTest::newRow("a page's own empty query, outside view-source: stays")
        << "http://127.0.0.1:8080/p?"
        << "http://127.0.0.1:8080/p?";
    // A '?' inside the fragment is not a query and is left alone.
    QTest::newRow("a '?' in the fragment only stays") << "view-source:http://127.0.0.1:8080/p#a?"
                                                      << "view-source:http://127.0.0.1:8080/p#a?";
    QTest::newRow("folder listing") << "file:///home/me/"
                                    << "file:///home/me/";
    QTest::newRow("a title, not an address") << "Local page: notes"
                                             << "Local page: notes";
    QTest::newRow("nothing") << ""
                             << "";
}

void tst_LocalFiles::ShownAddress()
{
    QFETCH(QString, engine);
    QFETCH(QString, shown);
    QCOMPARE(::ShownAddress(engine), shown);
}

// Rows give the view-source address asked for, the page shown at the time, and the address loaded.
// Only when the request is the source of the very page shown, fragment included, is the query
// marked. An empty query gets '?', for example src becomes src + "?", and a query gets a trailing
// '&', for example "?q=1" becomes "?q=1&". http, https and local page addresses are marked this
// way.
void tst_LocalFiles::SourceViewAddress_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("shownPage");
    QTest::addColumn<QString>("loaded");

    // Each row on one line: formatters of different years break long rows differently.
    const QString web = QStringLiteral("http://127.0.0.1:8080/p");
    const QString src = QStringLiteral("view-source:") + web;
    QTest::newRow("source of the page shown") << src << web << src + "?";
    QTest::newRow("with its query") << src + "?q=1" << web + "?q=1" << src + "?q=1&";
    const QString secure = QStringLiteral("https://h/p");
    const QString secureSrc = QStringLiteral("view-source:") + secure;
    QTest::newRow("a secure page") << secureSrc << secure << secureSrc + "?";
    const QString local = LocalPageUrl(QUrl(QStringLiteral("file:///a.html"))).toString();
    const QString localSrc = QStringLiteral("view-source:") + local;
    QTest::newRow("a local page") << localSrc << local << localSrc + "?";
    // The mark goes before the fragment: src + "#top" becomes src + "?#top".
    QTest::newRow("with its fragment") << src + "#top" << web + "#top" << src + "?#top";
    // Another page, a different fragment, nothing shown, or a non-source address all leave the
    // request unchanged.
    QTest::newRow("source of another page") << src << web + "2" << src;
    QTest::newRow("another fragment of the page") << src + "#a" << web + "#b" << src + "#a";
    QTest::newRow("nothing shown yet") << src << QString() << src;
    QTest::newRow("not a source") << web << web << web;
    // Only where a query is the server's or the file's: a data: address's would be its data.
    QTest::newRow("source of about:blank") << "view-source:about:blank"
                                           << "about:blank"
                                           << "view-source:about:blank";
    QTest::newRow("source of data") << "view-source:data:text/html,x"
                                    << "data:text/html,x"
                                    << "view-source:data:text/html,x";
}

// Besides the loaded address, the second check ties this test to ShownAddress: stripping the mark
// must give exactly what stripping the request gives.
void tst_LocalFiles::SourceViewAddress()
{
    QFETCH(QString, requested);
    QFETCH(QString, shownPage);
    QFETCH(QString, loaded);
    const QUrl to = ::SourceViewAddress(QUrl(requested), QUrl(shownPage));
    // Compared FullyEncoded, so '?' and '&' show as they are written in the rows.
    QCOMPARE(to.toString(QUrl::FullyEncoded), loaded);
    // The person sees the address they asked for.
    QCOMPARE(::ShownAddress(to.toString()), ::ShownAddress(requested));
}

// Rows give the request's kind and address, the initiator, the first party, what lies at the path,
// and the expected action and target. An empty initiator stands for a request no page started. Web
// first parties, server redirects and the qrc: start page are blocked. Requests from a local page
// or a folder listing are either passed or redirected.
void tst_LocalFiles::DecideLocalRequest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("initiator");
    QTest::addColumn<QString>("firstParty");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("action");
    // Redirect: "own:" + a file address stands for that file's own page address.
    QTest::addColumn<QString>("to");

    // Columns hold plain ints, and the test casts them back to the enums.
    const int doc = int(LocalRequestKind::Document), read = int(LocalRequestKind::ScriptRead),
              sub = int(LocalRequestKind::Subresource);
    const int file = int(LocalPathKind::File), folder = int(LocalPathKind::Folder),
              missing = int(LocalPathKind::Missing);
    const int pass = LocalRequestDecision::Pass, block = LocalRequestDecision::Block,
              redirect = LocalRequestDecision::Redirect;
    const QString pageFile = "file:///home/me/site/page.html";
    const QString page = LocalPageUrl(QUrl(pageFile)).toString();
    // The page's scheme and host without a path. As initiator it stands for a request the local
    // page itself makes.
    const QString origin = QUrl(page).adjusted(QUrl::RemovePath).toString();
    // The page's host on another file: what a relative link of the page asks for.
    const QString besidePage = origin + "/home/me/site/own.png";
    // Under the page's host but naming another file, as a relative link from the page would.
    const QString secretPage = origin + "/home/me/private/secret.html";

    QTest::newRow("web address") << doc << "http://127.0.0.1/p" << origin << page << file << pass
                                 << "";
    QTest::newRow("typed local page")
        << doc << pageFile << "" << pageFile << file << redirect << "own:" + pageFile;
    QTest::newRow("local page under its own address")
        << doc << page << "" << pageFile << file << pass << "";
    QTest::newRow("back to a local page") << doc << page << "" << page << file << pass << "";
    QTest::newRow("view-source of a local page")
        << doc << pageFile << ""
        << "view-source:" + pageFile << file << redirect << "own:" + pageFile;
    // A document from another file, asked for by the page, is sent to that file's own page
    // address, so it never shares the page's host.
    QTest::newRow("frame of another file")
        << doc << "file:///home/me/private/secret.html" << origin << page << file << redirect
        << "own:file:///home/me/private/secret.html";
    QTest::newRow("frame by a relative link, under the page's host")
        << doc << secretPage << origin << page << file << redirect
        << "own:file:///home/me/private/secret.html";
    QTest::newRow("window opened by a local page, from about:blank")
        << doc << secretPage << origin << "about:blank" << file << redirect
        << "own:file:///home/me/private/secret.html";
    QTest::newRow("picture beside the page") << sub << besidePage << origin << page << file
                                             << redirect << "file:///home/me/site/own.png";
    QTest::newRow("picture at a file address")
        << sub << "file:///home/me/site/own.png" << origin << page << file << pass << "";
    // An empty initiator still redirects here, because the first party is the local page.
    QTest::newRow("picture of a frame without an origin of its own (sandboxed)")
        << sub << besidePage << "" << page << file << redirect << "file:///home/me/site/own.png";
    // A script's read is blocked even for a file beside the page.
    QTest::newRow("script reads a file")
        << read << "file:///etc/hostname" << origin << page << file << block << "";
    QTest::newRow("script reads beside the page")
        << read << besidePage << origin << page << file << block << "";
    QTest::newRow("folder") << doc << "file:///home/me/"
                            << ""
                            << "file:///home/me/" << folder << pass << "";
    // A folder under a page address is redirected to the plain file: address, with the path as
    // given and no slash added.
    QTest::newRow("folder at a page address")
        << doc << origin + "/home/me" << origin << page << folder << redirect << "file:///home/me";
    QTest::newRow("missing file") << doc << "file:///home/me/gone.html"
                                  << ""
                                  << "file:///home/me/gone.html" << missing << pass << "";
    QTest::newRow("web archive") << doc << "file:///home/me/saved.MHTML"
                                 << ""
                                 << "file:///home/me/saved.MHTML" << file << pass << "";
    // With a web first party, every local request is blocked, whether by file address or page
    // address, document or picture.
    QTest::newRow("web page frames a file") << doc << "file:///etc/passwd"
                                            << "http://evil.test"
                                            << "http://evil.test/" << file << block << "";
    QTest::newRow("web page frames a page address") << doc << secretPage << "http://evil.test"
                                                    << "http://evil.test/" << file << block << "";
    QTest::newRow("web page shows a local picture") << sub << besidePage << "http://evil.test"
                                                    << "http://evil.test/" << file << block << "";
    QTest::newRow("sandboxed frame of a web page shows a local picture")
        << sub << besidePage << ""
        << "http://evil.test/" << file << block << "";
    // An empty initiator under a web first party is blocked too, so a server's redirect cannot
    // reach a local page.
    QTest::newRow("server redirects to a page address")
        << doc << secretPage << ""
        << "http://evil.test/redirect" << file << block << "";
    QTest::newRow("server redirects to a file") << doc << "file:///etc/passwd"
                                                << ""
                                                << "https://evil.test/" << file << block << "";
    // A qrc: initiator is refused, although the same file typed in is redirected.
    QTest::newRow("browser's own start page") << doc << pageFile << "qrc:"
                                              << "qrc:/start.html" << file << block << "";
    QTest::newRow("folder listing opens a file")
        << doc << pageFile << "file:///"
        << "file:///home/me/site/" << file << redirect << "own:" + pageFile;
}

// Each row is passed straight to DecideLocalRequest, and both the action and the target are
// compared.
void tst_LocalFiles::DecideLocalRequest()
{
    QFETCH(int, kind);
    QFETCH(QString, url);
    QFETCH(QString, initiator);
    QFETCH(QString, firstParty);
    QFETCH(int, at);
    QFETCH(int, action);
    QFETCH(QString, to);

    const LocalRequestDecision d = ::DecideLocalRequest(
        LocalRequestKind(kind), QUrl(url), QUrl(initiator), QUrl(firstParty), LocalPathKind(at));
    QCOMPARE(int(d.action), action);
    // "own:" rows compute the expected page address here with LocalPageUrl, so no row spells out a
    // host. An empty "to" becomes an empty QUrl, which must equal the target when nothing is
    // redirected.
    const QUrl expected = to.startsWith("own:") ? LocalPageUrl(QUrl(to.mid(4))) : QUrl(to);
    QCOMPARE(d.to, expected);
}

// A local page asked for with a web page as initiator and first party. Only a document passes, and
// only when the person's own Back or Forward asked for it. Reads and pictures stay blocked either
// way.
void tst_LocalFiles::DecideLocalRequest_PersonsHistory_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("personHistory");
    QTest::addColumn<int>("action");
    const int doc = int(LocalRequestKind::Document), read = int(LocalRequestKind::ScriptRead),
              sub = int(LocalRequestKind::Subresource);
    const int pass = LocalRequestDecision::Pass, block = LocalRequestDecision::Block;
    // A local page asked for from under a web page: only the person's Back or Forward reaches
    // it, and only as the page itself.
    QTest::newRow("the person's Back to the page") << doc << true << pass;
    QTest::newRow("the web page's own way to it") << doc << false << block;
    QTest::newRow("a script's read stays refused") << read << true << block;
    QTest::newRow("a web page's picture stays refused") << sub << true << block;
}

void tst_LocalFiles::DecideLocalRequest_PersonsHistory()
{
    QFETCH(int, kind);
    QFETCH(bool, personHistory);
    QFETCH(int, action);
    const QUrl page = LocalPageUrl(QUrl(QStringLiteral("file:///home/me/site/page.html")));
    const QUrl web(QStringLiteral("http://example.org/"));
    // The extra argument says whether the request comes from the person's history. The calls in
    // DecideLocalRequest leave it out.
    const LocalRequestDecision d = ::DecideLocalRequest(LocalRequestKind(kind), page, web, web,
                                                        LocalPathKind::File, personHistory);
    QCOMPARE(int(d.action), action);
}

// Only QCoreApplication is needed, and the moc include is required because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_LocalFiles)
#include "tst_LocalFiles.moc"
