/*
 * Connects the element panels, the canvas context menu and the WordPress post-loop pop-ups to the
 * document. User choices become EditorCall objects, whose scripts run in the canvas only if the
 * call is valid. In the other direction, panels read project values through the functions of the
 * elements environment, which look up the active project on each call, and label text typed on the
 * canvas is posted to the panels on the notification bus.
 */
#include "app/ui/wireelements.h"

#include "app/document/canvasactions.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "classes/classsystemhooks.h"
#include "code/codepagehooks.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementskindfills.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/panels/ui/elementsiconpanels.h"
#include "inspector/selection.h"
#include "inspector/ui/sidebar.h"
#include "model/pageobj.h"

#include <QPointer>

namespace zunds {

namespace {

// The canvas context menu's items for these elements send the panels' calls.
void wireContextMenuActions(ZundsDocument &document)
{
    // Without a menu action table there is nothing to fill, and the items stay unconnected.
    ContextMenuActions *menu = canvasActions(document).menuActions;
    if (!menu)
        return;
    QPointer<ZundsDocument> doc(&document);
    // The common way out for the items below. An invalid call is dropped here, so the item
    // handlers need no checks of their own, and a document already deleted is left alone.
    auto send = [doc](const EditorCall &call) {
        if (doc && call.isValid())
            doc->executeJS(call.script());
    };
    // The item's value as text; a value with no text form gives an empty string, which is still
    // passed on to the call.
    auto object = [](const ContextMenuItem &item) { return item.representedObject.toString(); };
    menu->set(QStringLiteral("setButtonStyle"),
              [send, object](const ContextMenuItem &item) { send(EditorCall(QStringLiteral("SCBS")).text(object(item))); });
    menu->set(QStringLiteral("setButtonCorner"),
              [send, object](const ContextMenuItem &item) { send(EditorCall(QStringLiteral("SBCS")).text(object(item))); });
    // The menu item is a toggle: it turns the icon the other way.
    menu->set(QStringLiteral("setElementIcon"), [send](const ContextMenuItem &item) {
        // An item that is On sends 0 and any other state sends 1, so a mixed state turns the icon
        // on.
        send(EditorCall(QStringLiteral("setElementIcon")).integer(item.state == ContextMenuItem::State::On ? 0 : 1));
    });
    menu->set(QStringLiteral("iconStyle"), [send, object](const ContextMenuItem &item) {
        send(EditorCall(QStringLiteral("setIconFontStyle")).text(object(item)));
    });
    // Unlike the icon style, the chosen value goes through iconFrameValue before it is sent.
    menu->set(QStringLiteral("iconFrame"), [send, object](const ContextMenuItem &item) {
        send(EditorCall(QStringLiteral("setIconFontFrame")).text(iconFrameValue(object(item))));
    });
    menu->set(QStringLiteral("setAlertStyle"),
              [send, object](const ContextMenuItem &item) { send(EditorCall(QStringLiteral("SAMS")).text(object(item))); });
    // Here the item's tag, not its represented object, selects the class.
    menu->set(QStringLiteral("toggleCMSClass"), [send](const ContextMenuItem &item) {
        send(EditorCall(QStringLiteral("ACMSET")).text(cmsClassForTag(item.tag)));
    });
    menu->set(QStringLiteral("unwrapCMSContent"), [send](const ContextMenuItem &) { send(EditorCall(QStringLiteral("UWCMSC"))); });
    // Wrapping in a CMS block of the item's kind.
    menu->set(QStringLiteral("wrapObjectInCMSBlock"),
              [send, object](const ContextMenuItem &item) { send(cmsBlockCall(object(item))); });
}

// The document window's WordPress post-loop setters. The post-loop
// pop-ups call them with their chosen item: a menu item (QAction) carrying
// `loopType` / `identifier`, or those values as a map.
void wirePostLoopSetters(ZundsDocument &document)
{
    QPointer<ZundsDocument> doc(&document);
    for (const QString &setter : wordpressPostLoopSetters()) {
        // The setter name is captured by value because the loop variable is a reference into a
        // temporary list that is gone when the message arrives.
        document.dispatcher().setOperation(setter, [doc, setter](const QVariant &argument, const MessageTarget &) {
            // When the argument is a map this takes its values; for a menu item it is empty and
            // the loop below fills it from the object's properties.
            QVariantMap item = argument.toMap();
            // Both keys are always inserted for an object; a property it lacks goes in as an
            // invalid value.
            if (auto *object = argument.value<QObject *>())
                for (const char *key : {"loopType", "identifier"})
                    item.insert(QString::fromLatin1(key), object->property(key));
            const EditorCall call = wordpressPostLoopCall(setter, item);
            if (doc && call.isValid())
                doc->executeJS(call.script());
        });
    }
}

} // namespace

void wireElementPanels(mainAppWindow &window, sidebar &bar)
{
    registerElementsKindFills(bar.model());

    ZundsDocument &document = window.document();
    ProjectTabs &tabs = window.projectTabs();
    // Gives null both when no project is active and when the active ID has no state. Document and
    // tabs are captured by reference, so the environment functions built on this may run only
    // while both exist.
    auto active = [&document, &tabs]() -> const ProjectState * {
        const QString id = document.activeOpenProjectID();
        return id.isEmpty() ? nullptr : tabs.projectState(id);
    };
    ElementsEnvironment &env = elementsEnvironment();
    env.classRecords = [] { return classSystemHooks().classCoreDataArray(); };
    env.activeBreakpoint = [] { return canvasViewState().activeBreakpoint; };
    // With no active project this and the three getters below return empty values, so panels can
    // call them at any time. Menu data that is not an array also comes out as an empty list.
    env.menuData = [active] {
        const ProjectState *state = active();
        return state ? state->menuData.toVariant().toList() : QVariantList();
    };
    env.projectLogo = [active] {
        const ProjectState *state = active();
        return state ? state->projectLogo : QString();
    };
    env.frameworkVersion = [active] {
        const ProjectState *state = active();
        return state ? state->frameworkVersion : QString();
    };
    env.homePageID = [active] {
        const ProjectState *state = active();
        return state ? state->homePageID : QString();
    };
    env.executeCodePageJS = [](const QString &script) { codePageHooks().executeCodePageJS(script); };
    // The prompter function outlives this call and may be asked after the document has gone, so it
    // holds a guarded pointer and then answers null.
    QPointer<ZundsDocument> doc(&document);
    SvgIconPanel::prompter() = [doc]() -> Prompter * { return doc ? doc->prompter() : nullptr; };
    wireContextMenuActions(document);
    wirePostLoopSetters(document);

    // Text typed into a button or link on the canvas shows in the label
    // field of the panel that matches the selection's type.
    QPointer<sidebar> side(&bar);
    document.dispatcher().setOperation(
        QStringLiteral("updatedLinkLabel"), [side](const QVariant &text, const MessageTarget &) {
            // The type is compared exactly because toString would also turn a number into text;
            // anything but a string is ignored.
            if (!side || text.metaType().id() != QMetaType::QString)
                return;
            // The selection's type is read when the text arrives, not when the wiring is done.
            // With a Button selected, the text is posted together with the type "Button" so the
            // matching panel can pick it out; any type but Button and Link posts nothing.
            const QString type = selectionText(side->model().selection().value(QStringLiteral("type")));
            if (type == QLatin1String("Button") || type == QLatin1String("Link"))
                NotificationBus::instance().post(
                    QStringLiteral("updatedLinkLabel"),
                    QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("text"), text.toString()}});
        });
}

} // namespace zunds
