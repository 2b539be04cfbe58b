/*
 * Fills three sidebar sections for text, covering the live data source, a span's own typography
 * and its embellishment, and turns the user's changes into editor calls. Data comes in through
 * fill(), which reads the selection map and writes the controls, and goes out through send() from
 * the handlers connected in each constructor. Some changes do not bring a new selection back from
 * the page, so those handlers also update the section mark, the clear button or the enabled state
 * themselves. The embellishment section routes its edits through apply(), which holds them back on
 * code pages, with the animation switch as the exception.
 */
#include "inspector/panels/ui/textsectionpanels.h"

#include "assets/assethooks.h"
#include "canvas/bridge/canvasviewstate.h"
#include "classes/classsystemhooks.h"
#include "classes/ui/classrulefield.h"
#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "fonts/fonthooks.h"
#include "inspector/panels/mediavalues.h"
#include "inspector/panels/textdatafeed.h"
#include "inspector/panels/ui/customdatafeedmenu.h"
#include "inspector/panels/ui/elementspanel.h"
#include "inspector/panels/textembellish.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "pages/pagehooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace zunds {

namespace {

QFormLayout *formOf(QWidget *panel)
{
    // Constructing the layout with the panel installs it there, and a widget takes one layout, so
    // a panel calls this once.
    auto *form = new QFormLayout(panel);
    form->setContentsMargins(10, 4, 10, 4);
    return form;
}

void showIndex(QComboBox *box, int index)
{
    // The index here is a row of the pop-up, not item data as in showPresetIndex, so callers must
    // have looked the row up already.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

} // namespace

TextDataSourcePanel::TextDataSourcePanel(QWidget *parent) : InspectorPanel(parent), m_source(new QComboBox(this))
{
    setObjectName(QStringLiteral("textDataSourcePanel"));
    m_source->setObjectName(QStringLiteral("textDataPopBtn"));
    int group = 0;
    for (const DataFeedItem &item : dataFeedItems()) {
        // A separator goes in wherever the group number changes from the previous item. Counting
        // starts at 0, so leading items of group 0 get none above them.
        if (item.group != group)
            m_source->insertSeparator(m_source->count());
        group = item.group;
        // Items without a panel title are left out of the pop-up. Titles with a code below 4 are
        // translated and the others are shown as written; the code becomes the item data that the
        // handler and fill() look up.
        if (!item.panelTitle.isEmpty())
            m_source->addItem(item.code < 4 ? inspectorText(item.panelTitle) : item.panelTitle, item.code);
    }
    connect(m_source, &QComboBox::activated, this, [this](int index) {
        // Custom field rows are tested first because they are sent by their text and group, not by
        // a feed code. Returning here keeps them out of the code path below.
        if (isCustomDataFeedItem(m_source, index)) {
            send(customFieldCall(m_source->itemText(index), CustomFieldGroup::Text));
            markSectionValues(this, true);
            return;
        }
        const QVariant code = m_source->currentData();
        // A row without data has no code to send, and converting it would wrongly yield code 0.
        if (!code.isValid())
            return;
        send(textDataFeedCall(code.toInt()));
        // The page does not select the element again for this change.
        markSectionValues(this, code.toInt() != -1);
    });
    formOf(this)->addRow(inspectorText(QStringLiteral("Source")), m_source);
}

void TextDataSourcePanel::fill(const QVariantMap &selection)
{
    // Missing keys yield empty maps and values here, so a selection without additional data still
    // passes through the same steps.
    const QString code = selectionText(selection.value(QStringLiteral("additional")).toMap().value(QStringLiteral("data")));
    const MediaProjectValues project = mediaProjectValues();
    // The custom rows are refreshed before the search below, because that search matches them by
    // their text in the pop-up.
    refreshWPCustomDataMenu(m_source, CustomFieldGroup::Text, project.customFieldNames, project.customizerNames);
    // dataFeedTitle is given the names as a list of maps, each with one "name" entry, so the plain
    // string lists are wrapped first.
    auto records = [](const QStringList &names) {
        QVariantList list;
        for (const QString &name : names)
            list << QVariantMap{{QStringLiteral("name"), name}};
        return list;
    };
    const QString title = dataFeedTitle(code, records(project.customFieldNames), records(project.customizerNames));
    int index = -1;
    // The title is matched against the untranslated feed titles, and the row is then found through
    // the item's code, so a translated row text does not matter.
    for (const DataFeedItem &item : dataFeedItems())
        if (item.panelTitle == title)
            index = m_source->findData(item.code);
    // Only when no built-in feed matched are the custom rows compared, by their visible text.
    if (index < 0)
        for (int i = 0; i < m_source->count(); ++i)
            if (isCustomDataFeedItem(m_source, i) && m_source->itemText(i) == title)
                index = i;
    if (index >= 0)
        showIndex(m_source, index);
    // The comparison uses the untranslated title, so it works in every interface language.
    markSectionValues(this, title != QLatin1String("None"));
}

StyledTextPanel::StyledTextPanel(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("spanTextPanel"));
    QFormLayout *form = formOf(this);
    m_typeFace = new QLabel(this);
    m_typeFace->setObjectName(QStringLiteral("typeFaceBtn"));
    form->addRow(inspectorText(QStringLiteral("Font")), m_typeFace);
    // Rule value fields on the span's automatic class: each edit goes to the
    // page as a quick style, the number and its unit together.
    auto field = [this, form](const char *name, const char *property, const char *label, const char *units,
                              bool unitless) {
        auto *edit = new ClassRuleField(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->config.ruleData = QString::fromLatin1(property);
        // Read as UTF-8 because the line height list ends in a multiplication sign, which Latin-1
        // decoding would split into two wrong characters.
        edit->config.units = QString::fromUtf8(units);
        edit->config.supportsEmptyUnit = unitless;
        edit->config.autoClassField = true;
        // The configuration is complete before it is applied; settings that are changed later
        // would need another call.
        edit->applyConfig();
        // The sink receives the rule name and the value with its unit already joined, and passes
        // both on as one quick style call.
        edit->setQuickStyleSink([this](const QString &rule, const QString &valueWithUnit) {
            send(quickStyleCall(rule, valueWithUnit));
        });
        auto *title = new QLabel(inspectorText(QString::fromLatin1(label)), this);
        edit->setFieldLabel(title);
        form->addRow(title, edit);
        return edit;
    };
    m_size = field("sizeField", "font-size", "Size", "px,em,rem,%,vw,vh", false);
    // Line height is the one field here that accepts a value without a unit, since a bare number
    // is a valid multiplier in CSS.
    m_lineHeight = field("lineHeightField", "line-height", "Line Height", "px,em,rem,%,\u00d7", true);
    m_letterSpacing = field("letterSpacingField", "letter-spacing", "Letter Spacing", "px,em,rem", false);
    m_wordSpacing = field("wordSpacingField", "word-spacing", "Word Spacing", "px,em,rem", false);
}

void StyledTextPanel::fill(const QVariantMap &selection)
{
    const DerivedSelection derived = deriveSelection(selection);
    // The values come from the class data for the span's automatic class at the active breakpoint,
    // not from the selection map itself.
    const StyledTextValues values =
        styledTextValues(derived.autoClass, classSystemHooks().classCoreDataArray(), canvasViewState().activeBreakpoint);
    m_typeFace->setText(fontHooks().getFontWithWeightName(values.family, values.weight));
    // This must be worked out before m_filledClass is overwritten on the next line, or it would be
    // true for every selection. Example: with focus in the size field, refilling the same class
    // updates the other three fields and leaves the size alone, while selecting a span with
    // another class replaces all four.
    const bool sameSpan = derived.autoClass == m_filledClass;
    m_filledClass = derived.autoClass;
    for (auto [field, value] : {std::pair{m_size, values.size}, std::pair{m_lineHeight, values.lineHeight},
                                std::pair{m_letterSpacing, values.letterSpacing},
                                std::pair{m_wordSpacing, values.wordSpacing}})
        // The field the user is typing or stepping in keeps what it shows.
        if (!(sameSpan && field->hasFocus()))
            field->setStringValue(value);
}

EmbellishPanel::EmbellishPanel(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("embellishPanel"));
    QFormLayout *form = formOf(this);
    // Rows are added in list order with no separators, so a row number is also the index into the
    // choice list. The handlers below rely on that when they look a choice up by index.
    auto menu = [this](const char *name, const QList<EmbellishChoice> &choices) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        for (const EmbellishChoice &choice : choices)
            box->addItem(choice.title, choice.type);
        return box;
    };
    m_style = menu("typeSelectionBtn", embellishStyles());
    // Each style shows its stroke, in the text colour of the appearance.
    for (int i = 0; i < embellishStyles().size(); ++i)
        m_style->setItemData(i, embellishStyles().at(i).extra, kMenuPictureRole);
    // Runs after the loop above, once each style item carries its picture data.
    showPresetPictures(m_style);
    m_length = menu("lengthSelectBtn", embellishLengths());
    m_speed = menu("animationSpeedBtn", embellishSpeeds());
    // The style is sent first, then the remaining controls are enabled or disabled at once without
    // waiting for the next fill(). Choosing "none" disables them all.
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        const QString type = embellishStyles().value(index).type;
        apply(embellishStyleCall(type));
        setUIMode(type != QLatin1String("none"));
    });
    // A length needs two parts of its choice, the type and the extra, so the whole choice is
    // fetched here and not just the type.
    connect(m_length, &QComboBox::activated, this, [this](int index) {
        const EmbellishChoice choice = embellishLengths().value(index);
        apply(embellishLengthCall(choice.type, choice.extra));
    });
    connect(m_speed, &QComboBox::activated, this, [this](int index) {
        apply(embellishSpeedCall(embellishSpeeds().value(index).type));
    });
    // Tag and position are the same number for every segment, so the handlers and fill() can use a
    // plain index: 0 is Over, 1 is Through and 2 is Under in the first control.
    auto segments = [this](const char *name, const QStringList &labels) {
        auto *seg = new appSegmentedControl(this);
        seg->setObjectName(QString::fromLatin1(name));
        seg->setSegmentCount(int(labels.size()));
        for (int i = 0; i < labels.size(); ++i) {
            seg->setTag(i, i);
            seg->setLabel(i, inspectorText(labels.at(i)));
        }
        seg->setFixedHeight(22);
        return seg;
    };
    m_alignment = segments("alignmentSeg", {QStringLiteral("Over"), QStringLiteral("Through"), QStringLiteral("Under")});
    m_stack = segments("stackOrderSeg", {QStringLiteral("Front"), QStringLiteral("Behind")});
    connect(m_alignment, &appSegmentedControl::activated, this, [this](int segment) {
        apply(embellishAlignmentCall(segment));
    });
    connect(m_stack, &appSegmentedControl::activated, this, [this](int segment) {
        apply(embellishStackCall(segment));
    });
    m_colour = new colorPickerWell(this);
    m_colour->setObjectName(QStringLiteral("colorWell"));
    m_colour->clearAction = QStringLiteral("resetColor");
    // Called after clearAction has been set, so that the well sets itself up with the action
    // already in place.
    m_colour->awakeFromNib();
    // The page keeps the selection for these changes, so the clear button
    // follows the colour here: black is the default and needs no reset.
    connect(m_colour, &colorPickerWell::action, this, [this] {
        const QString css = convertNSColorToCSSValue(m_colour->color());
        const QString swatch = m_colour->globalSwatchID;
        apply(embellishColourCall(css, swatch));
        // A swatch id counts as a link only if it is neither empty nor the marker
        // "notGlobalSwatch".
        const bool linked = !swatch.isEmpty() && swatch != QLatin1String("notGlobalSwatch");
        // An unlinked #000000 hides the clear button, while black taken from a global swatch keeps
        // it visible because there is still a link to remove. The well may have no button, hence
        // the check.
        if (m_colour->clearBtn())
            m_colour->clearBtn()->setVisible(linked || css.compare(QLatin1String("#000000"), Qt::CaseInsensitive) != 0);
    });
    connect(m_colour, &colorPickerWell::clearActionTriggered, this, [this] {
        // The page is told to reset, and then the well is put back to black without a swatch by
        // hand, matching what fill() shows for an empty colour.
        apply(embellishResetColourCall());
        m_colour->setColor(hexToNSColor(QStringLiteral("#000000")));
        m_colour->globalSwatchID = QString();
        if (m_colour->clearBtn())
            m_colour->clearBtn()->hide();
    });
    m_width = new QLineEdit(this);
    m_width->setObjectName(QStringLiteral("widthField"));
    // Each keystroke is sent as it is typed; fill() writes this field through setText, which does
    // not emit textEdited.
    connect(m_width, &QLineEdit::textEdited, this, [this](const QString &text) {
        apply(embellishWidthCall(text));
    });
    m_animated = new QCheckBox(inspectorText(QStringLiteral("Animate")), this);
    m_animated->setObjectName(QStringLiteral("animatedCheck"));
    // The animation switch reaches code pages too.
    connect(m_animated, &QCheckBox::clicked, this, [this](bool on) {
        // Uses send() directly because apply() would drop the call on a code page. The unsaved
        // mark that apply() would have made there is therefore set separately below.
        send(embellishAnimateCall(on));
        if (codePage())
            assetHooks().markProjectUnsaved();
    });

    form->addRow(inspectorText(QStringLiteral("Style")), m_style);
    form->addRow(inspectorText(QStringLiteral("Length")), m_length);
    form->addRow(inspectorText(QStringLiteral("Position")), m_alignment);
    form->addRow(inspectorText(QStringLiteral("Order")), m_stack);
    form->addRow(inspectorText(QStringLiteral("Colour")), m_colour);
    form->addRow(inspectorText(QStringLiteral("Width")), m_width);
    // The check box spans the whole row, since it carries its own text and needs no label.
    form->addRow(m_animated);
    form->addRow(inspectorText(QStringLiteral("Speed")), m_speed);
}

bool EmbellishPanel::codePage() const
{
    // Asked afresh on every change, because the active page can change while the panel stays
    // alive.
    return pageHooks().isActivePageCodePage();
}

void EmbellishPanel::apply(const EditorCall &call)
{
    // A code page keeps its own markup: the change is not sent there, but the
    // project still counts as changed.
    if (codePage())
        assetHooks().markProjectUnsaved();
    else
        send(call);
}

void EmbellishPanel::setUIMode(bool enabled)
{
    // The style pop-up is left out on purpose of this list: with "none" chosen it is the only way
    // to turn the embellishment on again.
    for (QWidget *control : std::initializer_list<QWidget *>{m_length, m_alignment, m_stack, m_colour, m_width,
                                                             m_animated, m_speed})
        control->setEnabled(enabled);
}

void EmbellishPanel::fill(const QVariantMap &selection)
{
    const QVariantMap embellish =
        selection.value(QStringLiteral("additional")).toMap().value(QStringLiteral("embellish")).toMap();
    const EmbellishValues values = embellishValues(embellish);
    // Follows the selection's own state, so moving from a plain span to an embellished one unlocks
    // the controls again.
    setUIMode(values.enabled);
    // A negative index means no matching row; passing it on would blank the pop-up, so the row is
    // left as it is. Length and speed follow the same rule.
    if (values.styleIndex >= 0)
        showIndex(m_style, values.styleIndex);
    if (values.lengthIndex >= 0)
        showIndex(m_length, values.lengthIndex);
    if (values.speedIndex >= 0)
        showIndex(m_speed, values.speedIndex);
    {
        // Both segmented controls are silenced while they are set, so showing a selection is not
        // taken for a click and sent back. The braces end the blocking right after.
        const QSignalBlocker a(m_alignment), b(m_stack);
        m_alignment->setSelectedSegment(values.alignmentIndex);
        m_stack->setSelectedSegment(values.stackIndex);
    }
    // An empty colour means the default, so the well shows black; the swatch id is cleared with it
    // in the next statement so that no link from the previous selection remains.
    m_colour->setColor(values.colour.isEmpty() ? hexToNSColor(QStringLiteral("#000000"))
                                               : allToNSColor(values.colour, {}));
    m_colour->globalSwatchID = values.colour.isEmpty() ? QString() : getGlobalSwatchID(values.colour);
    if (m_colour->clearBtn())
        m_colour->clearBtn()->setVisible(!values.clearHidden);
    // Leaves the field untouched while the user is typing a width in it.
    showFieldText(m_width, values.width);
    const QSignalBlocker blocker(m_animated);
    m_animated->setChecked(values.animated);
}

} // namespace zunds
