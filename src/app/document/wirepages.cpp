// Pages in the document: the page operations on the active project's
// containers, their canvas messages and the page hooks.
#include "app/document/wirepages.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptview.h"
#include "pages/pagehooksimpl.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"

#include <QPointer>
#include <QTimer>

namespace zunds {

namespace {

// Builds the page operations and wires them to the document: host functions, canvas messages,
// project signals, notifications and hooks. It registers everything anew on each call, so it must
// run once per document; documentPageOperations sees to that by looking for an existing object
// first.
PageOperations *makePageOperations(ZundsDocument &document)
{
    ZundsDocument *doc = &document;
    PageOperations::Host host;
    host.activeState = [doc]() -> ProjectState * {
        const QString id = doc->activeOpenProjectID();
        // The project is looked up at call time, so one host serves whichever project is active
        // then. With no project open the answer is null, and callers have to test for it.
        return id.isEmpty() ? nullptr : ProjectFiles::of(*doc).projectState(id);
    };
    host.activeProjectID = [doc] { return doc->activeOpenProjectID(); };
    host.projectState = [doc](const QString &projectID) {
        return ProjectFiles::of(*doc).projectState(projectID);
    };
    host.projectCanvas = [doc](const QString &projectID) -> ScriptView * {
        const ZundsDocument::OpenProject *project = doc->project(projectID);
        return project ? project->canvas : nullptr;
    };
    host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    host.setProjectStateUnsaved = [doc] { doc->setProjectStateUnsaved(); };
    host.setOtherProjectUnsaved = [doc](const QString &projectID) { doc->setProjectStateUnsaved(projectID); };
    host.errorAlert = [doc](const QString &message) { doc->fileErrorAlert(message); };
    host.question = [doc](const QString &message, const QString &title, const QString &first,
                          const QString &second) {
        return doc->callBackAlert(message, title, first, second);
    };
    host.playSound = [doc](const QString &name) { doc->playSound(name); };
    host.hapticFeedback = [doc] { doc->triggerHapticFeedback(); };

    // As a child of the document, the object is deleted with it, which is why the host functions
    // can hold the plain doc pointer. The object name is the key documentPageOperations searches
    // by; change both together.
    auto *pages = new PageOperations(std::move(host), doc);
    pages->setObjectName(QStringLiteral("pageOperations"));

    ScriptMessageDispatcher &dispatcher = document.dispatcher();
    dispatcher.setOperation(
        QStringLiteral("pageActions"),
        [pages](const QVariant &message, const MessageTarget &) { pages->pageActions(message); });
    dispatcher.setOperation(QStringLiteral("updatePageSelection"), [pages](const QVariant &id,
                                                                           const MessageTarget &) {
        // A page id may arrive as a script number, which is a double. Going through qint64 writes
        // it as a plain whole number, so 12.0 becomes "12", without a fraction or exponent; other
        // types are taken as their text.
        pages->updatePageSelection(id.typeId() == QMetaType::Double ? QString::number(qint64(id.toDouble()))
                                                                    : id.toString());
    });

    // The pages follow the project the window shows: once its content is in
    // the canvas, and again whenever another project becomes the active one.
    QObject::connect(doc, &ZundsDocument::projectContentShown, pages, [doc, pages](const QString &projectID) {
        // Content shown for a project in the background is passed over here. The
        // activeProjectChanged connection below picks that project up when it becomes active.
        if (projectID == doc->activeOpenProjectID() && pages->state())
            pages->projectChanged();
    });
    QObject::connect(
        doc, &ZundsDocument::activeProjectChanged, pages,
        [doc, pages](const QString &projectID) {
            // The connection is queued, so this runs after the switching code has returned and
            // reads contentShown as it is by then. A project just added has no content yet and is
            // skipped; projectContentShown handles it later. An empty id, sent when the last
            // project closes, finds no project.
            const ZundsDocument::OpenProject *project = doc->project(projectID);
            if (project && project->contentShown && pages->state() && !pages->pages().isEmpty())
                pages->projectChanged();
        },
        Qt::QueuedConnection);

    // What other parts of the program ask of the active page by notification.
    NotificationBus &bus = NotificationBus::instance();
    bus.addObserver(QStringLiteral("selectPageViaNotification"), pages,
                    [pages](const QVariant &id) { pages->setActiveProjPage(id.toString()); });
    bus.addObserver(QStringLiteral("deleteCurrentPage"), pages,
                    [pages](const QVariant &) { pages->deletePage(); });
    bus.addObserver(QStringLiteral("quickDuplicatePage"), pages,
                    [pages](const QVariant &) { pages->quickDuplicatePage(); });
    bus.addObserver(QStringLiteral("updatePageCustomCode"), pages,
                    [pages](const QVariant &code) { pages->updatePageCustomCode(code.toMap()); });
    bus.addObserver(QStringLiteral("updatePageOptionCheckBoxes"), pages, [pages](const QVariant &object) {
        const QVariantMap option = object.toMap();
        // The keys are case-sensitive and mixed: "optionName" starts small, "PageName" and "Value"
        // do not. A missing name arrives as an empty string, a missing value as an invalid
        // QVariant.
        pages->updatePageOptionCheckBoxes(option.value(QStringLiteral("optionName")).toString(),
                                          option.value(QStringLiteral("PageName")).toString(),
                                          option.value(QStringLiteral("Value")));
    });
    bus.addObserver(QStringLiteral("updatePageSuffix"), pages,
                    [pages](const QVariant &suffix) { pages->updatePageSuffix(suffix.toString()); });
    bus.addObserver(QStringLiteral("updatePageLang"), pages,
                    [pages](const QVariant &language) { pages->updatePageLang(language.toString()); });

    // The document's own page list follows the active project's.
    QObject::connect(pages, &PageOperations::pagesChanged, doc,
                     [doc, pages] { doc->pageObjects = pages->pages(); });

    // The hooks work on this object by reference and do not own it.
    NeighbourHook<PageHooks>::install(std::make_shared<PageOperationsHooks>(*pages));
    return pages;
}

} // namespace

PageOperations &documentPageOperations(ZundsDocument &document)
{
    // The document's child list serves as the store, so no field is needed. Searching direct
    // children alone keeps a deeper object of the same name from being taken.
    if (auto *pages = document.findChild<PageOperations *>(QStringLiteral("pageOperations"),
                                                           Qt::FindDirectChildrenOnly))
        return *pages;
    return *makePageOperations(document);
}

void followHomePageChange(ZundsDocument &document)
{
    // The page operations are created here if need be, before the delay. The guarded pointer turns
    // null if they are deleted before the timer fires.
    QPointer<PageOperations> pages(&documentPageOperations(document));
    QTimer::singleShot(0, pages, [pages] {
        if (!pages)
            return;
        pages->sendPageFileNames();
        pages->navigator().reloadContent(false, false);
        // makePageOperations leaves this host function unset, so it has to be tested before the
        // call.
        if (pages->host().refreshPageSelectionMenu)
            pages->host().refreshPageSelectionMenu();
    });
}

} // namespace zunds
