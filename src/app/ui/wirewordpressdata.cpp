#include "app/ui/wirewordpressdata.h"

#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "cms/cmshooks.h"
#include "cms/wordpress/ui/wordpresscustomdatamanager.h"
#include "cms/wordpress/ui/wordpresspanels.h"
#include "platform/prompter.h"
#include "cms/wordpress/ui/wordpressdatapopover.h"
#include "cms/wordpress/wordpresssimdata.h"
#include "model/project/projectstate.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zunds {

namespace {

const ProjectState *wordpressActiveState(mainAppWindow &window)
{
    const QString id = window.document().activeOpenProjectID();
    return id.isEmpty() ? nullptr : window.projectTabs().projectState(id);
}

// The custom data manager of one window, found again by the window.
struct WordpressManagerSlot : QObject
{
    QPointer<appPanelWindow> window;
    QPointer<wpCustomDataManager> manager;
};

WordpressManagerSlot *wordpressManagerSlot(mainAppWindow &window)
{
    return window.findChild<WordpressManagerSlot *>(QStringLiteral("wordpressManagerSlot"), Qt::FindDirectChildrenOnly);
}

// The active project's three lists.
wordpressdata::Host wordpressManagerHost(mainAppWindow &window)
{
    QPointer<mainAppWindow> owner(&window);
    auto state = [owner]() -> ProjectState * {
        if (!owner)
            return nullptr;
        const QString id = owner->document().activeOpenProjectID();
        return id.isEmpty() ? nullptr : owner->projectTabs().projectState(id);
    };
    auto slot = [](ProjectState &s, int mode) -> archive::Value & {
        return mode == wordpressdata::CustomPosts    ? s.wpCustomPostDataArray
               : mode == wordpressdata::CustomFields ? s.wpCustomFieldDataArray
                                                     : s.wpCustomizerDataArray;
    };
    wordpressdata::Host host;
    host.list = [state, slot](int mode) {
        ProjectState *s = state();
        return s ? slot(*s, mode).toVariant().toList() : QVariantList();
    };
    host.setList = [state, slot](int mode, const QVariantList &records) {
        if (ProjectState *s = state())
            slot(*s, mode) = archive::Value::fromVariant(records);
    };
    host.sendScript = [owner](const QString &script) {
        if (owner)
            owner->document().executeJS(script);
    };
    host.markUnsaved = [owner] {
        if (owner)
            owner->document().setProjectStateUnsaved();
    };
    return host;
}

void wireWordpressManager(mainAppWindow &window)
{
    auto *made = new WordpressManagerSlot;
    made->setParent(&window);
    made->setObjectName(QStringLiteral("wordpressManagerSlot"));
    QPointer<WordpressManagerSlot> slot(made);
    QPointer<mainAppWindow> owner(&window);
    ToolWindowOpeners::instance().registerOpener(
        toolwindow::wpCustomDataManager,
        {[slot, owner] {
             if (!owner || !slot)
                 return;
             if (!slot->window) {
                 auto *panel = new appPanelWindow(owner);
                 panel->setObjectName(QStringLiteral("wpCustomDataManagerPanel"));
                 auto *manager = new wpCustomDataManager(wordpressManagerHost(*owner), [owner] {
                     return owner ? owner->document().activeOpenProjectID() : QString();
                 });
                 panel->setWindowTitle(manager->windowTitle());
                 QPointer<ZundsDocument> doc(&owner->document());
                 manager->errorAlert = [doc](const QString &title, const QString &message) {
                     if (doc && doc->prompter())
                         doc->prompter()->basicAlert(title, message);
                 };
                 manager->sameProjectPaste = [doc] {
                     if (doc)
                         doc->playSound(QStringLiteral("Funk"));
                 };
                 panel->setContentWidget(manager);
                 slot->window = panel;
                 slot->manager = manager;
             }
             appPanelWindow *panel = slot->window;
             slot->manager->refreshTable();
             panel->resize(panel->sizeHint().expandedTo(QSize(560, 480)));
             if (!panel->isVisible())
                 panel->move(owner->geometry().center() - panel->rect().center());
             panel->show();
             panel->raise();
         },
         [slot] {
             if (slot && slot->window)
                 slot->window->hide();
         },
         [slot] { return slot && slot->window && slot->window->isVisible(); }});
    // Another project shown, or a file read: the manager shows its lists.
    const auto refresh = [slot] {
        if (slot && slot->manager)
            slot->manager->refreshTable();
    };
    QObject::connect(&window.document(), &ZundsDocument::activeProjectChanged, made, refresh);
    QObject::connect(&window.document(), &ZundsDocument::projectContentShown, made, refresh);
}

} // namespace

WordpressDataControls::WordpressDataControls(mainAppWindow &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("wordpressDataControls"));
    CanvasViewWidgets *widgets = canvasViewWidgets(window);
    QWidget *group = widgets ? widgets->rightToolbarControlContainer : nullptr;
    if (!group)
        return;
    wordpressDataBtn = new QPushButton(tr("WordPress"), group);
    wordpressDataBtn->setObjectName(QStringLiteral("wordpressDataBtn"));
    wordpressDataBtn->setToolTip(tr("WordPress Data"));
    wordpressDataBtn->setFlat(true);
    wordpressDataBtn->setFixedWidth(90);
    wordpressDataBtn->hide();
    // Left of the group's other buttons (after the leading stretch).
    if (auto *layout = qobject_cast<QBoxLayout *>(group->layout()))
        layout->insertWidget(1, wordpressDataBtn);
    widgets->wordpressDataBtn = wordpressDataBtn;
    connect(wordpressDataBtn, &QPushButton::clicked, this,
            &WordpressDataControls::toggleWordpressDataPopover);

    wordpressDataPopover = new WordpressDataPopover(&window);
    populateWordpressSimDataUI();

    ZundsDocument *doc = &window.document();
    // A tab switch, and a project's content shown (its settings are read by then).
    const auto follow = [this] {
        refreshWordpressDataBtn();
        populateWordpressSimDataUI();
    };
    connect(doc, &ZundsDocument::activeProjectChanged, this, follow);
    connect(doc, &ZundsDocument::projectContentShown, this, follow);
    CmsEvents &events = CmsEvents::instance();
    connect(&events, &CmsEvents::projectCmsChanged, this, &WordpressDataControls::refreshWordpressDataBtn);
    connect(&events, &CmsEvents::wordpressDataLoadingEnded, this, [this] {
        populateWordpressSimDataUI();
        setWordpressDataPopoverHeight();
    });
    refreshWordpressDataBtn();
}

void WordpressDataControls::toggleWordpressDataPopover()
{
    if (!wordpressDataPopover || !wordpressDataBtn)
        return;
    if (wordpressDataPopover->isVisible()) {
        wordpressDataPopover->close();
        return;
    }
    wordpressDataPopover->showBelow(wordpressDataBtn);
    setWordpressDataPopoverHeight();
}

void WordpressDataControls::setWordpressDataPopoverHeight()
{
    if (!wordpressDataPopover || !wordpressDataPopover->isVisible())
        return;
    wordpressDataPopover->setContentHeight(wordpressDataPopoverHeight(cmsHooks().wordpressLiveSiteData()));
}

void WordpressDataControls::populateWordpressSimDataUI()
{
    if (!wordpressDataPopover)
        return;
    const ProjectState *state = wordpressActiveState(m_window);
    wordpressDataPopover->populate(
        wordpressSimDataSummary(wordpressSimData(cmsHooks()), state ? state->siteWebAddress : QString()));
}

void WordpressDataControls::refreshWordpressDataBtn()
{
    if (!wordpressDataBtn)
        return;
    const ProjectState *state = wordpressActiveState(m_window);
    const bool wordpress = state && state->projectCMS == QLatin1String("wordpress");
    wordpressDataBtn->setVisible(wordpress);
    if (!wordpress && wordpressDataPopover)
        wordpressDataPopover->close();
    if (CanvasViewWidgets *widgets = canvasViewWidgets(m_window))
        widgets->setZoomControlPosition();
}

void wireWordpressData(mainAppWindow &window)
{
    if (!wordpressDataControls(window))
        new WordpressDataControls(window);
    if (!wordpressManagerSlot(window))
        wireWordpressManager(window);
    // The post-loop panel lists the project's post types.
    QPointer<mainAppWindow> owner(&window);
    wordpressPanelEnvironment().customPostNames = [owner] {
        QStringList names;
        if (!owner)
            return names;
        const ProjectState *state = wordpressActiveState(*owner);
        if (!state)
            return names;
        for (const QVariant &record : state->wpCustomPostDataArray.toVariant().toList())
            names << record.toMap().value(QStringLiteral("name")).toString();
        return names;
    };
}

WordpressDataControls *wordpressDataControls(mainAppWindow &window)
{
    return window.findChild<WordpressDataControls *>(QStringLiteral("wordpressDataControls"),
                                                     Qt::FindDirectChildrenOnly);
}

} // namespace zunds
