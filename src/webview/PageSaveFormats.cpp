/*
 * Builds the save dialog's file types and maps the dialog's answer back to a format and a path.
 * The filter string is the link between them: ChoosePageSave finds the chosen type by comparing it
 * with each type's filter. So the strings must reach the dialog as PageSaveFilters gives them.
 */
#include "webview/PageSaveFormats.h"

#include <QFileInfo>
#include <QObject>

QList<PageSaveType> PageSaveTypes(bool canSaveText)
{
    QList<PageSaveType> types {
        {PageSaveFormat::CompleteHtml,
         QObject::tr("Web page, complete (*.htm *.html)"),
         {QStringLiteral("htm"), QStringLiteral("html")}},
        {PageSaveFormat::SingleFile,
         QObject::tr("Web page, single file (*.mhtml)"),
         {QStringLiteral("mhtml")}},
    };
    // Text only is appended last, so the two web page types keep their places whether or not it is
    // offered.
    if (canSaveText)
        types.append(
            {PageSaveFormat::TextOnly, QObject::tr("Text only (*.txt)"), {QStringLiteral("txt")}});
    return types;
}

QStringList PageSaveFilters(const QList<PageSaveType> &types)
{
    QStringList filters;
    for (const PageSaveType &t : types)
        filters << t.filter;
    return filters;
}

QString DefaultPageSaveFilter(const QList<PageSaveType> &types)
{
    for (const PageSaveType &t : types)
        if (t.format == PageSaveFormat::SingleFile)
            return t.filter;
    // This is reached only when no single-file type is present; an empty list gives an empty
    // filter.
    return types.isEmpty() ? QString() : types.first().filter;
}

PageSaveChoice ChoosePageSave(const QString &typedPath, const QString &chosenFilter,
                              const QList<PageSaveType> &types)
{
    // The suffix is what follows the last dot, lowercased, so "Page.HTML" matches "html".
    const QString ext = QFileInfo(typedPath).suffix().toLower();
    for (const PageSaveType &t : types) {
        if (t.filter != chosenFilter)
            continue;
        if (t.extensions.isEmpty() || t.extensions.contains(ext))
            return {t.format, typedPath};
        // Example: with the text type, "notes" and "notes." both give "notes.txt". With the
        // single-file type, "page.html" gives "page.html.mhtml".
        const QString dot = typedPath.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
        return {t.format, typedPath + dot + t.extensions.first()};
    }
    // An unknown filter: here only the other types are matched by extension, and every remaining
    // case falls to a single file.
    for (const PageSaveType &t : types)
        if (t.format != PageSaveFormat::SingleFile && t.extensions.contains(ext))
            return {t.format, typedPath};
    return {PageSaveFormat::SingleFile, typedPath};
}
