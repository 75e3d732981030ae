/*
 * Picks the spelling dictionary for a locale from the names found, and lists where those
 * dictionaries are looked for. ChooseSpellLanguage sorts the names case-insensitively first, so
 * every "first" below is the alphabetically first one. It then tries the locale exactly, then its
 * language, then English. SpellDictionariesIn turns the ".bdic" files of a folder into those
 * names.
 */
#include "webview/SpellCheck.h"

#include <QDir>

namespace {

const QLatin1String kSuffix(".bdic");

// The first dictionary of language in sorted: "<language>-<LANGUAGE>", then "<language>", then
// any "<language>-...".
QString OfLanguage(const QString &language, const QStringList &sorted)
{
    // For "fr" this is "fr-FR", so "fr-FR" is chosen even where "fr-CA" sorts before it.
    const QString main = language + QLatin1Char('-') + language.toUpper();
    for (const QString &want : {main, language}) {
        for (const QString &name : sorted) {
            if (name.compare(want, Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    // Only when neither exact form exists; "pt" with ["pt-BR", "pt-PT"] gives "pt-BR", the first
    // in sorted order.
    for (const QString &name : sorted) {
        if (name.startsWith(language + QLatin1Char('-'), Qt::CaseInsensitive))
            return name;
    }
    return {};
}

} // namespace

QString ChooseSpellLanguage(const QString &localeName, const QStringList &dictionaries)
{
    QStringList sorted = dictionaries;
    sorted.sort(Qt::CaseInsensitive);
    // "de_AT.UTF-8@euro" and "de-AT" alike; "C" and "POSIX" name no language.
    QString wanted = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // "de_AT.UTF-8@euro" becomes "de_AT", then "de-AT", with language "de".
    wanted.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString language = wanted.section(QLatin1Char('-'), 0, 0).toLower();
    // An empty locale or "C" yields fewer than two letters, and these skip to English as "posix"
    // does.
    const bool named = language.size() >= 2 && language != QLatin1String("posix");
    if (named) {
        for (const QString &name : sorted) {
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return name;
        }
        const QString own = OfLanguage(language, sorted);
        if (!own.isEmpty())
            return own;
    }
    // English: en-US first, as most pages are written for it.
    for (const QString &name : sorted) {
        if (name.compare(QLatin1String("en-US"), Qt::CaseInsensitive) == 0)
            return name;
    }
    // Empty when no English dictionary exists either.
    return OfLanguage(QStringLiteral("en"), sorted);
}

QStringList SpellDictionaryFolders(const QString &programFolder)
{
    const QDir program(programFolder);
    return {QDir::cleanPath(program.filePath(QStringLiteral("qtwebengine_dictionaries"))),
            QDir::cleanPath(
                program.filePath(QStringLiteral("../share/quorbrowser/qtwebengine_dictionaries")))};
}

QStringList SpellDictionariesIn(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QStringList names;
    const QStringList files
        = QDir(folder).entryList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        names << file.chopped(kSuffix.size());
    return names;
}
