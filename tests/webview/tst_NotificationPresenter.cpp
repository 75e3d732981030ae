#include "FakeDesktopNotifications.h"
#include "webview/LocalFiles.h"
#include "webview/NotificationPresenter.h"

#include <QHash>
#include <QWidget>
#include <QtTest>

// The pages' notifications between the engine and the desktop: what the desktop is asked to
// show, what the page is told, the window that comes forward, and the status line when there is
// no desktop service.
class tst_NotificationPresenter : public QObject
{
    Q_OBJECT
private:
    // The notifications the rows' pages show, by name.
    static PageNotification Fixture(const QString &name)
    {
        PageNotification n;
        n.origin = QUrl("http://127.0.0.1:8080");
        if (name == "A") {
            n.title = "Title";
            n.message = "Body";
            n.icon = QImage(16, 12, QImage::Format_ARGB32);
            n.icon.fill(Qt::red);
        } else if (name == "B") {
            n.title = "Second";
            n.message = "Again";
            n.tag = "chat";
        } else if (name == "C") {
            n.title = "Third";
            n.message = "Once more";
            n.tag = "chat";
        } else if (name == "D") {
            n.title = "Elsewhere";
            n.message = "Same tag";
            n.tag = "chat";
            n.origin = QUrl("http://127.0.0.1:9090");
        }
        return n;
    }

    static void SiteRow(const char *name, const QString &origin, const QString &site)
    {
        QTest::newRow(name) << QUrl(origin) << site;
    }
    static void WordsRow(const char *name, const QString &title, const QString &message,
                         const QString &summary, const QString &body, const QString &status)
    {
        QTest::newRow(name) << title << message << summary << body << status;
    }
    static void PresenterRow(const char *name, const QString &desktop, bool minimized,
                             const QStringList &steps, const QStringList &shown,
                             const QStringList &closedOnDesktop, const QStringList &pageTold,
                             bool raised, const QString &status)
    {
        QTest::newRow(name) << desktop << minimized << steps << shown << closedOnDesktop << pageTold
                            << raised << status;
    }

private slots:
    void site_data()
    {
        QTest::addColumn<QUrl>("origin");
        QTest::addColumn<QString>("site");
        SiteRow("port named", "http://127.0.0.1:8080", "http://127.0.0.1:8080");
        SiteRow("usual port left out", "https://example.com:443", "https://example.com");
        SiteRow("http's usual port", "http://example.com:80", "http://example.com");
        SiteRow("unusual port for https", "https://example.com:80", "https://example.com:80");
        SiteRow("no path, no user", "https://who:secret@example.com/inbox?x=1#top",
                "https://example.com");
        SiteRow("IPv6", "http://[::1]:8080", "http://[::1]:8080");
        SiteRow("local page", QString::fromLatin1(kLocalPageScheme) + "://h0a1b2",
                "File on this computer");
        SiteRow("file", "file:///home/me/page.html", "File on this computer");
    }
    void site()
    {
        QFETCH(QUrl, origin);
        QFETCH(QString, site);
        QCOMPARE(NotificationSite(origin), site);
    }

    void words_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("status");
        const QString site = "https://example.com";
        WordsRow("title and text", "Title", "Body", "Title", site + "\nBody", "Title: Body");
        WordsRow("no text", "Title", "", "Title", site, "Title");
        WordsRow("no title", "", "Body", site, "Body", "Body");
        WordsRow("blank title", "  ", "Body", site, "Body", "Body");
        WordsRow("lines of text", "Title", "one\ntwo", "Title", site + "\none\ntwo",
                 "Title: one two");
        WordsRow("nothing at all", "", "", site, "", site);
    }
    void words()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        PageNotification n;
        n.title = title;
        n.message = message;
        n.origin = QUrl("https://example.com");
        const DesktopNotifications::Notice notice = NoticeFor(n);
        QTEST(notice.summary, "summary");
        QTEST(notice.body, "body");
        QTEST(StatusTextFor(n), "status");
    }

    // Steps: "page X" (the page shows notification X), "page close X", "desktop click X",
    // "desktop close X". Shown: what the desktop was asked to show, as "summary / body /
    // replaced notification / picture size".
    void presenter_data()
    {
        QTest::addColumn<QString>("desktop"); // "service", "no service", "none"
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("closedOnDesktop");
        QTest::addColumn<QStringList>("pageTold");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<QString>("status");

        const QString site = "http://127.0.0.1:8080";
        const QString a = "Title / " + site + "\nBody / none / 16x12";
        const QString b = "Second / " + site + "\nAgain / none / none";
        const QString cForB = "Third / " + site + "\nOnce more / B / none";
        const QString d = "Elsewhere / http://127.0.0.1:9090\nSame tag / none / none";
        PresenterRow("shown", "service", false, {"page A"}, {a}, {}, {}, false, "");
        PresenterRow("replaced by tag", "service", false, {"page B", "page C", "desktop click B"},
                     {b, cForB}, {}, {}, false, "");
        PresenterRow("same tag, other site", "service", false, {"page B", "page D"}, {b, d}, {}, {},
                     false, "");
        PresenterRow("clicked", "service", false, {"page A", "desktop click A"}, {a}, {},
                     {"A clicked"}, true, "");
        PresenterRow("clicked, window minimized", "service", true, {"page A", "desktop click A"},
                     {a}, {}, {"A clicked"}, true, "");
        PresenterRow("closed by the desktop", "service", false,
                     {"page A", "desktop close A", "desktop click A"}, {a}, {}, {"A closed"}, false,
                     "");
        PresenterRow("closed by the page", "service", false,
                     {"page A", "page close A", "desktop close A"}, {a}, {"A"}, {}, false, "");
        PresenterRow("replacement closed by the page", "service", false,
                     {"page B", "page C", "page close C"}, {b, cForB}, {"C"}, {}, false, "");
        PresenterRow("no service", "no service", false, {"page A"}, {a}, {}, {}, false,
                     "Title: Body");
        PresenterRow("no desktop", "none", false, {"page A", "page close A"}, {}, {}, {}, false,
                     "Title: Body");
    }
    void presenter()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, minimized);
        QFETCH(QStringList, steps);

        // The browser window with its view, and another window that has the focus.
        QWidget window;
        auto *view = new QWidget(&window);
        window.resize(300, 200);
        QWidget other;
        other.resize(200, 100);
        window.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        if (minimized) {
            window.showMinimized();
            QTRY_VERIFY(window.isMinimized());
        }
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());

        QString said;
        FakeDesktopNotifications fake;
        fake.service = desktop == "service";
        NotificationPresenter presenter(view, [&](const QString &text) { said = text; });
        presenter.SetDesktop(desktop == "none" ? nullptr : &fake);

        QStringList told;
        QHash<QString, quint64> keys;
        for (const QString &step : std::as_const(steps)) {
            const QStringList w = step.split(' ');
            if (w.size() == 2 && w[0] == "page") {
                PageNotification n = Fixture(w[1]);
                n.clicked = [&told, name = w[1]] { told << name + " clicked"; };
                n.closed = [&told, name = w[1]] { told << name + " closed"; };
                keys.insert(w[1], presenter.Present(n));
            } else if (w == QStringList {"page", "close", w.value(2)}) {
                presenter.PageClosed(keys.value(w[2]));
            } else if (w == QStringList {"desktop", "click", w.value(2)}) {
                fake.Click(keys.value(w[2]));
            } else if (w == QStringList {"desktop", "close", w.value(2)}) {
                fake.Dismiss(keys.value(w[2]));
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
        }

        QStringList shown;
        for (const FakeDesktopNotifications::Shown &s : std::as_const(fake.shown)) {
            const QString size = s.notice.image.isNull()
                ? QString("none")
                : QString("%1x%2").arg(s.notice.image.width()).arg(s.notice.image.height());
            shown << QStringList {s.notice.summary, s.notice.body,
                                  s.replaces ? keys.key(s.replaces) : QString("none"), size}
                         .join(" / ");
        }
        QTEST(shown, "shown");
        QStringList closedOnDesktop;
        for (quint64 key : std::as_const(fake.closed))
            closedOnDesktop << keys.key(key);
        QTEST(closedOnDesktop, "closedOnDesktop");
        QTEST(told, "pageTold");
        QFETCH(QString, status);
        QTRY_COMPARE(said, status);
        QFETCH(bool, raised);
        if (raised) {
            QTRY_VERIFY(window.isActiveWindow());
            QVERIFY(!window.isMinimized());
        } else {
            QCoreApplication::processEvents();
            QVERIFY(other.isActiveWindow());
        }
    }
};

QTEST_MAIN(tst_NotificationPresenter)
#include "tst_NotificationPresenter.moc"
