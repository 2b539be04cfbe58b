#pragma once
// A document window with a new project, as the export's windowed tests use
// it, and a web page that keeps the errors a loaded site reports.
#include "canvas/ui/canvastestsupport.h"

#include "app/document/wirepages.h"
#include "model/text/jsliteral.h"
#include "pages/pageoperations.h"
#include "platform/preferences.h"
#include "support/scriptedprompter.h"
#include "support/siteserver.h"

#include <QWebEnginePage>

namespace zunds::test {

struct ExportWindow
{
    mainAppWindow window;
    ScriptedPrompter prompter;
    ExportWindow()
    {
        window.document().setPrompter(&prompter);
        // The forms-need-PHP alert is modal: only the test that answers it shows it.
        Preferences().setText(QStringLiteral("hideFormExportAlert"), QStringLiteral("1"));
        window.resize(1200, 800);
        window.show();
    }
    PageOperations &pages() { return documentPageOperations(window.document()); }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    bool newProject()
    {
        bool shown = false;
        auto c = QObject::connect(&window.document(), &ZundsDocument::projectContentShown,
                                  [&](const QString &) { shown = true; });
        ProjectFiles::of(window.document()).createNewZundsProject();
        const bool ok = waitUntil([&] { return shown; }, 30000);
        QObject::disconnect(c);
        return ok && pages().state();
    }
    // A page added as the page navigator adds one; its id.
    QString addPage(const QString &name)
    {
        const qsizetype before = pages().state()->pageData.size();
        pages().programicallyAddPage(name);
        if (!waitUntil([&] { return pages().state()->pageData.size() > before; }, 30000))
            return {};
        return pages().state()->pageData.last()->pageId();
    }
    // Markup put at the end of a page, the way the canvas takes markup in.
    void append(const QString &pageID, const QString &markup)
    {
        evaluateNow(canvas(), QStringLiteral("Zunds.insertInert(%1, document.getElementById('pc-%2'), 'append'); true")
                                  .arg(jsLiteral(markup), pageID));
    }
};

} // namespace zunds::test
