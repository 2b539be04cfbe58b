/*
 * Connects the inspector sidebar and the canvas context menu to the layout of the selected
 * element. Sidebar signals and menu items are turned into EditorCalls, which sendLayoutCall runs
 * in the canvas page; visibility on a code page goes through codePageHooks instead. The mask panel
 * works the other way: each time the sidebar is filled, the selection's mask values are read and
 * put into the panel. wireLayoutPanels ties these parts to one window and one sidebar.
 */
#include "app/ui/wirelayout.h"

#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wiresections.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "code/codepagehooks.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/editorcall.h"
#include "inspector/panels/layoutvalues.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/selection.h"
#include "inspector/ui/sidebar.h"
#include "sections/ui/zundmaskpanel.h"
#include "pages/pagehooks.h"

#include <QGuiApplication>
#include <QPointer>
#include <QToolButton>

namespace zunds {

namespace {

// Indexed by the segment's tag less one: tag 1 is "left", tag 3 is "right". The order must follow
// the tags.
const char *const kAlignmentValues[] = {"left", "center", "right"};

// Drops the call when the document is gone or the call is invalid, so callers needn't test either.
void sendLayoutCall(ZundsDocument *document, const EditorCall &call)
{
    if (document && call.isValid())
        document->executeJS(call.script());
}

// The visibility segments: a click sets the element's visibility per
// breakpoint (the fifth drives the other four; Alt keeps only the clicked
// one, Ctrl the clicked one and the later ones).
void wireVisibility(ZundsDocument &document, sidebar &bar)
{
    const QList<QToolButton *> segments = bar.visibilitySegments();
    // The handler indexes five segments and fills a five-element array, so with another number
    // nothing is connected.
    if (segments.size() != 5)
        return;
    QPointer<ZundsDocument> doc(&document);
    QObject::connect(&bar, &sidebar::visibilitySegmentClicked, &bar, [doc, segments](int tag) {
        std::array<bool, 5> states{};
        for (int i = 0; i < 5; ++i)
            states[size_t(i)] = segments.at(i)->isChecked();
        const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
        // The new states are worked out from all five buttons, the clicked tag and the keys held
        // now, then written back, so the buttons show what is sent.
        states = visibilityAfterClick(states, tag, keys.testFlag(Qt::AltModifier),
                                      keys.testFlag(Qt::ControlModifier));
        for (int i = 0; i < 5; ++i)
            segments.at(i)->setChecked(states[size_t(i)]);
        // A code page has its own script channel. The second argument of visibilityCall tells the
        // two forms apart, and the return keeps the canvas from getting the call as well.
        if (pageHooks().isActivePageCodePage()) {
            const EditorCall call = visibilityCall(states, true);
            if (call.isValid())
                codePageHooks().executeCodePageJS(call.script());
            return;
        }
        sendLayoutCall(doc, visibilityCall(states, false));
    });
}

void wireAlignment(ZundsDocument &document, sidebar &bar)
{
    QPointer<ZundsDocument> doc(&document);
    QPointer<sidebar> side(&bar);
    QObject::connect(&bar, &sidebar::alignmentChosen, &bar, [doc, side](int tag) {
        // The range test guards the array below: tag 2 reads index 1, "center", while 0 or 4 would
        // read outside it.
        if (!side || tag < 1 || tag > 3)
            return;
        // The kind is read at the click, so a divider selected after the wiring is still told
        // apart.
        sendLayoutCall(doc, alignmentCall(QString::fromLatin1(kAlignmentValues[tag - 1]),
                                          side->model().kind() == QLatin1String("Divider")));
    });
}

// The canvas menu's size, width and alignment items send the same calls.
void wireLayoutMenuItems(ZundsDocument &document, sidebar &bar)
{
    ContextMenuActions *menu = canvasActions(document).menuActions;
    if (!menu)
        return;
    QPointer<ZundsDocument> doc(&document);
    QPointer<sidebar> side(&bar);
    menu->set(QStringLiteral("objectSize"), [doc](const ContextMenuItem &item) {
        sendLayoutCall(doc, objectSizeCall(item.representedObject.toString()));
    });
    menu->set(QStringLiteral("objectWidth"), [doc](const ContextMenuItem &item) {
        sendLayoutCall(doc, objectWidthCall(item.representedObject.toString()));
    });
    menu->set(QStringLiteral("alignPosition"), [doc, side](const ContextMenuItem &item) {
        // With the sidebar gone the element counts as no divider. The alignment comes as text from
        // the item, so no tag is mapped here.
        const bool divider = side && side->model().kind() == QLatin1String("Divider");
        sendLayoutCall(doc, alignmentCall(item.representedObject.toString(), divider));
    });
    // A section into a global area ("nav" top, "footer" bottom) and back.
    menu->set(QStringLiteral("moveZundToGlobalArea"), [doc](const ContextMenuItem &item) {
        // Values other than "nav" and "footer" send nothing.
        const QString area = item.representedObject.toString();
        if (area == QLatin1String("nav") || area == QLatin1String("footer"))
            sendLayoutCall(doc, EditorCall(QStringLiteral("moveZundToGlobalArea")).text(area));
    });
    menu->set(QStringLiteral("moveZundToDynamicArea"), [doc](const ContextMenuItem &) {
        sendLayoutCall(doc, EditorCall(QStringLiteral("moveZundToDynamicArea")));
    });
}

// The section library's mask panel in the mask section: placed when the
// sidebar first shows anything (the library is set up after the inspector),
// then handed the mask of every section selected once the sidebar holds it.
void wireSectionMask(mainAppWindow &window, sidebar &bar)
{
    QPointer<sidebar> side(&bar);
    // The handler's captures are const, so the panel pointer sits in a shared holder it can write
    // to. The inner QPointer turns null if the panel is deleted, and the next fill makes a new
    // one.
    auto mask = std::make_shared<QPointer<zundMaskControlViewController>>();
    QObject::connect(&bar, &sidebar::sidebarFilled, &bar, [&window, side, mask] {
        if (!side)
            return;
        if (!*mask) {
            // With no section library yet the handler gives up, and the next sidebarFilled tries
            // again.
            SectionDocument *sections = documentSections(window);
            if (!sections)
                return;
            *mask = new zundMaskControlViewController(*sections);
            // A mask coloured with a swatch shows the swatch's colour.
            (*mask)->setSwatchProvider([&window] {
                // The active project is looked up on each request, so the swatches follow a change
                // of project. No open project gives an empty list. The window is captured by
                // reference and must outlive the panel.
                const QString id = window.document().activeOpenProjectID();
                const ProjectState *state = id.isEmpty() ? nullptr : ProjectFiles::of(window.document()).projectState(id);
                return state ? state->swatchThumb : QList<swatchObjectPtr>{};
            });
            side->setSectionPanel(SidebarSection::ZundMask, *mask);
            side->setTabHeight();
        }
        // The panel is placed even for these selections, but keeps its former values: selecting a
        // "Divider" changes nothing in it.
        if (side->model().noSelection() || side->model().kind() != QLatin1String("Zund"))
            return;
        // A selection without "additional" or "zundMask" yields an empty map, which
        // sectionMaskValues still receives.
        const QVariantMap additional = side->model().selection().value(QStringLiteral("additional")).toMap();
        const ElementsEnvironment &env = elementsEnvironment();
        const MaskValues values = sectionMaskValues(additional.value(QStringLiteral("zundMask")).toMap(),
                                                    env.records(), env.breakpoint());
        (*mask)->setMaskValues({{QStringLiteral("type"), values.type},
                                {QStringLiteral("color"), values.color},
                                {QStringLiteral("flipX"), values.flipX},
                                {QStringLiteral("flipY"), values.flipY}});
        (*mask)->populateUIValues();
    });
}

} // namespace

// Call it once per sidebar: a second call would connect the lambdas again, and each click would
// then be handled twice.
void wireLayoutPanels(mainAppWindow &window, sidebar &bar)
{
    wireVisibility(window.document(), bar);
    wireAlignment(window.document(), bar);
    wireLayoutMenuItems(window.document(), bar);
    wireSectionMask(window, bar);
}

} // namespace zunds
