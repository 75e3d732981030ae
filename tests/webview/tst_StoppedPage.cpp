/*
 * Tests StoppedPage as a child widget laid over a page inside a small window. Each test builds a
 * fresh Window and waits for it to appear. It then calls Show and Withdraw and checks visibility,
 * texts, geometry, focus and the ReloadClicked signal. The stopped page starts hidden, so any
 * check of the cover or of Reload's focus comes after Show.
 */
#include "webview/StoppedPage.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// The stopped page as a plain widget: where it lies, what it says and where the keys go.
class tst_StoppedPage : public QObject
{
    Q_OBJECT

private slots:
    void Show_NamesTheAddressAsText_data();
    void Show_NamesTheAddressAsText();
    void Show_CoversThePageWhereverItIs();
    void Focus_GoesToReloadAndBack();
    void Reload_IsAsked();
};

namespace {

// A window with a page in a layout, as the views hold theirs.
struct Window
{
    QWidget window;
    // addWidget reparents the page to window, so the window deletes it along with the stopped page
    // that is its child.
    QWidget *page = new QWidget;
    StoppedPage *stopped = nullptr;

    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        // The top margin of 30 keeps the page from lying at the window's corner. For a 400x300
        // window the page sits at (0,30) with size 400x270, so a cover sized to the window would
        // fail the geometry check.
        layout->setContentsMargins(0, 30, 0, 0);
        layout->addWidget(page);
        // The page must accept focus so the focus test can see focus leave it and come back.
        page->setFocusPolicy(Qt::StrongFocus);
        stopped = new StoppedPage(page);
        window.resize(400, 300);
        window.show();
    }
};

} // namespace

void tst_StoppedPage::Show_NamesTheAddressAsText_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("a site") << "http://127.0.0.1:8080/page?a=1";
    QTest::newRow("a file") << "file:///home/someone/notes.html";
    // The tags and entity must come back unchanged from Address, and the label's format must be
    // plain text, so none of it is rendered as markup.
    QTest::newRow("markup in the address stays text") << "http://x.test/<b>bold</b>&amp;";
}

void tst_StoppedPage::Show_NamesTheAddressAsText()
{
    QFETCH(QString, address);
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(!w.stopped->isVisible());
    w.stopped->Show(address);
    QVERIFY(w.stopped->isVisible());
    QCOMPARE(w.stopped->lblStopped->text(), QString::fromLatin1(StoppedPage::Heading));
    QCOMPARE(w.stopped->Address(), address);
    QCOMPARE(w.stopped->lblAddress->textFormat(), Qt::PlainText);
    QCOMPARE(w.stopped->cmdReload->text(), QStringLiteral("Reload"));
    QCOMPARE(w.stopped->cmdReload->accessibleName(), QStringLiteral("Reload"));
    w.stopped->Withdraw();
    QVERIFY(!w.stopped->isVisible());
}

void tst_StoppedPage::Show_CoversThePageWhereverItIs()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.stopped->Show(QStringLiteral("http://a.test/"));
    QCOMPARE(w.stopped->geometry(), w.page->geometry());
    // The widget found at the page's centre must not be the page itself, which shows that
    // something lies on top of it.
    QCOMPARE(w.window.childAt(w.page->geometry().center()) == w.page, false);
    w.window.resize(600, 500);
    // QTRY waits for the layout to resize the page. At 600x500 the page becomes 600 wide and 470
    // high, and the cover must follow it.
    QTRY_COMPARE(w.stopped->geometry(), w.page->geometry());
    QCOMPARE(w.page->width(), 600);
}

void tst_StoppedPage::Focus_GoesToReloadAndBack()
{
    Window w;
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.page->setFocus();
    QTRY_VERIFY(w.page->hasFocus());
    w.stopped->Show(QStringLiteral("http://a.test/"));
    QTRY_VERIFY(w.stopped->cmdReload->hasFocus());
    w.stopped->Withdraw();
    QTRY_VERIFY(w.page->hasFocus());
}

void tst_StoppedPage::Reload_IsAsked()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QSignalSpy asked(w.stopped, &StoppedPage::ReloadClicked);
    w.stopped->Show(QStringLiteral("http://a.test/"));
    QTest::mouseClick(w.stopped->cmdReload, Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    // Space on the focused button clicks it, so the keyboard counts as a second request.
    QTest::keyClick(w.stopped->cmdReload, Qt::Key_Space);
    QCOMPARE(asked.count(), 2);
}

QTEST_MAIN(tst_StoppedPage)
#include "tst_StoppedPage.moc"
