/*
 * Tests three free functions in SpellCheck.h, each through rows of inputs and the answer they must
 * give. ChooseSpellLanguage picks a dictionary name for a locale from the names on hand.
 * SpellDictionaryFolders gives the folders searched for a program in a given folder.
 * SpellDictionariesIn lists the dictionaries a folder holds.
 */
#include "webview/SpellCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Which dictionary a page's text fields are checked with, and where the program finds them.
class tst_SpellCheck : public QObject
{
    Q_OBJECT

private slots:
    void ChooseSpellLanguage_data();
    void ChooseSpellLanguage();
    void SpellDictionaryFolders_data();
    void SpellDictionaryFolders();
    void SpellDictionariesIn_OnlyDictionaries();
};

void tst_SpellCheck::ChooseSpellLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("dictionaries");
    QTest::addColumn<QString>("chosen");

    // The list most rows choose from; it has no Italian and no Portuguese dictionary.
    const QStringList debian {"de-DE", "en-US", "es-ES", "fr"};
    QTest::newRow("the locale's own") << "de_DE" << debian << "de-DE";
    QTest::newRow("with encoding and modifier") << "de_DE.UTF-8@euro" << debian << "de-DE";
    // No de-AT exists, so the German dictionary of the language's own country is taken.
    QTest::newRow("another country: the language's main one") << "de_AT" << debian << "de-DE";
    QTest::newRow("a dictionary named by the language alone") << "fr_CA" << debian << "fr";
    // The one dictionary for Spanish wins even though its country differs from the locale's.
    QTest::newRow("the language's only dictionary")
        << "es_MX" << QStringList {"en-US", "es-AR"} << "es-AR";
    QTest::newRow("a language without one: English") << "it_IT" << debian << "en-US";
    QTest::newRow("C locale: English") << "C" << debian << "en-US";
    QTest::newRow("POSIX locale: English") << "POSIX" << debian << "en-US";
    QTest::newRow("English of another country: its own")
        << "en_GB" << QStringList {"en-GB", "en-US"} << "en-GB";
    QTest::newRow("English without en-US")
        << "C" << QStringList {"en-GB", "en-AU", "de-DE"} << "en-AU";
    // Names are matched whatever their case but given back as they were spelled.
    QTest::newRow("names in other case") << "pt_BR" << QStringList {"PT-br", "en-US"} << "PT-br";
    // An empty answer means no dictionary fits.
    QTest::newRow("nothing for the language nor English") << "it_IT" << QStringList {"de-DE"} << "";
    QTest::newRow("no dictionaries") << "en_US" << QStringList {} << "";
    QTest::newRow("a longer name of the language")
        << "de_CH" << QStringList {"de-DE-frami", "en-US"} << "de-DE-frami";
}

void tst_SpellCheck::ChooseSpellLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, dictionaries);
    QFETCH(QString, chosen);
    QCOMPARE(::ChooseSpellLanguage(locale, dictionaries), chosen);
}

void tst_SpellCheck::SpellDictionaryFolders_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("folders");
    // The program's own folder comes first, then share/quorbrowser beside the program's parent
    // folder: /usr/bin gives /usr/share, and src/app gives src/share.
    QTest::newRow("installed") << "/usr/bin"
                               << QStringList {"/usr/bin/qtwebengine_dictionaries",
                                               "/usr/share/quorbrowser/qtwebengine_dictionaries"};
    QTest::newRow("a build") << "/home/me/build/src/app"
                             << QStringList {"/home/me/build/src/app/qtwebengine_dictionaries",
                                             "/home/me/build/src/share/quorbrowser/"
                                             "qtwebengine_dictionaries"};
}

void tst_SpellCheck::SpellDictionaryFolders()
{
    QFETCH(QString, program);
    QFETCH(QStringList, folders);
    QCOMPARE(::SpellDictionaryFolders(program), folders);
}

void tst_SpellCheck::SpellDictionariesIn_OnlyDictionaries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only files ending in .bdic count: en_US.dic and notes.txt must be left out.
    for (const char *name : {"fr.bdic", "en-US.bdic", "en_US.dic", "notes.txt"})
        QVERIFY(QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("de-DE.bdic"))); // a folder, not a dictionary
    // Names come without .bdic and sorted: fr.bdic was made before en-US.bdic, yet en-US is first.
    QCOMPARE(::SpellDictionariesIn(dir.path()), (QStringList {"en-US", "fr"}));
    // A folder that does not exist, or no folder at all, gives an empty list rather than failing.
    QCOMPARE(::SpellDictionariesIn(dir.filePath(QStringLiteral("missing"))), QStringList());
    QCOMPARE(::SpellDictionariesIn(QString()), QStringList());
}

QTEST_GUILESS_MAIN(tst_SpellCheck)
#include "tst_SpellCheck.moc"
