/*
 * Checks the address box's rules through table-driven cases. UpdateAddressList puts an address on
 * top of the list and drops its exact earlier copy. AddressBoxFollowsPage says whether the box
 * takes the page's address, given focus, the box's text and the address it last followed.
 * EscInAddressBox says whether Esc puts the page's address back.
 */
#include "browser/AddressList.h"

#include <QtTest>

class tst_AddressList : public QObject
{
    Q_OBJECT
private slots:
    void update_data();
    void update();
    void framesRaiseItSeveralTimes();
    void boxFollowsPage_data();
    void boxFollowsPage();
    void escInBox_data();
    void escInBox();
};

void tst_AddressList::update_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("empty list") << QStringList {} << "http://a/" << QStringList {"http://a/"};
    QTest::newRow("new address") << QStringList {"http://b/", "http://c/"} << "http://a/"
                                 << QStringList {"http://a/", "http://b/", "http://c/"};
    QTest::newRow("already on top") << QStringList {"http://a/", "http://b/"} << "http://a/"
                                    << QStringList {"http://a/", "http://b/"};
    QTest::newRow("further down") << QStringList {"http://b/", "http://c/", "http://a/",
                                                  "http://d/"}
                                  << "http://a/"
                                  << QStringList {"http://a/", "http://b/", "http://c/",
                                                  "http://d/"};
    // Matching is case-sensitive: an address that differs only in case is added, not moved.
    QTest::newRow("differs only in case") << QStringList {"http://a/Page"} << "http://a/page"
                                          << QStringList {"http://a/page", "http://a/Page"};
    // An empty address is kept as an entry of its own.
    QTest::newRow("empty address")
        << QStringList {"http://a/"} << "" << QStringList {"", "http://a/"};
}

void tst_AddressList::update()
{
    QFETCH(QStringList, before);
    QFETCH(QString, address);
    QFETCH(QStringList, after);
    QCOMPARE(UpdateAddressList(before, address), after);
}

// Frames report the same address several times; the list must not grow, and the address stays on
// top once.
void tst_AddressList::framesRaiseItSeveralTimes()
{
    QStringList list {"http://old/"};
    for (int i = 0; i < 3; ++i)
        list = UpdateAddressList(list, "http://framed/");
    QCOMPARE(list, (QStringList {"http://framed/", "http://old/"}));
}

void tst_AddressList::boxFollowsPage_data()
{
    QTest::addColumn<bool>("hasFocus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("followed");
    QTest::addColumn<bool>("follows");
    const QString page("http://127.0.0.1:9/r3.html");
    QTest::newRow("focus elsewhere, page shown") << false << page << page << true;
    // Without focus the box follows the page even over text the person left typed.
    QTest::newRow("focus elsewhere, typed text left") << false << "127.0.0.1:9/ty" << page << true;
    QTest::newRow("focused, page shown") << true << page << page << true;
    // With focus, text different from the followed address is typing in progress and is not
    // overwritten.
    QTest::newRow("focused, typing") << true << "127.0.0.1:9/ty" << page << false;
    QTest::newRow("focused, all typed away") << true << "" << page << false;
    // A blank window followed "", so any text at all counts as typing.
    QTest::newRow("focused, blank window, typing") << true << "127.0.0.1"
                                                   << "" << false;
    // Text equal to the address last followed means it was sent, so the box follows again.
    QTest::newRow("focused, sent with Enter") << true << "127.0.0.1:9/t"
                                              << "127.0.0.1:9/t" << true;
    // Case matters here too: the upper-cased page address counts as typing.
    QTest::newRow("focused, differs in case") << true << page.toUpper() << page << false;
}

void tst_AddressList::boxFollowsPage()
{
    QFETCH(bool, hasFocus);
    QFETCH(QString, text);
    QFETCH(QString, followed);
    QFETCH(bool, follows);
    QCOMPARE(AddressBoxFollowsPage(hasFocus, text, followed), follows);
}

void tst_AddressList::escInBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pageAddress");
    QTest::addColumn<bool>("restores");
    const QString page("http://127.0.0.1:9/r3.html");
    QTest::newRow("page shown") << page << page << false;
    QTest::newRow("typed") << "127.0.0.1:9/ty" << page << true;
    // Text cleared away still counts as edited, and Esc restores the page's address.
    QTest::newRow("typed away") << "" << page << true;
    // Empty text over an empty page address leaves nothing to restore.
    QTest::newRow("blank window, empty") << ""
                                         << "" << false;
    QTest::newRow("blank window, typed") << "x"
                                         << "" << true;
}

void tst_AddressList::escInBox()
{
    QFETCH(QString, text);
    QFETCH(QString, pageAddress);
    QFETCH(bool, restores);
    // Only whether the answer is RestorePageAddress is checked.
    QCOMPARE(EscInAddressBox(text, pageAddress) == AddressBoxEsc::RestorePageAddress, restores);
}

QTEST_GUILESS_MAIN(tst_AddressList)
#include "tst_AddressList.moc"
