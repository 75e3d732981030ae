/*
 * Checks the pop-up window policy through table-driven cases. DecideNewWindow turns a mode, the
 * status line, the gesture and the requested address into cancel, notice and hand-off. PopupGuard
 * is checked in two ways: Guard and HandedOff follow hand-offs and floods over time, and Decide
 * counts each site's refusals. The rest covers the stored mode words, the menu marks and when the
 * notice offers to open the window.
 */
#include "browser/PopupPolicy.h"

#include <QtTest>

class tst_PopupPolicy : public QObject
{
    Q_OBJECT
private slots:
    void popupModeFromMarks_data();
    void popupModeFromMarks();
    void decide_data();
    void decide();
    void guard_data();
    void guard();
    void sitesAskingOnTheirOwn_data();
    void sitesAskingOnTheirOwn();
    void storedWords_data();
    void storedWords();
    void noticeOffers_data();
    void noticeOffers();
};

void tst_PopupPolicy::decide_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("gesture");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("handOff");

    // Modes and gestures go through the table as ints and are cast back in decide().
    const int cancelAll = int(PopupMode::CancelAll);
    const int parent = int(PopupMode::AllowParent);
    const int all = int(PopupMode::AllowAll);
    const int none = int(WindowGesture::None), click = int(WindowGesture::Click),
              enter = int(WindowGesture::EnterKey), key = int(WindowGesture::OtherKey);
    QTest::newRow("cancel all, link clicked")
        << cancelAll << "http://a/" << click << "http://a/" << true << true << "";
    QTest::newRow("cancel all, empty") << cancelAll << "" << click << "" << true << true << "";
    // Allow Parent with a click on the link shown in the status line cancels here, with no notice,
    // and hands the address off.
    QTest::newRow("parent, http link clicked")
        << parent << "http://a/b" << click << "http://a/b" << true << false << "http://a/b";
    QTest::newRow("parent, https link clicked")
        << parent << "https://a/" << click << "https://a/" << true << false << "https://a/";
    QTest::newRow("parent, Enter on the focused link")
        << parent << "http://a/b" << enter << "http://a/b" << true << false << "http://a/b";
    // The status shows "b c" and the request "b%20c": they count as the same address, and the
    // hand-off carries the status line's form.
    QTest::newRow("parent, link clicked, its address written otherwise")
        << parent << "http://a/b c" << click << "http://a/b%20c" << true << false << "http://a/b c";
    // Status text that is no address, such as "Done", an empty one, capitals or a leading blank,
    // is refused with the notice.
    QTest::newRow("parent, Done") << parent << "Done" << click << "Done" << true << true << "";
    QTest::newRow("parent, empty") << parent << "" << click << "" << true << true << "";
    QTest::newRow("parent, capitals")
        << parent << "HTTP://A/" << click << "HTTP://A/" << true << true << "";
    QTest::newRow("parent, Download Stopped")
        << parent << "Download Stopped" << click << "" << true << true << "";
    QTest::newRow("parent, blank before")
        << parent << " http://a/" << click << " http://a/" << true << true << "";
    // Allow All never cancels and never hands off, even when the status is empty or "Done".
    QTest::newRow("allow all, link")
        << all << "http://a/" << click << "http://a/" << false << false << "";
    QTest::newRow("allow all, Done") << all << "Done" << click << "" << false << false << "";
    // A script asking on its own, while the pointer happens to be over a link.
    QTest::newRow("parent, link, script")
        << parent << "http://a/b" << none << "http://a/b" << true << true << "";
    QTest::newRow("cancel all, script")
        << cancelAll << "http://a/" << none << "http://a/" << true << true << "";
    QTest::newRow("allow all, script")
        << all << "http://a/" << none << "http://a/" << false << false << "";
    // A script asking on the person's key or click, for something else than the link showing.
    QTest::newRow("parent, typing, script asks for a blank window")
        << parent << "http://a/b" << key << "about:blank" << true << true << "";
    QTest::newRow("parent, typing, script asks for the link showing")
        << parent << "http://a/b" << key << "http://a/b" << true << true << "";
    QTest::newRow("parent, Enter, script asks for a blank window")
        << parent << "http://a/b" << enter << "about:blank" << true << true << "";
    QTest::newRow("parent, click, script asks for a blank window")
        << parent << "http://a/b" << click << "about:blank" << true << true << "";
    QTest::newRow("parent, click, script asks for another page")
        << parent << "http://a/b" << click << "http://a/c" << true << true << "";
    QTest::newRow("parent, click, script asks for another part of the page")
        << parent << "http://a/b" << click << "http://a/b#part" << true << true << "";
    QTest::newRow("allow all, typing")
        << all << "http://a/b" << key << "about:blank" << false << false << "";
    // The person chose "Open link in new window": a new instance in every mode, whatever the
    // status line shows.
    const int menu = int(WindowGesture::LinkMenu);
    // The link menu cancels here and hands off in every mode, Allow All included, and whatever the
    // status line shows.
    QTest::newRow("cancel all, link menu")
        << cancelAll << "Done" << menu << "http://a/b" << true << false << "http://a/b";
    QTest::newRow("parent, link menu, another link showing")
        << parent << "http://a/c" << menu << "https://a/b" << true << false << "https://a/b";
    QTest::newRow("allow all, link menu")
        << all << "" << menu << "http://a/b" << true << false << "http://a/b";
    QTest::newRow("cancel all, link menu, local page")
        << cancelAll << "" << menu << "file:///home/p/a.html" << true << false
        << "file:///home/p/a.html";
    // javascript: and mailto: addresses are not handed off even from the menu; the notice shows
    // instead.
    QTest::newRow("cancel all, link menu, script link")
        << cancelAll << "" << menu << "javascript:alert(1)" << true << true << "";
    QTest::newRow("allow all, link menu, mail link")
        << all << "" << menu << "mailto:a@b.c" << true << true << "";
}

void tst_PopupPolicy::decide()
{
    QFETCH(int, mode);
    QFETCH(QString, status);
    QFETCH(int, gesture);
    QFETCH(QString, requested);
    QFETCH(bool, cancel);
    QFETCH(bool, notice);
    QFETCH(QString, handOff);
    const NewWindowDecision d
        = DecideNewWindow(PopupMode(mode), status, WindowGesture(gesture), requested);
    QCOMPARE(d.cancel, cancel);
    QCOMPARE(d.showNotice, notice);
    QCOMPARE(d.handOff, handOff);
}

// Times are in milliseconds from the first request. "own/N" and "user/N" give N windows open at
// the time; without "/N" none are open.
void tst_PopupPolicy::guard_data()
{
    // A sequence of requests, each "<ms> <kind>", kind one of: handoff (a link handed over),
    // waiting (the same while the file still holds the last address), own (a window a page
    // opens by itself in Allow All), user (one the person asked for in Allow All); and what
    // each got: h handed over, o opened, n refused with the notice.
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("outcomes");
    // A plain hand-off is not held back by the one before.
    QTest::newRow("hand-offs one after the other")
        << QStringList {"0 handoff", "100 handoff"} << "hh";
    // While the first hand-off still waits, more are refused with the notice up to 29999 ms.
    QTest::newRow("a second while the first waits")
        << QStringList {"0 handoff", "100 waiting", "29999 waiting"} << "hnn";
    // At 30000 ms the waiting hand-off is given up and the new one goes through.
    QTest::newRow("the first never taken: given up after a while")
        << QStringList {"0 handoff", "30000 waiting"} << "hh";
    QStringList twentyOne;
    for (int i = 0; i < 21; ++i)
        twentyOne << QString("%1 own").arg(i * 10);
    // Twenty windows of a page's own open in quick succession; the twenty-first is refused.
    QTest::newRow("21 windows at once") << twentyOne << QString(20, 'o') + "n";
    QTest::newRow("the person still opens windows")
        << (QStringList(twentyOne) << "300 user") << QString(20, 'o') + "no";
    // Windows a page's windows open count too: past twenty open at once, none more of their
    // own, at any pace; the person's still open.
    QTest::newRow("twenty open, slowly")
        << QStringList {"0 own/19", "20000 own/20", "40000 own/35", "60000 user/35"} << "onno";
    QTest::newRow("one closed, one more") << QStringList {"0 own/20", "20000 own/19"} << "no";
    // After the flood, a request 9 ms after the one before is refused, while one 91 ms after that
    // one opens.
    QTest::newRow("slower than the flood") << (QStringList(twentyOne) << "10000 own"
                                                                      << "10009 own"
                                                                      << "10100 own")
                                           << QString(20, 'o') + "nono";
}

void tst_PopupPolicy::guard()
{
    QFETCH(QStringList, requests);
    QFETCH(QString, outcomes);
    PopupGuard guard;
    QString got;
    for (const QString &r : requests) {
        // For "20000 own/19": now is 20000, kind "own", open 19. Without "/" the count parses from
        // an empty string and is 0.
        const qint64 now = r.section(' ', 0, 0).toLongLong();
        // "own/N": with N windows open.
        const QString kind = r.section(' ', 1).section('/', 0, 0);
        const int open = r.section('/', 1).toInt();
        const bool handOff = kind == "handoff" || kind == "waiting";
        const bool fromUser = handOff || kind == "user";
        // The plain decision comes first: Allow Parent for hand-offs, so it carries a hand-off,
        // and Allow All otherwise. Guard then adjusts it.
        const NewWindowDecision plain
            = DecideNewWindow(handOff ? PopupMode::AllowParent : PopupMode::AllowAll, "http://a/",
                              fromUser ? WindowGesture::Click : WindowGesture::None, "http://a/");
        const NewWindowDecision d = guard.Guard(plain, fromUser, kind == "waiting", now, open);
        if (!d.handOff.isEmpty()) {
            // Records when the hand-off went, which the "waiting" rows are measured against.
            guard.HandedOff(now);
            got += 'h';
        } else {
            // '?' marks a cancel without notice, which no row expects.
            got += d.cancel ? (d.showNotice ? 'n' : '?') : 'o';
        }
    }
    QCOMPARE(got, outcomes);
}

void tst_PopupPolicy::sitesAskingOnTheirOwn_data()
{
    // Requests in turn, each "<site> <person's navigations> <mode>", mode c (Cancel All, a
    // script asking), k (Cancel All, a click of the person's) or a (Allow All, a script asking);
    // site "-" for the link menu, which no page asks for. What each got: o opened, r refused,
    // u refused and the site heard no more.
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("outcomes");
    const auto times = [](int n, const QString &r) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << r;
        return l;
    };
    // The tenth refusal of one site and every later one leave it unheard.
    QTest::newRow("ten refusals of one site") << times(12, "a 0 c") << "rrrrrrrrruuu";
    // Requests on the person's click count as refusals too.
    QTest::newRow("clicks refused count too") << times(10, "a 0 k") << "rrrrrrrrru";
    QTest::newRow("counted by site")
        << (times(9, "a 0 c") + times(9, "b 0 c") + QStringList {"a 0 c", "b 0 c"})
        << QString(18, 'r') + "uu";
    // When personNavigations changes from 0 to 1, the count starts over: 9 then 9 refused, and the
    // tenth of the new run is unheard.
    QTest::newRow("the person's own navigation starts afresh")
        << (times(9, "a 0 c") + times(10, "a 1 c")) << QString(18, 'r') + "u";
    // Twenty opened windows leave the count at zero, so nine refusals after them are plain.
    QTest::newRow("windows opened count nothing")
        << (times(20, "a 0 a") + times(9, "a 0 c")) << QString(20, 'o') + QString(9, 'r');
    // Link-menu requests have an empty site and are never counted.
    QTest::newRow("the link menu counts nothing") << times(12, "- 0 c") << QString(12, 'r');
}

void tst_PopupPolicy::sitesAskingOnTheirOwn()
{
    QFETCH(QStringList, requests);
    QFETCH(QString, outcomes);
    PopupGuard guard;
    QString got;
    qint64 now = 0;
    for (const QString &r : requests) {
        const QStringList f = r.split(' ');
        WindowRequest request;
        // "-" gives an empty site, as for the link menu.
        request.site = f[0] == "-" ? QString() : "http://" + f[0];
        request.personNavigations = f[1].toULongLong();
        request.gesture = f[2] == "k" ? WindowGesture::Click : WindowGesture::None;
        request.address = "http://" + f[0] + "/popup";
        // Slower than a flood, so that only the count of refusals is at work.
        now += PopupGuard::FloodMs;
        const NewWindowDecision d = guard.Decide(
            f[2] == "a" ? PopupMode::AllowAll : PopupMode::CancelAll, request, false, now);
        got += !d.cancel ? 'o' : d.siteUnheard ? 'u' : 'r';
    }
    QCOMPARE(got, outcomes);
}

void tst_PopupPolicy::storedWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("restores");
    QTest::addColumn<int>("mode");
    // Each mode has a word that reads back to it; only exact lower-case words restore, with no
    // trimming.
    QTest::newRow("all") << "all" << true << int(PopupMode::CancelAll);
    QTest::newRow("allow") << "allow" << true << int(PopupMode::AllowParent);
    QTest::newRow("allowie") << "allowie" << true << int(PopupMode::AllowAll);
    QTest::newRow("capital") << "Allow" << false << 0;
    QTest::newRow("trailing blank") << "allow " << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void tst_PopupPolicy::storedWords()
{
    QFETCH(QString, word);
    QFETCH(bool, restores);
    QFETCH(int, mode);
    // The starting value is checked only when the word restores.
    PopupMode m = PopupMode::CancelAll;
    QCOMPARE(PopupModeFromWord(word, &m), restores);
    if (restores) {
        QCOMPARE(int(m), mode);
        QCOMPARE(PopupModeWord(m), word);
    }
}

void tst_PopupPolicy::popupModeFromMarks_data()
{
    QTest::addColumn<bool>("cancelAll");
    QTest::addColumn<bool>("allowParent");
    QTest::addColumn<bool>("allowAll");
    QTest::addColumn<int>("mode"); // -1: none
    QTest::newRow("cancel all") << true << false << false << int(PopupMode::CancelAll);
    QTest::newRow("allow parent") << false << true << false << int(PopupMode::AllowParent);
    QTest::newRow("allow all") << false << false << true << int(PopupMode::AllowAll);
    QTest::newRow("later mark wins") << true << true << false << int(PopupMode::AllowParent);
    QTest::newRow("last mark wins") << true << true << true << int(PopupMode::AllowAll);
    QTest::newRow("no mark") << false << false << false << -1;
}

void tst_PopupPolicy::popupModeFromMarks()
{
    QFETCH(bool, cancelAll);
    QFETCH(bool, allowParent);
    QFETCH(bool, allowAll);
    QFETCH(int, mode);
    // The callback says whether a mode's mark is set. Of several marks, the one nearest Allow All
    // wins; with none the answer is empty and compares as -1.
    const std::optional<PopupMode> got = PopupModeFromMarks([&](PopupMode m) {
        return m == PopupMode::CancelAll  ? cancelAll
            : m == PopupMode::AllowParent ? allowParent
                                          : allowAll;
    });
    QCOMPARE(got ? int(*got) : -1, mode);
}

void tst_PopupPolicy::noticeOffers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("gesture");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("offered");
    const int all = int(PopupMode::CancelAll), parent = int(PopupMode::AllowParent),
              every = int(PopupMode::AllowAll);
    const int none = int(WindowGesture::None), click = int(WindowGesture::Click),
              enter = int(WindowGesture::EnterKey), key = int(WindowGesture::OtherKey);
    // Only Cancel All with a click or Enter offers the window, for http, https or file addresses.
    QTest::newRow("cancel all, click") << all << click << "http://a/x" << true;
    QTest::newRow("cancel all, Enter") << all << enter << "https://a/x" << true;
    QTest::newRow("cancel all, local file") << all << click << "file:///tmp/a.html" << true;
    QTest::newRow("cancel all, on its own") << all << none << "http://a/x" << false;
    QTest::newRow("cancel all, typing") << all << key << "http://a/x" << false;
    // about:blank and javascript: addresses are never offered, whatever the gesture.
    QTest::newRow("cancel all, blank") << all << click << "about:blank" << false;
    QTest::newRow("cancel all, script address") << all << click << "javascript:go()" << false;
    // The other modes never offer, since there the window was not refused for the person.
    QTest::newRow("allow parent, click") << parent << click << "http://a/x" << false;
    QTest::newRow("allow all, click") << every << click << "http://a/x" << false;
}

void tst_PopupPolicy::noticeOffers()
{
    QFETCH(int, mode);
    QFETCH(int, gesture);
    QFETCH(QString, address);
    QFETCH(bool, offered);
    WindowRequest request;
    request.gesture = WindowGesture(gesture);
    request.address = address;
    // Every request gets a site; the cases differ only in mode, gesture and address.
    request.site = QStringLiteral("http://a");
    QCOMPARE(NoticeOffersWindow(PopupMode(mode), request), offered);
}

// Runs with no widgets: the policy is plain functions and data.
QTEST_GUILESS_MAIN(tst_PopupPolicy)
#include "tst_PopupPolicy.moc"
