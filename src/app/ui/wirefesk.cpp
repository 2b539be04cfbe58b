#include "app/ui/wirefesk.h"

#include "app/document/canvasviews.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/bridge/apiwebview.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "components/componenthooks.h"
#include "components/componentstore.h"
#include "components/feskpaths.h"
#include "inspector/editorcall.h"
#include "inspector/fesk/feskfill.h"
#include "inspector/fesk/feskmessages.h"
#include "inspector/fesk/ui/feskpanel.h"
#include "inspector/inspectorlog.h"
#include "inspector/selection.h"
#include "inspector/ui/sidebar.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "platform/workspace.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QToolButton>

namespace zunds {

namespace {

const ProjectState *feskActiveState(mainAppWindow &window)
{
    const QString id = window.document().activeOpenProjectID();
    return id.isEmpty() ? nullptr : window.projectTabs().projectState(id);
}

// The component's page goes into the hidden script view with the instance's
// markup and version (the canvas's "getCustomFeskHTML" answer).
void loadComponentPage(mainAppWindow &window, const QString &body)
{
    const FeskInstanceSelection &current = currentFeskSelection();
    const QString folderName = current.record.value(QStringLiteral("feskRootDirName")).toString();
    const QString folder = feskFolderPath(folderName);
    if (!current.installed() || folder.isEmpty()) {
        qCInfo(lcInspector).noquote() << "Didn't Fesk Match";
        return;
    }
    CanvasViewWidgets *widgets = canvasViewWidgets(window);
    APIWorkWebView *view = widgets ? widgets->apiWorkWV : nullptr;
    CanvasViews &views = canvasViews(window.document());
    const QString page = folder + QStringLiteral("/index.html");
    if (!view || !views.api || !QFileInfo(page).isFile())
        return;
    const qsizetype spacer = body.indexOf(QStringLiteral("/***DATA_SPACER***/"));
    const QString markup = spacer >= 0 ? body.left(spacer) : body;
    const QString version = spacer >= 0 ? body.mid(spacer + int(QStringLiteral("/***DATA_SPACER***/").size())) : QString();
    if (views.handlers)
        views.handlers->setComponentTargetID(current.targetID);
    views.api->setPending(markup, version);
    view->load(APIWorkWebView::componentPageUrl(folderName));
}

} // namespace

void wireFeskPanel(mainAppWindow &window, sidebar &bar)
{
    FeskEnvironment &env = feskEnvironment();
    env.projectAttachments = [&window] {
        const ProjectState *state = feskActiveState(window);
        return state ? state->projectAttachmentArray.toVariant().toList() : QVariantList();
    };
    env.pageAttachments = [&window] {
        const ProjectState *state = feskActiveState(window);
        if (state)
            for (const pageObjPtr &page : state->pageData)
                if (page && page->pageId() == state->currentActivePage)
                    return page->pageAttachments();
        return QVariantList();
    };
    env.homePageID = [&window] {
        const ProjectState *state = feskActiveState(window);
        return state ? state->homePageID : QString();
    };
    env.devMode = [] { return Preferences().boolValue(QStringLiteral("enableDevMode")); };
    env.storeHome = [] {
        const QString base = Preferences().stringValue(QStringLiteral("componentStoreURL"));
        return base.isEmpty() ? QStringLiteral("https://zunds.app/store/") : base;
    };

    ZundsDocument &document = window.document();
    QPointer<ZundsDocument> doc(&document);
    // Installed components, the store search and the installer.
    {
        auto components = std::make_shared<InstalledComponentHooks>();
        components->report = [doc](bool installed, const QString &message) {
            if (doc && doc->prompter())
                doc->prompter()->basicAlert(installed ? QStringLiteral("Zunds") : QStringLiteral("Install Fesk"),
                                            message);
        };
        NeighbourHook<ComponentHooks>::install(components);
        // Another window may have installed its own since.
        QObject::connect(&window, &QObject::destroyed, [raw = components.get()] {
            if (&NeighbourHook<ComponentHooks>::get() == raw)
                NeighbourHook<ComponentHooks>::install(nullptr);
        });
    }
    QPointer<sidebar> barPtr(&bar);
    FeskPanel *panel = bar.findChild<FeskPanel *>();
    if (!panel)
        return;
    QPointer<FeskPanel> panelPtr(panel);
    QObject::connect(panel, &FeskPanel::sendComponentScript, &bar, [doc](const QString &script) {
        if (doc)
            doc->executeAPIJS(script);
    });
    QObject::connect(panel, &FeskPanel::refreshPageThumb, &bar, [doc] {
        if (doc)
            doc->dispatcher().call(QStringLiteral("refreshPageThumbIfPageActive"), {}, doc->activeCanvasTarget());
    });
    QObject::connect(panel, &FeskPanel::tabHeightChanged, &bar, [barPtr](int height) {
        if (!barPtr)
            return;
        barPtr->model().setTabHeightCustom(kFeskTab, height);
        barPtr->setTabHeight();
    });
    QObject::connect(panel, &FeskPanel::openAddress, &bar, [](const QUrl &address) {
        if (isFeskWebAddress(address))
            Workspace::instance().openWebAddress(address.toString());
    });
    QObject::connect(panel, &FeskPanel::installRequested, &bar,
                     [doc, barPtr, panelPtr](const QUrl &address, const QString &title) {
                         if (!doc || !panelPtr || !isFeskPackageAddress(address))
                             return;
                         Prompter *prompter = doc->prompter();
                         const QString message =
                             QStringLiteral("Install the component \u201c%1\u201d from %2?").arg(title, address.host());
                         if (!prompter
                             || !prompter->question(message, QStringLiteral("Install Fesk"), QStringLiteral("Install"),
                                                    QStringLiteral("Cancel"))) {
                             return;
                         }
                         panelPtr->installStarted();
                         // The installer answers later; the panel rebuilds with the controls.
                         componentHooks().installMissingFesk(
                             address, [doc, barPtr, panelPtr](bool installed, const QString &why) {
                                 if (!panelPtr)
                                     return;
                                 if (installed && barPtr) {
                                     barPtr->setSidebarData();
                                     // The instance's markup goes to the component's page, now installed.
                                     if (doc)
                                         doc->executeJS(EditorCall(QStringLiteral("getCustomFeskHTML")).script());
                                     return;
                                 }
                                 panelPtr->installFinished(false);
                                 if (doc && doc->prompter() && !why.isEmpty())
                                     doc->prompter()->basicAlert(QStringLiteral("Install Fesk"), why);
                             });
                     });

    // The help button opens the component's help page (web addresses only).
    if (auto *help = bar.findChild<QToolButton *>(QStringLiteral("helpBtn")))
        QObject::connect(help, &QToolButton::clicked, &bar, [barPtr] {
            if (!barPtr || barPtr->model().kind() != kCustomFesk)
                return;
            const QUrl address(currentFeskSelection().helpURL());
            if (isFeskWebAddress(address))
                Workspace::instance().openWebAddress(address.toString());
        });
    if (auto *edit = bar.findChild<QToolButton *>(QStringLiteral("editFeskBtn")))
        QObject::connect(edit, &QToolButton::clicked, &bar, [barPtr] {
            // The component builder, on the selected component.
            if (barPtr && barPtr->model().kind() == kCustomFesk)
                componentHooks().openFeskBuilder(currentFeskSelection().targetID);
        });

    ScriptMessageDispatcher &dispatcher = document.dispatcher();
    dispatcher.setOperation(QStringLiteral("processPopIDDropdown"),
                            [panelPtr](const QVariant &argument, const MessageTarget &) {
                                if (panelPtr)
                                    panelPtr->processPopIDDropdown(argument.toStringList());
                            });
    dispatcher.setOperation(QStringLiteral("populateCustomFeskAPIEditArea"),
                            [&window](const QVariant &argument, const MessageTarget &) {
                                loadComponentPage(window, argument.toString());
                            });
    // The canvas placed a component image: the component's function hears of
    // it and the well shows it.
    dispatcher.setOperation(QStringLiteral("customFeskImgAction"), [doc](const QVariant &argument, const MessageTarget &) {
        const QStringList parts = argument.toString().split(QStringLiteral("/**CUSTOMFESKDATA**/"));
        if (parts.size() != 4 || !doc)
            return;
        const QString &attr = parts.at(0), &function = parts.at(1), &path = parts.at(2), &res = parts.at(3);
        const EditorCall call = feskFunctionCall(function, {path, feskInteger(res), attr});
        if (call.isValid())
            doc->executeAPIJS(call.script());
        const QJsonObject thumb{{QStringLiteral("attr"), attr},
                                {QStringLiteral("value"), path},
                                {QStringLiteral("sync"), QStringLiteral("false")},
                                {QStringLiteral("imageRes"), res}};
        NotificationBus::instance().post(QStringLiteral("customFeskUpdateImageThumb"),
                                         QString::fromUtf8(QJsonDocument(thumb).toJson(QJsonDocument::Compact)));
    });
}

} // namespace zunds
