#pragma once

#include "export/exportrun.h"
#include "model/project/projectstate.h"

#include <QDir>
#include <QTemporaryDir>

namespace zunds::test {

// A small site as the canvas would hand it over: home, "About Us", a page
// in /blog/, an excluded page, a code page, a page kept out of search
// engines, an image whose name holds a comma, Bootstrap 5 and site search.
struct ExportFixture
{
    QTemporaryDir dir;
    ProjectState state;
    PreExportValues pre;
    ExportData data;

    ExportFixture();
    pageObjPtr addPage(const QString &id, const QString &name, const QString &customURL = {});
    QString path(const QString &relative) const { return dir.filePath(relative); }
    // A request into `folder` (inside the fixture's folder) with `settings`.
    ExportRequest request(const QString &folder, const ExportSettings &settings) const;
    // Exports; the report.
    ExportReport exportTo(const QString &folder, const ExportSettings &settings, bool *ok = nullptr) const;
};

// Every file below `root` (relative path -> bytes).
QMap<QString, QByteArray> readTree(const QString &root);
// Links of the site's pages and style sheets that do not reach a file inside
// the site ("file: link").
QStringList brokenLinks(const QString &root);
// A file's text (empty when it cannot be read).
QString readExportedText(const QString &path);
// The problems of a report, "file: reason" a line.
QStringList exportProblemLines(const QList<ExportProblem> &list);

} // namespace zunds::test
