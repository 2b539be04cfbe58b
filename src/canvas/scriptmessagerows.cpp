// The rows of the script-message table: selection and editing, undo, the
// layer tree and CSS classes.
#include "canvas/scriptmessagedispatcher.h"

#include "canvas/scriptmessagerowhelpers.h"
#include "canvas/scriptview.h"
#include "model/html/storagetidy.h"
#include "model/text/jsliteral.h"

namespace zunds {

using namespace rows;

namespace {

// Undo snapshots only ever come from the canvas being edited; one from any
// other canvas is logged and dropped.
D::RowSpec undoRow(const QString &operation, const QString &droppedLog)
{
    // The row's function can run after undoRow has returned, so it holds its own copies of both
    // strings. droppedLog must contain %1, which arg() fills with the sending project's ID.
    return calls({operation},
                 [operation, droppedLog](D &d, const QVariant &body, const MessageTarget &target) {
                     // The undo rows are added under S, so a snapshot from a canvas that is not
                     // active still gets this far; under A the test and its log line would have no
                     // purpose.
                     if (target.active)
                         d.call(operation, body, target);
                     else
                         qCInfo(lcScriptMessages).noquote() << droppedLog.arg(target.projectID);
                 });
}

} // namespace

// Adds the rows one by one. The list given to calls() names the operations the function may call,
// so a new d.call inside a lambda needs its name in that list as well. The lambdas capture nothing
// and reach the dispatcher through d, since they can run after this method has returned.
void ScriptMessageDispatcher::buildSelectionAndEditingRows()
{
    // A row added under S has to expect target.active to be false. Where that matters, as in
    // objectData and the undo rows, the row tests it itself.
    const auto A = Scope::ActiveCanvas;
    const auto S = Scope::SenderProject;

    // The sidebar data is handed on whether or not the sender is active; the shared flag below is
    // changed for the active canvas alone.
    addRow(QStringLiteral("objectData"), S,
           calls({QStringLiteral("setSidebarData")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     d.call(QStringLiteral("setSidebarData"), body, target);
                     // New selection data from the active canvas ends the wait that makes
                     // updateLayerAttr drop its messages. Data from another canvas must not end
                     // it, or attribute echoes of the old selection would get through.
                     if (target.active)
                         d.state().layerClickSelectionPending = false;
                 }));
    // A body that is not a string is dropped here without a call, whereas the pass() rows hand on
    // whatever was posted.
    addRow(QStringLiteral("document"), S, passText(QStringLiteral("docHandler")));
    addRow(QStringLiteral("context"), A, pass(QStringLiteral("createContextMenu")));
    addRow(QStringLiteral("projectSettings"), A, pass(QStringLiteral("processProjectSettings")));
    // Whatever the page posted is ignored; the operation gets an empty QVariant.
    addRow(QStringLiteral("duplicate"), A, noBody(QStringLiteral("duplicateZundObject")));
    addRow(QStringLiteral("edit"), A, pass(QStringLiteral("editHandler")));
    addRow(QStringLiteral("loadHTMLWidget"), A, pass(QStringLiteral("loadHTMLWidgetData")));
    addRow(QStringLiteral("storeCodeWidget"), A, pass(QStringLiteral("storeCodeWidgetData")));
    addRow(QStringLiteral("duplicateCodeWidget"), A, pass(QStringLiteral("duplicateCodeWidgetData")));
    addRow(QStringLiteral("removeCodeWidget"), A, pass(QStringLiteral("removeCodeWidgetData")));
    // The if tests whether a value could be read, not whether it is true, so false is stored too.
    // 1, "yes" and " TRUE " set the flag, 0 and "no" clear it, and a text such as "maybe" leaves
    // it as it was.
    addRow(QStringLiteral("textEditMode"), A, own([](D &d, const QVariant &body, const MessageTarget &) {
               if (const auto value = bodyBool(body))
                   d.state().textEditModeActive = *value;
           }));
    addRow(QStringLiteral("horizontalScroll"), A, own([](D &d, const QVariant &body, const MessageTarget &) {
               if (const auto value = bodyBool(body))
                   d.state().horizontalScrollActive = *value;
           }));
    addRow(QStringLiteral("writingTools"), A, noBody(QStringLiteral("showWebViewWritingTools")));
    addRow(QStringLiteral("cursorEditMarker"), A, pass(QStringLiteral("refreshEditMarker")));
    // Works on the view directly and calls no operation, hence own(), which declares an empty
    // operation list.
    addRow(QStringLiteral("createList"), A, own([](D &, const QVariant &body, const MessageTarget &target) {
               const auto text = bodyText(body);
               if (!text || !target.view)
                   return;
               // The outer tags close what the join leaves open: "a\nb" becomes
               // <li><p>a</p></li><li><p>b</p></li>. A text without a line break gives one item,
               // and a trailing line break gives an empty last item.
               const QString items = QStringLiteral("<li><p>") +
                                     text->split(QLatin1Char('\n')).join(QStringLiteral("</p></li><li><p>")) +
                                     QStringLiteral("</p></li>");
               // %1 stands in the script without quotes, so jsLiteral has to deliver a complete
               // literal, quotes included.
               target.view->executeJS(
                   QStringLiteral("processConvertSelectionToList(%1)").arg(jsLiteral(items)));
           }));
    addRow(QStringLiteral("updatedLinkLabel"), A, passText(QStringLiteral("updatedLinkLabel")));
    // The element's markup reaches the writer view in the stored form (editor
    // marks removed, script-literal escapes); the view reads it back with
    // unescapeScriptLiteral before it puts it into its page.
    addRow(QStringLiteral("writerMode"), A,
           calls({QStringLiteral("writerViewSetContent")}, [](D &d, const QVariant &body,
                                                              const MessageTarget &target) {
               const auto text = bodyText(body);
               if (!text)
                   return;
               // The text is tidied before it is split, so the separator has to survive
               // tidyHTMLForStorage. Its spelling is part of the agreement with the page and must
               // match to the letter.
               const QStringList parts = tidyHTMLForStorage(*text).split(QStringLiteral("/*SEPERATE*/"));
               // Without a separator split() returns one part, and parts.at(1) below would be out
               // of range. Parts after the second are ignored.
               if (parts.size() < 2)
                   return;
               d.call(QStringLiteral("writerViewSetContent"), QStringList{parts.at(0), parts.at(1)}, target);
           }));
    addRow(QStringLiteral("shortcutWindow"), A,
           calls({QStringLiteral("showKeyboardShortcutsWindow"), QStringLiteral("hideKeyboardShortcutsView")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // An empty optional compares unequal to any string, so a body that is not
                     // text takes the hide branch, as does any text other than exactly "open".
                     if (bodyText(body) == QStringLiteral("open"))
                         d.call(QStringLiteral("showKeyboardShortcutsWindow"), {}, target);
                     else
                         d.call(QStringLiteral("hideKeyboardShortcutsView"), {}, target);
                 }));
    addRow(QStringLiteral("objContent"), A, pass(QStringLiteral("setSelectedObjContent")));
    addRow(QStringLiteral("prompt"), A,
           calls({QStringLiteral("processGenerateContentWithAI")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // Accepts an object or its JSON text. A list, malformed JSON or another type
                     // becomes an empty map, so source is empty and neither branch below runs.
                     const QVariantMap parsed = readJsonData(body).toMap();
                     const QString source = parsed.value(QStringLiteral("source")).toString();
                     if (source == QLatin1String("site"))
                         qCInfo(lcScriptMessages) << "Generate Content For Site Settings";
                     else if (source == QLatin1String("page"))
                         d.call(QStringLiteral("processGenerateContentWithAI"), parsed, target);
                 }));

    // Undo snapshots.
    addRow(QStringLiteral("UndoState"), S,
           undoRow(QStringLiteral("createUndoState"), QStringLiteral("Create Undo State For Project %1")));
    addRow(QStringLiteral("globalUndoState"), S,
           undoRow(QStringLiteral("createGlobalUndoState"),
                   QStringLiteral("Create Global Undo State For Project %1")));
    addRow(QStringLiteral("UndoClassState"), S,
           undoRow(QStringLiteral("createUndoClassState"),
                   QStringLiteral("Create CSS Undo State For Project %1")));
}

// These rows share state with the selection rows: layerClickSelectionPending is read here and
// cleared by objectData.
void ScriptMessageDispatcher::buildLayerAndClassRows()
{
    const auto A = Scope::ActiveCanvas;

    addRow(QStringLiteral("populateLayerTree"), A, pass(QStringLiteral("populateLayerTree")));
    addRow(QStringLiteral("refreshLayerChildrenData"), A, pass(QStringLiteral("refreshLayerChildrenData")));
    addRow(QStringLiteral("selectLayer"), A, pass(QStringLiteral("selectLayerViaCanvas")));
    addRow(QStringLiteral("adaptLayerSelection"), A, pass(QStringLiteral("adaptLayerSelectionViaCanvas")));
    // Calls no operation; it just leaves a flag in the shared state for later use.
    addRow(
        QStringLiteral("selectItemAfterLayerTreePop"), A,
        own([](D &d, const QVariant &, const MessageTarget &) { d.state().selectAfterLayerTreePop = true; }));
    addRow(QStringLiteral("addZundLayer"), A, pass(QStringLiteral("addZundLayer")));
    addRow(QStringLiteral("dupLayer"), A, pass(QStringLiteral("duplicateLayer")));
    addRow(QStringLiteral("deleteLayer"), A, pass(QStringLiteral("deleteLayer")));
    addRow(QStringLiteral("moveLayer"), A, pass(QStringLiteral("moveLayer")));
    // The message is dropped, not queued: an attribute change that arrives while the click is
    // pending is not delivered later.
    addRow(QStringLiteral("updateLayerAttr"), A,
           calls({QStringLiteral("updateLayerAttributeWithTargetLayer")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // A click on a layer row is answered by the page with a new selection;
                     // attribute echoes in between belong to the old one.
                     if (d.state().layerClickSelectionPending)
                         return;
                     d.call(QStringLiteral("updateLayerAttributeWithTargetLayer"), body, target);
                 }));
    // Does not look at layerClickSelectionPending, so this update gets through even while a layer
    // click waits for its selection.
    addRow(QStringLiteral("updateLayerAttrBlind"), A,
           pass(QStringLiteral("updateLayerAttributeWithoutSelection")));
    addRow(QStringLiteral("nudgeLayer"), A, pass(QStringLiteral("nudgeLayer")));
    // A body that cannot be read as a boolean makes no call, so it is not mistaken for false.
    addRow(QStringLiteral("setGlobalLayer"), A, passBool(QStringLiteral("setLayerGlobalValue")));

    addRow(QStringLiteral("addClassName"), A, pass(QStringLiteral("addNewClassToProject")));
    addRow(QStringLiteral("classValueChanged"), A, pass(QStringLiteral("classValueChangedFromCanvas")));
    addRow(QStringLiteral("refreshClassData"), A,
           calls({QStringLiteral("refreshClassDataInDoc"), QStringLiteral("refreshPageThumbIfPageActive")},
                 [](D &d, const QVariant &, const MessageTarget &target) {
                     d.call(QStringLiteral("refreshClassDataInDoc"), false, target);
                     // Set before the call below, so the operation already finds the flag set when
                     // it runs. refreshPageThumb keeps the same order.
                     d.state().pageThumbNeedsRefresh = true;
                     d.call(QStringLiteral("refreshPageThumbIfPageActive"), {}, target);
                 }));
    addRow(QStringLiteral("addFreehandClassToken"), A,
           notifyWithBody(QStringLiteral("addFreehandClassToken")));
    addRow(QStringLiteral("addSingleProjClass"), A, pass(QStringLiteral("addSingleProjectClass")));
    addRow(QStringLiteral("refreshProjClasses"), A,
           calls({QStringLiteral("refreshClassNameArray"), QStringLiteral("refreshClassDataInDoc")},
                 [](D &d, const QVariant &, const MessageTarget &target) {
                     // The name array is refreshed before the class data. This row passes true to
                     // refreshClassDataInDoc, while refreshClassData and
                     // refreshClassesAtBreakpoint pass false.
                     d.call(QStringLiteral("refreshClassNameArray"), {}, target);
                     d.call(QStringLiteral("refreshClassDataInDoc"), true, target);
                 }));
    addRow(QStringLiteral("refreshClassesAtBreakpoint"), A,
           calls({QStringLiteral("refreshClassDataInDoc")},
                 [](D &d, const QVariant &, const MessageTarget &target) {
                     d.call(QStringLiteral("refreshClassDataInDoc"), false, target);
                 }));
    addRow(QStringLiteral("unusedClasses"), A,
           passSplit(QStringLiteral("handleUnusedClasses"), QStringLiteral("/**,**/")));
    addRow(QStringLiteral("deleteClass"), A, pass(QStringLiteral("deleteClassFromProject")));
    addRow(QStringLiteral("cleanBGCSS"), A, passText(QStringLiteral("processBackgroundClassClean")));
    addRow(QStringLiteral("getGridValues"), A, noBody(QStringLiteral("getGridClassValues")));
}

} // namespace zunds
