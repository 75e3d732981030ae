/*
 * Checks how the browser window answers a page's request for a new window under each pop-up mode,
 * and the notice it shows for a refusal. The mode is a stored word on the third line of the
 * settings file, written before start(), with "all", "allow" and "allowie" as its three values.
 * RaiseNewWindow2 on the view plays the page's request, optionally with the gesture and address
 * behind it, and returns true when the view's own window is cancelled. A handed-over request
 * starts a new instance through h.starter and writes the quoted address to the Popupurl file;
 * where nothing was handed over, the tests expect ReadAll to give "<missing>". A refusal shows a
 * notice in lblCanceled that Timer2 flashes, and Timer2_Timer is called directly to step it one
 * tick at a time.
 */
#include "BrowserHarness.h"
#include "TestFiles.h"
#include "info/frmAbout.h"
#include "info/frmTip.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

// Each slot builds its own Harness, so the mode and the notice start fresh in every test.
class tst_frmBrowser_Popups : public QObject
{
    Q_OBJECT
private slots:
    void newWindow_data();
    void newWindow();
    void pagesAskingOnTheirOwn();
    void newInstanceWindowComesUp_data();
    void newInstanceWindowComesUp();
    void onlyTheActivatedLinkIsHandedOver();
    void popupModesAreExclusiveAndSaved();
    void eachModeRowChecksAndStoresItsOwn_data();
    void eachModeRowChecksAndStoresItsOwn();
    void noticeFlashesSevenTicks();
    void secondRefusalRestartsNotice();
    void handOffFailuresAreTold();
    void noticeOffersTheClickedWindow_data();
    void noticeOffersTheClickedWindow();
    void noticeOfferEndsWithTheNotice();
};

void tst_frmBrowser_Popups::newWindow_data()
{
    QTest::addColumn<QString>("mode"); // stored word
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<int>("started");
    QTest::addColumn<QByteArray>("popupurl");

    // What ReadAll is expected to give for a Popupurl file that was never written.
    const QByteArray none("<missing>");
    // With no settings file the window behaves as in Cancel All, refusing even while a link is
    // shown.
    QTest::newRow("no settings: cancel all") << ""
                                             << "http://127.0.0.1:9/x" << true << true << 0 << none;
    QTest::newRow("cancel all") << "all"
                                << "" << true << true << 0 << none;
    // Allow Parent with a link in the status line hands that link over: the view's window is still
    // cancelled, no notice shows, and one instance starts.
    QTest::newRow("parent, link") << "allow"
                                  << "https://127.0.0.1:9/x" << true << false << 1
                                  << QByteArray("\"https://127.0.0.1:9/x\"\r\n");
    // Allow Parent with no link shown refuses and shows the notice.
    QTest::newRow("parent, Done") << "allow"
                                  << "Done" << true << true << 0 << none;
    // The mode word must match exactly; a word in capitals is not taken as Allow Parent and the
    // window refuses as in Cancel All.
    QTest::newRow("parent, word in capitals restores nothing")
        << "ALLOW"
        << "http://127.0.0.1:9/x" << true << true << 0 << none;
    // Allow All lets the view open its own window, so nothing is cancelled, noticed or started.
    QTest::newRow("allow all") << "allowie"
                               << "Done" << false << false << 0 << none;
}

void tst_frmBrowser_Popups::newWindow()
{
    QFETCH(QString, mode);
    QFETCH(QString, status);
    QFETCH(bool, cancel);
    QFETCH(bool, notice);
    QFETCH(int, started);
    QFETCH(QByteArray, popupurl);
    Harness h;
    if (!mode.isEmpty())
        WriteAll(h.path("QuorBrowser.cfg"), "21127OCT99\r\n0\r\n" + mode.toLatin1() + "\r\n");
    h.start();
    emit h.view->StatusTextChange(status);
    QCOMPARE(h.view->RaiseNewWindow2(), cancel);
    QCOMPARE(h.w->lblCanceled->text(), notice ? QString("Pop-Up Window Canceled") : QString());
    // Timer2 runs exactly while a notice is being shown.
    QCOMPARE(h.w->Timer2.isActive(), notice);
    QCOMPARE(h.starter.started, started);
    QCOMPARE(ReadAll(h.path("Popupurl")), popupurl);
    QVERIFY(h.dialogs.messages.isEmpty());
}

void tst_frmBrowser_Popups::newInstanceWindowComesUp_data()
{
    QTest::addColumn<QString>("route");
    // The expected InstanceWindow is stored as an int and converted back when compared.
    QTest::addColumn<int>("window"); // InstanceWindow
    QTest::addColumn<QString>("status");
    const QString link = QStringLiteral("http://127.0.0.1:9/link");
    // What the person asked for comes up in front; a page's window handed over comes up
    // minimized, asking for attention, and the status line says where it went.
    QTest::newRow("File > New") << "File > New" << int(InstanceWindow::Front) << "";
    QTest::newRow("the link's menu") << "link menu" << int(InstanceWindow::Front) << "";
    QTest::newRow("a click, Allow Parent Windows")
        << "click" << int(InstanceWindow::MinimizedAskingAttention)
        << "Opened in a new window: " + link;
}

void tst_frmBrowser_Popups::newInstanceWindowComesUp()
{
    QFETCH(QString, route);
    QFETCH(int, window);
    QFETCH(QString, status);
    Harness h;
    WriteAll(h.path("QuorBrowser.cfg"), "21127OCT99\r\n0\r\nallow\r\n");
    h.start();
    emit h.view->StatusTextChange("http://127.0.0.1:9/link");
    if (route == QLatin1String("File > New"))
        h.w->mnuNew->trigger();
    else if (route == QLatin1String("link menu"))
        h.view->RaiseNewWindow2(WindowGesture::LinkMenu, "http://127.0.0.1:9/link");
    else
        h.view->RaiseNewWindow2(true);
    // The starter records how each new instance was asked to show its window; exactly one instance
    // with the expected way must be recorded.
    QCOMPARE(h.starter.windows, QList<InstanceWindow> {InstanceWindow(window)});
    if (!status.isEmpty())
        QCOMPARE(h.w->txtStatus->text(), status);
}

void tst_frmBrowser_Popups::pagesAskingOnTheirOwn()
{
    // Allow Parent: a script's ten requests while the pointer rests on a link start nothing;
    // the person's click hands over once; a second click while the new instance has not taken
    // its address is refused.
    Harness h;
    WriteAll(h.path("QuorBrowser.cfg"), "21127OCT99\r\n0\r\nallow\r\n");
    h.start();
    emit h.view->StatusTextChange("http://127.0.0.1:9/link");
    // Requests with false stand for a script asking on its own; with true, for the person's click.
    for (int i = 0; i < 10; ++i)
        QVERIFY(h.view->RaiseNewWindow2(false));
    QCOMPARE(h.starter.started, 0);
    QCOMPARE(h.w->lblCanceled->text(), QString("Pop-Up Window Canceled"));
    QVERIFY(h.view->RaiseNewWindow2(true));
    QCOMPARE(h.starter.started, 1);
    QCOMPARE(ReadAll(h.path("Popupurl")), QByteArray("\"http://127.0.0.1:9/link\"\r\n"));
    // The second click is refused while Popupurl still holds the first address, since the new
    // instance has not taken it yet.
    QVERIFY(h.view->RaiseNewWindow2(true));
    QCOMPARE(h.starter.started, 1);
    // Once the new instance has taken it, the next click goes through.
    WriteAll(h.path("Popupurl"), "\"\"\r\n");
    QVERIFY(h.view->RaiseNewWindow2(true));
    QCOMPARE(h.starter.started, 2);
    QVERIFY(h.dialogs.messages.isEmpty());

    // Allow All: a page opening windows in a loop gets twenty, then the notice; the person
    // still opens one.
    Harness all;
    WriteAll(all.path("QuorBrowser.cfg"), "21127OCT99\r\n0\r\nallowie\r\n");
    all.start();
    QString opened;
    for (int i = 0; i < 25; ++i)
        opened += all.view->RaiseNewWindow2(false) ? 'n' : 'o';
    QCOMPARE(opened, QString(20, 'o') + QString(5, 'n'));
    QCOMPARE(all.w->lblCanceled->text(), QString("Pop-Up Window Canceled"));
    // After the flood limit is reached, the person's click still opens a window, since the call
    // returns false.
    QVERIFY(!all.view->RaiseNewWindow2(true));

    // A window that opens windows at a slow pace, past the flood's: with twenty open, no more
    // open of their own, however long it goes on; the person's still do.
    Harness slow;
    WriteAll(slow.path("QuorBrowser.cfg"), "21127OCT99\r\n0\r\nallowie\r\n");
    slow.start();
    // One below MaxWindowsOpen still opens; at MaxWindowsOpen the page's own request is refused,
    // but a click is not.
    slow.view->openedWindows = PopupGuard::MaxWindowsOpen - 1;
    QVERIFY(!slow.view->RaiseNewWindow2(false));
    slow.view->openedWindows = PopupGuard::MaxWindowsOpen;
    QVERIFY(slow.view->RaiseNewWindow2(false));
    QVERIFY(!slow.view->RaiseNewWindow2(true));
}

void tst_frmBrowser_Popups::onlyTheActivatedLinkIsHandedOver()
{
    // Allow Parent: while the status line shows a link, a script asks on the person's keys for a
    // blank window, and on a click for another page; neither is handed over. Enter on the link
    // itself is.
    Harness h;
    WriteAll(h.path("QuorBrowser.cfg"), "21127OCT99\r\n0\r\nallow\r\n");
    h.start();
    const QString link = "http://127.0.0.1:9/link";
    emit h.view->StatusTextChange(link);
    for (int i = 0; i < 10; ++i)
        QVERIFY(h.view->RaiseNewWindow2(WindowGesture::OtherKey, "about:blank"));
    // A click whose address differs from the link in the status line is refused too.
    QVERIFY(h.view->RaiseNewWindow2(WindowGesture::Click, "http://127.0.0.1:9/other"));
    QCOMPARE(h.starter.started, 0);
    QCOMPARE(h.w->lblCanceled->text(), QString("Pop-Up Window Canceled"));
    QCOMPARE(ReadAll(h.path("Popupurl")), QByteArray("<missing>"));
    // Enter with the shown link's address is the one request handed over.
    QVERIFY(h.view->RaiseNewWindow2(WindowGesture::EnterKey, link));
    QCOMPARE(h.starter.started, 1);
    QCOMPARE(ReadAll(h.path("Popupurl")), "\"" + link.toUtf8() + "\"\r\n");
}

void tst_frmBrowser_Popups::popupModesAreExclusiveAndSaved()
{
    Harness h;
    h.start();
    frmBrowser &w = *h.w;
    // Builds a three-digit mark string in the order Allow, Cancel All, Allow All.
    auto marks = [&] {
        return QString("%1%2%3")
            .arg(int(w.mnuAllow->isChecked()))
            .arg(int(w.mnuNoPopUps->isChecked()))
            .arg(int(w.mnuAllowIE->isChecked()));
    };
    // A fresh window starts in Cancel All.
    QCOMPARE(marks(), QString("010"));
    w.mnuNoPopUps->trigger(); // already checked: stays
    QCOMPARE(marks(), QString("010"));
    w.mnuAllowIE->trigger();
    QCOMPARE(marks(), QString("001"));
    w.mnuAllow->trigger();
    QCOMPARE(marks(), QString("100"));
    // Closing saves the mode; after Allow was picked, the third line of the settings file is
    // "allow".
    w.close();
    QVERIFY(ReadAll(h.path("QuorBrowser.cfg")).startsWith("21127OCT99\r\n0\r\nallow\r\n"));
}

void tst_frmBrowser_Popups::eachModeRowChecksAndStoresItsOwn_data()
{
    QTest::addColumn<int>("row");
    // One row for each entry of PopupModeRows, named after the entry's menu item.
    for (int i = 0; i < int(PopupModeRows().size()); ++i)
        QTest::newRow(PopupModeRows()[i].item) << i;
}

void tst_frmBrowser_Popups::eachModeRowChecksAndStoresItsOwn()
{
    // The person picks the mode's item from the menu; only its mark shows, its word is stored,
    // and the next start checks that item again.
    QFETCH(int, row);
    const PopupModeRow &mode = PopupModeRows()[row];
    QByteArray stored;
    {
        Harness h;
        h.start();
        // Looks the item up by object name and then checks it belongs directly to the pop-ups
        // menu.
        QAction *item = h.w->mnuPopUps->findChild<QAction *>(mode.item);
        QVERIFY(item);
        QVERIFY(h.w->mnuPopUps->actions().contains(item));
        item->trigger();
        for (const PopupModeRow &other : PopupModeRows())
            QCOMPARE(h.w->mnuPopUps->findChild<QAction *>(other.item)->isChecked(),
                     &other == &mode);
        h.w->close();
        stored = ReadAll(h.path("QuorBrowser.cfg"));
        // Third line of the saved file, still carrying the "\r" of its CRLF because the split is
        // on "\n" alone.
        QCOMPARE(stored.split('\n').value(2), QByteArray(mode.word) + "\r");
    }
    // A second window started from the saved file must check the same item.
    Harness again;
    WriteAll(again.path("QuorBrowser.cfg"), stored);
    again.start();
    for (const PopupModeRow &other : PopupModeRows())
        QCOMPARE(again.w->mnuPopUps->findChild<QAction *>(other.item)->isChecked(),
                 &other == &mode);
}

void tst_frmBrowser_Popups::noticeFlashesSevenTicks()
{
    Harness h;
    h.start();
    frmBrowser &w = *h.w;
    h.view->SetLocation("http://127.0.0.1:9/now", "Now");
    w.cboAddress2->setEditText("typed");
    // The notice shares its label with the IP display, so this text must be replaced by the
    // notice.
    w.lblCanceled->setText(" IP Address: 127.0.0.1"); // the IP display shares the label
    h.view->RaiseNewWindow2();
    QStringList labels {w.lblCanceled->text()};
    QStringList boxes {w.cboAddress2->currentText()};
    for (int tick = 1; tick <= 7; ++tick) {
        w.Timer2_Timer();
        labels << w.lblCanceled->text();
        boxes << w.cboAddress2->currentText();
    }
    const QString N = "Pop-Up Window Canceled";
    // The label shows the notice on even ticks and is blank on odd ones, ending blank after tick
    // 7.
    QCOMPARE(labels, (QStringList {N, "", N, "", N, "", N, ""}));
    // The address box keeps the typed text until tick 1, then flashes the notice on ticks 2, 4 and
    // 6, and on tick 7 shows the page's location, not the typed text.
    QCOMPARE(boxes, (QStringList {"typed", "", N, "", N, "", N, "http://127.0.0.1:9/now"}));
    // The timer stops itself after the seventh tick.
    QVERIFY(!w.Timer2.isActive());
}

void tst_frmBrowser_Popups::secondRefusalRestartsNotice()
{
    Harness h;
    h.start();
    frmBrowser &w = *h.w;
    h.view->RaiseNewWindow2();
    w.Timer2_Timer();
    w.Timer2_Timer(); // 1 s later
    h.view->RaiseNewWindow2();
    QCOMPARE(w.lblCanceled->text(), QString("Pop-Up Window Canceled"));
    // A new refusal restarts the notice: its text comes back and the tick count returns to 0.
    QCOMPARE(w.NoticeFlashCount, qint16(0));
    for (int tick = 1; tick <= 6; ++tick)
        w.Timer2_Timer();
    // Six ticks after the restart the timer still runs; the seventh stops it and blanks the label.
    QVERIFY(w.Timer2.isActive());
    w.Timer2_Timer();
    QVERIFY(!w.Timer2.isActive());
    QCOMPARE(w.lblCanceled->text(), QString());
}

void tst_frmBrowser_Popups::handOffFailuresAreTold()
{
    Harness h;
    WriteAll(h.path("QuorBrowser.cfg"), "21127OCT99\r\n0\r\nallow\r\n");
    h.start();
    emit h.view->StatusTextChange("http://127.0.0.1:9/x");
    h.starter.succeeds = false;
    // The request counts as cancelled even when the new instance cannot start; one message is
    // shown and the window stays open.
    QVERIFY(h.view->RaiseNewWindow2());
    QCOMPARE(h.dialogs.messages.size(), 1);
    QVERIFY(h.w->isVisible());
}

// Lets WindowGesture be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(WindowGesture)

void tst_frmBrowser_Popups::noticeOffersTheClickedWindow_data()
{
    QTest::addColumn<QString>("mode"); // stored word
    QTest::addColumn<WindowGesture>("gesture");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("offered"); // a link: tooltip and hand cursor
    QTest::addColumn<bool>("clickNotice");
    QTest::addColumn<int>("started");

    // Only a click or Enter on a real page address in Cancel All turns the notice into an offer; a
    // request on its own, typing, a javascript address, or Allow Parent's refusal does not.
    const QString page = "http://127.0.0.1:9/opened";
    QTest::newRow("click, notice clicked")
        << "all" << WindowGesture::Click << page << true << true << 1;
    QTest::newRow("click, notice left")
        << "all" << WindowGesture::Click << page << true << false << 0;
    QTest::newRow("Enter on a link, notice clicked")
        << "all" << WindowGesture::EnterKey << page << true << true << 1;
    QTest::newRow("page on its own, notice clicked")
        << "all" << WindowGesture::None << page << false << true << 0;
    QTest::newRow("typing, notice clicked")
        << "all" << WindowGesture::OtherKey << page << false << true << 0;
    QTest::newRow("click for no page, notice clicked")
        << "all" << WindowGesture::Click << "javascript:void(0)" << false << true << 0;
    // Allow Parent refuses a script's window on a click, but that is no link the person chose.
    QTest::newRow("allow parent, click, notice clicked")
        << "allow" << WindowGesture::Click << page << false << true << 0;
}

void tst_frmBrowser_Popups::noticeOffersTheClickedWindow()
{
    QFETCH(QString, mode);
    QFETCH(WindowGesture, gesture);
    QFETCH(QString, address);
    QFETCH(bool, offered);
    QFETCH(bool, clickNotice);
    QFETCH(int, started);
    Harness h;
    WriteAll(h.path("QuorBrowser.cfg"), "21127OCT99\r\n0\r\n" + mode.toLatin1() + "\r\n");
    h.start();
    h.view->SetLocation("http://127.0.0.1:9/page", "Page");
    emit h.view->StatusTextChange("Done");
    QVERIFY(h.view->RaiseNewWindow2(gesture, address));
    QLabel *notice = h.w->lblCanceled;
    QCOMPARE(notice->text(), QString("Pop-Up Window Canceled"));
    QCOMPARE(notice->toolTip(),
             offered ? QString("Open the refused window in a new window") : QString());
    QCOMPARE(notice->cursor().shape(), offered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (clickNotice)
        QTest::mouseClick(notice, Qt::LeftButton, {}, notice->rect().center());
    QCOMPARE(h.starter.started, started);
    QCOMPARE(ReadAll(h.path("Popupurl")),
             started ? "\"" + address.toUtf8() + "\"\r\n" : QByteArray("<missing>"));
    // Accepting the offer does not move the current page.
    QCOMPARE(h.w->brwWebBrowser->LocationURL(), QString("http://127.0.0.1:9/page"));
    QVERIFY(h.dialogs.messages.isEmpty());
    // The flashing goes on as designed.
    QCOMPARE(notice->text(), QString("Pop-Up Window Canceled"));
    QVERIFY(h.w->Timer2.isActive());
}

void tst_frmBrowser_Popups::noticeOfferEndsWithTheNotice()
{
    // Cancel All: the notice stays a link through its flashing, blank turns too, and is none once
    // it is gone; a window the page asks for on its own afterwards takes the offer away.
    const QString page = "http://127.0.0.1:9/opened";
    Harness h;
    h.start();
    frmBrowser &w = *h.w;
    QVERIFY(h.view->RaiseNewWindow2(WindowGesture::Click, page));
    // The hand cursor is checked before each of the seven ticks, so it stays on while the label is
    // blank as well.
    for (int tick = 1; tick <= 7; ++tick) {
        QCOMPARE(w.lblCanceled->cursor().shape(), Qt::PointingHandCursor);
        w.Timer2_Timer();
    }
    QCOMPARE(w.lblCanceled->text(), QString());
    QCOMPARE(w.lblCanceled->toolTip(), QString());
    // Once the notice ends, its tooltip is gone, the cursor is back to the arrow, and a click
    // starts nothing.
    QCOMPARE(w.lblCanceled->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(w.lblCanceled, Qt::LeftButton, {}, w.lblCanceled->rect().center());
    QCOMPARE(h.starter.started, 0);

    QVERIFY(h.view->RaiseNewWindow2(WindowGesture::Click, page));
    QVERIFY(!w.lblCanceled->toolTip().isEmpty());
    // A later request from the page alone replaces the offer, so the tooltip is cleared and a
    // click starts nothing.
    QVERIFY(h.view->RaiseNewWindow2(WindowGesture::None, page));
    QCOMPARE(w.lblCanceled->toolTip(), QString());
    QTest::mouseClick(w.lblCanceled, Qt::LeftButton, {}, w.lblCanceled->rect().center());
    QCOMPARE(h.starter.started, 0);

    // One click, one instance: a second click asks for nothing more.
    QVERIFY(h.view->RaiseNewWindow2(WindowGesture::Click, page));
    QTest::mouseClick(w.lblCanceled, Qt::LeftButton, {}, w.lblCanceled->rect().center());
    QTest::mouseClick(w.lblCanceled, Qt::LeftButton, {}, w.lblCanceled->rect().center());
    // The first click uses up the offer, so the second click starts nothing more and the tooltip
    // is removed.
    QCOMPARE(h.starter.started, 1);
    QCOMPARE(w.lblCanceled->toolTip(), QString());
}

QTEST_MAIN(tst_frmBrowser_Popups)
#include "tst_frmBrowser_Popups.moc"
