/*
 * Supplies the form that the element panels share and ties tab keys and sidebar sections to the
 * makers of those panels. A derived panel builds its controls with the small builders here, places
 * them through row(), and later shows a selection by setting their values. Hiding a row takes it
 * out of the form altogether, so the full row order is remembered apart from the form, and a row
 * coming back finds its place from that memory. Pop-up pictures are drawn from SVG files for the
 * appearance in force at the time, so they have to be drawn again when it changes.
 */
#include "inspector/panels/ui/elementspanel.h"

#include "controls/ui/textfields.h"
#include "inspector/panels/ui/elementscardpanels.h"
#include "inspector/panels/ui/elementscontainerpanels.h"
#include "inspector/panels/ui/elementsiconpanels.h"
#include "inspector/panels/ui/elementslinkpanels.h"
#include "inspector/panels/ui/elementslistpanels.h"

#include "colours/colour.h"
#include "colours/colourhooks.h"
#include "colours/swatchcss.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/panels/layoutvalues.h"
#include "inspector/presetmenus.h"
#include "inspector/sidebarlabels.h"
#include "controls/controltheme.h"
#include "platform/supportpaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

namespace zunds {

namespace {

// The room between a label and its field.
constexpr int kLabelGap = 8;

} // namespace

// The registry is handed makers, not finished panels: each lambda builds its panel with the parent
// it is given, and that parent owns it. Tab keys are strings, so "4" here must match the text form
// of the tab's number.
void registerElementsPanels(PanelRegistry &r)
{
    r.addTabPanel(QStringLiteral("32"), [](QWidget *p) { return new ContainerPanel(p); });
    r.addSectionPanel(SidebarSection::HorizontalScroll, [](QWidget *p) { return new HorizontalScrollPanel(p); });
    r.addSectionPanel(SidebarSection::StackedArea, [](QWidget *p) { return new StackedPanel(p); });
    r.addTabPanel(QStringLiteral("4"), [](QWidget *p) { return new ButtonPanel(p); });
    r.addTabPanel(QStringLiteral("5"), [](QWidget *p) { return new SharePanel(p); });
    // Links and logos: the link kind picks the controls, whichever of the two tabs shows.
    r.addTabPanel(QStringLiteral("6"), [](QWidget *p) { return new LinkLogoPanel(p); });
    r.addTabPanel(QStringLiteral("7"), [](QWidget *p) { return new LinkLogoPanel(p); });
    r.addSectionPanel(SidebarSection::CodeLink, [](QWidget *p) { return new CodeLinkPanel(p); });
    r.addTabPanel(QStringLiteral("9"), [](QWidget *p) { return new IconPanel(p); });
    r.addTabPanel(QStringLiteral("33"), [](QWidget *p) { return new SvgIconPanel(p); });
    r.addTabPanel(QStringLiteral("12"), [](QWidget *p) { return new ListPanel(p); });
    r.addTabPanel(QStringLiteral("28"), [](QWidget *p) { return new NavBarPanel(p); });
    r.addTabPanel(QStringLiteral("29"), [](QWidget *p) { return new NavTogglePanel(p); });
    r.addTabPanel(QStringLiteral("13"), [](QWidget *p) { return new CardPanel(p); });
    r.addTabPanel(QStringLiteral("22"), [](QWidget *p) { return new AlertPanel(p); });
    r.addTabPanel(QStringLiteral("35"), [](QWidget *p) { return new ModalPanel(p); });
    r.addTabPanel(QStringLiteral("21"), [](QWidget *p) { return new DisqusPanel(p); });
    r.addTabPanel(QStringLiteral("23"), [](QWidget *p) { return new PulsePanel(p); });
    r.addTabPanel(QStringLiteral("24"), [](QWidget *p) { return new OctoberPanel(p); });
    r.addTabPanel(QStringLiteral("25"), [](QWidget *p) { return new CodeWidgetPanel(p); });
    r.addTabPanel(QStringLiteral("37"), [](QWidget *p) { return new MenuManagerNoticePanel(p); });
}

// Runs before the constructor of any derived panel, so m_form is there when they start adding
// rows.
ElementsPanel::ElementsPanel(QWidget *parent) : InspectorPanel(parent)
{
    m_form = new QFormLayout(this);
    m_form->setContentsMargins(12, 8, 12, 8);
    m_form->setHorizontalSpacing(0);
    m_form->setVerticalSpacing(6);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A field too wide to stand beside its label goes under it, so the
    // sidebar never squeezes a title or a segment's text.
    m_form->setRowWrapPolicy(QFormLayout::WrapLongRows);
}

// A selection without "additional", or with something other than a map there, gives an empty map.
// Lookups in it then yield invalid values instead of failing.
QVariantMap ElementsPanel::additionalOf(const QVariantMap &selection)
{
    return selection.value(QStringLiteral("additional")).toMap();
}

// Rows land at the end of the form in the order of the calls, so a panel's constructor fixes its
// layout from top to bottom.
QWidget *ElementsPanel::row(const QString &label, QWidget *widget)
{
    widget->setParent(this);
    // A row without a title (a check box, a button) takes the full width.
    if (label.isEmpty())
        m_form->addRow(widget);
    else
        m_form->addRow(inspectorText(label), widget);
    return widget;
}

bool ElementsPanel::event(QEvent *event)
{
    // Rows added since the form last laid out get their labels' gap.
    if (event->type() == QEvent::LayoutRequest)
        spaceLabels();
    return InspectorPanel::event(event);
}

// Goes over the whole form each time, as nothing marks which rows are new. Full-width rows have no
// label item and are passed over.
void ElementsPanel::spaceLabels()
{
    for (int r = 0; r < m_form->rowCount(); ++r) {
        QLayoutItem *item = m_form->itemAt(r, QFormLayout::LabelRole);
        QWidget *label = item ? item->widget() : nullptr;
        // The comparison matters: changing a margin asks for a new layout, which brings another
        // LayoutRequest back to event(). Writing only when the margin differs lets that second
        // round change nothing and the exchange end.
        if (label && label->contentsMargins() != QMargins(0, 0, kLabelGap, 0))
            label->setContentsMargins(0, 0, kLabelGap, 0);
    }
}

// Merges the rows now in the form into m_rowOrder without disturbing hidden ones, which only
// m_rowOrder still knows. With A, H, C known, H hidden and the form holding A, B, C, the new B
// goes in before C and gives A, H, B, C.
void ElementsPanel::noteRowOrder()
{
    // Rows added since the last look go where the form has them: before the
    // next row already known, or at the end.
    QList<QWidget *> present;
    // Asks for the field first and the spanning item second, so rows without a label are counted
    // too.
    for (int r = 0; r < m_form->rowCount(); ++r) {
        QLayoutItem *item = m_form->itemAt(r, QFormLayout::FieldRole);
        if (!item)
            item = m_form->itemAt(r, QFormLayout::SpanningRole);
        if (item && item->widget())
            present << item->widget();
    }
    for (int i = 0; i < present.size(); ++i) {
        QWidget *field = present.at(i);
        if (m_rowOrder.contains(field))
            continue;
        // The end of the list is the answer when no later row is known yet, as on the first call,
        // when the list is filled in the form's own order.
        qsizetype at = m_rowOrder.size();
        for (int j = i + 1; j < present.size(); ++j)
            if (const qsizetype known = m_rowOrder.indexOf(present.at(j)); known >= 0) {
                // The nearest known row below decides. Two new rows in front of the same neighbour
                // keep their order, since the second is inserted after the first has already moved
                // that neighbour down.
                at = known;
                break;
            }
        m_rowOrder.insert(at, field);
    }
}

// Works on direct rows of m_form, with `field` being the widget that was given to row(). Hiding or
// showing twice in a row is harmless to the bookkeeping: the second hide finds no row and the
// second show finds no hidden entry.
void ElementsPanel::showRow(QWidget *field, bool shown)
{
    // Has to come before a row is taken out, because afterwards the form no longer tells where it
    // stood.
    noteRowOrder();
    if (!shown) {
        int row = -1;
        QFormLayout::ItemRole role;
        m_form->getWidgetPosition(field, &row, &role);
        field->hide();
        // The field is not in the form, for instance because it was hidden before. Returning here
        // keeps the label stored the first time; going on would replace it with an empty entry.
        if (row < 0)
            return;
        // takeRow() leaves the widgets alive as children of the panel, where removeRow() would
        // delete them. The two layout items are handed over to the caller, hence the deletes
        // below.
        const QFormLayout::TakeRowResult taken = m_form->takeRow(row);
        HiddenRow hidden;
        if (taken.labelItem && taken.labelItem->widget()) {
            hidden.label = taken.labelItem->widget();
            hidden.label->hide();
        }
        delete taken.labelItem;
        delete taken.fieldItem;
        m_hiddenRows.insert(field, hidden);
        return;
    }
    const auto hidden = m_hiddenRows.constFind(field);
    if (hidden == m_hiddenRows.cend()) {
        field->show();
        return;
    }
    // The place in the form is the number of known rows ahead of this one that are not hidden.
    // With A, B, C, D known and B and C hidden, showing C counts A, skips B and stops at index 1,
    // between A and D. Entries whose widget has been destroyed are null and do not count.
    int index = 0;
    for (const QPointer<QWidget> &key : std::as_const(m_rowOrder)) {
        if (key == field)
            break;
        if (key && !m_hiddenRows.contains(key))
            ++index;
    }
    // Copied out first, since erasing the entry ends the life of what the iterator points to.
    QWidget *label = hidden->label;
    m_hiddenRows.erase(hidden);
    // The label is null for a full-width row, and also if the label was destroyed while the row
    // was out of the form.
    if (label) {
        m_form->insertRow(index, label, field);
        label->show();
    } else {
        m_form->insertRow(index, field);
    }
    field->show();
}

// Builds the row and its reporting in one go. A click on "Fill" selects tag 1, selectedClass()
// then reads "btn-block", and that class goes into the call.
appSegmentedControl *ElementsPanel::widthSegments(const QString &objectName)
{
    // Dynamic or filling the width: the common width setter.
    appSegmentedControl *width = segments({QStringLiteral("Dynamic"), QStringLiteral("Fill")},
                                          {QStringLiteral("none"), QStringLiteral("btn-block")});
    width->setObjectName(objectName);
    row(QStringLiteral("Width"), width);
    connect(width, &appSegmentedControl::activated, this,
            [this, width] { send(objectWidthCall(selectedClass(width))); });
    return width;
}

// The box is not in any row yet; the caller places it with row() or in a layout of its own.
QCheckBox *ElementsPanel::check(const QString &title)
{
    auto *box = new QCheckBox(inspectorText(title), this);
    return box;
}

// Tags equal positions, so a tag read back can serve as an index into `labels`. `classes` may be
// shorter than `labels`; the segments beyond its end are given no class.
appSegmentedControl *ElementsPanel::segments(const QStringList &labels, const QStringList &classes)
{
    auto *control = new appSegmentedControl(this);
    control->setSegmentCount(int(labels.size()));
    for (int i = 0; i < labels.size(); ++i) {
        control->setLabel(i, inspectorText(labels.at(i)));
        control->setTag(i, i);
        if (i < classes.size())
            control->setClassName(i, classes.at(i));
    }
    control->setMinimumHeight(24);
    return control;
}

// An outlet without a preset menu gives an empty pop-up, not a null one.
QComboBox *ElementsPanel::presetPopup(const QString &outlet)
{
    auto *popup = new QComboBox(this);
    // Set before showPresetPictures(), which finds the menu again by this name.
    popup->setObjectName(outlet);
    if (const PresetMenu *menu = presetMenu(outlet)) {
        for (int i = 0; i < menu->items.size(); ++i)
            popup->addItem(menu->items.at(i).title([](const QString &key) { return inspectorText(key); }), i);
    }
    showPresetPictures(popup);
    return popup;
}

namespace {

// A preset item's picture as drawn (black on clear), from the program's
// images or the layer tree's icons; null when there is none.
QImage presetItemPicture(const QString &name, int size, qreal scale)
{
    // Folders are tried in order and the first file that loads wins. A missing or unreadable file
    // in the first folder still leaves the second one its chance.
    for (const char *folder : {"/images/", "/icons/layer-tree/"}) {
        const QString path = resourceRootPath() + QLatin1String(folder) + name + QStringLiteral(".svg");
        if (!QFileInfo::exists(path))
            continue;
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            continue;
        // Made in device pixels: 16 points at a scale of 2 give an image of 32 by 32.
        QImage image(QSize(size, size) * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
        painter.end();
        // Set after the drawing is finished, so the painter above worked in plain pixels and its
        // rectangle covered the whole image.
        image.setDevicePixelRatio(scale);
        return image;
    }
    return {};
}

} // namespace

namespace {

// A picture drawn in the text colour of the appearance.
void tintPicture(QImage &picture, bool dark)
{
    // SourceIn takes the colour from the fill and the coverage from the picture, so clear pixels
    // stay clear and soft edges stay soft. A half-covered pixel in the dark appearance ends up
    // with an alpha of about 115, half of 230.
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, picture.width(), picture.height()),
                     dark ? QColor(255, 255, 255, 230) : QColor(0, 0, 0, 220));
}

} // namespace

// The colour is fixed when the icon is made. After a change of appearance the caller has to ask
// for a new icon.
QIcon tintedPicture(const QString &name)
{
    QImage picture = name.isEmpty() ? QImage() : presetItemPicture(name, 16, qApp ? qApp->devicePixelRatio() : 1.0);
    if (picture.isNull())
        return {};
    tintPicture(picture, appDarkMode());
    return QIcon(QPixmap::fromImage(picture));
}

// Works in two passes: first the rows that name their own picture, then the rows that match the
// preset menu by position. It can be called again on the same pop-up at any time, as it only
// replaces icons.
void showPresetPictures(QComboBox *popup)
{
    if (!popup)
        return;
    const bool dark = appDarkMode();
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    // Items added after a preset menu's own (the WordPress custom data items) name theirs.
    for (int row = 0; row < popup->count(); ++row) {
        const QIcon picture = tintedPicture(popup->itemData(row, kMenuPictureRole).toString());
        if (!picture.isNull())
            popup->setItemIcon(row, picture);
    }
    const PresetMenu *menu = presetMenu(popup->objectName());
    if (!menu)
        return;
    // Separators of the pop-up stand for no item of the menu.
    for (int row = 0, i = 0; row < popup->count() && i < menu->items.size(); ++row) {
        // QComboBox marks its separators with this text. Skipping them without advancing i keeps
        // rows and items in step: in a pop-up of item, separator, item, row 2 belongs to menu item
        // 1.
        if (popup->itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
            continue;
        // i moves on before the picture is looked at, so an item without a picture still uses up
        // its row.
        const PresetItem &item = menu->items.at(i++);
        if (item.image.isEmpty())
            continue;
        // Always from the picture as drawn, so repeated theme changes never
        // invert an inverted picture.
        QImage picture = presetItemPicture(item.image, 16, scale);
        if (picture.isNull())
            continue;
        // Template images lose their own colours in both appearances. Others keep them in the
        // light one and have them inverted in the dark one; InvertRgb leaves the alpha channel
        // alone, so the background stays clear.
        if (item.templateImage) {
            tintPicture(picture, dark);
        } else if (dark) {
            picture.invertPixels(QImage::InvertRgb);
        }
        popup->setItemIcon(row, QIcon(QPixmap::fromImage(picture)));
    }
}

QLineEdit *ElementsPanel::field(const QString &placeholder)
{
    auto *edit = new QLineEdit(this);
    if (!placeholder.isEmpty())
        setFittingPlaceholder(edit, inspectorText(placeholder));
    return edit;
}

// The returned pointers are for wiring and filling only; the widgets belong to the panel through
// the row widget.
ElementsPanel::CountRow ElementsPanel::countRow(const QString &label, const QString &fieldName, const QString &setName)
{
    CountRow built;
    built.row = new QWidget(this);
    auto *layout = new QHBoxLayout(built.row);
    layout->setContentsMargins(0, 0, 0, 0);
    built.field = field();
    built.field->setObjectName(fieldName);
    built.field->setParent(built.row);
    layout->addWidget(built.field, 1);
    built.set = new QPushButton(inspectorText(QStringLiteral("Set")), built.row);
    built.set->setObjectName(setName);
    // An explicit hide() outlasts the showing of the parent, so the button stays away until the
    // panel calls show() on it.
    built.set->hide();
    layout->addWidget(built.set);
    row(label, built.row);
    return built;
}

// The class type and side are in place before awakeFromNib() runs, so its set-up can already use
// them.
colorPickerWell *ElementsPanel::colourWell(const QString &classType, const QString &side)
{
    auto *well = new colorPickerWell(this);
    well->classType = classType;
    well->feskAttr = side;
    well->awakeFromNib();
    return well;
}

// Builds the property name from the tag, as in "class_1" for tag 1. A segment without a class has
// no such property and gives an empty string.
QString ElementsPanel::selectedClass(const appSegmentedControl *control)
{
    return control->property(QStringLiteral("class_%1").arg(control->selectedTag()).toUtf8().constData()).toString();
}

// A value that does not parse as a colour shows as clear, so the well never keeps the colour of
// the previous selection.
void ElementsPanel::showColour(colorPickerWell *well, const QString &css)
{
    const QColor colour = colourHooks().colourFromCSSValue(css);
    well->globalSwatchID = getGlobalSwatchID(css);
    well->setColor(colour.isValid() ? Colour::fromQColor(colour) : Colour::clear());
}

} // namespace zunds
