#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The forms a page can be saved in, offered as the save dialog's file types. The type the person
// picks decides the form; the typed name only gets that type's extension when it has none of it.
enum class PageSaveFormat {
    CompleteHtml, // an HTML file with the page's parts in a folder beside it
    SingleFile, // one MIME archive
    TextOnly, // the page's words as UTF-8 text
};

struct PageSaveType
{
    PageSaveFormat format;
    QString filter; // as the dialog shows it: "Web page, complete (*.htm *.html)"
    QStringList extensions; // lower case, without the dot; the first is added when one is missing
};

// The types offered for a page, in the dialog's order; text only when the engine can give it.
QList<PageSaveType> PageSaveTypes(bool canSaveText);
QStringList PageSaveFilters(const QList<PageSaveType> &types);
// The filter the dialog starts on: a single file, as the page was always saved.
QString DefaultPageSaveFilter(const QList<PageSaveType> &types);

struct PageSaveChoice
{
    PageSaveFormat format;
    QString path;
};

// What a name typed in the dialog and the type chosen there save. A filter that is none of
// types (a dialog that tells none) goes by the typed extension, as names always did: .htm and
// .html a complete page, .txt text when offered, anything else one archive.
PageSaveChoice ChoosePageSave(const QString &typedPath, const QString &chosenFilter,
                              const QList<PageSaveType> &types);
