/*
 * Checks, as data-driven Qt tests, the file types the page save dialog offers and how a typed name
 * plus a chosen type turn into a format and a path. Offered builds the type list with
 * PageSaveTypes and compares the filter strings from PageSaveFilters and the one
 * DefaultPageSaveFilter picks. Choose turns a one-letter code into one of the three filter
 * strings, or an empty string when no type is told. It passes that filter, the typed name and the
 * offered types to ChoosePageSave and compares both fields of the result with the row.
 */
#include "webview/PageSaveFormats.h"

#include <QtTest>

// Lets PageSaveFormat be a column type for QTest::addColumn and be read back with QFETCH.
Q_DECLARE_METATYPE(PageSaveFormat)

// The save dialog's file types for a page, and what a typed name with a chosen type saves.
class tst_PageSaveFormats : public QObject
{
    Q_OBJECT
private slots:
    void Offered_data();
    void Offered();
    void Choose_data();
    void Choose();
};

void tst_PageSaveFormats::Offered_data()
{
    QTest::addColumn<bool>("canSaveText");
    QTest::addColumn<QStringList>("filters");
    const QString complete = QStringLiteral("Web page, complete (*.htm *.html)");
    const QString single = QStringLiteral("Web page, single file (*.mhtml)");
    // With text saving offered there are three filters in this order; without it, only the text
    // one is left off and the other two keep their places.
    QTest::newRow("with text") << true
                               << QStringList {complete, single,
                                               QStringLiteral("Text only (*.txt)")};
    QTest::newRow("without text") << false << QStringList {complete, single};
}

void tst_PageSaveFormats::Offered()
{
    QFETCH(bool, canSaveText);
    QFETCH(QStringList, filters);
    const QList<PageSaveType> types = PageSaveTypes(canSaveText);
    QCOMPARE(PageSaveFilters(types), filters);
    // The dialog starts on one file, the form a page was always saved in.
    QCOMPARE(DefaultPageSaveFilter(types), QStringLiteral("Web page, single file (*.mhtml)"));
}

void tst_PageSaveFormats::Choose_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen"); // c complete, s single file, t text, ? none told
    QTest::addColumn<bool>("canSaveText");
    QTest::addColumn<PageSaveFormat>("format");
    QTest::addColumn<QString>("path");
    using F = PageSaveFormat;
    // A typed extension stays when it belongs to the chosen type, in any letter case. Otherwise
    // the type's first extension is appended, so "/d/page.mhtml" with complete chosen becomes
    // "/d/page.mhtml.htm".
    QTest::newRow("complete, no extension") << "/d/page"
                                            << "c" << true << F::CompleteHtml << "/d/page.htm";
    QTest::newRow("complete, .html kept") << "/d/page.html"
                                          << "c" << true << F::CompleteHtml << "/d/page.html";
    QTest::newRow("complete, .HTM kept") << "/d/page.HTM"
                                         << "c" << true << F::CompleteHtml << "/d/page.HTM";
    QTest::newRow("complete, other extension")
        << "/d/page.mhtml"
        << "c" << true << F::CompleteHtml << "/d/page.mhtml.htm";
    QTest::newRow("single, no extension") << "/d/page"
                                          << "s" << true << F::SingleFile << "/d/page.mhtml";
    QTest::newRow("single, .html typed") << "/d/page.html"
                                         << "s" << true << F::SingleFile << "/d/page.html.mhtml";
    QTest::newRow("single, .mhtml kept") << "/d/page.mhtml"
                                         << "s" << true << F::SingleFile << "/d/page.mhtml";
    QTest::newRow("text, no extension") << "/d/page"
                                        << "t" << true << F::TextOnly << "/d/page.txt";
    QTest::newRow("text, .TXT kept") << "/d/notes.TXT"
                                     << "t" << true << F::TextOnly << "/d/notes.TXT";
    // Only a known extension counts: "v1.2" ends in ".2", so ".txt" is appended. A name ending in
    // a bare dot gets the extension without a second dot.
    QTest::newRow("text, dotted name") << "/d/v1.2"
                                       << "t" << true << F::TextOnly << "/d/v1.2.txt";
    QTest::newRow("text, trailing dot") << "/d/page."
                                        << "t" << true << F::TextOnly << "/d/page.txt";
    // The dot in the folder name is not taken as an extension, so ".htm" is still added to "page".
    QTest::newRow("folder with a dot") << "/d.x/page"
                                       << "c" << true << F::CompleteHtml << "/d.x/page.htm";
    // With no type told, the format follows the typed extension and the path stays as typed. A
    // ".txt" name falls back to single file when text is not offered, as does an unknown extension
    // such as ".web".
    QTest::newRow("none told, .htm") << "/d/page.htm"
                                     << "?" << true << F::CompleteHtml << "/d/page.htm";
    QTest::newRow("none told, .txt") << "/d/page.txt"
                                     << "?" << true << F::TextOnly << "/d/page.txt";
    QTest::newRow("none told, .txt, no text") << "/d/page.txt"
                                              << "?" << false << F::SingleFile << "/d/page.txt";
    QTest::newRow("none told, other") << "/d/page.web"
                                      << "?" << true << F::SingleFile << "/d/page.web";
    // Text chosen while only the two web types are offered gives single file, and no extension is
    // added to the path.
    QTest::newRow("text chosen, not offered") << "/d/page"
                                              << "t" << false << F::SingleFile << "/d/page";
}

void tst_PageSaveFormats::Choose()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(bool, canSaveText);
    QFETCH(PageSaveFormat, format);
    QFETCH(QString, path);
    const QString filters[]
        = {QStringLiteral("Web page, complete (*.htm *.html)"),
           QStringLiteral("Web page, single file (*.mhtml)"), QStringLiteral("Text only (*.txt)")};
    // The code's position in "cst" indexes filters: "c" gives 0, "s" gives 1, "t" gives 2, and "?"
    // gives -1, which yields an empty filter.
    const qsizetype which = QStringLiteral("cst").indexOf(chosen);
    const QString filter = which < 0 ? QString() : filters[which];
    // The filter is matched against the offered types, so its text must stay identical to what
    // PageSaveFilters produces.
    const PageSaveChoice choice = ChoosePageSave(typed, filter, PageSaveTypes(canSaveText));
    QCOMPARE(choice.format, format);
    QCOMPARE(choice.path, path);
}

QTEST_GUILESS_MAIN(tst_PageSaveFormats)
#include "tst_PageSaveFormats.moc"
