/*
 * Builds three inspector panels for container elements and turns their controls into editor calls.
 * Each constructor creates the widgets and wires them up, fill() then writes the selection's
 * values into them, and a user's change leaves through send() as an EditorCall with its arguments.
 * The Qt signals chosen here (activated, clicked, textEdited) answer to the user and not to
 * setters, so filling a panel does not send its values back. The stacked and horizontal-scroll
 * panels also work out whether they hold non-default values and pass that to markSectionValues().
 */
#include "inspector/panels/ui/elementscontainerpanels.h"

#include "colours/colour.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/panels/mediavalues.h"
#include "inspector/panels/textdatafeed.h"
#include "inspector/panels/ui/customdatafeedmenu.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "model/fieldvalues.h"
#include "model/text/valuechecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace zunds {

// --- the container tab ---

ContainerPanel::ContainerPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("divObjView"));
    m_type = new QComboBox(this);
    // The object name is also the key for presetMenu(), so it must be set before the lookup below.
    // Without a menu the box stays empty and fill() falls back to the placeholder.
    m_type->setObjectName(QStringLiteral("divTypeBtn"));
    // The plain kinds, then a separator and the WordPress kinds, which
    // show their element only to some visitors of a WordPress site.
    bool separated = false;
    if (const PresetMenu *kinds = presetMenu(m_type->objectName()))
        for (const PresetItem &kind : kinds->items) {
            // A picture is what tells the two groups apart. The separator goes in once, before the
            // first item with a picture: two plain and two pictured items end up at rows 0, 1, 3
            // and 4, with the separator at 2.
            const bool wordpress = !kind.image.isEmpty();
            if (wordpress && !separated) {
                m_type->insertSeparator(m_type->count());
                separated = true;
            }
            // The translated title is what fill() searches for, while the class name stored as
            // item data is what the handler sends.
            m_type->addItem(kind.title([](const QString &key) { return inspectorText(key); }), kind.itemClassName);
        }
    showPresetPictures(m_type);
    row(QStringLiteral("Type"), m_type);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setDivType")).text(m_type->itemData(index).toString()));
    });

    m_countLabel = new QLabel(inspectorText(QStringLiteral("Content")), this);
    // The two lists run in parallel, so a new alignment needs its title and its class at the same
    // position. "None" has an empty class.
    m_layout = segments({QStringLiteral("None"), QStringLiteral("Top"), QStringLiteral("Centre"), QStringLiteral("Bottom")},
                        {QString(), QStringLiteral("div-align-top"), QStringLiteral("div-align-center"),
                         QStringLiteral("div-align-bottom")});
    m_layout->setObjectName(QStringLiteral("divLayoutSeg"));
    m_form->addRow(m_countLabel, m_layout);
    connect(m_layout, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("setDivContentAlignment")).text(selectedClass(m_layout))); });

    // The item count applies on Set or Return only: leaving the field after a
    // typo must not resize the accordion and drop its items.
    const CountRow count =
        countRow(QStringLiteral("Items"), QStringLiteral("accordionItemCount"), QStringLiteral("accordionItemCountSetBtn"));
    m_countRow = count.row;
    m_count = count.field;
    m_countSet = count.set;
    // Typing brings up the Set button and emptying the field takes it away. setText() does not
    // raise textEdited, so fill() can write the count without showing the button.
    connect(m_count, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_countSet->setVisible(!text.isEmpty()); });
    connect(m_count, &QLineEdit::returnPressed, this, &ContainerPanel::setAccordionCount);
    connect(m_countSet, &QPushButton::clicked, this, &ContainerPanel::setAccordionCount);
    m_openItem = new QComboBox(this);
    m_openItem->setObjectName(QStringLiteral("accordionOpenItemBtn"));
    m_openLabel = new QLabel(inspectorText(QStringLiteral("Open Item")), this);
    m_form->addRow(m_openLabel, m_openItem);
    // Row 0 is the entry for no open item and goes out as "none". The other rows go out as their
    // own index, so row 2 sends "2" for the second item.
    connect(m_openItem, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("toggleAccordionState"))
                 .text(index == 0 ? QStringLiteral("none") : QString::number(index)));
    });

    // The project's custom fields; choosing one binds the container to it.
    m_customField = new QComboBox(this);
    m_customField->setObjectName(QStringLiteral("wpCustomFieldTypeBtn"));
    // The menu may hold rows that are not fields, so the row is tested first. The call is built
    // from the visible text, which therefore has to stay the field's title.
    connect(m_customField, &QComboBox::activated, this, [this](int index) {
        if (isCustomDataFeedItem(m_customField, index))
            send(customFieldCall(m_customField->itemText(index), CustomFieldGroup::Container));
    });
    m_customFieldLabel = new QLabel(inspectorText(QStringLiteral("Field")), this);
    m_form->addRow(m_customFieldLabel, m_customField);

    m_includeEmpty = check(QStringLiteral("Include Empty Area"));
    m_includeEmpty->setObjectName(QStringLiteral("includeEmptyCheck"));
    row(QString(), m_includeEmpty);
    // The call carries no checked state, unlike the two check boxes of the horizontal-scroll
    // panel, so the box and the editor agree only as long as fill() has set the box from the
    // selection.
    connect(m_includeEmpty, &QCheckBox::clicked, this, [this] { send(EditorCall(QStringLiteral("toggleDivEmptyArea"))); });
}

// Sets the common controls first, then decides which rows the kind needs, and last fills the
// accordion or custom-field rows. Those special rows are refreshed only for their own kind, so
// while hidden they keep whatever an earlier selection left in them.
void ContainerPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    const QString kind = selectionText(additional.value(QStringLiteral("type")));
    // The selection holds the untranslated kind but the menu shows translated titles, so the kind
    // is translated before the search. A kind the menu lacks gives -1, which deselects the box and
    // lets the raw kind show as placeholder.
    const int typeIndex = m_type->findText(inspectorText(kind));
    m_type->setCurrentIndex(typeIndex);
    if (typeIndex < 0)
        m_type->setPlaceholderText(kind);
    m_includeEmpty->setChecked(selectionFlag(additional.value(QStringLiteral("includeEmpty"))));
    m_layout->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("align"))));

    // The accordion needs an exact match, whereas any kind containing "Custom Field" gets the
    // field row. The two cannot both be true, so at most one of the blocks below runs.
    const bool accordion = kind == QLatin1String("Accordion Container");
    const bool customField = kind.contains(QLatin1String("Custom Field"));
    m_countLabel->setText(inspectorText(accordion ? QStringLiteral("Items") : QStringLiteral("Content")));
    showRow(m_layout, !accordion);
    showRow(m_countRow, accordion);
    showRow(m_openItem, accordion);
    showRow(m_customField, customField);
    showRow(m_includeEmpty, !accordion && !customField);
    // An accordion and a container bound through a data feed keep their kind;
    // the WordPress custom-field kinds stay choosable.
    m_type->setEnabled(!accordion && kind != QLatin1String("WP Custom Field"));

    if (accordion) {
        const int count = selectionInteger(additional.value(QStringLiteral("children")));
        m_count->setText(checkForEmptyObjValues(selectionText(additional.value(QStringLiteral("children")))));
        // Remembers the count that setAccordionCount() compares with, so that confirming an
        // unchanged number sends nothing.
        m_shownCount = count;
        // Any text typed but not applied has just been overwritten, so there is nothing left to
        // set.
        m_countSet->hide();
        rebuildOpenItems(count, selectionInteger(additional.value(QStringLiteral("openItemIdx"))));
    }
    if (customField) {
        const QString type =
            selectionText(additional.value(QStringLiteral("containerData")).toMap().value(QStringLiteral("type")));
        const MediaProjectValues project = mediaProjectValues();
        // The menu is rebuilt before the search below, because the project's field names may have
        // changed since the last fill.
        refreshWPCustomDataMenu(m_customField, CustomFieldGroup::Container, project.customFieldNames, {});
        // Rebuilds the title under which the menu lists a field: a type that cleans to "price" is
        // looked up as "price : Custom Field". An empty type or "No Selection" gives an empty
        // title, hence no selected row and no placeholder.
        const QString title = type.isEmpty() || type == QLatin1String("No Selection")
                                  ? QString()
                                  : QStringLiteral("%1 : Custom Field").arg(cleanCustomFieldWpShortcodeString(type));
        const int index = title.isEmpty() ? -1 : m_customField->findText(title);
        const QSignalBlocker blocker(m_customField);
        m_customField->setCurrentIndex(index);
        // A bound field that the menu does not list still shows its title as placeholder. When the
        // row is found, the placeholder is emptied so that no earlier title lingers.
        m_customField->setPlaceholderText(index < 0 ? title : QString());
    }
}

// Reached from both Return and the Set button. With 3 items shown, "abc", "0" and "3" send nothing
// and "5" sends 5. Rejected text stays in the field.
void ContainerPanel::setAccordionCount()
{
    // Hidden before the check, so the button goes away for rejected text too; the next edit that
    // leaves text in the field brings it back.
    m_countSet->hide();
    bool ok = false;
    const int count = m_count->text().trimmed().toInt(&ok);
    if (!ok || count < 1 || count == m_shownCount)
        return;
    // Read before rebuildOpenItems() clears the menu, since the user's choice would be lost by
    // then.
    const int open = m_openItem->currentIndex();
    send(EditorCall(QStringLiteral("setAccordionCount")).integer(count));
    // Updated at once and not at the next fill(), so a second Return on the same number is
    // recognised as unchanged.
    m_shownCount = count;
    rebuildOpenItems(count, open);
}

void ContainerPanel::rebuildOpenItems(int count, int keep)
{
    // Clearing and adding again makes the first entry current. A negative index from
    // accordionKeptIndex() therefore leaves the menu on that entry.
    m_openItem->clear();
    for (const QString &item : accordionOpenItems(count))
        m_openItem->addItem(item == QLatin1String("None") ? inspectorText(item) : item);
    const int open = accordionKeptIndex(keep, count);
    if (open >= 0)
        m_openItem->setCurrentIndex(open);
}

// --- the stacked container section ---

StackedPanel::StackedPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("stackedContainerViewController"));
    // Centre is the default on both axes and has no class of its own, so choosing it means an
    // empty class. It sits at position 1 in both controls, which fill() relies on.
    m_vertical = segments({QStringLiteral("Top"), QStringLiteral("Centre"), QStringLiteral("Bottom")},
                          {QStringLiteral("stacked-v-t"), QString(), QStringLiteral("stacked-v-b")});
    m_vertical->setObjectName(QStringLiteral("vertAlignSeg"));
    m_vertical->functionName = QStringLiteral("vertical");
    m_horizontal = segments({QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")},
                            {QStringLiteral("stacked-h-l"), QString(), QStringLiteral("stacked-h-r")});
    m_horizontal->setObjectName(QStringLiteral("horizAlignSeg"));
    m_horizontal->functionName = QStringLiteral("horizontal");
    row(QStringLiteral("Vertical"), m_vertical);
    row(QStringLiteral("Horizontal"), m_horizontal);
    // One handler serves both axes, with functionName as the first argument to tell them apart:
    // choosing Top sends "vertical" and then "stacked-v-t". The pointer is captured by value
    // because the loop variable is gone when the signal arrives.
    for (appSegmentedControl *control : {m_vertical, m_horizontal})
        connect(control, &appSegmentedControl::activated, this, [this, control] {
            send(EditorCall(QStringLiteral("setStackedItemAlignment")).text(control->functionName).text(selectedClass(control)));
        });
}

void StackedPanel::fill(const QVariantMap &selection)
{
    const QVariantMap data = additionalOf(selection).value(QStringLiteral("containerData")).toMap();
    m_vertical->selectSegmentWithTag(selectionInteger(data.value(QStringLiteral("verticalAlign"))));
    m_horizontal->selectSegmentWithTag(selectionInteger(data.value(QStringLiteral("horizontalAlign"))));
    // Tag 1 is Centre on either axis, so Top with Centre counts as a set value and Centre with
    // Centre does not.
    m_hasValues = m_vertical->selectedTag() != 1 || m_horizontal->selectedTag() != 1;
    markSectionValues(this, m_hasValues);
}

// --- the horizontal-scroll section ---

HorizontalScrollPanel::HorizontalScrollPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("horizontalScrollContainerViewController"));
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("sizeSelectionBtn"));
    // Each item's data equals its row. The handler sends the data and fill() picks the row
    // directly, so both have to change together if a size is added.
    m_size->addItem(inspectorText(QStringLiteral("Regular")), 0);
    m_size->addItem(inspectorText(QStringLiteral("Compact")), 1);
    row(QStringLiteral("Size"), m_size);
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setContainerControlSize")).integer(m_size->itemData(index).toInt()));
        updateMarker();
    });

    m_buttonWell = colourWell(QStringLiteral("background-color"), QStringLiteral("btn"));
    m_buttonWell->setObjectName(QStringLiteral("btnColorWell"));
    m_iconWell = colourWell(QStringLiteral("stroke"), QStringLiteral("icon"));
    m_iconWell->setObjectName(QStringLiteral("iconColorWell"));
    for (colorPickerWell *well : {m_buttonWell, m_iconWell}) {
        well->clearAction = QStringLiteral("clearColor");
        well->clearID = well->feskAttr;
        well->awakeFromNib();
        connect(well, &colorPickerWell::action, this, &HorizontalScrollPanel::setColour);
        // The signal's two strings are ignored; clearColour() takes what it needs from the well
        // itself.
        connect(well, &colorPickerWell::clearActionTriggered, this,
                [this](colorPickerWell *w, const QString &, const QString &) { clearColour(w); });
    }
    row(QStringLiteral("Button Colour"), m_buttonWell);
    row(QStringLiteral("Icon Colour"), m_iconWell);

    m_correction = check(QStringLiteral("Scroll Correction"));
    m_correction->setObjectName(QStringLiteral("scrollCorrectionCheck"));
    row(QString(), m_correction);
    connect(m_correction, &QCheckBox::clicked, this, [this] {
        // The value is inverted: checked sends 0 and unchecked sends 1. Checked is the default
        // that updateMarker() expects, so 1 reports the departure from it.
        send(EditorCall(QStringLiteral("toggleScrollCorrection")).integer(m_correction->isChecked() ? 0 : 1));
        updateMarker();
    });
    m_showControls = check(QStringLiteral("Always Show Controls"));
    m_showControls->setObjectName(QStringLiteral("showScrollControlsCheck"));
    row(QString(), m_showControls);
    connect(m_showControls, &QCheckBox::clicked, this, [this] {
        // Here checked sends 1, because this option is off by default.
        send(EditorCall(QStringLiteral("toggleShowScrollControls")).integer(m_showControls->isChecked() ? 1 : 0));
        updateMarker();
    });

    // The classes come from the position of each segment, and fill() maps a stored value back with
    // hScrollVerticalTag(). Titles, values and tags must keep the same order.
    m_vertical = segments({QStringLiteral("Top"), QStringLiteral("Centre"), QStringLiteral("Bottom")},
                          {hScrollVerticalValue(0), hScrollVerticalValue(1), hScrollVerticalValue(2)});
    m_vertical->setObjectName(QStringLiteral("vertAlignSeg"));
    m_vertical->functionName = QStringLiteral("vertical");
    // Spread takes position 0, which moves Centre to 2 here while it is 1 in the vertical control.
    // The defaults tested in updateMarker() differ for that reason.
    m_horizontal = segments({QStringLiteral("Spread"), QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")},
                            {hScrollHorizontalValue(0), hScrollHorizontalValue(1), hScrollHorizontalValue(2),
                             hScrollHorizontalValue(3)});
    m_horizontal->setObjectName(QStringLiteral("horizAlignSeg"));
    m_horizontal->functionName = QStringLiteral("horizontal");
    row(QStringLiteral("Vertical"), m_vertical);
    row(QStringLiteral("Horizontal"), m_horizontal);
    for (appSegmentedControl *control : {m_vertical, m_horizontal})
        connect(control, &appSegmentedControl::activated, this, [this, control] {
            send(EditorCall(QStringLiteral("setContainerControlAlignment")).text(control->functionName).text(selectedClass(control)));
        });
}

void HorizontalScrollPanel::fill(const QVariantMap &selection)
{
    const QVariantMap data = additionalOf(selection).value(QStringLiteral("containerData")).toMap();
    const ElementsEnvironment &env = elementsEnvironment();
    m_size->setCurrentIndex(selectionFlag(data.value(QStringLiteral("compact"))) ? 1 : 0);
    const QVariantList records = env.records();
    const int breakpoint = env.breakpoint();
    struct Well
    {
        colorPickerWell *well;
        const char *classKey, *colourKey, *rule;
    };
    // Pairs each well with its selection keys and with the rule its colour is read from. The rules
    // name the same CSS properties the wells were created with, so what is shown matches what is
    // edited.
    for (const Well &w : {Well{m_buttonWell, "btnClass", "btnColor", "background-color:"},
                          Well{m_iconWell, "iconClass", "iconColor", "stroke:"}}) {
        const QString colour =
            classColour(records, selectionText(data.value(QLatin1String(w.classKey))),
                        selectionText(data.value(QLatin1String(w.colourKey))), QLatin1String(w.rule), breakpoint);
        showColour(w.well, colour);
        // The clear button's visibility doubles as the record that a colour is set, and
        // updateMarker() reads it. An empty or "transparent" colour counts as not set.
        if (w.well->clearBtn())
            w.well->clearBtn()->setVisible(colour != QLatin1String("transparent") && !colour.isEmpty());
    }
    m_correction->setChecked(selectionFlag(data.value(QStringLiteral("scrollCorrection"))));
    m_showControls->setChecked(selectionFlag(data.value(QStringLiteral("showControls"))));
    m_vertical->selectSegmentWithTag(hScrollVerticalTag(selectionText(data.value(QStringLiteral("verticalAlign")))));
    m_horizontal->selectSegmentWithTag(
        hScrollHorizontalTag(selectionText(data.value(QStringLiteral("horizontalAlign")))));
    // Comes last because it judges the widgets and not the selection, so all of them must hold
    // their new values first.
    updateMarker();
}

// Sends the chosen colour with the names of the class and the data attribute it belongs to. For a
// well whose feskAttr is "btn" these are "h-scroll-btn" and "data-zundsapp-scroll-control-btn".
// The clear button is shown before updateMarker(), which depends on it.
void HorizontalScrollPanel::setColour(colorPickerWell *well)
{
    send(EditorCall(QStringLiteral("setControlColor"))
             .attribute(QStringLiteral("h-scroll-") + well->feskAttr)
             .text(well->cssValue())
             .attribute(well->classType)
             .attribute(QStringLiteral("data-zundsapp-scroll-control-") + well->feskAttr));
    if (well->clearBtn())
        well->clearBtn()->show();
    updateMarker();
}

// Makes the same call as setColour() with an empty value, then resets the well on the spot: swatch
// id, colour and clear button. The button must be hidden before updateMarker() runs, or the colour
// would still count as set.
void HorizontalScrollPanel::clearColour(colorPickerWell *well)
{
    send(EditorCall(QStringLiteral("setControlColor"))
             .attribute(QStringLiteral("h-scroll-") + well->feskAttr)
             .text(QString())
             .attribute(well->classType)
             .attribute(QStringLiteral("data-zundsapp-scroll-control-") + well->feskAttr));
    well->globalSwatchID = QStringLiteral("notGlobalSwatch");
    well->setColor(Colour::clear());
    if (well->clearBtn())
        well->clearBtn()->hide();
    updateMarker();
}

void HorizontalScrollPanel::updateMarker()
{
    // isHidden() reports only an explicit hide. isVisible() would also be false while the panel or
    // one of its parents is not on screen, and a colour would then go unnoticed. A well without a
    // clear button counts as not set.
    const bool buttonSet = m_buttonWell->clearBtn() && !m_buttonWell->clearBtn()->isHidden();
    const bool iconSet = m_iconWell->clearBtn() && !m_iconWell->clearBtn()->isHidden();
    // The defaults are Regular size, no colours, correction on, controls not forced, Spread and
    // Centre. A single departure is enough to mark the section.
    m_hasValues = m_size->currentIndex() > 0 || buttonSet || iconSet || !m_correction->isChecked() ||
                  m_showControls->isChecked() || m_horizontal->selectedTag() > 0 || m_vertical->selectedTag() != 1;
    markSectionValues(this, m_hasValues);
}

} // namespace zunds
