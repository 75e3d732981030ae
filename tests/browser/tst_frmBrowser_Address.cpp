/*
 * Tests the two address boxes of the browser window: the normal one and the small one in sight in
 * full screen. Each test builds a Harness whose view records what it is asked to do as strings
 * such as "Navigate:" plus the text, in its calls list. The test puts the view on a page with
 * SetLocation and then emits NavigateComplete2, the way a finished load does. It then types,
 * clicks or triggers menu items with QTest and compares the recorded calls, the box text, the
 * caret and the focus. The tests check that Enter or picking an entry navigates while typing alone
 * does not, that the go-to and set-as menu items read and write their files, that typing survives
 * loads, and that Esc puts back the page address before it stops a load.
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

class tst_frmBrowser_Address : public QObject
{
    Q_OBJECT
private slots:
    void enterNavigatesWithTextUnchanged_data();
    void enterNavigatesWithTextUnchanged();
    void typingWithoutEnterNeverNavigates();
    void pickingAnEntryNavigates_data();
    void pickingAnEntryNavigates();
    void goToSlot_data();
    void goToSlot();
    void setCurrentAs_data();
    void setCurrentAs();
    void setCurrentAsInUnwritableFolder();
    void fixedDestinations();
    void typingOutlastsTheLoads_data();
    void typingOutlastsTheLoads();
    void boxFollowsThePageAgain_data();
    void boxFollowsThePageAgain();
    void escPutsBackThePageAddress_data();
    void escPutsBackThePageAddress();
    void escStopsTheLoadOfASentAddress();
    void sentAddressHandsTheKeysToThePage_data();
    void sentAddressHandsTheKeysToThePage();
    void stayingOnThePageShowsItsAddress();

private:
    // The page TypeInBox puts the window on; the Esc and close tests expect the box to show this
    // text again.
    static constexpr const char *Page = "http://127.0.0.1:9/r3.html";
    // The window showing Page, its box in sight (the small one in full screen) with the focus
    // and the person's text in it; returns where the keys go.
    static QWidget *TypeInBox(Harness &h, QComboBox *box, const QString &text)
    {
        // The box takes the page's address when NavigateComplete2 is emitted, as
        // boxFollowsThePageAgain checks, so both steps are needed before the person's text can
        // replace it.
        h.view->SetLocation(Page, "R");
        emit h.view->NavigateComplete2();
        // The small box is in sight only in full screen, so the window is switched before the box
        // is focused.
        if (box == h.w->cboAddress2)
            h.w->mnuFullScreen_Click();
        // The window must be active for the focus to land; if FocusOn still finds nothing, the
        // caller's QVERIFY on the null result fails.
        h.w->activateWindow();
        QWidget *focus = FocusOn(box);
        if (!focus)
            return nullptr;
        // Ctrl+A selects the page address so the typed text replaces it instead of being added to
        // it.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, text);
        return focus;
    }
};

void tst_frmBrowser_Address::enterNavigatesWithTextUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("enterKey");
    // Each row's text must reach Navigate exactly as typed: the surrounding spaces are kept, and
    // the empty row sends an empty Navigate.
    QTest::newRow("word") << "example" << int(Qt::Key_Return);
    QTest::newRow("empty") << "" << int(Qt::Key_Return);
    QTest::newRow("spaces around") << "  127.0.0.1:9/page  " << int(Qt::Key_Return);
    QTest::newRow("path with blanks") << "/tmp/My Pages/a b.html" << int(Qt::Key_Return);
    // Keypad Enter is Qt::Key_Enter, a different key from Return, and must navigate the same way.
    QTest::newRow("keypad Enter") << "127.0.0.1:9/kp" << int(Qt::Key_Enter);
}

void tst_frmBrowser_Address::enterNavigatesWithTextUnchanged()
{
    QFETCH(QString, text);
    QFETCH(int, enterKey);
    Harness h;
    h.start();
    QTRY_VERIFY(h.w->isActiveWindow());
    // Both boxes are tried in one harness; calls are cleared on each pass so that only this box's
    // Navigate is compared.
    for (QComboBox *box : {h.w->cboAddress, h.w->cboAddress2}) {
        h.view->calls.clear();
        if (box == h.w->cboAddress2)
            h.w->mnuFullScreen_Click(); // the box a person sees in full screen
        // List1 is shown first so that the test can see Enter hide it.
        h.w->List1->show();
        QWidget *focus = FocusOn(box);
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        // Delete after Ctrl+A empties the box, which lets the "empty" row send nothing but an
        // empty Navigate.
        QTest::keyClick(focus, Qt::Key_Delete);
        QTest::keyClicks(focus, text);
        QVERIFY(h.view->calls.isEmpty()); // typing alone goes nowhere
        QTest::keyClick(focus, Qt::Key(enterKey));
        QCOMPARE(box->currentText(), text);
        QVERIFY(h.w->List1->isHidden());
        QCOMPARE(h.view->calls, QStringList {"Navigate:" + text});
        // The navigation starts timTimer; goToSlot checks that the menu items leave it stopped.
        QVERIFY(h.w->timTimer.isActive());
        QCOMPARE(box->count(), 0); // the list changes only when a page is entered
    }
}

void tst_frmBrowser_Address::typingWithoutEnterNeverNavigates()
{
    Harness h;
    h.start();
    QTRY_VERIFY(h.w->isActiveWindow());
    // After these two loads the list holds /a first and /b second, so the typed /b text matches an
    // entry other than the one shown.
    for (const char *url : {"http://127.0.0.1:9/b", "http://127.0.0.1:9/a"}) {
        h.view->SetLocation(url, "T");
        emit h.view->NavigateComplete2();
    }
    h.view->calls.clear();
    // The text of another entry, typed, then the box left with Tab and with a click elsewhere:
    // the box may show that entry, but nothing is opened.
    for (int leave = 0; leave < 2; ++leave) {
        h.w->List1->show();
        QWidget *focus = FocusOn(h.w->cboAddress);
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, "http://127.0.0.1:9/b");
        // Typing alone is enough to hide List1.
        QVERIFY(h.w->List1->isHidden());
        if (leave == 0)
            QTest::keyClick(focus, Qt::Key_Tab);
        else
            h.w->cboAddress2->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!h.w->cboAddress->hasFocus());
        QCOMPARE(h.view->calls, QStringList());
    }
}

void tst_frmBrowser_Address::pickingAnEntryNavigates_data()
{
    // Row 0 is the entry of the page shown, and row 1 the page before it; picking the shown entry
    // must still navigate.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("other entry, mouse") << 1 << false;
    QTest::newRow("other entry, keyboard") << 1 << true;
    QTest::newRow("entry already shown, mouse") << 0 << false;
    QTest::newRow("entry already shown, keyboard") << 0 << true;
}

void tst_frmBrowser_Address::pickingAnEntryNavigates()
{
    QFETCH(int, row);
    QFETCH(bool, byKeyboard);
    Harness h;
    h.start();
    QTRY_VERIFY(h.w->isActiveWindow());
    for (const char *url : {"http://127.0.0.1:9/b", "http://127.0.0.1:9/a"}) {
        h.view->SetLocation(url, "T");
        emit h.view->NavigateComplete2();
    }
    h.view->calls.clear();
    for (QComboBox *box : {h.w->cboAddress, h.w->cboAddress2}) {
        h.view->calls.clear();
        if (box == h.w->cboAddress2)
            h.w->mnuFullScreen_Click(); // the box a person sees in full screen
        h.w->List1->show();
        QWidget *focus = FocusOn(box);
        QVERIFY(focus);
        // Open the list the way a keyboard does.
        QTest::keyClick(focus, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(box->view()->isVisible());
        QVERIFY(h.view->calls.isEmpty()); // opening the list chooses nothing
        if (byKeyboard) {
            // Once the list is open it holds the focus, so the keys go to whatever widget has it
            // rather than to the box.
            QWidget *inList = QApplication::focusWidget();
            QVERIFY(inList);
            // The highlight starts on the current entry, so row Down presses reach the wanted row.
            for (int i = 0; i < row; ++i)
                QTest::keyClick(inList, Qt::Key_Down);
            QTest::keyClick(inList, Qt::Key_Return);
        } else {
            // The click lands at the centre of the entry's rectangle, in the list viewport's
            // coordinates.
            const QRect item = box->view()->visualRect(box->model()->index(row, 0));
            QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, item.center());
        }
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(h.view->calls, QStringList {"Navigate:" + box->itemText(row)});
        QVERIFY(h.w->List1->isHidden());
    }
}

void tst_frmBrowser_Address::goToSlot_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("fileName");
    // A file's content is one quoted address followed by CR LF, and the empty-quotes row must fall
    // back exactly like a missing file.
    QTest::addColumn<QByteArray>("content"); // "<missing>": no file
    QTest::addColumn<QString>("call");
    const QByteArray page("\"http://127.0.0.1:9/p\"\r\n");
    const QByteArray empty("\"\"\r\n");
    const QByteArray none("<missing>");
    // The file names change case from row to row, and the rows expect the file to be found all the
    // same.
    QTest::newRow("home, present") << "mnugotohome"
                                   << "HOMEPAGE" << page << "Navigate:http://127.0.0.1:9/p";
    QTest::newRow("home, empty") << "mnugotohome"
                                 << "homepage" << empty << "GoHome";
    QTest::newRow("home, missing") << "mnugotohome"
                                   << "homepage" << none << "GoHome";
    QTest::newRow("home 2, present") << "mnugotohome2"
                                     << "homepage2" << page << "Navigate:http://127.0.0.1:9/p";
    // The third home item must not fall back to another home file: this row writes a home file,
    // yet it expects GoHome.
    QTest::newRow("home 3, missing while home is set") << "mnugotohome3"
                                                       << "HomePage" << page << "GoHome";
    QTest::newRow("search, present") << "mnuGotoSearch"
                                     << "searchpage" << page << "Navigate:http://127.0.0.1:9/p";
    QTest::newRow("search, empty") << "mnuGotoSearch"
                                   << "SearchPage" << empty << "GoSearch";
    QTest::newRow("search, missing") << "mnuGotoSearch"
                                     << "SearchPage" << none << "GoSearch";
}

void tst_frmBrowser_Address::goToSlot()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, call);
    Harness h;
    h.start();
    if (content != "<missing>")
        WriteAll(h.path(fileName), content); // read afresh at each use
    h.w->findChild<QAction *>(menuItem)->trigger();
    QCOMPARE(h.view->calls, QStringList {call});
    // Unlike Enter in the box, the menu items leave timTimer stopped.
    QVERIFY(!h.w->timTimer.isActive());
}

void tst_frmBrowser_Address::setCurrentAs_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("fileOnDisk");
    QTest::addColumn<QString>("location");
    // The address is written as it stands, with its space and query, inside quotes and followed by
    // CR LF.
    QTest::newRow("home") << "mnuAddHome"
                          << "homepage"
                          << "http://127.0.0.1:9/a b?c=d";
    QTest::newRow("home 2") << "mnuAddHome2"
                            << "homepage2"
                            << "http://127.0.0.1:9/2";
    // With no page shown, a pair of empty quotes is written.
    QTest::newRow("home 3, no page shown") << "mnuAddHome3"
                                           << "homepage3"
                                           << "";
    QTest::newRow("search") << "mnuSetSearch"
                            << "SearchPage"
                            << "http://127.0.0.1:9/s";
}

void tst_frmBrowser_Address::setCurrentAs()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, fileOnDisk);
    QFETCH(QString, location);
    Harness h;
    h.start();
    h.view->SetLocation(location, "T");
    h.w->findChild<QAction *>(menuItem)->trigger();
    QCOMPARE(ReadAll(h.path(fileOnDisk)), "\"" + location.toLatin1() + "\"\r\n");
    QVERIFY(h.view->calls.isEmpty());
    // A save that succeeds shows no message.
    QVERIFY(h.dialogs.messages.isEmpty());
}

void tst_frmBrowser_Address::setCurrentAsInUnwritableFolder()
{
    // An application folder that is a file cannot take any file, whoever runs the test.
    Harness h;
    WriteAll(h.path("folder"), "not a folder");
    // The window is built directly from the harness environment with the file as its application
    // folder, so Form_Load is called by hand instead of start().
    frmBrowser w(h.Environment(h.view, QString(), h.path("folder")));
    w.Form_Load();
    h.view->SetLocation("http://127.0.0.1:9/", "T");
    w.mnuSetSearch_Click();
    QVERIFY(h.dialogs.messages.isEmpty()); // the search page fails silently
    w.mnuAddHome_Click();
    QCOMPARE(h.dialogs.messages.size(), 1); // a home page says so
    // Going home after the failed save still falls back to GoHome.
    w.mnugotohome_Click();
    QCOMPARE(h.view->calls.last(), QString("GoHome"));
    w.close(); // and the window still closes
}

void tst_frmBrowser_Address::fixedDestinations()
{
    Harness h;
    h.start();
    // The support menu item, a click on Picture1 and a direct Picture2_Click are used in this
    // order; the calls must follow that order, and both pictures go to the same root address.
    h.w->mnuSupport->trigger();
    QTest::mouseClick(h.w->Picture1, Qt::LeftButton);
    h.w->Picture2_Click();
    QCOMPARE(h.view->calls,
             (QStringList {"Navigate:http://127.0.0.1:9/support", "Navigate:http://127.0.0.1:9/",
                           "Navigate:http://127.0.0.1:9/"}));
}

void tst_frmBrowser_Address::typingOutlastsTheLoads_data()
{
    QTest::addColumn<QString>("load");
    QTest::addColumn<int>("caretMoves"); // Left presses after typing, with Shift when selecting
    QTest::addColumn<bool>("selecting");
    QTest::newRow("reload, caret at the end") << "reload" << 0 << false;
    QTest::newRow("reload, caret inside") << "reload" << 3 << false;
    QTest::newRow("reload, text selected backwards") << "reload" << 4 << true;
    QTest::newRow("redirect, caret inside") << "redirect" << 2 << false;
    QTest::newRow("frames, text selected backwards") << "frames" << 2 << true;
}

void tst_frmBrowser_Address::typingOutlastsTheLoads()
{
    QFETCH(QString, load);
    QFETCH(int, caretMoves);
    QFETCH(bool, selecting);
    const QString redirected("http://127.0.0.1:9/r4.html");
    // Each box gets a fresh harness; playLoads lets Refresh run a load that the test waits out
    // through Busy().
    for (int i = 0; i < 2; ++i) {
        Harness h;
        h.view->playLoads = true;
        h.start();
        QTRY_VERIFY(h.w->isActiveWindow());
        AddressBox *box = i == 0 ? h.w->cboAddress : h.w->cboAddress2;
        QWidget *focus = TypeInBox(h, box, "127.0.0.1:9/typ");
        QVERIFY(focus);
        for (int m = 0; m < caretMoves; ++m)
            QTest::keyClick(focus, Qt::Key_Left, selecting ? Qt::ShiftModifier : Qt::NoModifier);
        QLineEdit *edit = box->lineEdit();
        const int cursor = edit->cursorPosition();
        const int selStart = edit->selectionStart();
        const QString selected = edit->selectedText();
        h.view->calls.clear();
        if (load == QLatin1String("reload")) {
            h.view->Refresh();
            QTRY_VERIFY(!h.view->Busy());
        } else if (load == QLatin1String("redirect")) {
            h.view->SetLocation(redirected, "R");
            emit h.view->NavigateComplete2();
        } else {
            // Three completions without a change of location stand for a page whose frames finish
            // one by one.
            for (int f = 0; f < 3; ++f)
                emit h.view->NavigateComplete2();
        }
        // None of the loads may touch the text, caret, selection or focus of the person typing.
        QCOMPARE(box->currentText(), QString("127.0.0.1:9/typ"));
        QCOMPARE(edit->cursorPosition(), cursor);
        QCOMPARE(edit->selectionStart(), selStart);
        QCOMPARE(edit->selectedText(), selected);
        QVERIFY(box->hasFocus());
        // The list still learns the pages, and the typing goes on where it was.
        QCOMPARE(box->itemText(0), h.view->LocationURL());
        // End then "ed3.html" extends "typ" into "typed3.html", so Enter sends the whole text
        // unchanged by the loads.
        QTest::keyClick(focus, Qt::Key_End);
        QTest::keyClicks(focus, "ed3.html");
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(h.navigations(), QStringList {"Navigate:127.0.0.1:9/typed3.html"});
    }
}

void tst_frmBrowser_Address::boxFollowsThePageAgain_data()
{
    // The value 0 means the typing ends with a click on the page instead of a key.
    QTest::addColumn<int>("key"); // what ends the typing; none: a click on the page
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("leaving the box") << 0;
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void tst_frmBrowser_Address::boxFollowsThePageAgain()
{
    QFETCH(int, key);
    for (int i = 0; i < 2; ++i) {
        Harness h;
        h.start();
        QTRY_VERIFY(h.w->isActiveWindow());
        AddressBox *box = i == 0 ? h.w->cboAddress : h.w->cboAddress2;
        QWidget *focus = TypeInBox(h, box, "127.0.0.1:9/next");
        QVERIFY(focus);
        if (key)
            QTest::keyClick(focus, Qt::Key(key));
        else
            h.view->setFocus(Qt::MouseFocusReason);
        // However the typing ended, the next completed load writes its address into the box again,
        // unlike the loads in typingOutlastsTheLoads.
        h.view->SetLocation("http://127.0.0.1:9/next", "N");
        emit h.view->NavigateComplete2();
        QCOMPARE(box->currentText(), QString("http://127.0.0.1:9/next"));
    }
}

void tst_frmBrowser_Address::escPutsBackThePageAddress_data()
{
    QTest::addColumn<bool>("fullScreen"); // the small box in sight
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("secondEscFocusesPage"); // else it stops the load or leaves full screen
    QTest::newRow("idle") << false << false << true;
    QTest::newRow("loading") << false << true << false;
    QTest::newRow("full screen") << true << false << false;
    QTest::newRow("full screen, loading") << true << true << false;
}

void tst_frmBrowser_Address::escPutsBackThePageAddress()
{
    QFETCH(bool, fullScreen);
    QFETCH(bool, loading);
    QFETCH(bool, secondEscFocusesPage);
    Harness h;
    h.start();
    QTRY_VERIFY(h.w->isActiveWindow());
    AddressBox *box = fullScreen ? h.w->cboAddress2 : h.w->cboAddress;
    QVERIFY(TypeInBox(h, box, "127.0.0.1:9/half"));
    if (loading) {
        // DownloadBegin together with busy set to true stands for a load in progress.
        emit h.view->DownloadBegin();
        h.view->busy = true;
    }
    h.view->calls.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The first Esc is the box's alone.
    QCOMPARE(box->currentText(), QString(Page));
    QVERIFY(box->hasFocus());
    QCOMPARE(h.view->calls, QStringList());
    QCOMPARE(h.w->settings.FullScreen, qint16(fullScreen ? 1 : 0));
    // The second Esc focuses the page when idle and not in full screen; while loading it sends one
    // Stop and keeps full screen; in full screen with no load it leaves full screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(h.view->hasFocus(), secondEscFocusesPage);
    QCOMPARE(h.view->CallsStartingWith("Stop").size(), loading ? 1 : 0);
    QCOMPARE(h.w->settings.FullScreen, qint16(fullScreen && loading ? 1 : 0));
    // The second Esc leaves the box showing the page address.
    QCOMPARE(box->currentText(), QString(Page));
}

void tst_frmBrowser_Address::escStopsTheLoadOfASentAddress()
{
    Harness h;
    h.start();
    QTRY_VERIFY(h.w->isActiveWindow());
    QWidget *focus = TypeInBox(h, h.w->cboAddress, "127.0.0.1:9/sent");
    QVERIFY(focus);
    // A load runs already and carries the address sent: no new load begins, the keys stay.
    emit h.view->DownloadBegin();
    h.view->busy = true;
    h.view->followNavigate = false;
    QTest::keyClick(focus, Qt::Key_Return);
    QVERIFY(h.w->cboAddress->hasFocus());
    h.view->calls.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Here Esc stops the load and nothing else, and the box keeps the sent text instead of putting
    // back Page as in escPutsBackThePageAddress.
    QCOMPARE(h.view->calls, QStringList {"Stop"});
    QCOMPARE(h.w->cboAddress->currentText(), QString("127.0.0.1:9/sent"));
}

void tst_frmBrowser_Address::sentAddressHandsTheKeysToThePage_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("pageGetsKeys");
    QTest::newRow("Enter") << "Enter" << true;
    QTest::newRow("pick from the list") << "pick" << true;
    // Enter on an empty box starts no load, and the box keeps the focus.
    QTest::newRow("Enter on nothing to load") << "empty" << false;
    // A reload the page starts itself, while the person is typing, must not take the keys from the
    // box.
    QTest::newRow("a page's own load") << "page" << false;
}

void tst_frmBrowser_Address::sentAddressHandsTheKeysToThePage()
{
    QFETCH(QString, how);
    QFETCH(bool, pageGetsKeys);
    Harness h;
    h.view->playLoads = true;
    h.start();
    QTRY_VERIFY(h.w->isActiveWindow());
    // A blank window: nothing has loaded, and the box keeps the keys.
    QWidget *focus = FocusOn(h.w->cboAddress);
    QVERIFY(focus);
    if (how == QLatin1String("pick")) {
        // One entry is added so the list has something to pick; Return in the open list picks the
        // highlighted one.
        h.w->cboAddress->addItem("http://127.0.0.1:9/listed");
        QTest::keyClick(focus, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(h.w->cboAddress->view()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (how == QLatin1String("page")) {
        QTest::keyClicks(focus, "127.0.0.1:9/t");
        h.view->SetLocation(Page, "R");
        h.view->Refresh(); // the page reloads itself
    } else {
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Delete);
        if (how == QLatin1String("Enter"))
            QTest::keyClicks(focus, "127.0.0.1:9/t");
        QTest::keyClick(focus, Qt::Key_Return);
    }
    // A load must have begun for every row except "empty", and it is waited out before the focus
    // is checked.
    QCOMPARE(h.view->Busy(), how != QLatin1String("empty"));
    QTRY_VERIFY(!h.view->Busy());
    // The window's focus: offscreen, the closed list can leave no window active.
    QCOMPARE(h.w->focusWidget() == h.view, pageGetsKeys);
    QCOMPARE(h.w->focusWidget() == h.w->cboAddress, !pageGetsKeys);
}

void tst_frmBrowser_Address::stayingOnThePageShowsItsAddress()
{
    Harness h;
    h.start();
    QTRY_VERIFY(h.w->isActiveWindow());
    QVERIFY(TypeInBox(h, h.w->cboAddress, "127.0.0.1:9/elsewhere"));
    // The small box gets other text too, so that both boxes can be checked for being put back.
    h.w->cboAddress2->setEditText("typed before");
    // holdClose keeps the window open on close until CloseRefused is emitted, which stands for the
    // person choosing to stay on the page.
    h.view->holdClose = true;
    h.w->close(); // the page asks "Leave page?"
    QVERIFY(h.w->isVisible());
    emit h.view->CloseRefused();
    QCOMPARE(h.w->cboAddress->currentText(), QString(Page));
    QCOMPARE(h.w->cboAddress2->currentText(), QString(Page));
    // The person typing again is not overruled by the page.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    // The completed load that follows must not overwrite the new typing: the box stays at Page
    // plus "x".
    emit h.view->NavigateComplete2();
    QCOMPARE(h.w->cboAddress->currentText(), QString(Page) + "x");
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_frmBrowser_Address)
#include "tst_frmBrowser_Address.moc"
