#pragma once

#include "canvas/scriptview.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "pages/pageoperations.h"
#include "support/recordingscriptview.h"

#include <QJSEngine>
#include <QStringList>
#include <memory>

namespace zunds::test {

// Page operations on one project's containers with a recording canvas: what
// they send, ask and report is kept for the tests to read.
struct PagesFixture
{
    ProjectState state;
    RecordingScriptView canvas;
    QStringList alerts, questions, sounds;
    QList<bool> answers; // consumed by questions; default false
    // The undo histories' side: "store:<page>" (skipped while a deletion is
    // applied, as the canvas's undo does), "remove:<page>", "deleting:1|0".
    QStringList undoLog;
    bool deleting = false;
    int unsaved = 0;
    QString activeID = QStringLiteral("ACTIVE01");
    std::unique_ptr<PageOperations> pages;

    PagesFixture()
    {
        state.pageData = {pageObj::create()};
        PageOperations::Host host;
        host.activeState = [this] { return &state; };
        host.activeProjectID = [this] { return activeID; };
        host.executeJS = [this](const QString &script) { canvas.executeJS(script); };
        host.setProjectStateUnsaved = [this] { ++unsaved; };
        host.errorAlert = [this](const QString &message) { alerts << message; };
        host.question = [this](const QString &message, const QString &, const QString &, const QString &) {
            questions << message;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        host.playSound = [this](const QString &name) { sounds << name; };
        host.storeUndoManager = [this] {
            if (!deleting)
                undoLog << QStringLiteral("store:") + state.currentActivePage;
        };
        host.removePageHistory = [this](const QString &id) { undoLog << QStringLiteral("remove:") + id; };
        host.setPageDeletionInProgress = [this](bool on) {
            deleting = on;
            undoLog << QStringLiteral("deleting:%1").arg(on ? 1 : 0);
        };
        pages = std::make_unique<PageOperations>(std::move(host));
    }

    PageOperations &ops() { return *pages; }

    // The arguments of the last call of an editor function, as the page
    // receives them (the script is evaluated by a JS engine).
    QVariantList lastCall(const QString &function) const
    {
        const QStringList all = lines();
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->startsWith(function + QLatin1Char('(')))
                return callArguments(*it, function);
        return {};
    }
    static QVariantList callArguments(const QString &script, const QString &function)
    {
        QJSEngine engine;
        engine.evaluate(QStringLiteral("var captured = null; function %1(){ captured = "
                                       "Array.prototype.slice.call(arguments); }")
                            .arg(function));
        engine.evaluate(script);
        return engine.globalObject().property(QStringLiteral("captured")).toVariant().toList();
    }
    int callCount(const QString &function) const
    {
        int n = 0;
        for (const QString &line : lines())
            n += line.startsWith(function + QLatin1Char('(')) ? 1 : 0;
        return n;
    }
    // The scripts sent, one call per line (a batch sends several at once).
    QStringList lines() const
    {
        QStringList out;
        for (const QString &script : canvas.scripts)
            out << script.split(QLatin1Char('\n'));
        return out;
    }

    // The canvas reports the page of the last createNewPage, as the editor page does.
    QString reportLastCreate()
    {
        const QVariantList a = lastCall(QStringLiteral("createNewPage"));
        if (a.size() < 17)
            return QString();
        canvas.scripts.clear();
        pages->pageActions(QVariantMap{{QStringLiteral("action"), QStringLiteral("add")},
                                       {QStringLiteral("name"), a.at(0)},
                                       {QStringLiteral("title"), a.at(1)},
                                       {QStringLiteral("nav"), a.at(2)},
                                       {QStringLiteral("footer"), a.at(3)},
                                       {QStringLiteral("nav-link"), a.at(4)},
                                       {QStringLiteral("scroll"), a.at(5)},
                                       {QStringLiteral("fixed-viewport"), a.at(6)},
                                       {QStringLiteral("zoom"), a.at(7)},
                                       {QStringLiteral("pageID"), a.at(14)},
                                       {QStringLiteral("type"), a.at(15)},
                                       {QStringLiteral("pageSuffix"), a.at(16)}});
        return a.at(14).toString();
    }

    // A page added through a programmatic request and the canvas's report.
    QString addPage(const QString &name)
    {
        pages->programicallyAddPage(name);
        return reportLastCreate();
    }

    QStringList names() const
    {
        QStringList out;
        for (const pageObjPtr &page : state.pageData)
            out << page->name();
        return out;
    }
};

} // namespace zunds::test
