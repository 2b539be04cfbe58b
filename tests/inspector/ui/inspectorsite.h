// Shared set-up of the inspector's real-window tests: a one-page project
// whose section container holds the test's markup, the window opened on it,
// and the page counters of "change" posts and after-edit steps the tests
// compare against.
#pragma once

#include "../../canvas/ui/canvastestsupport.h"

#include "app/ui/mainappwindow.h"
#include "inspector/ui/sidebar.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>

#include <QFile>
#include <QTemporaryDir>

namespace zunds::test {

// Writes `state` as `fileName` into `dir`; returns the path, or an empty
// string when it cannot.
inline QString writeInspectorProject(const QTemporaryDir &dir, const QString &fileName, const ProjectState &state)
{
    return writeTestProject(dir.filePath(fileName), state);
}

// Writes `fileName` into `dir` holding one page whose section container has
// `containerMarkup`; returns the path, or an empty string when it cannot.
// A project of one page whose section container has `containerMarkup`.
inline ProjectState inspectorSiteState(const QString &projectID, const QString &containerMarkup)
{
    ProjectState state;
    state.projectID = projectID;
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\">")
                     + containerMarkup + QStringLiteral("</div></section></div>");
    return state;
}

inline QString writeInspectorSite(const QTemporaryDir &dir, const QString &fileName, const QString &projectID,
                                  const QString &containerMarkup)
{
    return writeInspectorProject(dir, fileName, inspectorSiteState(projectID, containerMarkup));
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

// Shows `window` (1600×900, active) with the project at `path` open, its
// questions answered by `prompter` and the page's changes counted; the
// window's sidebar, or null when something failed.
inline sidebar *openInspectorWindow(mainAppWindow &window, Prompter &prompter, const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    window.document().setPrompter(&prompter);
    window.resize(1600, 900);
    window.show();
    QApplication::setActiveWindow(&window);
    if (!openAndWait(window, path))
        return nullptr;
    auto *bar = window.findChild<sidebar *>(QStringLiteral("sidebar"));
    if (bar)
        evaluateNow(*window.WKwebCanvas(), countPageChangesScript());
    return bar;
}

} // namespace zunds::test
