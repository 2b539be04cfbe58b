// The layer tree in the document: the canvas's layer messages, the active
// project's tree kept while another tab shows, and the expansion records of
// each page.
#include "app/document/wirelayers.h"

#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/shell/shellflags.h"
#include "canvas/find/findandreplace.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptview.h"
#include "pages/pageoperations.h"
#include "platform/preferences.h"

namespace zunds {

namespace {

// Brings a message body into the text form the tree's handlers take. A map with id set to a
// becomes {"id":"a"} in compact JSON, a string passes unchanged, and a null body gives an empty
// string.
QString bodyText(const QVariant &body)
{
    if (body.typeId() == QMetaType::QVariantMap || body.typeId() == QMetaType::QVariantList)
        return QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
    return body.toString();
}

// Builds the tree, registers its canvas operations and ties it to the project and page signals.
// documentLayerTree calls it only when no tree is found, because a second one would take over the
// operations while the first stayed connected to the signals.
LayerTreeController *makeLayerTree(ZundsDocument &document)
{
    ZundsDocument *doc = &document;
    PageOperations *pages = &documentPageOperations(document);
    LayerTreeController::Host host;
    host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    host.isActivePageCodePage = [pages] { return pages->isActivePageCodePage(); };
    host.windowRefreshing = [doc] { return doc->windowRefreshing(); };
    host.takeSelectAfterPop = [doc] {
        // Reading the flag also clears it: after it is raised, the first call returns true and the
        // next returns false, so one request selects once.
        bool &flag = doc->dispatcher().state().selectAfterLayerTreePop;
        return std::exchange(flag, false);
    };
    host.raiseClickSelectionPending = [doc] { doc->dispatcher().state().layerClickSelectionPending = true; };
    host.activePageID = [pages] { return pages->currentActivePage(); };
    host.setProjectStateUnsaved = [doc] { doc->setProjectStateUnsaved(); };
    host.option = [](const QString &key) { return Preferences().boolValue(key); };
    // Without a canvas the script is dropped and done is not called, so nothing may depend on the
    // answer arriving.
    host.evaluateJS = [doc](const QString &script, std::function<void(const QVariant &)> done) {
        if (ScriptView *canvas = doc->WKwebCanvas())
            canvas->evaluate(script, std::move(done));
    };

    auto *tree = new LayerTreeController(std::move(host), doc);
    // Must match the name documentLayerTree searches for, or each call there would build another
    // tree.
    tree->setObjectName(QStringLiteral("layerTreeController"));

    // The canvas's messages; only the project the window shows fills the tree.
    auto active = [doc](const MessageTarget &target) {
        return target.projectID.isEmpty() || target.projectID == doc->activeOpenProjectID();
    };
    // A message without a project ID counts as meant for the shown project. With A active, an
    // empty ID and A pass, while B is dropped, so a canvas in another tab can't overwrite the
    // visible tree.
    QObject::connect(doc, &ZundsDocument::layerTreeReceived, tree,
                     [doc, tree](const QString &projectID, const QString &body) {
                         if (projectID.isEmpty() || projectID == doc->activeOpenProjectID())
                             tree->populateLayerTree(body);
                     });
    ScriptMessageDispatcher &dispatcher = document.dispatcher();
    using Handler = void (LayerTreeController::*)(const QString &);
    // Maps message names to methods that take the body as text. The names need not agree:
    // updateLayerAttributeWithTargetLayer runs updateLayerAttribute. The canvas sends the names on
    // the left, so renaming a method must leave them alone.
    const QList<std::pair<const char *, Handler>> operations = {
        {"refreshLayerChildrenData", &LayerTreeController::refreshLayerChildrenData},
        {"selectLayerViaCanvas", &LayerTreeController::selectLayerViaCanvas},
        {"adaptLayerSelectionViaCanvas", &LayerTreeController::adaptLayerSelectionViaCanvas},
        {"updateLayerAttributeWithTargetLayer", &LayerTreeController::updateLayerAttribute},
        {"updateLayerAttributeWithoutSelection", &LayerTreeController::updateLayerAttributeWithoutSelection},
        {"deleteLayer", &LayerTreeController::deleteLayer},
        {"nudgeLayer", &LayerTreeController::nudgeLayer},
        // Single-row edits reported by the canvas
        {"addZundLayer", &LayerTreeController::addZundLayer},
        {"duplicateLayer", &LayerTreeController::duplicateLayer},
        {"moveLayer", &LayerTreeController::moveLayer},
    };
    for (const auto &operation : operations) {
        // Copied out of the table, so the stored closure holds the member pointer itself and no
        // reference into this local list.
        const Handler handler = operation.second;
        dispatcher.setOperation(QString::fromLatin1(operation.first),
                                [tree, handler, active](const QVariant &body, const MessageTarget &target) {
                                    if (active(target))
                                        (tree->*handler)(bodyText(body));
                                });
    }
    // Kept out of the table because its argument is a flag, not text; the active-project test
    // still applies.
    dispatcher.setOperation(QStringLiteral("setLayerGlobalValue"),
                            [tree, active](const QVariant &flag, const MessageTarget &target) {
                                if (active(target))
                                    tree->setLayerGlobalValue(flag.toBool());
                            });

    // Undo puts back a stored tree: "populateLayerTreeOnUndo" with the
    // top-level layers (a layerTreeLayerList).
    NotificationBus::instance().addObserver(QStringLiteral("populateLayerTreeOnUndo"), tree,
                                            [tree](const QVariant &layers) {
                                                tree->populateLayerTreeOnUndo(layers.value<layerTreeLayerList>());
                                            });

    // Each project keeps its tree and records while another tab shows.
    auto shownProject = std::make_shared<QString>(doc->activeOpenProjectID());
    // The signal carries only the new ID, so the previous one is remembered here. Going from A to
    // B calls switchProject with A and B and then stores B; storing first would lose the tree's
    // old owner. The shared pointer gives the closure a value it can change between calls.
    QObject::connect(doc, &ZundsDocument::activeProjectChanged, tree, [tree, shownProject](const QString &id) {
        tree->switchProject(*shownProject, id);
        *shownProject = id;
    });
    // Each page keeps its expansion records.
    auto shownPage = std::make_shared<QString>(pages->currentActivePage());
    // Same pattern for pages: the records are filed under the page being left before the new ID is
    // stored.
    QObject::connect(pages, &PageOperations::activePageChanged, tree, [tree, shownPage](const QString &id) {
        tree->switchPageRecords(*shownPage, id);
        *shownPage = id;
    });
    return tree;
}

// Builds the find window's controller and registers the two operations by which the canvas reports
// to it.
FindAndReplace *makeFindAndReplace(ZundsDocument &document)
{
    ZundsDocument *doc = &document;
    FindAndReplace::Host host;
    host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    // Mirrors the controller's state into the shell flags, which are not tied to one document.
    host.setFindActive = [](bool shown) { shellFlags().findMatchesShown = shown; };
    auto *find = new FindAndReplace(std::move(host), doc);
    find->setObjectName(QStringLiteral("findAndReplace"));
    ScriptMessageDispatcher &dispatcher = document.dispatcher();
    // A count that is not a number converts to 0 and is handled as no matches.
    dispatcher.setOperation(QStringLiteral("findWindowProcessResults"),
                            [find](const QVariant &count, const MessageTarget &) { find->processResults(count.toInt()); });
    dispatcher.setOperation(QStringLiteral("findWindowSetSearchText"),
                            [find](const QVariant &text, const MessageTarget &) { find->setFindText(text.toString()); });
    return find;
}

} // namespace

// Returns the document's one controller, making it on first use. The document owns it, so callers
// must not delete it.
FindAndReplace &documentFindAndReplace(ZundsDocument &document)
{
    if (auto *find = document.findChild<FindAndReplace *>(QStringLiteral("findAndReplace"),
                                                          Qt::FindDirectChildrenOnly))
        return *find;
    return *makeFindAndReplace(document);
}

// The first call also does the wiring, so it has to come before the canvas sends layer messages;
// until then this code has registered no handler for them. Later calls just find the existing tree
// by its object name.
LayerTreeController &documentLayerTree(ZundsDocument &document)
{
    if (auto *tree = document.findChild<LayerTreeController *>(QStringLiteral("layerTreeController"),
                                                                Qt::FindDirectChildrenOnly))
        return *tree;
    return *makeLayerTree(document);
}

} // namespace zunds
