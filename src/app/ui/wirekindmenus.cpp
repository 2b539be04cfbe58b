/*
 * Fills the canvas context menu's action table for sections, text, images, rows, code widgets and
 * components. wireKindMenuActions registers a handler under each action name, in some cases with a
 * predicate that tells whether the item is enabled. When an item is chosen, its tag,
 * representedObject or class name becomes an EditorCall whose script runs in the canvas page, or
 * the work goes to an owner such as the section saver, the image editor or the dispatcher.
 * Handlers run long after the wiring, so a window or document is held through a QPointer and
 * tested before use.
 */
#include "app/ui/wirekindmenus.h"

#include "app/document/canvasactions.h"
#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wireimageeditor.h"
#include "app/ui/wiresections.h"
#include "assets/assetnames.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/bridge/ui/writerview.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/scriptmessagedispatcher.h"
#include "classes/classstore.h"
#include "code/zones/codewidgettext.h"
#include "inspector/editorcall.h"
#include "inspector/panels/layoutvalues.h"
#include "inspector/panels/textdatafeed.h"
#include "inspector/panels/textpanel.h"
#include "model/text/escaping.h"
#include "pages/pageoperations.h"
#include "sections/sectiondocument.h"
#include "sections/sectionsave.h"

#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

namespace zunds {

namespace {

using Item = const ContextMenuItem &;

// Reads the modifiers when a handler runs, so Alt counts if it is held as the item is chosen, not
// when the actions were registered.
bool altHeld()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
}

QString object(Item item)
{
    return item.representedObject.toString();
}

// An operation of the window's dispatcher, sent for the active canvas;
// its item is enabled once the operation's owner is built.
void forwardToOperation(ContextMenuActions &menu, ZundsDocument *document, const QString &action,
                        const QString &operation, std::function<QVariant(Item)> argument = {})
{
    // The stored lambdas outlive this call. The QPointer turns null if the document is deleted,
    // which makes the action do nothing and its predicate false.
    QPointer<ZundsDocument> doc(document);
    menu.set(
        action,
        [doc, operation, argument](Item item) {
            // The target is the canvas active at the moment of the choice. Without an argument
            // function the operation gets an invalid QVariant.
            if (doc)
                doc->dispatcher().call(operation, argument ? argument(item) : QVariant(),
                                       doc->activeCanvasTarget());
        },
        [doc, operation] { return doc && doc->dispatcher().hasOperation(operation); });
}

} // namespace

void wireKindMenuActions(mainAppWindow &window)
{
    ContextMenuActions *menu = canvasActions(window.document()).menuActions;
    if (!menu)
        return;
    QPointer<mainAppWindow> w(&window);
    ZundsDocument *document = &window.document();
    QPointer<ZundsDocument> doc(document);
    // An invalid call is dropped here, so a builder can return one to mean that nothing should be
    // sent.
    auto send = [doc](const EditorCall &call) {
        if (doc && call.isValid())
            doc->executeJS(call.script());
    };
    // Copies send and call into the stored handler, so the builder runs anew for the item chosen
    // each time. Actions registered this way get no predicate.
    auto set = [menu, send](const char *action, std::function<EditorCall(Item)> call) {
        menu->set(QLatin1String(action), [send, call](Item item) { send(call(item)); });
    };

    // Sections.
    set("zundPadding", [](Item item) { return zundPaddingCall(object(item), altHeld()); });
    set("zundWidth",
        [](Item item) { return std::move(EditorCall(QStringLiteral("setZundWidth")).text(object(item))); });
    set("zundDivider", [](Item item) {
        // The tag goes as text here: tag 3 is sent as "3", while setZundVideoBG and
        // setNumberOfColumns take an integer.
        return std::move(EditorCall(QStringLiteral("setZundDivider")).text(QString::number(item.tag)));
    });
    set("zundImageBG", [](Item) { return EditorCall(QStringLiteral("chooseZundImage")); });
    // A toggle: its tag is the value to set (0 while on, 1 while off).
    set("zundVideoBG",
        [](Item item) { return std::move(EditorCall(QStringLiteral("setZundVideoBG")).integer(item.tag)); });
    menu->set(
        QStringLiteral("openPageOptions"),
        [doc](Item) {
            if (doc)
                documentPageOperations(*doc).openPageOptions();
        },
        [doc] {
            if (!doc)
                return false;
            PageOperations &pages = documentPageOperations(*doc);
            // Enabled only with a page state and at least one page.
            return pages.state() && !pages.pages().isEmpty();
        });
    menu->set(
        QStringLiteral("addZundToLocalZundLibrary"),
        [w](Item) {
            if (SectionDocument *sections = w ? documentSections(*w) : nullptr)
                sections->saver().addZundToLocalZundLibrary();
        },
        [w] { return w && documentSections(*w); });

    // Text and headings. A trait goes to the writer-mode page while writer
    // mode is shown.
    menu->set(QStringLiteral("styleTextObject"), [w, send](Item item) {
        // The window, its action widgets or the writer view may be missing. Then writer stays null
        // and the trait goes to the canvas through send.
        CanvasActionWidgets *actions = w ? CanvasActionWidgets::of(*w) : nullptr;
        writerView *writer = actions ? actions->writerModeView() : nullptr;
        const EditorCall call = textTraitCall(item.tag);
        if (writer && writer->writerModeOn())
            writer->executeJS(call.script());
        else
            send(call);
    });
    set("wrapTextInWrapper", [](Item item) { return wrapTextCall(item.tag); });
    set("alignText", [](Item item) { return alignTextCall(object(item), altHeld()); });
    set("setTextTagLevel", [](Item item) { return textTagLevelCall(item.tag); });
    // name is a fresh copy for each pass and points at a string literal, which lives as long as
    // the program, so the handler can use it after the loop ends.
    for (const char *function : {"clearAllTextFormatting", "resetTextAlignment", "generateLoremIpsum"})
        set(function, [name = QLatin1String(function)](Item) { return plainTextCall(name); });
    menu->set(QStringLiteral("textDataFeedWithContextMenu"), [doc, send](Item item) {
        // The feed goes first and the reselect last; the other way round the selection would be
        // renewed before the feed is set.
        send(textDataFeedCall(item.tag));
        if (doc)
            doc->setProjectStateUnsaved();
        send(reselectCall());
    });

    // Images.
    set("imageStyle", [](Item item) {
        // "none" is sent as an empty text; another value goes through unchanged.
        const QString value = object(item);
        return std::move(EditorCall(QStringLiteral("setImageStyle"))
                             .text(value == QLatin1String("none") ? QString() : value));
    });
    set("setImageDataFeed", [](Item item) {
        return std::move(EditorCall(QStringLiteral("setImageDataFeed")).text(QString::number(item.tag)));
    });
    // The built-in editor opens the image the menu was opened on.
    menu->set(
        QStringLiteral("inAppEditImage"),
        [w](Item) {
            ImageEditorWindow *editor = w ? ImageEditorWindow::of(*w) : nullptr;
            if (!editor)
                return;
            // Characters are converted first and the timestamp removed from the result. The path
            // is read when the item is chosen, so it follows the latest image.
            QString path =
                removeTimeStampFromAssetPath(replaceASCIIChars(canvasViewState().contextImagePath));
            if (const QUrl url(path); url.isLocalFile())
                path = url.toLocalFile();
            editor->openImageEditor(path);
        },
        [w] { return w && ImageEditorWindow::of(*w); });

    // Rows.
    set("setColumns", [](Item item) {
        return std::move(EditorCall(QStringLiteral("setNumberOfColumns")).integer(item.tag));
    });
    set("setColGutters",
        [](Item item) { return std::move(EditorCall(QStringLiteral("SRCP")).integer(item.tag)); });

    // A grid control's size or gap back to its default.
    auto store = [doc]() -> ClassStore * {
        // Looked up again at each use, so a store added after the wiring is found and a deleted
        // one is not kept. Only a direct child of the document with this name counts.
        return doc ? doc->findChild<ClassStore *>(QStringLiteral("classStore"), Qt::FindDirectChildrenOnly)
                   : nullptr;
    };
    menu->set(
        QStringLiteral("resetGridValue"),
        [store](Item item) {
            if (ClassStore *s = store(); s && !item.itemClassName.isEmpty())
                s->resetGridValue(item.itemClassName);
        },
        [store] { return store() != nullptr; });

    // A code widget's code goes to its editor: the page posts it as "edit".
    menu->set(
        QStringLiteral("openCodeEditor"),
        [doc](Item) {
            if (doc)
                doc->executeJS(selectedCodeWidgetPostScript(QStringLiteral("edit")));
        },
        [doc] { return doc && doc->dispatcher().hasOperation(QStringLiteral("editHandler")); });

    // The icon library, and a component's reset (its owner answers the
    // canvas's "reset" message too).
    forwardToOperation(*menu, document, QStringLiteral("toggleIconManager"),
                       QStringLiteral("toggleIconManager"));
    // The item's tag is the operation's argument: tag 2 calls processResetFeskValues with 2.
    forwardToOperation(*menu, document, QStringLiteral("resetCustomFeskValues"),
                       QStringLiteral("processResetFeskValues"),
                       [](Item item) { return QVariant(item.tag); });
}

} // namespace zunds
