/*
 * Shows the quick start in one reusable panel per main window. The opener registered under
 * "quickStart" looks the panel up among the window's children, builds it on first use, then
 * centres it, resets its content and brings it forward. No pointer to the panel is kept here, so
 * its object name and parent are the only link to it. The session inside reaches the document,
 * swatches and resources through callbacks filled in before it is constructed.
 */
#include "app/ui/wirequickstart.h"

#include "app/document/zundsdocument.h"
#include "app/quickstart/quickstartsession.h"
#include "app/quickstart/ui/smartstartwindow.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecolours.h"
#include "assets/assetnames.h"
#include "assets/codecs/imagedecoder.h"
#include "colours/colourdocument.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"

#include <QEvent>
#include <QPointer>

namespace zunds {

namespace {

// Both the name given to a new panel and the key it is found by; if the two differed, each showing
// would build another panel.
const char *kPanelName = "smartStartPanel";

// Runs the quick start's end of run when its panel is closed by the user.
class CloseWatch : public QObject
{
public:
    CloseWatch(smartStartWindow *content, QObject *parent) : QObject(parent), m_content(content) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Hiding a widget sends no Close event, so the hide after "Done" does not end the run a
        // second time here.
        if (event->type() == QEvent::Close && m_content)
            m_content->setupComplete();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<smartStartWindow> m_content;
};

appPanelWindow *panelOf(mainAppWindow &window)
{
    return window.findChild<appPanelWindow *>(QLatin1String(kPanelName), Qt::FindDirectChildrenOnly);
}

appPanelWindow *makePanel(mainAppWindow &window)
{
    ZundsDocument *document = &window.document();
    // The callbacks capture raw pointers, so they must not run after the window or its document is
    // gone. The active project's ID is read at each call, which lets them follow a change of
    // project.
    mainAppWindow *w = &window;
    QuickStartSession::Host host;
    host.activeState = [w, document]() { return w->projectTabs().projectState(document->activeOpenProjectID()); };
    host.executeJS = [document](const QString &script) { document->executeJS(script); };
    host.setProjectStateUnsaved = [document] { document->setProjectStateUnsaved(document->activeOpenProjectID()); };
    host.updateGlobalSwatchColourValue = [w](const QString &id, const QString &hex, const QString &rgba) {
        if (ColourDocument *colours = documentColours(*w))
            colours->updateGlobalSwatchColourValue(id, hex, rgba);
    };
    host.defaultLogoPath = [] {
        return bundleResourcePath(resourceRootPath(), QStringLiteral("img/logo"), QStringLiteral("png"))
            .value_or(QString());
    };
    host.imageSize = [](const QString &path) { return announcedImageFileSize(path); };
    host.restoreAdditionalWindowState = [] {
        Preferences prefs;
        ToolWindowOpeners::instance().restoreAdditionalWindowState(prefs);
    };

    auto *panel = new appPanelWindow(&window, ToolWindowKind::Panel);
    panel->setObjectName(QLatin1String(kPanelName));
    auto *session = new QuickStartSession(std::move(host), panel);
    auto *content = new smartStartWindow(session, panel);
    panel->setContentWidget(content);
    panel->setWindowTitle(content->windowTitle());
    panel->resize(460, 380);
    QPointer<appPanelWindow> guard(panel);
    content->preventDimming = [guard](bool prevent) {
        if (guard)
            guard->preventDimming = prevent;
    };
    // "Done" has ended the run already; the close button ends it too, and
    // every change made so far stays.
    QObject::connect(content, &smartStartWindow::finished, panel, &QWidget::hide);
    // The filter sits on the panel because that is the widget receiving the Close event; as the
    // panel's child it is deleted with it.
    panel->installEventFilter(new CloseWatch(content, panel));
    return panel;
}

} // namespace

smartStartWindow *existingSmartStartWindow(mainAppWindow &window)
{
    appPanelWindow *panel = panelOf(window);
    return panel ? qobject_cast<smartStartWindow *>(panel->contentWidget()) : nullptr;
}

void showSmartStartWindow(mainAppWindow &window)
{
    appPanelWindow *panel = panelOf(window);
    if (!panel)
        panel = makePanel(window);
    // The frame includes the title bar, as move() expects for a window. A 460 by 380 frame centred
    // on (800, 500) gets its top left at (571, 311).
    QRect frame = panel->frameGeometry();
    frame.moveCenter(window.frameGeometry().center());
    panel->move(frame.topLeft());
    // Runs on every showing, even if the panel is already open.
    if (auto *content = qobject_cast<smartStartWindow *>(panel->contentWidget()))
        content->setInitialState();
    panel->makeKeyAndOrderFront();
}

void wireQuickStart(mainAppWindow &window)
{
    // The registry is a singleton and may outlive the window; the openers then do nothing and
    // report not visible.
    QPointer<mainAppWindow> w(&window);
    ToolWindowOpeners::instance().registerOpener(
        QStringLiteral("quickStart"), {[w] {
                                           if (w)
                                               showSmartStartWindow(*w);
                                       },
                                       [w] {
                                           // close() rather than hide(), so that CloseWatch sees
                                           // the event and ends the run.
                                           if (appPanelWindow *panel = w ? panelOf(*w) : nullptr)
                                               panel->close();
                                       },
                                       [w] {
                                           appPanelWindow *panel = w ? panelOf(*w) : nullptr;
                                           return panel && panel->isVisible();
                                       }});
}

} // namespace zunds
