/*
 * Adds the Academy button to the toolbar's right-hand group and toggles the tutorials window. The
 * button's click handler calls openAcademyWindow, which finds the button again by its object name
 * and sets its state from what the toggle returned.
 */
#include "app/ui/wireacademy.h"

#include "app/help/ui/academywindow.h"
#include "app/help/ui/helpwindows.h"
#include "app/shell/ui/windowtogglebuttons.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "controls/appicons.h"

#include <QBoxLayout>

namespace zunds {

namespace {

windowToggleButtons *academyButton(mainAppWindow &window)
{
    return window.findChild<windowToggleButtons *>(QStringLiteral("academyWindowButton"));
}

} // namespace

windowToggleButtons *wireAcademyButton(mainAppWindow &window)
{
    CanvasViewWidgets *widgets = canvasViewWidgets(window);
    QWidget *group = widgets ? widgets->rightToolbarControlContainer : nullptr;
    auto *layout = group ? qobject_cast<QBoxLayout *>(group->layout()) : nullptr;
    // Without the toolbar group, or with a layout that isn't a box layout, no button is made and
    // the caller gets null.
    if (!layout)
        return nullptr;
    auto *button = new windowToggleButtons(group);
    button->setObjectName(QStringLiteral("academyWindowButton"));
    button->setToolTip(QObject::tr("Academy"));
    button->setAccessibleName(QObject::tr("Academy"));
    button->setTemplateImage(appIconImage(QStringLiteral("graduation-cap"), 32, Qt::black));
    button->setAutoRaise(true);
    layout->addWidget(button);
    mainAppWindow *w = &window;
    QObject::connect(button, &QToolButton::clicked, button, [w] { openAcademyWindow(*w); });
    return button;
}

void openAcademyWindow(mainAppWindow &window)
{
    academyWindow *academy = toggleAcademyWindow();
    windowToggleButtons *button = academyButton(window);
    if (!button)
        return;
    // A null result from the toggle means the window is not open now, so the button goes off.
    button->setState(academy != nullptr);
    // The button goes off whenever the window closes (once linked).
    if (academy && !academy->property("academyButtonLinked").toBool()) {
        // The mark sits on the Academy window itself, so toggling the same window again doesn't
        // add a second connection.
        academy->setProperty("academyButtonLinked", true);
        QObject::connect(academy, &academyWindow::academyWindowClosed, button, [button] { button->setState(false); });
    }
}

} // namespace zunds
