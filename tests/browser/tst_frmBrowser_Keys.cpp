/*
 * Drives a browser window through Harness with key presses, signals from its view and direct slot
 * calls, then checks what the window asked of the view, what it shows and what it wrote to disk.
 * Each test builds its own Harness and calls start(). Most tests then activate the window so that
 * key clicks reach the focused widget, and clear the view's call log so that only the step under
 * test is compared. Data-driven tests pair a _data function of named rows with a body that fetches
 * the columns by name. Files the window reads or writes, such as the settings file, live under
 * h.path(), and downloads are played by FakeDownload objects parented to the view.
 */
#include "BrowserHarness.h"
#include "FakeDownload.h"
#include "TestFiles.h"
#include "browser/FindBar.h"
#include "browser/frmDownloads.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// What a person expects beyond the menus, with the window on a fake view: the usual keys, zoom,
// find in the page, the downloads and File > Open's folder.
class tst_frmBrowser_Keys : public QObject
{
    Q_OBJECT
private slots:
    void keysAskTheView_data();
    void keysAskTheView();
    void addressKeysSelectTheVisibleBox_data();
    void addressKeysSelectTheVisibleBox();
    void escapeStopsOnlyALoad();
    void fullScreenKeys_data();
    void fullScreenKeys();
    void zoomShowsInTheStatusLine();
    void closeKeysUnload_data();
    void closeKeysUnload();
    void closeWaitsForThePage_data();
    void closeWaitsForThePage();
    void newWindowKey();
    void findBar();
    void findBarTakesNoRoomWhenClosed();
    void downloadsWindowFollowsADownload();
    void closingWhileADownloadRunsAsks_data();
    void closingWhileADownloadRunsAsks();
    void linkMenuHandsOffInEveryMode_data();
    void linkMenuHandsOffInEveryMode();
    void openFileStartsInTheLastFolder();

private:
    // The started window, active, with the keys going where a person's would.
    static void Activate(Harness &h)
    {
        // Activation can arrive later than the request, so QTRY_VERIFY polls until the window
        // reports itself active; without it the key clicks could go to no window at all.
        h.w->activateWindow();
        QTRY_VERIFY(h.w->isActiveWindow());
    }
    static QWidget *Keys(Harness &h)
    {
        // Falls back to the window itself when no widget has focus, so a key event always has a
        // receiver.
        return QApplication::focusWidget() ? QApplication::focusWidget() : h.w.get();
    }
    static void Press(Harness &h, const QKeySequence &key)
    {
        // Only the first key combination of the sequence is sent; each sequence used in these
        // tests has exactly one.
        const QKeyCombination k = key[0];
        QTest::keyClick(Keys(h), k.key(), k.keyboardModifiers());
    }
};

// Each row gives a key in QKeySequence text form and the one view call it must cause; F5 and
// Ctrl+R must both end in a single Refresh.
void tst_frmBrowser_Keys::keysAskTheView_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");
    QTest::newRow("Alt+Left") << "Alt+Left"
                              << "GoBack";
    QTest::newRow("Alt+Right") << "Alt+Right"
                               << "GoForward";
    QTest::newRow("Ctrl+R") << "Ctrl+R"
                            << "Refresh";
    QTest::newRow("F5, the menu's") << "F5"
                                    << "Refresh";
}

void tst_frmBrowser_Keys::keysAskTheView()
{
    QFETCH(QString, key);
    QFETCH(QString, call);
    Harness h;
    h.start();
    Activate(h);
    // Cleared after start() and activation, so calls made while the window came up do not count
    // against the single expected call.
    h.view->calls.clear();
    Press(h, QKeySequence(key));
    QCOMPARE(h.view->calls, QStringList {call});
}

void tst_frmBrowser_Keys::addressKeysSelectTheVisibleBox_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fullScreen");
    // Three keys, each in normal and full-screen view, make six rows; the full-screen row names
    // get a suffix so that no two rows share a name.
    for (const char *key : {"Ctrl+L", "Alt+D", "F6"}) {
        QTest::newRow(key) << key << false;
        QTest::newRow(qPrintable(QString(key) + " in full screen")) << key << true;
    }
}

void tst_frmBrowser_Keys::addressKeysSelectTheVisibleBox()
{
    QFETCH(QString, key);
    QFETCH(bool, fullScreen);
    Harness h;
    h.start();
    // The navigation and its completion signal put the page's address into the address box, which
    // is what the key must then select.
    h.view->Navigate("http://127.0.0.1:9/page");
    emit h.view->NavigateComplete2();
    if (fullScreen)
        h.w->mnuFullScreen_Click();
    Activate(h);
    // Full screen hides the normal address box and shows cboAddress2, so the key must pick
    // whichever box can be seen.
    QComboBox *box = fullScreen ? h.w->cboAddress2 : h.w->cboAddress;
    QVERIFY(box->isVisible());
    // Focus starts on the page, so the test shows that the key moves focus into the box rather
    // than finding it there already.
    h.view->setFocus();
    Press(h, QKeySequence(key));
    QVERIFY(box->hasFocus());
    QCOMPARE(box->lineEdit()->selectedText(), QString("http://127.0.0.1:9/page"));
    // What the person types then replaces the address.
    QTest::keyClicks(Keys(h), "x");
    // Because the whole address was selected, the single typed character replaces it instead of
    // being added to it.
    QCOMPARE(box->currentText(), QString("x"));
}

void tst_frmBrowser_Keys::escapeStopsOnlyALoad()
{
    Harness h;
    h.start();
    Activate(h);
    h.view->calls.clear();
    // Idle: Esc is the page's, nothing is stopped.
    Press(h, QKeySequence(Qt::Key_Escape));
    QVERIFY(h.view->CallsStartingWith("Stop").isEmpty());
    // A load counts as running only after both the DownloadBegin signal and the view's busy flag;
    // the test sets both.
    emit h.view->DownloadBegin();
    h.view->busy = true;
    Press(h, QKeySequence(Qt::Key_Escape));
    QCOMPARE(h.view->CallsStartingWith("Stop"), QStringList {"Stop"});
    QCOMPARE(h.w->txtStatus->text(), QString("Download Stopped"));
    h.view->busy = false;
    emit h.view->DownloadComplete();
    // After DownloadComplete and busy cleared, Esc is the page's again, so the count of Stop calls
    // stays at the one from the load.
    Press(h, QKeySequence(Qt::Key_Escape));
    QCOMPARE(h.view->CallsStartingWith("Stop").size(), 1);
}

void tst_frmBrowser_Keys::fullScreenKeys_data()
{
    QTest::addColumn<bool>("startFull");
    QTest::addColumn<bool>("loading");
    // The keys are pressed after the find bar is opened, so Esc meets the open bar first.
    QTest::addColumn<bool>("finding"); // the find bar open, with the keys
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("endFull");
    QTest::addColumn<int>("stops");

    // Each row plays a list of key names in order and gives the expected end state and how many
    // Stop calls the view must receive; for example, F11 three times from normal view toggles in,
    // out and in, and so ends in full screen.
    const QStringList f11 {"F11"}, esc {"Esc"};
    QTest::newRow("F11 in") << false << false << false << f11 << true << 0;
    QTest::newRow("F11 out") << true << false << false << f11 << false << 0;
    const QStringList inOutIn {"F11", "F11", "F11"};
    QTest::newRow("F11 in, out, in") << false << false << false << inOutIn << true << 0;
    QTest::newRow("Esc out") << true << false << false << esc << false << 0;
    const QStringList inEsc {"F11", "Esc"};
    QTest::newRow("F11 in, Esc out") << false << false << false << inEsc << false << 0;
    // While a load runs, Esc stops it and does not leave full screen, so stops is 1 and endFull
    // stays true.
    QTest::newRow("Esc stops a load, full screen stays")
        << true << true << false << esc << true << 1;
    // With the find bar open, Esc closes the bar and full screen survives.
    QTest::newRow("Esc closes the find bar, full screen stays")
        << true << false << true << esc << true << 0;
    QTest::newRow("Esc in normal view stays") << false << false << false << esc << false << 0;
}

void tst_frmBrowser_Keys::fullScreenKeys()
{
    QFETCH(bool, startFull);
    QFETCH(bool, loading);
    QFETCH(bool, finding);
    QFETCH(QStringList, keys);
    QFETCH(bool, endFull);
    QFETCH(int, stops);
    Harness h;
    h.start();
    if (startFull)
        h.w->mnuFullScreen_Click();
    Activate(h);
    h.view->setFocus();
    if (finding) {
        Press(h, QKeySequence("Ctrl+F"));
        QVERIFY(h.w->findBar->isVisible());
    }
    if (loading) {
        emit h.view->DownloadBegin();
        h.view->busy = true;
    }
    // Cleared after the setup steps, so a Stop could only come from the keys under test.
    h.view->calls.clear();
    for (const QString &key : keys)
        Press(h, QKeySequence(key));

    // What the person sees: the menu bar, or the small toolbar with its Normal View key.
    QCOMPARE(h.w->menuBar()->isHidden(), endFull);
    // In full screen the small toolbar Toolbar1 shows and both the menu bar and tbToolBar hide; in
    // normal view it is the other way round.
    QCOMPARE(h.w->Toolbar1->isHidden(), !endFull);
    QCOMPARE(h.w->tbToolBar->isHidden(), endFull);
    // The window's setting records the mode as a qint16, 1 for full screen and 0 for normal view.
    QCOMPARE(h.w->settings.FullScreen, qint16(endFull ? 1 : 0));
    QCOMPARE(h.view->CallsStartingWith("Stop").size(), stops);
    if (finding)
        QVERIFY(h.w->findBar->isHidden());
}

void tst_frmBrowser_Keys::zoomShowsInTheStatusLine()
{
    Harness h;
    h.start();
    Activate(h);
    QLabel *zoom = h.w->lblZoom;
    // At 100% the zoom label stays hidden; it appears only once the zoom differs from 1.0.
    QVERIFY(!zoom->isVisible());
    Press(h, QKeySequence("Ctrl++"));
    // One Ctrl++ from 1.0 gives 1.1, and the label shows the level as a whole percentage.
    QCOMPARE(h.view->zoom, 1.1);
    QVERIFY(zoom->isVisible());
    QCOMPARE(zoom->text(), QString("Zoom 110%"));
    // Left of the progress bar, inside the status line.
    QVERIFY(zoom->geometry().right() < h.w->txtStatus->width() - h.w->ProgressBar1->width() + 1);
    QVERIFY(zoom->x() >= 0);
    // Ctrl+= zooms in like Ctrl++, here one step from 1.1 to 1.25.
    Press(h, QKeySequence("Ctrl+="));
    QCOMPARE(h.view->zoom, 1.25);
    Press(h, QKeySequence("Ctrl+-"));
    Press(h, QKeySequence("Ctrl+-"));
    Press(h, QKeySequence("Ctrl+-"));
    // Three steps down from 1.25 end at 0.9, so the levels passed are 1.1 and 1.0 on the way.
    QCOMPARE(h.view->zoom, 0.9);
    QCOMPARE(zoom->text(), QString("Zoom 90%"));
    // The wheel over the page, as the view tells it.
    emit h.view->ZoomWheel(2);
    // A wheel count of 2 moves up two levels, from 0.9 past 1.0 to 1.1.
    QCOMPARE(h.view->zoom, 1.1);
    Press(h, QKeySequence("Ctrl+0"));
    // Ctrl+0 returns to 1.0 whatever the level was, and the label hides again.
    QCOMPARE(h.view->zoom, 1.0);
    QVERIFY(!zoom->isVisible());
}

void tst_frmBrowser_Keys::closeKeysUnload_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Ctrl+W") << "Ctrl+W";
    QTest::newRow("Ctrl+Q") << "Ctrl+Q";
}

void tst_frmBrowser_Keys::closeKeysUnload()
{
    QFETCH(QString, key);
    Harness h;
    h.start();
    Activate(h);
    QSignalSpy unloaded(h.w.get(), &frmBrowser::Unloaded);
    // The settings file is removed first, so finding it afterwards proves the close wrote the
    // settings.
    QFile::remove(h.path("QuorBrowser.cfg"));
    Press(h, QKeySequence(key));
    // Either key must unload the window exactly once and hide it.
    QCOMPARE(unloaded.size(), 1);
    QVERIFY(!h.w->isVisible());
    QVERIFY(QFile::exists(h.path("QuorBrowser.cfg")));
}

void tst_frmBrowser_Keys::closeWaitsForThePage_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("answer"); // the page's: "leave", "stay"
    QTest::addColumn<bool>("asked"); // whether the page is asked at all
    // Four ways of closing times two answers from the page make eight rows, plus one row for
    // closing without asking.
    for (const char *route : {"Ctrl+W", "Ctrl+Q", "File > Exit", "title bar"}) {
        for (const char *answer : {"leave", "stay"})
            QTest::addRow("%s, %s", route, answer) << route << answer << true;
    }
    QTest::newRow("a signal does not ask") << "signal"
                                           << "stay" << false;
}

void tst_frmBrowser_Keys::closeWaitsForThePage()
{
    QFETCH(QString, route);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    Harness h;
    h.start();
    Activate(h);
    // With holdClose set, the view keeps the close request pending until the test emits
    // CloseAgreed or CloseRefused.
    h.view->holdClose = true;
    h.view->calls.clear();
    QSignalSpy unloaded(h.w.get(), &frmBrowser::Unloaded);
    // Maps each route name onto its action; any other name is taken as a key sequence to press.
    const auto closeBy = [&] {
        if (route == QLatin1String("File > Exit"))
            h.w->mnuExit->trigger();
        else if (route == QLatin1String("title bar"))
            h.w->close();
        else if (route == QLatin1String("signal"))
            h.w->CloseWithoutAsking();
        else
            Press(h, QKeySequence(route));
    };
    closeBy();
    // Closing without asking must unload at once and never send the page a RequestClose.
    if (!asked) {
        QCOMPARE(unloaded.size(), 1);
        QCOMPARE(h.view->CallsStartingWith("RequestClose").size(), 0);
        return;
    }
    // The window waits for the page's answer.
    QCOMPARE(h.view->CallsStartingWith("RequestClose").size(), 1);
    QCOMPARE(unloaded.size(), 0);
    QVERIFY(h.w->isVisible());
    // A refusal keeps the window open, and the next close must send a second RequestClose instead
    // of remembering the earlier refusal.
    if (answer == QLatin1String("stay")) {
        emit h.view->CloseRefused();
        QCOMPARE(unloaded.size(), 0);
        QVERIFY(h.w->isVisible());
        // The next close asks again.
        closeBy();
        QCOMPARE(h.view->CallsStartingWith("RequestClose").size(), 2);
    }
    // In both branches the page's agreement is what finally unloads and hides the window.
    emit h.view->CloseAgreed();
    QCOMPARE(unloaded.size(), 1);
    QVERIFY(!h.w->isVisible());
}

void tst_frmBrowser_Keys::newWindowKey()
{
    Harness h;
    h.start();
    Activate(h);
    Press(h, QKeySequence("Ctrl+N"));
    // The starter counts each new instance asked for; one press must ask for exactly one.
    QCOMPARE(h.starter.started, 1);
    // Told as File > New tells it when no instance can start.
    h.starter.succeeds = false;
    Press(h, QKeySequence("Ctrl+N"));
    // The failure message is the same NewWindowFailed text the window defines, so the key and the
    // menu report alike.
    QCOMPARE(h.dialogs.messages, QStringList {frmBrowser::NewWindowFailed});
}

void tst_frmBrowser_Keys::findBar()
{
    Harness h;
    h.start();
    Activate(h);
    FindBar *bar = h.w->findBar;
    QVERIFY(bar->isHidden());
    Press(h, QKeySequence("Ctrl+F"));
    QVERIFY(bar->isVisible());
    QVERIFY(bar->txtFind->hasFocus());
    h.view->calls.clear();
    QTest::keyClicks(Keys(h), "ab");
    // Each typed character searches again; the logged call gives text, direction and whether every
    // match is marked, so "ab" typed gives one search for "a" and one for "ab".
    QCOMPARE(h.view->calls, (QStringList {"FindText:a,forward,all", "FindText:ab,forward,all"}));
    emit h.view->FindTextResult(1, 3);
    // A result of match 1 among 3 is shown as "1 of 3".
    QCOMPARE(bar->lblMatches->text(), QString("1 of 3"));
    h.view->calls.clear();
    // Return and keypad Enter search forward and Shift+Return searches back; F3 and Shift+F3 do
    // the same from the keyboard, giving five searches in this order.
    QTest::keyClick(Keys(h), Qt::Key_Return);
    QTest::keyClick(Keys(h), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(Keys(h), Qt::Key_Enter, Qt::KeypadModifier);
    Press(h, QKeySequence("F3"));
    Press(h, QKeySequence("Shift+F3"));
    QCOMPARE(
        h.view->calls,
        (QStringList {"FindText:ab,forward,all", "FindText:ab,back,all", "FindText:ab,forward,all",
                      "FindText:ab,forward,all", "FindText:ab,back,all"}));
    emit h.view->FindTextResult(0, 0);
    QCOMPARE(bar->lblMatches->text(), QString("No matches"));
    h.view->calls.clear();
    // Clicking the highlight box turns marking of every match off, so the search repeats with
    // "one" in place of "all".
    bar->chkHighlight->click();
    QCOMPARE(h.view->calls, QStringList {"FindText:ab,forward,one"});
    // Esc closes the bar, clears the marks and gives the keys back to the page, even while a
    // load runs (when Esc otherwise stops it).
    emit h.view->DownloadBegin();
    h.view->busy = true;
    h.view->calls.clear();
    QTest::keyClick(Keys(h), Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    // Closing searches for empty text, which clears the marks, and no Stop is logged even though a
    // load runs.
    QCOMPARE(h.view->calls, QStringList {"FindText:,forward,all"});
    QVERIFY(h.view->hasFocus());
    // Opened again, the text is there, selected, and looked for again.
    h.view->calls.clear();
    Press(h, QKeySequence("Ctrl+F"));
    QCOMPARE(bar->txtFind->selectedText(), QString("ab"));
    // Reopening selects the old text and searches again with the highlight choice left as the last
    // click set it.
    QCOMPARE(h.view->calls, QStringList {"FindText:ab,forward,one"});
}

void tst_frmBrowser_Keys::findBarTakesNoRoomWhenClosed()
{
    Harness h;
    h.start();
    Activate(h);
    // The page's geometry before the bar opens, to compare with after it closes.
    const QRect view = h.w->brwWebBrowser->geometry();
    Press(h, QKeySequence("Ctrl+F"));
    FindBar *bar = h.w->findBar;
    // Between the page and the status line, across the window.
    QCOMPARE(bar->geometry().bottom() + 1, h.w->txtStatus->y());
    QCOMPARE(h.w->brwWebBrowser->geometry().bottom() + 1, bar->y());
    QCOMPARE(bar->width(), h.w->centralWidget()->width());
    // With the status line hidden, at the bottom of the window.
    h.w->mnuStatusbar_Click();
    // With the status line hidden, the bar's bottom edge touches the bottom of the central widget.
    QCOMPARE(bar->geometry().bottom() + 1, h.w->centralWidget()->height());
    h.w->mnuStatusbar_Click();
    QTest::keyClick(Keys(h), Qt::Key_Escape);
    // After Esc the page gets back exactly the rectangle it had, so the closed bar keeps no space.
    QCOMPARE(h.w->brwWebBrowser->geometry(), view);
    h.w->resize(h.w->width() + 40, h.w->height() + 30);
    // A resize is laid out later, so QTRY_COMPARE waits; the page must take all of the added 30
    // pixels of height.
    QTRY_COMPARE(h.w->brwWebBrowser->height(), view.height() + 30);
}

void tst_frmBrowser_Keys::downloadsWindowFollowsADownload()
{
    Harness h;
    h.start();
    // A 4 MiB download; its start alone must bring the downloads window up with one row.
    auto *download = new FakeDownload("/home/p/Downloads/report.pdf", 4 * 1024 * 1024, h.view);
    emit h.view->FileDownloadStarted(download);
    frmDownloads *list = h.w->DownloadsWindow;
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->windowTitle(), QString("Downloads"));
    QCOMPARE(h.w->txtStatus->text(), QString("Downloading report.pdf"));
    QCOMPARE(list->Rows().size(), 1);
    frmDownloads::Row *row = list->Rows().first();
    QCOMPARE(row->lblName->text(), QString("report.pdf"));
    QVERIFY(row->cmdCancel->isEnabled());
    // While running, only Cancel is enabled; Open waits for the file to be complete.
    QVERIFY(!row->cmdOpen->isEnabled());
    download->Receive(1024 * 1024);
    // One MiB of four is a quarter, shown as 250, so the bar counts in thousandths of the size.
    QCOMPARE(row->progress->value(), 250);
    QVERIFY(row->lblDetail->text().startsWith("1.0 MB of 4.0 MB"));
    download->Receive(4 * 1024 * 1024);
    download->End(Download::State::Completed);
    QCOMPARE(h.w->txtStatus->text(), QString("Download complete: report.pdf"));
    QCOMPARE(row->lblDetail->text(), QString("4.0 MB, done"));
    QVERIFY(!row->cmdCancel->isEnabled());
    row->cmdOpen->click();
    row->cmdOpenFolder->click();
    // Open hands the opener the file and Open Folder hands it the file's folder, in that order.
    QCOMPARE(h.opener.opened, (QStringList {"/home/p/Downloads/report.pdf", "/home/p/Downloads"}));
    // Nothing to open it with: said, not silent.
    h.opener.succeeds = false;
    row->cmdOpen->click();
    // When the opener fails, the window shows one message instead of doing nothing.
    QCOMPARE(h.dialogs.messages.size(), 1);

    // A second one, cancelled from the window; closed, the window comes back with both.
    list->close();
    auto *second = new FakeDownload("/home/p/Downloads/big.iso", -1, h.view);
    emit h.view->FileDownloadStarted(second);
    QVERIFY(list->isVisible());
    QCOMPARE(list->Rows().size(), 2);
    // The newest download is the first row; an unknown size of -1 gives the bar a maximum of 0,
    // which QProgressBar shows as busy with no end.
    QCOMPARE(list->Rows().first()->progress->maximum(), 0); // moving, no end known
    list->Rows().first()->cmdCancel->click();
    // Cancel from the row reaches the download once and the status line reports the cancel.
    QCOMPARE(second->cancels, 1);
    QCOMPARE(h.w->txtStatus->text(), QString("Download cancelled: big.iso"));
    second->End(Download::State::Failed, "x"); // a late word changes nothing told
    QCOMPARE(h.w->txtStatus->text(), QString("Download cancelled: big.iso"));
    list->close();
    Activate(h);
    // Ctrl+J reopens the closed downloads window.
    Press(h, QKeySequence("Ctrl+J"));
    QVERIFY(list->isVisible());
}

void tst_frmBrowser_Keys::closingWhileADownloadRunsAsks_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("withoutAsking");
    // Rows cover a No answer, a Yes answer, and a close that asks nothing at all.
    QTest::newRow("No keeps both") << false << false;
    QTest::newRow("Yes stops it and closes") << true << false;
    QTest::newRow("a signal closes without asking") << false << true;
}

void tst_frmBrowser_Keys::closingWhileADownloadRunsAsks()
{
    QFETCH(bool, answerYes);
    QFETCH(bool, withoutAsking);
    Harness h;
    h.start();
    QSignalSpy unloaded(h.w.get(), &frmBrowser::Unloaded);
    auto *done = new FakeDownload("/d/done.txt", 10, h.view);
    emit h.view->FileDownloadStarted(done);
    // A download that has completed must neither cause the question nor be cancelled.
    done->End(Download::State::Completed);
    // A finished download asks nothing.
    auto *running = new FakeDownload("/d/big.iso", 100, h.view);
    emit h.view->FileDownloadStarted(running);
    h.dialogs.answerYes = answerYes;
    if (withoutAsking)
        h.w->CloseWithoutAsking();
    else
        h.w->close();
    // The window closes on a Yes or when closed without asking; a No keeps both the window and the
    // running download.
    const bool closes = answerYes || withoutAsking;
    QCOMPARE(h.dialogs.questions,
             withoutAsking ? QStringList() : QStringList {frmBrowser::DownloadRunningQuestion});
    QCOMPARE(unloaded.size(), closes ? 1 : 0);
    QCOMPARE(h.w->isVisible(), !closes);
    // Closing cancels only the running download, once.
    QCOMPARE(running->cancels, closes ? 1 : 0);
    QCOMPARE(done->cancels, 0);
    if (closes)
        return;
    // Once it has finished, the window closes without a word.
    running->End(Download::State::Completed);
    h.w->close();
    // After the running download ends, the close asks nothing new: the only question recorded is
    // the earlier one.
    QCOMPARE(h.dialogs.questions.size(), 1);
    QCOMPARE(unloaded.size(), 1);
}

void tst_frmBrowser_Keys::linkMenuHandsOffInEveryMode_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("cancel all") << "all";
    QTest::newRow("allow parent") << "allow";
    QTest::newRow("allow all") << "allowie";
}

void tst_frmBrowser_Keys::linkMenuHandsOffInEveryMode()
{
    QFETCH(QString, word);
    Harness h;
    // Writes the settings file with the pop-up mode word as its third line, so each row starts in
    // a different mode.
    WriteAll(h.path("QuorBrowser.cfg"),
             "21127OCT99\r\n0\r\n" + word.toLatin1()
                 + "\r\nBlank\r\n9600\r\n6975\r\n0\r\n0\r\n0\r\n");
    h.start();
    // "Done" in the status line means no link is being pointed at.
    emit h.view->StatusTextChange("Done");
    // A request from the link's menu is handed to a new instance in every mode; the view's own
    // window is cancelled, and the Popupurl file holds the quoted address ending in CRLF.
    QVERIFY(h.view->RaiseNewWindow2(WindowGesture::LinkMenu, "http://127.0.0.1:9/linked"));
    QCOMPARE(h.starter.started, 1);
    QCOMPARE(ReadAll(h.path("Popupurl")), QByteArray("\"http://127.0.0.1:9/linked\"\r\n"));
    // A handed-over request shows no refusal notice.
    QVERIFY(h.w->lblCanceled->text().isEmpty());
}

void tst_frmBrowser_Keys::openFileStartsInTheLastFolder()
{
    Harness h;
    h.start();
    h.dialogs.openFileName = QString();
    // A cancelled dialog returns an empty name, which must not change the folder the next dialog
    // starts in.
    h.w->mnuOpen_Click(); // cancelled: no folder learnt
    h.dialogs.openFileName = "/srv/pages/index.html";
    h.w->mnuOpen_Click();
    h.w->mnuOpen_Click();
    // The first two dialogs start in the home folder; only the third starts in the folder of the
    // file chosen in the second.
    QCOMPARE(h.dialogs.openFolders,
             (QStringList {QDir::homePath(), QDir::homePath(), "/srv/pages"}));
    QCOMPARE(h.navigations().last(), QString("Navigate:/srv/pages/index.html"));
}

QTEST_MAIN(tst_frmBrowser_Keys)
#include "tst_frmBrowser_Keys.moc"
