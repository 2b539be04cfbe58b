// The rows of the script-message table: pages, export and saving; assets,
// colours, fonts and inspector updates; custom components; the component API
// page; tools and miscellaneous.
#include "canvas/canvasmessagenames.h"
#include "canvas/scriptmessagedispatcher.h"
#include "canvas/scriptmessagerowhelpers.h"
#include "canvas/scriptview.h"
#include "model/text/canvasstate.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

namespace zunds {

using namespace rows;

namespace {

// Rows that lower-case the body and map it onto a number 1-4.
D::RowSpec keywordRow(const QString &operation, const QStringList &keywords)
{
    // Both captures are copies, because the function can run after keywordRow has returned and its
    // reference parameters are gone.
    return calls({operation}, [operation, keywords](D &d, const QVariant &body, const MessageTarget &target) {
        const auto text = bodyText(body);
        if (!text)
            return;
        // The body is lower-cased but the keywords are not, so they must be given in lower case.
        // Spaces are not trimmed: "MD" is found among the breakpoint keywords, " md" is not.
        const qsizetype index = keywords.indexOf(text->toLower());
        // indexOf gives -1 for an unknown word, which would otherwise go out as 0. A keyword at
        // index 1 is sent as 2; the cast narrows qsizetype to the int the operation receives.
        if (index >= 0)
            d.call(operation, static_cast<int>(index + 1), target);
    });
}

} // namespace

// Most rows here hand the body straight on; those with a lambda first check or reshape it, or
// change shared state. An unusable body ends such a row without a call.
void ScriptMessageDispatcher::buildPageAndExportRows()
{
    const auto A = Scope::ActiveCanvas;
    const auto S = Scope::SenderProject;

    // JSON text reaches the operation as a map or a list. Unlike passText, passJson makes the call
    // even when the body cannot be parsed, and the operation then gets an invalid QVariant to deal
    // with.
    addRow(QStringLiteral("page"), A, passJson(QStringLiteral("pageActions")));
    addRow(QStringLiteral("updatePageID"), A, pass(QStringLiteral("updatePageSelection")));
    addRow(QStringLiteral("menuPop"), A, pass(QStringLiteral("customMenuPopulate")));
    addRow(QStringLiteral("addMenuItem"), A, pass(QStringLiteral("addNewPageMenuItem")));
    addRow(QStringLiteral("feedData"), A, pass(QStringLiteral("setTextDataFeed")));
    addRow(QStringLiteral("optionSelect"), A, pass(QStringLiteral("populateOptionSelectEditor")));
    addRow(QStringLiteral("pageTemplate"), A, pass(QStringLiteral("saveDataToTemplateFile")));
    addRow(QStringLiteral("getPageClasses"), A, pass(QStringLiteral("openSaveTemplateSheet")));
    addRow(QStringLiteral("customZund"), A, pass(QStringLiteral("storeCustomZund")));
    addRow(QStringLiteral("getZundClasses"), A, pass(QStringLiteral("openSaveZundSheet")));
    addRow(QStringLiteral("saveProject"), S, pass(QStringLiteral("saveDataToZundFile")));
    // The page posts the paths as a list; the joined text is read too.
    addRow(QStringLiteral("package"), S,
           calls({QStringLiteral("processGenerateProjectPackage")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // Both accepted forms end up as a QStringList, so the operation need not know
                     // which one the page used. A body that is neither a list nor a text makes no
                     // call.
                     QStringList paths;
                     if (body.metaType().id() == QMetaType::QVariantList)
                         paths = body.toStringList();
                     else if (const auto text = bodyText(body))
                         paths = text->split(QStringLiteral("**asset-seperator**"));
                     else
                         return;
                     d.call(QStringLiteral("processGenerateProjectPackage"), paths, target);
                 }));
    addRow(QStringLiteral("beginExport"), S, pass(QStringLiteral("processExportBegin")));
    addRow(QStringLiteral("searchExternalUrls"), S, pass(QStringLiteral("generateExternalSearchData")));
    // A number is cut to its whole part, so 2.9 is sent as 2. A text must be a whole decimal
    // number: " 12 " is sent as 12, while "2.9" or "abc" makes no call.
    addRow(QStringLiteral("generateCMSContentBlocks"), S,
           passInt(QStringLiteral("generateCMSContentBlocks")));
    addRow(QStringLiteral("createCMSBlockFile"), S, pass(QStringLiteral("createCMSZundFile")));
    // Collects the names in shared state, in the order they first arrive. A repeated name is
    // skipped; the comparison is case-sensitive, so "Header" and "header" are two entries.
    addRow(QStringLiteral("wpSectionCustomize"), A,
           own([](D &d, const QVariant &body, const MessageTarget &) {
               const auto name = bodyText(body);
               if (name && !d.state().wpCustomizerSections.contains(*name))
                   d.state().wpCustomizerSections.append(*name);
           }));
    addRow(QStringLiteral("captureScreen"), S,
           calls({QStringLiteral("setUpScreenShot")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     const auto text = bodyText(body);
                     if (!text)
                         return;
                     // A text that does not parse gives no value, and no call is made, so the
                     // operation does not get a partly filled list.
                     const std::optional<CanvasScreenshotParts> parts = parseCanvasScreenshotString(*text);
                     if (!parts)
                         return;
                     // Handed on in part order; the owner pairs them with captureScreenPartKeys().
                     d.call(QStringLiteral("setUpScreenShot"),
                            QStringList{parts->nav, parts->page, parts->footer, parts->backgrounds,
                                        parts->swatchesVars, parts->swatchClasses, parts->feskClasses},
                            target);
                 }));
    addRow(QStringLiteral("refreshThumb"), A, pass(QStringLiteral("startRefreshThumb")));
    // Like refreshClassData this marks the page thumbnail as stale, but it goes on to a different
    // operation and hands the body along.
    addRow(QStringLiteral("refreshPageThumb"), A,
           calls({QStringLiteral("refreshThumbJS")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // Set before the call, so refreshThumbJS and whatever it sets off find the
                     // flag already in place.
                     d.state().pageThumbNeedsRefresh = true;
                     d.call(QStringLiteral("refreshThumbJS"), body, target);
                 }));
    addRow(QStringLiteral("oldProjPageThumbs"), A, noBody(QStringLiteral("populateOldProjectPageThumbs")));
    addRow(QStringLiteral("generatePagePreview"), A, pass(QStringLiteral("generatePagePreview")));
    addRow(QStringLiteral("seoDataScanComplete"), A, passJson(QStringLiteral("showSEOResults")));
    addRow(QStringLiteral("missingFeskName"), A, passJson(QStringLiteral("updateMissingFeskName")));
}

// Besides calling operations, many rows here post notifications under the name given to
// notifyWithBody. That name can differ from the message's: carouselChange posts
// carouselImgChanged.
void ScriptMessageDispatcher::buildAssetAndInspectorRows()
{
    const auto A = Scope::ActiveCanvas;

    addRow(QStringLiteral("assets"), A, noBody(QStringLiteral("activateAssetManager")));
    addRow(QStringLiteral("unusedAssets"), A,
           passSplit(QStringLiteral("handleUnusedAssets"), QStringLiteral("/**,**/")));
    // Does two things with the same body: the operation is called first, then the notification is
    // posted. The list given to calls() names the operation alone, since notifications are not
    // declared there.
    addRow(QStringLiteral("updateZundBackgroundAsset"), A,
           calls({QStringLiteral("checkBackgroundVideoSize")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     d.call(QStringLiteral("checkBackgroundVideoSize"), body, target);
                     d.notify(QStringLiteral("zundBackgroundAssetChanged"), body);
                 }));
    addRow(QStringLiteral("swatches"), A, noBody(QStringLiteral("activateColorManager")));
    addRow(QStringLiteral("colour"), A, pass(QStringLiteral("activeColourHandler")));
    addRow(QStringLiteral("unusedSwatches"), A,
           calls({QStringLiteral("alertHandler"), QStringLiteral("processRemoveAllUnUsedGlobalColours")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // A body that is not text is dropped, while an empty text is a valid answer
                     // meaning that no swatch is unused. The two cases must stay apart.
                     const auto text = bodyText(body);
                     if (!text)
                         return;
                     // This has to be tested before the split: splitting an empty text gives a
                     // list with one empty name, which would go to the removal operation.
                     // "red,blue" goes there as two names.
                     if (text->isEmpty())
                         d.call(QStringLiteral("alertHandler"),
                                QCoreApplication::translate("Canvas",
                                                            "All Global Swatches are currently in use."),
                                target);
                     else
                         d.call(QStringLiteral("processRemoveAllUnUsedGlobalColours"),
                                text->split(QLatin1Char(',')), target);
                 }));
    addRow(QStringLiteral("loadFont"), A, noBody(QStringLiteral("loadAllFonts")));
    addRow(QStringLiteral("hostedWebFontsComplete"), A,
           calls({QStringLiteral("logUsedTypekitFonts"), QStringLiteral("checkForMissingFonts")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     const auto text = bodyText(body);
                     if (!text)
                         return;
                     // Stored before the calls below, which carry no body; the names are available
                     // to the operations through the shared state.
                     d.state().hostedWebFontNames = text->split(QLatin1Char(','));
                     d.call(QStringLiteral("logUsedTypekitFonts"), {}, target);
                     // A false value skips the check for this scan alone, because the flag is set
                     // back to true below.
                     if (d.state().checkFontsAfterScan)
                         d.call(QStringLiteral("checkForMissingFonts"), {}, target);
                     // Must come after the test above. Set earlier, it would make the check run
                     // every time and a request to skip it would be lost.
                     d.state().checkFontsAfterScan = true;
                 }));
    addRow(QStringLiteral("iconManager"), A,
           calls({QStringLiteral("toggleIconManager"), QStringLiteral("iconFontManagerHandler")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // Exactly "new" toggles the manager. Anything else, including a body that is
                     // not text, goes to the handler, and neither operation is given the body.
                     if (bodyText(body) == QStringLiteral("new"))
                         d.call(QStringLiteral("toggleIconManager"), {}, target);
                     else
                         d.call(QStringLiteral("iconFontManagerHandler"), {}, target);
                 }));
    addRow(QStringLiteral("icons"), A, pass(QStringLiteral("icons")));
    addRow(QStringLiteral("logo"), A, pass(QStringLiteral("setImageAsLogo")));
    addRow(QStringLiteral("carouselChange"), A, notifyWithBody(QStringLiteral("carouselImgChanged")));
    addRow(QStringLiteral("updateImageThumb"), A, notifyWithBody(QStringLiteral("updateImageThumb")));
    addRow(QStringLiteral("updateVidPreview"), A, notifyWithBody(QStringLiteral("updateVidPreview")));
    addRow(QStringLiteral("updateLightBoxPreview"), A,
           notifyWithBody(QStringLiteral("updateLightBoxPreview")));
    // The notification is called updateLogoImgThumb, not logoImageChange; code listening for it
    // has to use that name.
    addRow(QStringLiteral("logoImageChange"), A, notifyWithBody(QStringLiteral("updateLogoImgThumb")));
    addRow(QStringLiteral("updateFieldValue"), A, notifyWithBody(QStringLiteral("updateFieldValue")));
    addRow(QStringLiteral("selectSBField"), A, own([](D &d, const QVariant &body, const MessageTarget &) {
               // The inspector field exists only after the selection it belongs to has
               // been shown, which happens on the next turn of the event loop.
               QTimer::singleShot(10, [&d, alive = d.lifetime(), body] {
                   // The timer can fire after the dispatcher is gone, and d is captured by
                   // reference. The lifetime token is captured by value and has to be checked
                   // before d is touched. The body is copied as well, since the row's own
                   // reference ends with the call.
                   if (!alive.expired())
                       d.notify(QStringLiteral("selectSideBarField"), body);
               });
           }));
    addRow(QStringLiteral("customFeskAvailableIDArray"), A,
           passSplit(QStringLiteral("processPopIDDropdown"), QStringLiteral("/*,*/")));
    addRow(QStringLiteral("updateSnipcartProductImg"), A,
           notifyWithBody(QStringLiteral("setSnipcartProductImg")));
    addRow(QStringLiteral("multiDropSelectItem"), A, noBody(QStringLiteral("showMultiAssetFeskSelectPopup")));
}

// Nearly all rows here hand the body on unchanged, so checking its type and content is left to the
// operation called.
void ScriptMessageDispatcher::buildComponentRows()
{
    const auto A = Scope::ActiveCanvas;

    addRow(QStringLiteral("getCustomFeskHTML"), A, pass(QStringLiteral("populateCustomFeskAPIEditArea")));
    addRow(QStringLiteral("customFeskImgFunction"), A, pass(QStringLiteral("customFeskImgAction")));
    // Asked by every open project's canvas after installed components change.
    addRow(QStringLiteral("customFeskCoreStyling"), Scope::SenderProject, pass(QStringLiteral("addCustomFeskCoreStyling")));
    addRow(QStringLiteral("customFeskResource"), A, pass(QStringLiteral("addCustomFeskResources")));
    addRow(QStringLiteral("removeCustomFeskID"), A, pass(QStringLiteral("removeCustomFeskIDFromArray")));
    addRow(QStringLiteral("removeCustomFeskResources"), A, pass(QStringLiteral("removeCustomFeskResources")));
    addRow(QStringLiteral("moveCustomFeskResources"), A, pass(QStringLiteral("moveCustomFeskResources")));
    addRow(QStringLiteral("addCustomFeskInitTemplateVal"), A,
           pass(QStringLiteral("addCustomFeskInitTemplateValue")));
    addRow(QStringLiteral("pageTemplateCustomFeskSetTemplateData"), A,
           pass(QStringLiteral("pageTemplateCustomFeskSetTemplateData")));
    addRow(QStringLiteral("resetCustomFeskInitTemplateVal"), A,
           pass(QStringLiteral("resetCustomFeskTemplateVals")));
    addRow(QStringLiteral("moveCustomFeskTemplate"), A, pass(QStringLiteral("moveCustomFeskTemplateItem")));
    addRow(QStringLiteral("removeCustomFeskTemplateItems"), A,
           pass(QStringLiteral("removeCustomFeskTemplateValue")));
    addRow(QStringLiteral("duplicateCustomFeskTemplateItems"), A,
           pass(QStringLiteral("duplicateCustomFeskTemplateValue")));
    addRow(QStringLiteral("updateCustomFesk"), A,
           passSplit(QStringLiteral("checkFesksForUpdates"), QStringLiteral("/*,*/")));
    addRow(QStringLiteral("openZundBar"), A, pass(QStringLiteral("openZundBar")));
    // The operation gets an empty QVariant whatever the page posted, as it does for closeFeskBar.
    addRow(QStringLiteral("closeAddZundPopOver"), A, noBody(QStringLiteral("closeAddZundPopOver")));
    addRow(QStringLiteral("openFeskBar"), A, pass(QStringLiteral("openFeskBar")));
    addRow(QStringLiteral("closeFeskBar"), A, noBody(QStringLiteral("closeAddFeskPopOver")));
}

// The helpers are the same as for the other tables, but most rows here also pass addRow's last
// argument.
void ScriptMessageDispatcher::buildAPIRows()
{
    const auto A = Scope::ActiveCanvas;
    // Gives addRow's last argument a readable name at the calls below. The rows from debug to
    // openURL leave it out and take the default.
    const bool log = true;

    addRow(QStringLiteral("debug"), A, pass(QStringLiteral("feskDebugHandler")));
    addRow(QStringLiteral("alert"), A, pass(QStringLiteral("alertHandler")));
    addRow(QStringLiteral("callbackAlert"), A, pass(QStringLiteral("callBackAlertHandler")));
    addRow(QStringLiteral("notification"), A, pass(QStringLiteral("notificationAPIHandler")));
    addRow(QStringLiteral("openURL"), A, passText(QStringLiteral("openURLlinkBrowser")));
    addRow(QStringLiteral("sync"), A,
           calls({QStringLiteral("customFeskReplaceHTML")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // Other texts, and bodies that are not text, do nothing. The comparison is
                     // case-sensitive, and the operation is told nothing about the body.
                     if (bodyText(body) == QStringLiteral("changes"))
                         d.call(QStringLiteral("customFeskReplaceHTML"), {}, target);
                 }),
           log);
    // This row and the four that follow call no operation. They pass the body on in a
    // notification, so whoever listens has to check its form.
    addRow(QStringLiteral("setUIVal"), A, notifyWithBody(QStringLiteral("customFeskSetSideBarUI")), log);
    addRow(QStringLiteral("setUIState"), A, notifyWithBody(QStringLiteral("customFeskEnableSideBarUI")), log);
    addRow(QStringLiteral("setUIEditable"), A, notifyWithBody(QStringLiteral("customFeskEditableSideBarUI")),
           log);
    addRow(QStringLiteral("setUIHidden"), A, notifyWithBody(QStringLiteral("customFeskHiddenSideBarUI")),
           log);
    addRow(QStringLiteral("popUIMenu"), A, notifyWithBody(QStringLiteral("customFeskPopulateSidebarMenu")),
           log);
    addRow(QStringLiteral("pageSuffix"), A, pass(QStringLiteral("customFeskSetPageSuffix")), log);
    addRow(QStringLiteral("resource"), A, pass(QStringLiteral("customFeskPageResourceHandler")), log);
    addRow(QStringLiteral("projectResource"), A, pass(QStringLiteral("customFeskProjectResourceHandler")),
           log);
    addRow(QStringLiteral("storeCustomFeskTemplateVal"), A,
           pass(QStringLiteral("storeCustomFeskTemplateValue")), log);
    // The owner writes the text and, when that worked, shows the system notice
    // "Custom Fesk copied data to pasteboard".
    addRow(QStringLiteral("copyToPasteboard"), A, passText(QStringLiteral("writeToPasteBoardFromComponent")),
           log);
    addRow(QStringLiteral("magic"), A,
           calls({QStringLiteral("handleZundsActionURL")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     const auto text = bodyText(body);
                     if (!text)
                         return;
                     const QString prefix = d.magicLinkPrefix();
                     // The test for an empty prefix is needed because every text contains the
                     // empty string: contains() would accept any text, and replace() would then
                     // insert the app scheme throughout it.
                     if (prefix.isEmpty() || !text->contains(prefix)) {
                         qCInfo(lcScriptMessages).noquote()
                             << "Magic link without the expected address:" << *text;
                         return;
                     }
                     // A copy, since text is const and replace() changes the string in place.
                     QString link = *text;
                     link.replace(prefix, QStringLiteral("zundsapp://"));
                     // Turns the first parameter's "&" into "?" for the two known actions. Without
                     // the "?" QUrl would find no query in the link, and data or url could not be
                     // read from it.
                     link.replace(QStringLiteral("class&data="), QStringLiteral("class?data="));
                     link.replace(QStringLiteral("install&url="), QStringLiteral("install?url="));
                     // The operation receives a QUrl, not a text, so the replacements have to be
                     // finished before this point.
                     d.call(QStringLiteral("handleZundsActionURL"), QUrl(link), target);
                 }),
           log);
    // The order of the keywords sets the number sent: lg is 1, md 2, sm 3 and xs 4. Moving or
    // inserting an entry changes what processSettingViewMode receives.
    addRow(QStringLiteral("breakpoint"), A,
           keywordRow(QStringLiteral("processSettingViewMode"), {QStringLiteral("lg"), QStringLiteral("md"),
                                                                 QStringLiteral("sm"), QStringLiteral("xs")}),
           log);
    addRow(QStringLiteral("extensionManager"), A,
           calls({QStringLiteral("openExtensionManager"), QStringLiteral("extensionManagerCheckForUpdates")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     const auto text = bodyText(body);
                     // Opens the manager whatever the body is, even when it is not text. The
                     // update check comes second and is an addition to opening, not an
                     // alternative.
                     d.call(QStringLiteral("openExtensionManager"), {}, target);
                     // text is tested before it is read, because it may be empty here. "Update"
                     // and "UPDATE" count too.
                     if (text && text->toLower() == QLatin1String("update"))
                         d.call(QStringLiteral("extensionManagerCheckForUpdates"), {}, target);
                 }),
           log);
    // Sends all as 1, html as 2, resources as 3 and templates as 4. Any other word makes no call,
    // so a misspelt one resets nothing.
    addRow(QStringLiteral("reset"), A,
           keywordRow(QStringLiteral("processResetFeskValues"),
                      {QStringLiteral("all"), QStringLiteral("html"), QStringLiteral("resources"),
                       QStringLiteral("templates")}),
           log);
}

// The last two rows with a lambda, dragWebElement and writeZundsDataToPasteBoard, work as a pair
// through draggedElementTargetID in the shared state: the first stores the receiving project, the
// second uses it and clears it.
void ScriptMessageDispatcher::buildToolRows()
{
    const auto A = Scope::ActiveCanvas;
    const auto S = Scope::SenderProject;

    addRow(QStringLiteral("url"), A, pass(QStringLiteral("urlHandler")));
    addRow(QStringLiteral("simDownload"), A, pass(QStringLiteral("simDownloadHandler")));
    addRow(QStringLiteral("appDebug"), A, pass(QStringLiteral("debugHandler")));
    addRow(QStringLiteral("jsConsole"), A,
           calls({QStringLiteral("playSound"), QStringLiteral("debugHandler")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // The sound name is fixed and the posted body goes to debugHandler alone.
                     // Both operations are declared, so both names have to stay in the list above.
                     d.call(QStringLiteral("playSound"), QStringLiteral("Hero"), target);
                     d.call(QStringLiteral("debugHandler"), body, target);
                 }));
    addRow(QStringLiteral("processTimer"), A,
           calls({QStringLiteral("startProcessTimer"), QStringLiteral("endProcessTimer")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // Exactly "start" starts the timer; any other body, text or not, ends it.
                     if (bodyText(body) == QStringLiteral("start"))
                         d.call(QStringLiteral("startProcessTimer"), {}, target);
                     else
                         d.call(QStringLiteral("endProcessTimer"), {}, target);
                 }));
    addRow(QStringLiteral("playSound"), A, pass(QStringLiteral("playSound")));
    addRow(QStringLiteral("hapticFeedback"), A, noBody(QStringLiteral("triggerHapticFeedback")));
    addRow(QStringLiteral("addNotification"), A, pass(QStringLiteral("addNotificationHandler")));
    // The count may arrive as a number or as decimal text and is sent on as an integer. A body
    // that is neither makes no call.
    addRow(QStringLiteral("matchCount"), A, passInt(QStringLiteral("findWindowProcessResults")));
    addRow(QStringLiteral("setFindText"), A, passText(QStringLiteral("findWindowSetSearchText")));
    addRow(QStringLiteral("writeToPasteBoard"), A, passText(QStringLiteral("writeToPasteBoard")));

    // Dragging an element from one project's canvas into another's.
    addRow(QStringLiteral("dragWebElement"), S,
           calls({QStringLiteral("beginWebElementDrag"), QStringLiteral("performCodePageCopy"),
                  QStringLiteral("pasteDraggedWebElementIntoProjectWithID")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // Accepts an object or its JSON text. Anything else gives an empty map, whose
                     // empty type matches neither "leave" nor "end", so the row does nothing.
                     const QVariantMap drag = readJsonData(body).toMap();
                     const QString type = drag.value(QStringLiteral("type")).toString();
                     if (type == QLatin1String("leave")) {
                         // Hands on the parsed map, not the raw body, so the operation gets a map
                         // even when the page posted JSON text.
                         d.call(QStringLiteral("beginWebElementDrag"), drag, target);
                         return;
                     }
                     if (type != QLatin1String("end"))
                         return;
                     // The "end" message comes from the canvas the element was dropped on, so the
                     // sender's project is the receiving one. The project the element came from is
                     // named in sourceID.
                     const QString receiving = target.projectID;
                     if (drag.value(QStringLiteral("sourceID")).toString() == receiving) {
                         // Dropped in the project it came from, so nothing is carried across. A
                         // target left over from an earlier drag is cleared, or the next copy
                         // would be pasted into that project.
                         d.state().draggedElementTargetID.clear();
                     } else if (d.activePageIsCodePage()) {
                         // On a code page the copy and the paste are both called right here, in
                         // this order, and draggedElementTargetID is not used.
                         d.call(QStringLiteral("performCodePageCopy"), {}, target);
                         d.call(QStringLiteral("pasteDraggedWebElementIntoProjectWithID"), receiving, target);
                     } else {
                         // Has to be set before copyEvent() is run below: the copied data comes
                         // back in writeZundsDataToPasteBoard, which decides by this ID whether to
                         // paste.
                         d.state().draggedElementTargetID = receiving;
                         // The element is copied on the canvas it came from, which in
                         // Multi View Mode need not be the active one.
                         ScriptView *source =
                             d.projectCanvas(drag.value(QStringLiteral("sourceID")).toString());
                         // projectCanvas may find no canvas for the ID; the active one is then
                         // used. That can be missing too, hence the second test.
                         if (!source)
                             source = d.activeCanvas();
                         if (source)
                             source->executeJS(QStringLiteral("copyEvent();"));
                     }
                 }));
    addRow(QStringLiteral("writeZundsDataToPasteBoard"), S,
           calls({QStringLiteral("copyZundsObjectToPasteboard"),
                  QStringLiteral("pasteDraggedWebElementIntoProjectWithID")},
                 [](D &d, const QVariant &body, const MessageTarget &target) {
                     // A non-empty ID means that the copy belongs to a drag between projects; an
                     // empty one means an ordinary copy. The local copy keeps that answer fixed
                     // while the operations below run.
                     const QString pendingTarget = d.state().draggedElementTargetID;
                     QVariantMap copy;
                     copy.insert(QStringLiteral("objects"), readJsonData(body));
                     // True for an ordinary copy, false when the data is on its way to another
                     // project after a drag.
                     copy.insert(QStringLiteral("includeUniversal"), pendingTarget.isEmpty());
                     d.call(QStringLiteral("copyZundsObjectToPasteboard"), copy, target);
                     // The paste call carries the project ID but no objects, so the copy above has
                     // to come first.
                     if (!pendingTarget.isEmpty())
                         d.call(QStringLiteral("pasteDraggedWebElementIntoProjectWithID"), pendingTarget,
                                target);
                     // The target holds for one copy. If it stayed set, the next ordinary copy
                     // would also be pasted into that project.
                     d.state().draggedElementTargetID.clear();
                 }));

    // Posted by the page, deliberately without effect.
    for (const char *name : {"dropMode", "broadcast", "feskPreview", "customFeskPreview", "selectField"})
        addRow(QString::fromLatin1(name), A, nothing());
}

} // namespace zunds
