#include "app/ui/wirewordpressdata.h"

#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "cms/cmshooks.h"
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
}

WordpressDataControls *wordpressDataControls(mainAppWindow &window)
{
    return window.findChild<WordpressDataControls *>(QStringLiteral("wordpressDataControls"),
                                                     Qt::FindDirectChildrenOnly);
}

} // namespace zunds
