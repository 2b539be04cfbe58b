// Shared set-up of the inspector's real-window tests: a one-page project
// whose section container holds the test's markup, and the page counters of
// "change" posts and after-edit steps the tests compare against.
#pragma once

#include "model/project/projectload.h"
#include "model/project/projectwriter.h"

#include <QFile>
#include <QTemporaryDir>

namespace zunds::test {

// Writes `fileName` into `dir` holding one page whose section container has
// `containerMarkup`; returns the path, or an empty string when it cannot.
inline QString writeInspectorSite(const QTemporaryDir &dir, const QString &fileName, const QString &projectID,
                                  const QString &containerMarkup)
{
    ProjectState state;
    state.projectID = projectID;
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\">")
                     + containerMarkup + QStringLiteral("</div></section></div>");
    const QString path = dir.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(writeProjectArchive(state, canvasPartsFromState(state)));
    return path;
}

// Counts the page's "change" posts in window.__changes and its after-edit
// steps in window.__edits.
inline QString countPageChangesScript()
{
    return QStringLiteral("window.__changes = 0; window.__edits = 0;"
                          "(function(){ var c = Zunds.changed; Zunds.changed = function(){"
                          " window.__changes++; c(); }; })();"
                          "Zunds.onAfterEdit(function(){ window.__edits++; }); 1");
}

} // namespace zunds::test
