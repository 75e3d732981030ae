#pragma once

#include <QString>
#include <QStringList>

// Spelling in a page's text fields. The engine checks it with dictionaries converted from the
// desktop's own, one file each ("<language>.bdic", named "en-US", "de-DE", "fr"), in a folder
// of the program's.

// The language to check in, of the dictionaries there are: the locale's own ("de_AT" reads
// "de-AT"), else another of its language (its main country's "de-DE", then "de", then the
// first), else English ("en-US", "en", then the first), else none (empty).
QString ChooseSpellLanguage(const QString &localeName, const QStringList &dictionaries);

// Where the program looks for its dictionaries, in this order, from the folder it runs from:
// next to it (a build) and in its installed data ("../share/quorbrowser/...").
QStringList SpellDictionaryFolders(const QString &programFolder);

// The languages of the dictionaries in folder, sorted; none when it is missing or empty.
QStringList SpellDictionariesIn(const QString &folder);
