/*
 * Creates the card that shows and edits one CSS property of a class, picking the card's class by
 * the kind of the property. The base class builds the title line with its markers and an empty
 * body; a subclass constructor fills its control from the row's value and puts it there with
 * setControl(). Edits run the other way: a control's signal hands the new value to the model under
 * the property's name. Markers are set only once construction is finished, because they ask the
 * subclass whether its control shows a value.
 */
#include "classes/ui/csspropertyitems.h"

#include "assets/assethooks.h"
#include "assets/ui/cssimageview.h"
#include "classes/csscatalogue.h"
#include "classes/cssvalueops.h"
#include "classes/cssvalues.h"
#include "classes/ui/cssitemfactories.h"
#include "classes/ui/cssunitfield.h"
#include "colours/colourhooks.h"
#include "colours/swatchcss.h"
#include "colours/ui/colorpickerwell.h"
#include "colours/ui/cssgradientcontrol.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "fonts/fonthooks.h"
#include "model/text/escaping.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// A value with nothing set on its four sides. It is not an empty string, yet refreshMarkers() must
// not highlight it, so it is compared against by name.
const QString kNoEdge = QStringLiteral("no_value no_value no_value no_value");

} // namespace

// Builds the title line and leaves the body empty for setControl(). The markers get their
// visibility later, from refreshMarkers(). The object name makes each card findable by property,
// for instance row_font-weight.
CSSPropertyItem::CSSPropertyItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent)
    : settingsCollectionViewCard(parent), m_property(row.property), m_model(model)
{
    setObjectName(QStringLiteral("row_") + row.property);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(2);
    auto *head = new QHBoxLayout;
    head->setSpacing(4);
    m_title = new QLabel(row.title, this);
    m_title->setToolTip(row.property);
    m_important = new QLabel(QStringLiteral("!"), this);
    m_important->setObjectName(QStringLiteral("additionalMarker"));
    m_important->setToolTip(tr("!important Applied"));
    m_marker = new QToolButton(this);
    m_marker->setObjectName(QStringLiteral("hasValueMarker"));
    setAppIcon(m_marker, QStringLiteral("circle"), tr("Value Settings"));
    m_marker->setIconSize(QSize(8, 8));
    m_marker->setAutoRaise(true);
    m_marker->setToolTip(tr("Value Settings"));
    // The menu is built at the click, so its wording fits the state the row has then. It can live
    // on the stack because exec() returns only after the menu has closed.
    connect(m_marker, &QToolButton::clicked, this, [this] {
        QMenu menu;
        fillPropertyMenu(&menu, m_orderMode);
        menu.exec(m_marker->mapToGlobal(QPoint(0, m_marker->height())));
    });
    head->addWidget(m_title, 1);
    head->addWidget(m_important);
    head->addWidget(m_marker);
    outer->addLayout(head);
    m_body = new QHBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_body);
}

void CSSPropertyItem::setControl(QWidget *control)
{
    m_control = control;
    m_body->addWidget(control, 1);
}

// The default test, for cards whose control shows the stored text as it is. Cards with a neutral
// first choice, or with a list, override it.
bool CSSPropertyItem::rowHasValue(const CSSPropertyRow &row) const
{
    return !row.value.isEmpty();
}

// The signs follow different questions. The settings marker asks rowHasValue(), which a subclass
// may answer from its control; the ! and the highlight go by the stored text. Four times no_value
// thus counts as text for the ! but gives no highlight.
void CSSPropertyItem::refreshMarkers(const CSSPropertyRow &row)
{
    const bool has = rowHasValue(row);
    m_marker->setVisible(has);
    m_marker->setEnabled(!locked());
    m_important->setVisible(row.important && !row.value.isEmpty());
    setHighlight(!row.value.isEmpty() && row.value != kNoEdge);
}

void CSSPropertyItem::fillPropertyMenu(QMenu *menu, bool orderMode)
{
    const CSSPropertyRow *row = m_model.row(m_property);
    const bool important = row && row->important;
    // The actions carry copies of the name and the model pointer, so running one does not read
    // this card's members while the model is acting on the change.
    const QString property = m_property;
    ClassEditorModel *model = &m_model;
    menu->addAction(important ? tr("Remove !important") : tr("Set !important"), this,
                    [model, property] { model->toggleImportant(property); });
    // Both wordings call the same resetValue(); the mode changes only the label.
    menu->addAction(orderMode ? tr("Remove Value") : tr("Reset Value"), this,
                    [model, property] { model->resetValue(property); });
}

// --- the simple kinds ---

namespace {

class DropdownItem : public CSSPropertyItem
{
public:
    DropdownItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent) : CSSPropertyItem(row, model, parent)
    {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("dropdown"));
        for (const CSSOption &o : cssDropdownOptions(m_property))
            combo->addItem(o.title, o.value);
        QString shown = row.value;
        // The keywords are looked up by their numeric equals, normal as 400 and bold as 700, so
        // that a menu of numeric weights can match them. This only affects what is shown; the
        // stored value stays as it is until the user chooses.
        if (m_property == QLatin1String("font-weight"))
            shown = shown == QLatin1String("normal") ? QStringLiteral("400")
                                                     : (shown == QLatin1String("bold") ? QStringLiteral("700") : shown);
        if (m_property == QLatin1String("image-rendering") && shown == QLatin1String("-webkit-optimize-contrast"))
            shown = QStringLiteral("crisp-edges");
        // A value without an entry gives -1, which qMax turns into 0, so the first option shows
        // and rowHasValue() reports no value.
        combo->setCurrentIndex(qMax(0, combo->findData(shown)));
        combo->setEnabled(!locked());
        connect(combo, &QComboBox::activated, this, [this, combo](int index) {
            const bool clip = m_property == QLatin1String("background-clip");
            editor().editValue(m_property, combo->itemData(index).toString(),
                              clip ? std::optional<bool>(true) : std::nullopt);
        });
        setControl(combo);
        m_combo = combo;
    }
    bool rowHasValue(const CSSPropertyRow &) const override { return m_combo && m_combo->currentIndex() > 0; }

private:
    QPointer<QComboBox> m_combo;
};

class SegmentedItem : public CSSPropertyItem
{
public:
    SegmentedItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent) : CSSPropertyItem(row, model, parent)
    {
        m_control = new settingsSegControl(this);
        m_control->setObjectName(QStringLiteral("segControl"));
        m_control->setCssRuleName(m_property);
        // Full-width rows stack their segments under the title when narrow.
        m_control->setResponsiveWidth(isFullWidthProperty(m_property));
        m_control->setFixedHeight(24);
        QList<SettingsSegment> data;
        for (const CSSSegment &segment : cssSegments(m_property))
            data.append({segment.image, segment.symbol, segment.value});
        m_control->setSegmentData(data);
        // The empty value is "none" where the segment shows a cross, else the
        // property's initial keyword (normal type, left-to-right text).
        const QString initial = m_property == QLatin1String("direction") ? QStringLiteral("LTR") : tr("Normal");
        // Gives words to what a picture may not say. An empty value under a cross gets the tooltip
        // None, an empty value under another picture Normal, or LTR for direction. If the picture
        // is missing, the button shows a title instead: a multiplication sign for the cross, that
        // initial keyword for another empty value, and otherwise a title made from the value.
        for (int i = 0; i < data.size(); ++i) {
            QToolButton *button = m_control->segment(i);
            const QString value = data.at(i).value;
            const bool none = value.isEmpty() && data.at(i).name == QLatin1String("xmark");
            // A segment whose picture this system lacks names its value.
            if (button->icon().isNull())
                m_control->setSegmentTitle(i, none ? QStringLiteral("\u00d7")
                                                   : (value.isEmpty() ? initial : cssPropertyTitle(value)));
            if (value.isEmpty())
                button->setToolTip(none ? tr("None") : initial);
            button->setEnabled(!locked());
            button->setProperty("segmentValue", value);
        }
        m_control->setSelectItem(row.value);
        // A value that matches no segment falls back to the first one, which rowHasValue() counts
        // as nothing set. A property without segments has no first button, hence the test.
        if (m_control->selectedSegment() < 0 && m_control->segment(0))
            m_control->segment(0)->setChecked(true);
        connect(m_control, &settingsSegControl::segmentSelected, this, [this](int index) {
            const QList<SettingsSegment> segments = m_control->segmentData();
            if (index >= 0 && index < segments.size())
                editor().editValue(m_property, segments.at(index).value);
        });
        setControl(m_control);
    }
    bool rowHasValue(const CSSPropertyRow &) const override { return m_control && m_control->selectedSegment() > 0; }

private:
    // Hides the inherited member of the same name; setControl() fills that one, so both point to
    // the same widget.
    QPointer<settingsSegControl> m_control;
};

class FieldItem : public CSSPropertyItem
{
public:
    FieldItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent) : CSSPropertyItem(row, model, parent)
    {
        auto *field = new CSSUnitField(this);
        field->setObjectName(QStringLiteral("field"));
        field->setUnits(cssFieldUnits(m_property));
        field->setPresetsArray(cssFieldPresets(m_property));
        field->setStringValue(row.value);
        // A placeholder is visible only while the field is empty, so the hint does not cover a
        // stored value.
        if (!row.hint.isEmpty())
            field->setPlaceholderText(row.hint);
        field->setEnabled(!locked());
        connect(field, &CSSUnitField::valueEdited, this, [this, field] { editor().editValue(m_property, field->cssValue()); });
        setControl(field);
    }
};

class MultiLineItem : public CSSPropertyItem
{
public:
    MultiLineItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent) : CSSPropertyItem(row, model, parent)
    {
        auto *field = new QPlainTextEdit(this);
        field->setObjectName(QStringLiteral("field"));
        // Must come before the connection below: textChanged also fires for text set by code, so
        // the other order would write the value back while the card is being built.
        field->setPlainText(row.value);
        field->setFixedHeight(72);
        // Read-only instead of disabled, so that a locked value can still be selected and copied.
        field->setReadOnly(locked());
        connect(field, &QPlainTextEdit::textChanged, this,
                [this, field] { editor().editValue(m_property, field->toPlainText()); });
        setControl(field);
    }
};

class ColourItem : public CSSPropertyItem
{
public:
    ColourItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent) : CSSPropertyItem(row, model, parent)
    {
        auto *box = new QWidget(this);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        // The program's own colour well: a click opens the shared picker with
        // its RGBA, swatch, palette and HSB tabs.
        auto *well = new colorPickerWell(box);
        m_well = well;
        well->setObjectName(QStringLiteral("colorWell"));
        well->undoActionTitle = tr("Colour");
        well->awakeFromNib();
        well->setEnabled(!locked());
        connect(well, &colorPickerWell::action, this,
                [this](colorPickerWell *w) {
                    if (w->actionIsStep())
                        editor().editValueStep(m_property, w->cssValue());
                    else
                        editor().editValue(m_property, w->cssValue());
                });
        m_value = new QLabel(box);
        m_value->setObjectName(QStringLiteral("colourValue"));
        m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_clear = new QToolButton(box);
        m_clear->setObjectName(QStringLiteral("clearColour"));
        setAppIcon(m_clear, QStringLiteral("times-circle"), tr("Clear Colour"));
        m_clear->setAutoRaise(true);
        m_clear->setToolTip(tr("Clear Colour"));
        m_clear->setEnabled(!locked());
        connect(m_clear, &QToolButton::clicked, this, [this] { editor().editValue(m_property, QString()); });
        layout->addWidget(well);
        layout->addWidget(m_value, 1);
        layout->addWidget(m_clear);
        setControl(box);
        // The first filling uses the same path as later updates. It comes last because it touches
        // the well, the label and the clear button, which must exist by then.
        showRowInPlace(row);
    }

    bool showRowInPlace(const CSSPropertyRow &row) override
    {
        const QString text = row.value.isEmpty() ? tr("None") : row.value;
        m_value->setText(text);
        m_clear->setVisible(!row.value.isEmpty());
        m_well->setToolTip(text);
        // While its picker is open, the well shows what the picker sends.
        if (!m_well->popover() || !m_well->popover()->isVisible()) {
            const QColor shown = colourHooks().colourFromCSSValue(canonicalCSSColour(row.value));
            // The swatch is looked up from the stored text, as the resolved colour alone would not
            // tell which swatch it came from. A value that gives no valid colour shows as clear.
            m_well->globalSwatchID = getGlobalSwatchID(row.value);
            m_well->setColor(shown.isValid() ? Colour::fromQColor(shown) : Colour::clear());
        }
        return true;
    }

private:
    colorPickerWell *m_well = nullptr;
    QLabel *m_value = nullptr;
    QToolButton *m_clear = nullptr;
};

class FontItem : public CSSPropertyItem
{
public:
    FontItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent) : CSSPropertyItem(row, model, parent)
    {
        auto *box = new QWidget(this);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *combo = new QComboBox(box);
        combo->setObjectName(QStringLiteral("fontSelectDropdown"));
        combo->setEditable(true);
        // Typed names must not join the menu: the editingFinished handler takes a name found there
        // as already dealt with by the menu's own signal.
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const QVariant &v : fontHooks().fontSelectorChoices()) {
            const QVariantMap font = v.toMap();
            combo->addItem(font.value(QStringLiteral("title")).toString(), font.value(QStringLiteral("value")));
        }
        // With no entry chosen the edit text can show the stored value as it is, whether or not
        // the menu lists it.
        combo->setCurrentIndex(-1);
        combo->setEditText(row.value);
        combo->setEnabled(!locked());
        connect(combo, &QComboBox::activated, this, [this, combo](int index) {
            const QVariant data = combo->itemData(index);
            editor().chooseFont(m_property, data.isValid() ? data.toString() : combo->itemText(index));
        });
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo] {
            // editingFinished also fires when the field merely loses focus, so two cases are left
            // out: a name in the menu, and a name equal to the stored one. Leaving the field empty
            // when the stored value is empty thus does nothing, while clearing a stored name
            // passes an empty one on.
            const QString typed = combo->currentText().trimmed();
            const CSSPropertyRow *r = editor().row(m_property);
            if (combo->findText(typed) < 0 && (!r || r->value != typed))
                editor().chooseFont(m_property, typed);
        });
        auto *clear = new QToolButton(box);
        setAppIcon(clear, QStringLiteral("times-circle"), tr("Clear Font"));
        clear->setToolTip(tr("Clear Font"));
        clear->setEnabled(!locked());
        connect(clear, &QToolButton::clicked, this, [this] { editor().editValue(m_property, QString()); });
        layout->addWidget(combo, 1);
        layout->addWidget(clear);
        setControl(box);
    }
};

class BackgroundItem : public CSSPropertyItem, public cssImageViewControlDelegate
{
public:
    // Its editor shows its own edits and keeps its place; a path the asset
    // manager hands back shows in the well.
    bool showRowInPlace(const CSSPropertyRow &row) override
    {
        if (!isCSSGradient(row.value))
            showImagePath(urlFromCSSValue(row.value).value_or(QString()));
        return true;
    }
    void requestAssetManager(cssImageView *) override { editor().requestAssetManager(m_property); }
    void imageViewControlDidChange(cssImageView *, const QString &path) override
    {
        // Remembered before the model is told, and in escaped form, so that if this path comes
        // back in that form through showRowInPlace(), showImagePath() finds it already on show and
        // does not set it on the well again.
        m_shownPath = path.isEmpty() ? QString() : safeEscapeString(path);
        editor().chooseImage(m_property, path);
    }
    BackgroundItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent) : CSSPropertyItem(row, model, parent)
    {
        auto *box = new QWidget(this);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *type = new QComboBox(box);
        type->setObjectName(QStringLiteral("backgroundTypeSelectBtn"));
        type->addItem(tr("Image"), QStringLiteral("image"));
        type->addItem(tr("Gradient"), QStringLiteral("gradient"));
        // Index 0 is the image and 1 the gradient, in the menu and in the stack alike. The menu's
        // handler relies on that match when it compares and sets the page.
        const bool gradient = isCSSGradient(row.value);
        type->setCurrentIndex(gradient ? 1 : 0);
        type->setEnabled(!locked());
        auto *pages = new QStackedWidget(box);

        // The image well (a click opens the asset manager, files and web
        // images drop in) beside its name, size and path.
        auto *imagePage = new QWidget(pages);
        auto *imageLayout = new QHBoxLayout(imagePage);
        imageLayout->setContentsMargins(0, 0, 0, 0);
        m_well = new cssImageView(imagePage);
        m_well->setObjectName(QStringLiteral("imageWell"));
        m_well->setFixedSize(72, 72);
        m_well->supportVideo = m_property == QLatin1String("background-image");
        m_well->delegate = this;
        auto *details = new QVBoxLayout;
        details->setSpacing(1);
        // The labels are the well's to fill but live on the page beside it. Ignoring their size
        // hint, with no minimum width, keeps a long path from widening the card.
        for (QPointer<QLabel> *label : {&m_well->nameLabel, &m_well->sizeLabel, &m_well->pathLabel}) {
            *label = new QLabel(imagePage);
            (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
            (*label)->setMinimumWidth(0);
            (*label)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            details->addWidget(*label);
        }
        m_well->nameLabel->setObjectName(QStringLiteral("imageName"));
        m_well->sizeLabel->setObjectName(QStringLiteral("imageSize"));
        m_well->pathLabel->setObjectName(QStringLiteral("imagePath"));
        details->addStretch(1);
        // Forced, because m_shownPath starts out empty and an empty path would be taken as already
        // shown. The well would then miss its first setImagePath() call.
        showImagePath(gradient ? QString() : urlFromCSSValue(row.value).value_or(QString()), true);
        m_well->setEnabled(!locked());
        imageLayout->addWidget(m_well);
        imageLayout->addLayout(details, 1);

        auto *gradientPage = new QWidget(pages);
        auto *gradientLayout = new QVBoxLayout(gradientPage);
        gradientLayout->setContentsMargins(0, 0, 0, 0);
        // The gradient editor (stops, type, angle), and the value as text.
        auto *preview = new cssGradientControl(gradientPage);
        preview->setObjectName(QStringLiteral("mainGradientControl"));
        preview->populateGradient(gradient ? row.value : QString());
        preview->setGradientEnabled(!locked());
        auto *text = new QLineEdit(gradientPage);
        text->setObjectName(QStringLiteral("gradientTextField"));
        text->setText(gradient ? row.value : QString());
        text->setReadOnly(locked());
        // setText() does not emit textEdited, so this update of the text does not run the handler
        // below and write twice.
        connect(preview, &cssGradientControl::gradientControlDidChange, this, [this, text](const QString &css) {
            text->setText(css);
            editor().editValue(m_property, css);
        });
        // Text that does not parse, as can happen halfway through typing, stays in the field but
        // reaches neither the preview nor the model, which keeps the value it had.
        connect(text, &QLineEdit::textEdited, this, [this, text, preview] {
            if (!parseCSSGradient(text->text()))
                return;
            preview->populateGradient(text->text());
            editor().editValue(m_property, text->text());
        });
        gradientLayout->addWidget(preview);
        gradientLayout->addWidget(text);
        pages->addWidget(imagePage);
        pages->addWidget(gradientPage);
        pages->setCurrentIndex(gradient ? 1 : 0);

        connect(type, &QComboBox::activated, this, [this, type, pages, text, preview](int index) {
            // Choosing the type that is already shown must not replace its value with the start
            // value below.
            if (index == pages->currentIndex())
                return;
            pages->setCurrentIndex(index);
            // Switching discards the other kind of value: a gradient starts as black to white at 0
            // degrees, an image starts empty.
            const QString value = index == 1 ? QStringLiteral("linear-gradient(0deg, #000000 0%, #FFFFFF 100%)") : QString();
            editor().editValue(m_property, value);
            text->setText(value);
            preview->populateGradient(value);
            Q_UNUSED(type);
        });
        layout->addWidget(type);
        layout->addWidget(pages);
        setControl(box);
    }

private:
    // Skips a path the well already shows, so an update that repeats it leaves the well alone. The
    // second argument overrides this for the first call.
    void showImagePath(const QString &path, bool always = false)
    {
        if (!always && path == m_shownPath)
            return;
        m_shownPath = path;
        m_well->setImagePath(path);
    }

    QPointer<cssImageView> m_well;
    QString m_shownPath;
};

} // namespace

// Returns a finished card with its markers set; the edge, corner and list kinds come from their
// own factories. Each kind needs a case here, as item starts out null and is used right after the
// switch.
CSSPropertyItem *makeCSSPropertyItem(const CSSPropertyRow &row, ClassEditorModel &model, QWidget *parent)
{
    CSSPropertyItem *item = nullptr;
    switch (cssItemKind(row.property)) {
    case CSSItemKind::Colour: item = new ColourItem(row, model, parent); break;
    case CSSItemKind::Edge:
    case CSSItemKind::Corner: item = makeEdgeItem(row, model, parent); break;
    case CSSItemKind::ShadowList:
    case CSSItemKind::FilterList:
    case CSSItemKind::TransformList:
    case CSSItemKind::TransitionList: item = makeListItem(row, model, parent); break;
    case CSSItemKind::Dropdown: item = new DropdownItem(row, model, parent); break;
    case CSSItemKind::Segmented: item = new SegmentedItem(row, model, parent); break;
    case CSSItemKind::Font: item = new FontItem(row, model, parent); break;
    case CSSItemKind::Image: item = new BackgroundItem(row, model, parent); break;
    case CSSItemKind::MultiLine: item = new MultiLineItem(row, model, parent); break;
    case CSSItemKind::Field: item = new FieldItem(row, model, parent); break;
    }
    // Not possible in the base constructor: rowHasValue() is virtual, and its overrides read
    // controls or lists that exist only after the subclass has been built.
    item->refreshMarkers(row);
    return item;
}

} // namespace zunds
