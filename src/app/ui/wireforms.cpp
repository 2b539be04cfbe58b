/*
 * Supplies the form panels with program and project data and carries their edits to the canvas as
 * scripts. The panels read through the hooks in formsEnvironment(), which look up the active
 * project at each call. The option-select editor is opened through the tool window registry under
 * one ID; it asks the canvas for the options, and the populateOptionSelectEditor message fills it.
 * Edits from the editor and the context menu run in the document and mark the project unsaved.
 */
#include "app/ui/wireforms.h"

#include "app/document/canvasactions.h"
#include "app/document/zundsdocument.h"
#include "app/shell/toolwindowopeners.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "inspector/editorcall.h"
#include "inspector/optioneditor/optionselectlist.h"
#include "inspector/optioneditor/ui/optionselecteditor.h"
#include "inspector/panels/formskindfills.h"
#include "inspector/panels/formsvalues.h"
#include "inspector/panels/ui/formspanels.h"
#include "inspector/ui/sidebar.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "platform/preferences.h"
#include "preview/previewhooks.h"

#include <QPointer>

#include <memory>

namespace zunds {

namespace {

// The context menu item, the panels' hook and the registration must all use this same ID, or the
// editor is not found.
const QString kOptionEditorID = QStringLiteral("optionSelectEditor");

// The canvas context menu's form items send the panels' calls.
void wireFormContextMenu(ZundsDocument &document)
{
    ContextMenuActions *menu = canvasActions(document).menuActions;
    if (!menu)
        return;
    QPointer<ZundsDocument> doc(&document);
    // An invalid call is dropped whole: no script runs and the project is not marked unsaved. The
    // pointer is guarded because the menu keeps copies of this lambda.
    auto send = [doc](const EditorCall &call) {
        if (doc && call.isValid()) {
            doc->executeJS(call.script());
            doc->setProjectStateUnsaved();
        }
    };
    menu->set(QStringLiteral("inputType"), [send](const ContextMenuItem &item) {
        send(EditorCall(QStringLiteral("setInputFieldType")).text(item.representedObject.toString()));
    });
    // A toggle: "Required" on an element that is not yet required sends 1.
    menu->set(QStringLiteral("setInputRequired"), [send](const ContextMenuItem &item) {
        send(EditorCall(QStringLiteral("setInputFieldRequired")).integer(item.state == ContextMenuItem::State::On ? 0 : 1));
    });
    menu->set(QStringLiteral("openOptionSelectEditor"),
              [](const ContextMenuItem &) { ToolWindowOpeners::instance().openToolWindow(kOptionEditorID); });
}

} // namespace

void wireFormPanels(mainAppWindow &window, sidebar &bar)
{
    registerFormsKindFills(bar.model());

    ZundsDocument &document = window.document();
    ProjectTabs &tabs = window.projectTabs();
    // Looks the project up at each call, so the panels follow a change of the active project. Null
    // means that no project is active or the tabs have no state for it, so callers test the
    // result.
    auto active = [&document, &tabs]() -> const ProjectState * {
        const QString id = document.activeOpenProjectID();
        return id.isEmpty() ? nullptr : tabs.projectState(id);
    };
    FormsEnvironment &env = formsEnvironment();
    // Reads the preferences anew each time, so an edited server list is seen without wiring again.
    env.mailServers = [] { return Preferences().arrayValue(QStringLiteral("mailServerArray")); };
    env.customInteractions = [active] {
        const ProjectState *state = active();
        return state ? state->customInteractionArray.toVariant().toList() : QVariantList();
    };
    env.frameworkVersion = [active] {
        const ProjectState *state = active();
        return state ? state->frameworkVersion : QString();
    };
    env.openMailServerManager = [] { return previewHooks().openMailServerManager(); };
    env.addMailServer = [] { previewHooks().addMailServer(); };
    env.editMailServer = [](const QString &id) { previewHooks().editMailServer(id); };

    // The option-select editor: made on first use, kept with the window.
    QPointer<mainAppWindow> owner(&window);
    QPointer<ZundsDocument> doc(&document);
    // The opener, the hooks and the message handler share this one pointer. The outer part keeps
    // it alive between them; the inner part turns null when the window destroys the editor.
    auto editor = std::make_shared<QPointer<optionSelectDropdownEditor>>();
    auto open = [owner, doc, editor] {
        if (!owner || !doc)
            return;
        if (!*editor) {
            auto *made = new optionSelectDropdownEditor(owner);
            // Connected only when the editor is made. Doing it at every opening would run each
            // script once more per opening.
            QObject::connect(&made->list(), &OptionSelectList::sendScript, doc.data(), [doc](const QString &script) {
                // An empty script is no edit, so it must not mark the project unsaved.
                if (!doc || script.isEmpty())
                    return;
                doc->executeJS(script);
                doc->setProjectStateUnsaved();
            });
            *editor = made;
        }
        optionSelectDropdownEditor *w = *editor;
        w->show();
        // Centres the editor on the window, after show() so that its size is settled.
        w->move(owner->geometry().center() - w->rect().center());
        w->raise();
        // Sent last, and at every opening, so that an editor exists to take the answer and a
        // reused one does not keep the options of an earlier element.
        doc->executeJS(EditorCall(QStringLiteral("requestSelectOptions")).script());
    };
    env.openOptionSelectEditor = [] { ToolWindowOpeners::instance().openToolWindow(kOptionEditorID); };
    env.closeOptionSelectEditor = [editor] {
        if (*editor && (*editor)->isVisible())
            (*editor)->close();
    };
    ToolWindowOpeners::instance().registerOpener(
        kOptionEditorID, {open,
                          [editor] {
                              if (*editor)
                                  (*editor)->close();
                          },
                          [editor] { return *editor && (*editor)->isVisible(); }});
    document.dispatcher().setOperation(QStringLiteral("populateOptionSelectEditor"),
                                       [editor](const QVariant &body, const MessageTarget &) {
                                           // Options that arrive before the editor was made, or
                                           // after it was destroyed, are dropped; the message does
                                           // not open a window.
                                           if (*editor)
                                               (*editor)->setUpSelectEditor(body.toString());
                                       });

    // The delivery menus follow the server list.
    QPointer<sidebar> barGuard(&bar);
    // The panels are searched for at each notification, at any depth under the sidebar, so panels
    // added after this wiring are refreshed too.
    NotificationBus::instance().addObserver(QStringLiteral("mailServerListChanged"), &bar, [barGuard](const QVariant &) {
        if (barGuard)
            for (FormPanel *panel : barGuard->findChildren<FormPanel *>())
                panel->populateFormTypeDropdown();
    });
    wireFormContextMenu(document);
}

} // namespace zunds
