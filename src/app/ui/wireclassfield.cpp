/*
 * Joins the inspector's class field to the class store: typing brings suggestions, hovering a chip
 * shows an info panel, and a click opens the class editor. The store and its autocomplete must
 * already exist under the document, since they are found by name; if either or the field is
 * missing, nothing is wired. All the work is done by connections that stay after the function
 * returns.
 */
#include "app/ui/wireclassfield.h"

#include "app/document/zundsdocument.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireclassmanager.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptview.h"
#include "classes/classautocomplete.h"
#include "classes/classstore.h"
#include "classes/classsystemhooks.h"
#include "classes/ui/classautocompletelist.h"
#include "classes/ui/classtokeninfopanel.h"
#include "inspector/ui/classtokenfield.h"
#include "inspector/ui/sidebar.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace zunds {

void wireClassField(mainAppWindow &window, sidebar &bar)
{
    ZundsDocument &document = window.document();
    auto *store = document.findChild<ClassStore *>(QStringLiteral("classStore"));
    auto *autoComplete = store ? store->findChild<ClassAutoComplete *>(QStringLiteral("classAutoComplete")) : nullptr;
    ClassTokenField *field = bar.classField();
    if (!store || !autoComplete || !field)
        return;

    // Suggestions: the highlighted one is what Return takes; a click adds it.
    auto *list = new ClassAutoCompleteList(*autoComplete, field->lineEdit(), &window);
    list->setFrameAnchor(bar.classFieldMainContainer());
    QPointer<sidebar> keepBar(&bar);
    // The bar is told the highlighted choice at each change, so it does not have to ask the list
    // when Return is pressed.
    QObject::connect(autoComplete, &ClassAutoComplete::changed, &bar,
                     [keepBar, autoComplete] { keepBar->setPendingAutoCompleteClass(autoComplete->choice()); });
    // The half-typed word is cleared, as the chosen class replaces it, and the focus returns to
    // the field for the next class.
    QObject::connect(list, &ClassAutoCompleteList::chosen, field, [field] {
        field->clearTypedText();
        field->lineEdit()->setFocus();
    });
    NotificationBus::instance().addObserver(QStringLiteral("hideClassAutoComplete"), list,
                                            [list](const QVariant &) { list->hide(); });

    // The info panel, over the canvas beside the right sidebar.
    auto *panel = new ClassTokenInfoPanel(&window);
    // Without a canvas the script is not run and the callback is never called, so the panel must
    // manage without a count.
    panel->setUsageCounter([&document](const QString &script, std::function<void(const QVariant &)> done) {
        if (ScriptView *canvas = document.WKwebCanvas())
            canvas->evaluate(script, std::move(done));
    });
    // The data is gathered at each hover, so it fits the breakpoint of that moment; without a
    // project state the swatch list is empty.
    QObject::connect(field, &ClassTokenField::chipHovered, panel, [panel, store, field, &window](const QString &key) {
        ClassStoreHost &host = store->host();
        const ProjectState *state = host.projectState();
        panel->populateData(classTokenInfo(*store, key, host.activeBreakpoint()),
                            state ? state->swatchThumb : QList<swatchObjectPtr>{});
        // Both branches are cast because the two classes are different types and the conditional
        // needs one. Without a right sidebar the panel stands beside the field itself.
        QWidget *side = window.shell() && window.shell()->rightSidebar()
                            ? static_cast<QWidget *>(window.shell()->rightSidebar())
                            : static_cast<QWidget *>(field);
        panel->showBeside(side);
    });
    QObject::connect(field, &ClassTokenField::chipHoverEnded, panel, &QWidget::hide);
    QObject::connect(field, &ClassTokenField::textEdited, panel, &QWidget::hide);

    // "Copy Magic Class Link" of the field's menu, as the class manager writes it.
    QObject::connect(field, &ClassTokenField::magicLinkRequested, &bar,
                     [&window](const QString &key) { copyMagicClassLink(window, key); });

    // A click on a token opens its class in the class editor.
    QObject::connect(field, &ClassTokenField::chipClicked, &bar, [&document, panel](const QString &key) {
        // The page learns which class was edited last before the editor is opened. The key goes
        // through jsLiteral() because it stands bare in the script, without quotes around the %1.
        panel->hide();
        document.executeJS(QStringLiteral("setElementLastEditedClass(%1);").arg(jsLiteral(key)));
        classSystemHooks().openClassEditor(key);
    });
}

} // namespace zunds
