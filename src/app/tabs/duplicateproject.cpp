#include "app/tabs/projecttabs.h"

#include "classes/classcsstext.h"
#include "canvas/scriptview.h"
#include "model/html/storagetidy.h"
#include "model/objecthelpers.h"
#include "model/project/projectwriter.h"
#include "model/text/jsliteral.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace zunds {

Q_LOGGING_CATEGORY(lcDuplicate, "zunds.tabs.duplicate")

namespace {

const QString kContentScript =
    QStringLiteral("({content: getStoredDocHTML(), bg: $('#custom-backgrounds').html() || '', "
                   "bgLive:$('#custom-backgrounds-live').html() || ''})");

QJsonObject duplicateReply(bool success, const QString &original, const QString &newID)
{
    return QJsonObject{{QStringLiteral("success"), success},
                       {QStringLiteral("originalProjectID"), original},
                       {QStringLiteral("newProjectID"), newID}};
}

} // namespace

void ProjectTabs::processDuplicateProject(const QString &projectID,
                                          std::function<void(QJsonObject)> completion)
{
    // One place for the new identifier: every reply carries the value reached so far.
    auto newID = std::make_shared<QString>();
    auto reply = std::make_shared<std::function<void(QJsonObject)>>(std::move(completion));

    if (projectID != m_cache.activeOpenProjectID() &&
        m_tabBar.indexOfTabID(projectID) != TabBarModel::NotFound) {
        m_cache.storeCurrentProjectData(false);
        m_cache.processLoadCachedProject(projectID);
        m_tabBar.selectTabAtIndex(m_tabBar.indexOfTabID(projectID));
    }
    if (projectID.isEmpty() || m_cache.activeOpenProjectID() != projectID) {
        QJsonObject result = duplicateReply(false, projectID, QString());
        result.insert(QStringLiteral("message"),
                      QStringLiteral("Duplicate project failed, couldn't find project with ID."));
        if (*reply)
            (*reply)(result);
        return;
    }
    ScriptView *canvas = m_cache.WKwebCanvas();
    if (!canvas) {
        if (*reply)
            (*reply)(duplicateReply(false, projectID, *newID));
        return;
    }
    QPointer<ProjectTabs> self(this);
    auto readSource = [self, projectID, reply, newID](bool ready) {
        // The source may have been closed or left while its page loaded.
        ScriptView *source = self ? self->m_cache.WKwebCanvas() : nullptr;
        if (!ready || !source || self->m_cache.activeOpenProjectID() != projectID) {
            if (*reply)
                (*reply)(duplicateReply(false, projectID, *newID));
            return;
        }
        source->evaluate(kContentScript, [self, projectID, reply, newID](const QVariant &result) {
            if (!self) {
                if (*reply)
                    (*reply)(duplicateReply(false, projectID, *newID));
                return;
            }
            // The canvas answers on the main thread; go on in a later turn so
            // the caller's call has returned first.
            QTimer::singleShot(0, self, [self, projectID, result, reply, newID] {
                self->duplicateFromCanvas(projectID, result, reply, newID);
            });
        });
    };
    // A project opened a moment ago may still be loading its page: its
    // content can only be read once the page shows it.
    if (m_host.whenCanvasReady)
        m_host.whenCanvasReady(canvas, readSource);
    else
        readSource(true);
}

void ProjectTabs::duplicateFromCanvas(const QString &sourceID, const QVariant &result,
                                      std::shared_ptr<std::function<void(QJsonObject)>> reply,
                                      std::shared_ptr<QString> newID)
{
    auto fail = [sourceID, reply, newID] {
        if (*reply)
            (*reply)(duplicateReply(false, sourceID, *newID));
    };
    if (!result.isValid() || result.isNull()) {
        qCWarning(lcDuplicate) << (result.isValid() ? "JS returned nil" : "JS error: the script threw");
        fail();
        return;
    }
    if (result.typeId() != QMetaType::QVariantMap) {
        qCWarning(lcDuplicate).noquote()
            << QStringLiteral("Expected NSDictionary but got %1").arg(QString::fromLatin1(result.typeName()));
        fail();
        return;
    }
    const QVariantMap values = result.toMap();
    const QString content = tidyHTMLForStorage(values.value(QStringLiteral("content")).toString());
    const QString bg = checkForCSSErrors(values.value(QStringLiteral("bg")).toString());
    const QString bgLive = checkForCSSErrors(values.value(QStringLiteral("bgLive")).toString());
    if (content.isEmpty()) {
        fail();
        return;
    }
    const QString copyName = QStringLiteral("%1 Copy").arg(m_live.session.projectName);

    // The source keeps its snapshot, canvas and identifier; the live
    // containers go on as the copy.
    m_cache.storeCurrentProjectData(true);
    // From here on the live containers are the copy's: they get the copy's
    // identifier at once, so a switch of tabs while the canvas is being primed
    // stores them as the copy and never over the source's snapshot, and they
    // have no file, so nothing saves them over the source's file.
    *newID = generateShortID();
    m_cache.setActiveOpenProjectID(*newID);
    m_live.state.projectID = *newID;
    m_live.session.saveLocation.clear();
    // The working page list when the window keeps one, else the stored pages.
    const QList<pageObjPtr> sourcePages =
        m_live.session.pageObjects.isEmpty() ? m_live.state.pageData : m_live.session.pageObjects;
    QList<pageObjPtr> pages;
    for (const pageObjPtr &page : sourcePages)
        pages.append(page ? page->copy() : page);
    m_live.session.pageObjects = pages;
    m_live.state.pageData = pages;
    // Swatches are records too: the copy gets its own, so an edit in one
    // project never shows in the other.
    QList<swatchObjectPtr> swatches;
    for (const swatchObjectPtr &swatch : std::as_const(m_live.state.swatchThumb))
        swatches.append(swatch ? swatch->copy() : swatch);
    m_live.state.swatchThumb = swatches;

    QString error;
    if (!m_cache.copyProjectEmbeddedAssets(sourceID, &error) && m_host.reportError)
        m_host.reportError(error);

    ScriptView *copyCanvas = m_cache.WKwebCanvas();
    // Only a fresh canvas is the copy's; without one the source's canvas stays the source's.
    const ProjectSnapshot *source = m_cache.getCachedProjectWithID(sourceID);
    if (m_host.adoptDuplicate && copyCanvas && (!source || source->webview != copyCanvas))
        m_host.adoptDuplicate(*newID, copyCanvas);
    QPointer<ProjectTabs> self(this);
    QTimer::singleShot(duplicatePrimeDelayMs, this,
                       [self, sourceID, copyCanvas, bg, bgLive, content, copyName, reply, newID] {
                           if (!self) {
                               if (*reply)
                                   (*reply)(duplicateReply(false, sourceID, *newID));
                               return;
                           }
                           auto prime = [self, sourceID, copyCanvas, bg, bgLive, content, copyName, reply,
                                         newID](bool ready) {
                               if (!self) {
                                   if (*reply)
                                       (*reply)(duplicateReply(false, sourceID, *newID));
                                   return;
                               }
                               if (!ready) {
                                   qCWarning(lcDuplicate) << "The copy's canvas never became ready";
                                   self->abandonDuplicate(sourceID, *newID);
                                   if (*reply)
                                       (*reply)(duplicateReply(false, sourceID, *newID));
                                   return;
                               }
                               self->primeDuplicate(sourceID, copyCanvas, bg, bgLive, content, copyName,
                                                    reply, newID);
                           };
                           if (self->m_host.whenCanvasReady && copyCanvas)
                               self->m_host.whenCanvasReady(copyCanvas, prime);
                           else
                               prime(true);
                       });
}

void ProjectTabs::primeDuplicate(const QString &sourceID, ScriptView *copyCanvas, const QString &bg,
                                 const QString &bgLive, const QString &content, const QString &copyName,
                                 std::shared_ptr<std::function<void(QJsonObject)>> reply,
                                 std::shared_ptr<QString> newID)
{
    auto fail = [sourceID, reply, newID] {
        if (*reply)
            (*reply)(duplicateReply(false, sourceID, *newID));
    };
    if (m_cache.WKwebCanvas() != copyCanvas || !copyCanvas) {
        abandonDuplicate(sourceID, *newID);
        return fail();
    }
    copyCanvas->executeJS(QStringLiteral("setStyleZoneText('custom-backgrounds',%1);").arg(jsLiteral(bg)));
    copyCanvas->executeJS(
        QStringLiteral("setStyleZoneText('custom-backgrounds-live',%1);").arg(jsLiteral(bgLive)));
    copyCanvas->executeJS(
        QStringLiteral("setProjectFrameWork(%1)").arg(jsLiteral(m_live.state.frameworkVersion)));
    // The page function answers nothing; the wrapper answers true, so only a
    // script that threw comes back without a value. The content is in its
    // stored (script-literal escaped) form: the page gets the text it stands for.
    const QString script =
        QStringLiteral("(function(){duplicatedProjectStartState(%1,%2);return true;})()")
            .arg(jsLiteral(unescapeScriptLiteral(content)), jsLiteral(m_live.state.currentActivePage));
    QPointer<ProjectTabs> self(this);
    copyCanvas->evaluate(script, [self, sourceID, copyName, reply, newID, fail](const QVariant &done) {
        if (!self)
            return fail();
        if (!done.isValid()) {
            qCWarning(lcDuplicate) << "Failed to inject html contents: the script threw";
            self->abandonDuplicate(sourceID, *newID);
            return fail();
        }
        LiveProject &live = self->m_live;
        if (self->m_cache.activeOpenProjectID() != *newID) {
            // The user went to another tab meanwhile: the copy is not shown.
            self->abandonDuplicate(sourceID, *newID);
            return fail();
        }
        live.session.projectName = copyName;
        live.session.saveLocation.clear();
        setProjectSessionName(live.session);
        live.session.changesSaved = true;
        live.session.usedUndoManagerArray.clear();
        live.session.undoManager = QVariant();
        if (self->m_host.duplicateFinished)
            self->m_host.duplicateFinished(*newID, copyName);
        if (self->m_host.setMainWindowTitle)
            self->m_host.setMainWindowTitle(copyName);
        self->m_tabBar.addTabWithTitle(copyName, *newID, true);
        if (self->m_host.reselectActivePage)
            self->m_host.reselectActivePage();
        if (*reply)
            (*reply)(duplicateReply(true, sourceID, *newID));
    });
}

void ProjectTabs::abandonDuplicate(const QString &sourceID, const QString &copyID)
{
    // The half-made copy goes; the source comes back as it was left.
    if (m_cache.activeOpenProjectID() == copyID) {
        ScriptView *copyCanvas = m_cache.WKwebCanvas();
        if (m_cache.processLoadCachedProject(sourceID)) {
            const int index = m_tabBar.indexOfTabID(sourceID);
            if (index != TabBarModel::NotFound && m_tabBar.selectedIndex() != index)
                m_tabBar.selectTabAtIndex(index);
            if (copyCanvas && copyCanvas != m_cache.WKwebCanvas() && m_host.removeProjectView)
                m_host.removeProjectView(copyID, copyCanvas);
        }
    }
    // A copy stored by a tab switch has no tab: drop its snapshot and canvas.
    m_cache.removeCachedProjectWithID(copyID);
}

} // namespace zunds
