/*
 * Shows the installed themes as tiles in a grid and lets the user edit, duplicate, delete, create
 * or drop in themes. The manager holds two pages in a stack: the grid, rebuilt whenever the theme
 * library reports a change, and an editor that works on its own copy of one theme. In the editor
 * each rule appears twice, as a table row and as a control below it, and both write to the same
 * rule list, so a change in one has to be carried to the other without setting off a second edit.
 * Accepted edits are written to the theme file at once, after which the library is reloaded and
 * themeSaved is emitted. The library is looked up again by ID after a reload, and pointers into it
 * are not kept.
 */
#include "site/themes/ui/thememanager.h"

#include "classes/classeditormodel.h"
#include "classes/ui/csspropertyitems.h"
#include "colours/ui/colorpickerwell.h"
#include "model/project/projectstate.h"
#include "model/objecthelpers.h"
#include "platform/prompter.h"
#include "site/sitelog.h"
#include "site/themes/themefile.h"
#include "site/themes/themelibrary.h"
#include "site/themes/ui/thememenu.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zunds {

namespace {

// The order matches the header labels of the rule table, and the values are used directly as its
// column numbers 0, 1 and 2.
enum RuleColumn
{
    SelectorColumn,
    PropertyColumn,
    ValueColumn,
};

// Prefers the theme's own thumbnail, scaled to fit 160 by 100 without distortion. When there is
// none, or its bytes do not decode as a picture, the tile is drawn from the theme's colours at the
// same size.
QIcon themeTileIcon(const SiteTheme &theme)
{
    if (const std::optional<QByteArray> bytes = readSiteThemeThumbnail(theme)) {
        QPixmap picture;
        if (picture.loadFromData(*bytes))
            return QIcon(picture.scaled(160, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return themeSwatchIcon(theme, QSize(160, 100));
}

// One above the highest numeric ID, so gaps are not filled. An ID that is not a number counts as
// 0: "1", "7" and "abc" give "8", and an empty palette gives "1".
QString nextSwatchID(const QVariantList &palette)
{
    int highest = 0;
    for (const QVariant &entry : palette)
        highest = qMax(highest, entry.toMap().value(QStringLiteral("swatchID")).toString().toInt());
    return QString::number(highest + 1);
}

// The rule's declaration is stored under this class and read back by the same name, so both uses
// must agree.
const QString kRuleClassName = QStringLiteral("zunds-theme-rule");

} // namespace

// The store behind the rule's control: one class in memory, nothing sent to
// a canvas or marked unsaved (the theme file is what is saved).
class ThemeRuleClassHost : public ClassStoreHost
{
public:
    QString activeProjectID() const override { return QStringLiteral("THEMERULE"); }
    // The store and model work on members of this host through these pointers, so the host has to
    // outlive them both.
    ClassRecordList *classRecords() override { return &m_records; }
    ProjectState *projectState() override { return &m_state; }
    QVariantMap *renderedProjCSS() override { return &m_rendered; }
    // No other project's classes can be looked up from here; there is only the one class above.
    std::optional<ClassRecordList> projectClassRecords(const QString &) override { return std::nullopt; }
    void executeJS(const QString &) override {}
    void executeJS(const QString &, const QVariantMap &) override {}
    void executeCodePageJS(const QString &) override {}
    void setProjectStateUnsaved() override {}
    int activeBreakpoint() const override { return 1; }
    bool activePageIsCodePage() const override { return false; }
    QString selectedPageID() const override { return {}; }
    QStringList selectionClassNames() const override { return {}; }
    bool callBackAlert(const QString &, const QString &, const QString &, const QString &) override { return false; }

private:
    ClassRecordList m_records;
    ProjectState m_state;
    QVariantMap m_rendered;
};

// --- one rule of the list ---

struct themeRuleItem::Declaration
{
    // The order matters: the store is built on the host and the model on the store. Members are
    // destroyed in reverse, so each goes before the one it refers to.
    ThemeRuleClassHost host;
    ClassStore store{host};
    ClassEditorModel model{store};
};

// Turns the rule into a small stylesheet, loads that into a private class store, and asks the
// model for the row of the rule's property. If there is such a row its class editor control is
// used, otherwise a plain text field. Either way an edit leaves as valueEdited with the rule's ID;
// the item does not change the theme itself.
themeRuleItem::themeRuleItem(const SiteThemeRule &rule, bool editable, QWidget *parent)
    : QWidget(parent), m_ruleID(rule.id), m_property(rule.property), m_declaration(std::make_unique<Declaration>())
{
    // The rule's id is the item's name, as the list's callers find it.
    setObjectName(rule.id);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("themeRuleTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setText(QStringLiteral("%1 · %2").arg(rule.selector.isEmpty() ? tr("The themed page") : rule.selector,
                                               rule.property));
    column->addWidget(title);

    m_loading = true;
    // Property "color" with value "red" gives ".zunds-theme-rule{color:red;}". Without a value the
    // block is left empty rather than holding a declaration such as "color:;".
    const QString declaration =
        rule.value.isEmpty() ? QString() : rule.property + QLatin1Char(':') + rule.value + QLatin1Char(';');
    m_declaration->store.generateClassDataArray(
        {QLatin1Char('.') + kRuleClassName + QLatin1Char('{') + declaration + QLatin1Char('}'), {}, {}, {}});
    m_declaration->model.populateClassData(kRuleClassName);
    m_loading = false;
    // A null row means the model knows no such property, and the code falls through to the text
    // field further down.
    if (const CSSPropertyRow *row = m_declaration->model.row(rule.property)) {
        m_item = makeCSSPropertyItem(*row, m_declaration->model, this);
        m_item->setEnabled(editable);
        column->addWidget(m_item);
        // Connected after the first load, so filling the model does not count as an edit. The
        // model reports rows by property name, and only changes to this rule's own property are
        // passed on.
        connect(&m_declaration->model, &ClassEditorModel::rowChanged, this, [this](const QString &property) {
            const CSSPropertyRow *changed = m_declaration->model.row(property);
            if (m_loading || property != m_property || !changed)
                return;
            // The model keeps the important flag apart from the value, while a theme rule holds
            // both in one text: "red" with the flag set becomes "red !important". An empty value
            // stays empty, so clearing the control does not leave a lone "!important".
            Q_EMIT valueEdited(m_ruleID, changed->value.isEmpty() || !changed->important
                                             ? changed->value
                                             : changed->value + QStringLiteral(" !important"));
        });
        return;
    }
    // A property the class editor has no control for: its value as text.
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("CSS Rule"), this));
    m_free = new QLineEdit(rule.value, this);
    m_free->setObjectName(QStringLiteral("themeFreeRuleField"));
    m_free->setEnabled(editable);
    row->addWidget(m_free, 1);
    column->addLayout(row);
    // The signal comes on Return and again when the field loses focus. The modified flag lets
    // through only text the user really changed, and it is reset before emitting so that the
    // second signal finds nothing to report.
    connect(m_free, &QLineEdit::editingFinished, this, [this] {
        if (m_free->isModified()) {
            m_free->setModified(false);
            Q_EMIT valueEdited(m_ruleID, m_free->text().trimmed());
        }
    });
}

// As a child widget the control would otherwise be deleted by the QWidget destructor, which runs
// after m_declaration and its model are already gone. Deleting it here also takes it out of the
// child list, so it is not deleted twice.
themeRuleItem::~themeRuleItem()
{
    // The control edits through the model: it goes first.
    delete m_item;
}

CSSPropertyItem *themeRuleItem::propertyItem() const
{
    return m_item;
}

// --- the editor ---

themeManagerEditor::themeManagerEditor(ThemeManagerHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("themeManagerEditor"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_id = new QLabel(this);
    m_id->setObjectName(QStringLiteral("themeIDLabel"));
    m_id->setTextFormat(Qt::PlainText);
    m_id->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("themeNameField"));
    m_author = new QLineEdit(this);
    m_author->setObjectName(QStringLiteral("themeAuthorField"));
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("themeDescriptionField"));
    m_style = new QLineEdit(this);
    m_style->setObjectName(QStringLiteral("themeStyleField"));
    m_style->setPlaceholderText(tr("Light or Dark"));
    form->addRow(tr("Identifier"), m_id);
    form->addRow(tr("Name"), m_name);
    form->addRow(tr("Author"), m_author);
    form->addRow(tr("Description"), m_description);
    form->addRow(tr("Style"), m_style);
    // Any one of the four fields triggers a read of all four, so text in the others is picked up
    // by the same save.
    for (QLineEdit *field : {m_name, m_author, m_description, m_style})
        connect(field, &QLineEdit::editingFinished, this, &themeManagerEditor::updateThemeData);

    // The thumbnail takes a PNG or JPEG dropped on it, or one chosen with a
    // click on it or on the button.
    m_thumb = new appDropImageView(this);
    m_thumb->setObjectName(QStringLiteral("themeThumbnail"));
    m_thumb->setFixedSize(160, 100);
    m_thumb->setFrameShape(QFrame::StyledPanel);
    // The editor sets the picture itself, in populate, once didSelectImage has accepted what it
    // was given.
    m_thumb->updatesImageAutomatically = false;
    m_thumb->delegate = this;
    m_thumbButton = new QPushButton(tr("Choose Image…"), this);
    m_thumbButton->setObjectName(QStringLiteral("themeThumbnailButton"));
    connect(m_thumbButton, &QPushButton::clicked, this, &themeManagerEditor::chooseThumbnail);
    auto *thumbRow = new QHBoxLayout;
    thumbRow->addWidget(m_thumb);
    thumbRow->addWidget(m_thumbButton);
    thumbRow->addStretch(1);
    form->addRow(tr("Thumbnail"), thumbRow);

    m_palette = new QLabel(this);
    m_palette->setObjectName(QStringLiteral("themePaletteStrip"));
    m_paletteWell = new colorPickerWell(this);
    m_paletteWell->setObjectName(QStringLiteral("themePaletteWell"));
    m_paletteWell->themePaletteMode = true;
    m_paletteWell->awakeFromNib();
    m_paletteWell->setToolTip(tr("The theme's colours: choose one for the selected rules, or edit them"));
    auto *addColour = new QPushButton(tr("Add Colour"), this);
    addColour->setObjectName(QStringLiteral("themeAddColourButton"));
    // The new colour starts as mid grey, given in both notations: hex 80 is 128. It is added to a
    // copy of the palette, which then takes the normal route through setThemeColourPalette, with
    // its checks and its save.
    connect(addColour, &QPushButton::clicked, this, [this] {
        QVariantList palette = m_theme.palette;
        palette << QVariantMap{{QStringLiteral("swatchID"), nextSwatchID(palette)},
                               {QStringLiteral("hexValue"), QStringLiteral("#808080")},
                               {QStringLiteral("rgbaValue"), QStringLiteral("rgba(128,128,128,1.0)")},
                               {QStringLiteral("swatchName"), QString()},
                               {QStringLiteral("colorSetID"), QString()},
                               {QStringLiteral("nameLocked"), 0}};
        setThemeColourPalette(palette);
    });
    // A theme colour chosen for the selected rules goes in as its variable.
    connect(m_paletteWell, &colorPickerWell::action, this, [this](colorPickerWell *well) {
        const QString value = well->cssValue();
        if (readOnly() || value.isEmpty())
            return;
        // Whole rows are selected, so each selected row yields an item for every cell. The loop
        // reduces them to distinct row numbers, which also stay usable after fillRuleTable has
        // replaced the items.
        const QList<QTableWidgetItem *> selected = m_rules->selectedItems();
        QList<int> rows;
        for (QTableWidgetItem *item : selected)
            if (!rows.contains(item->row()))
                rows << item->row();
        for (int row : rows)
            if (row < m_theme.rules.size())
                m_theme.rules[row].value = value;
        // With no row selected, choosing a colour changes nothing and writes no file. Otherwise
        // the table is refilled before saving, which also rebuilds the controls below it.
        if (!rows.isEmpty()) {
            fillRuleTable();
            save();
        }
    });
    auto *paletteRow = new QHBoxLayout;
    paletteRow->addWidget(m_palette);
    paletteRow->addWidget(m_paletteWell);
    paletteRow->addWidget(addColour);
    paletteRow->addStretch(1);
    form->addRow(tr("Colours"), paletteRow);
    column->addLayout(form);

    m_rules = new QTableWidget(0, 3, this);
    m_rules->setObjectName(QStringLiteral("themeRuleTable"));
    m_rules->setHorizontalHeaderLabels({tr("Selector"), tr("Property"), tr("Value")});
    m_rules->horizontalHeader()->setStretchLastSection(true);
    m_rules->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This signal is also sent when code fills a cell, not just when the user types. That is why
    // the fill methods raise m_filling, which ruleEdited checks first.
    connect(m_rules, &QTableWidget::cellChanged, this, &themeManagerEditor::ruleEdited);
    connect(m_rules, &QTableWidget::currentCellChanged, this, &themeManagerEditor::showCurrentRuleItem);
    column->addWidget(m_rules, 1);

    // Every rule's control, in rule order.
    m_ruleScroll = new QScrollArea(this);
    m_ruleScroll->setObjectName(QStringLiteral("themeRuleItems"));
    m_ruleScroll->setWidgetResizable(true);
    m_ruleList = new QWidget(m_ruleScroll);
    auto *listColumn = new QVBoxLayout(m_ruleList);
    listColumn->setContentsMargins(4, 0, 4, 0);
    // The stretch stays the last entry of the layout and keeps the items at the top. Code that
    // adds items inserts them before it, at count() - 1.
    listColumn->addStretch(1);
    m_ruleScroll->setWidget(m_ruleList);
    column->addWidget(m_ruleScroll, 1);
    auto *ruleButtons = new QHBoxLayout;
    m_addRule = new QPushButton(tr("Add CSS Rule"), this);
    m_addRule->setObjectName(QStringLiteral("themeAddRuleButton"));
    m_removeRule = new QPushButton(tr("Remove"), this);
    m_removeRule->setObjectName(QStringLiteral("themeRemoveRuleButton"));
    connect(m_addRule, &QPushButton::clicked, this, &themeManagerEditor::addRule);
    connect(m_removeRule, &QPushButton::clicked, this, &themeManagerEditor::removeSelectedRules);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("themeEditorError"));
    // It quotes what was typed and file names: as text.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    ruleButtons->addWidget(m_error, 1);
    ruleButtons->addWidget(m_addRule);
    ruleButtons->addWidget(m_removeRule);
    column->addLayout(ruleButtons);
}

themeManagerEditor::~themeManagerEditor() = default;

// Takes a copy, so a later reload of the library cannot pull the theme away from under the editor.
// The thumbnail's bytes are held beside it because each save writes them out again together with
// the theme.
void themeManagerEditor::editTheme(const SiteTheme &theme)
{
    m_theme = theme;
    m_thumbnail = readSiteThemeThumbnail(theme).value_or(QByteArray());
    populate();
}

// Puts the whole of m_theme into the widgets, replacing what they showed. It also resets the error
// line, so callers that save as well must call this first or a save error would be wiped.
void themeManagerEditor::populate()
{
    // While this is set, updateThemeData and ruleEdited return at once, so filling the widgets is
    // not taken for typing.
    m_filling = true;
    m_id->setText(m_theme.id);
    m_name->setText(m_theme.name);
    m_author->setText(m_theme.author);
    m_description->setText(m_theme.description);
    m_style->setText(m_theme.style);
    QPixmap picture;
    // A missing or undecodable thumbnail clears the view, so the picture of the theme edited
    // before does not linger.
    if (!m_thumbnail.isEmpty() && picture.loadFromData(m_thumbnail))
        m_thumb->setPixmap(picture.scaled(m_thumb->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_thumb->clear();
    const bool editable = !readOnly();
    for (QWidget *control : std::initializer_list<QWidget *>{m_name, m_author, m_description, m_style, m_thumb,
                                                             m_thumbButton, m_addRule, m_removeRule, m_paletteWell})
        control->setEnabled(editable);
    // A theme that can't be changed still shows its rules and lets them be selected; only the cell
    // editors are turned off.
    m_rules->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    m_error->setText(editable ? QString() : tr("Themes that ship with Zunds can't be changed: duplicate one to edit it."));
    fillPalette();
    fillRuleTable();
    m_filling = false;
}

void themeManagerEditor::fillPalette()
{
    m_palette->setPixmap(themeSwatchIcon(m_theme, QSize(120, 18)).pixmap(QSize(120, 18)));
}

// Rebuilds every row from m_theme.rules and then every control below, so table row n, rule n and
// item n match again. The table owns the cell items and deletes those that are replaced.
void themeManagerEditor::fillRuleTable()
{
    // populate calls this with the flag already raised. Restoring the earlier value instead of
    // clearing it keeps populate's guard up until populate is done.
    const bool filling = m_filling;
    m_filling = true;
    m_rules->setRowCount(int(m_theme.rules.size()));
    for (int row = 0; row < m_theme.rules.size(); ++row) {
        const SiteThemeRule &rule = m_theme.rules.at(row);
        m_rules->setItem(row, SelectorColumn, new QTableWidgetItem(rule.selector));
        m_rules->setItem(row, PropertyColumn, new QTableWidgetItem(rule.property));
        m_rules->setItem(row, ValueColumn, new QTableWidgetItem(rule.value));
    }
    m_filling = filling;
    fillRuleItems();
}

// Takes over one cell the user has changed. The edit is tried on a copy of the rule, so a refused
// one leaves the stored rule as it was.
void themeManagerEditor::ruleEdited(int row, int column)
{
    if (m_filling || readOnly() || row < 0 || row >= m_theme.rules.size())
        return;
    SiteThemeRule edited = m_theme.rules.at(row);
    const QString text = m_rules->item(row, column)->text().trimmed();
    if (column == SelectorColumn)
        edited.selector = text;
    else if (column == PropertyColumn)
        edited.property = text.toLower();
    else
        edited.value = text;
    // A rule is kept only while it stays inside its block.
    const QString problem = themeRuleProblem(edited);
    // A problem normally refuses the edit. The exception is a rule whose value is still empty
    // while its selector or property is being typed: for a new rule, "h1" entered as the selector
    // is kept although the rule is not complete. Once a value is typed, the whole rule has to
    // pass.
    if (!problem.isEmpty() && !(edited.value.isEmpty() && column != ValueColumn)) {
        m_error->setText(tr("Not applied: %1.").arg(problem));
        // The cell still shows the refused text, so the table is filled again from the stored
        // rules.
        fillRuleTable();
        return;
    }
    // Cleared before saving, so that an error set by save stays visible.
    m_error->clear();
    m_theme.rules[row] = edited;
    // An incomplete rule is only kept in memory, so there is nothing to write yet.
    if (problem.isEmpty())
        save();
    // The control was built for the old property and value, so this one row's item is made anew.
    fillRuleItem(row);
}

// Returns the items in layout order, which is rule order, so an index here is also a table row.
// The stretch has no widget, so the cast gives null and it is left out.
QList<themeRuleItem *> themeManagerEditor::ruleItems() const
{
    QList<themeRuleItem *> items;
    for (int i = 0; i < m_ruleList->layout()->count(); ++i)
        if (auto *item = qobject_cast<themeRuleItem *>(m_ruleList->layout()->itemAt(i)->widget()))
            items << item;
    return items;
}

// Throws away all rule items and builds one for each rule.
void themeManagerEditor::fillRuleItems()
{
    for (themeRuleItem *item : ruleItems()) {
        // One of them may be what led here.
        item->hide();
        // Removal from the layout takes effect at once while deletion waits for the event loop.
        // Without it ruleItems would still count the old items and the row numbers would no longer
        // match.
        m_ruleList->layout()->removeWidget(item);
        item->deleteLater();
    }
    auto *list = static_cast<QVBoxLayout *>(m_ruleList->layout());
    for (const SiteThemeRule &rule : std::as_const(m_theme.rules)) {
        auto *item = new themeRuleItem(rule, !readOnly(), m_ruleList);
        connect(item, &themeRuleItem::valueEdited, this, &themeManagerEditor::ruleValueEdited);
        // The stretch is last, so with only the stretch present count() is 1 and the first item
        // goes in at 0, the next at 1, and so on.
        list->insertWidget(list->count() - 1, item);
    }
}

// Replaces the item of a single row and leaves the others alone, so they keep their state. A row
// without an item or a rule is ignored.
void themeManagerEditor::fillRuleItem(int row)
{
    const QList<themeRuleItem *> items = ruleItems();
    if (row < 0 || row >= items.size() || row >= m_theme.rules.size())
        return;
    themeRuleItem *old = items.at(row);
    auto *made = new themeRuleItem(m_theme.rules.at(row), !readOnly(), m_ruleList);
    connect(made, &themeRuleItem::valueEdited, this, &themeManagerEditor::ruleValueEdited);
    auto *list = static_cast<QVBoxLayout *>(m_ruleList->layout());
    // The new item goes in at the old one's position, which pushes the old one down by one.
    // Removing the old one then leaves the new item at the same row number.
    list->insertWidget(list->indexOf(old), made);
    old->hide();
    list->removeWidget(old);
    old->deleteLater();
    // The new item may differ in height from the old one, so the current rule is brought into view
    // again.
    showCurrentRuleItem();
}

// The list follows the table: the current rule's item is scrolled to.
void themeManagerEditor::showCurrentRuleItem()
{
    const QList<themeRuleItem *> items = ruleItems();
    const int row = m_rules->currentRow();
    if (row >= 0 && row < items.size())
        m_ruleScroll->ensureWidgetVisible(items.at(row));
}

CSSPropertyItem *themeManagerEditor::ruleItem() const
{
    const QList<themeRuleItem *> items = ruleItems();
    const int row = m_rules->currentRow();
    return row >= 0 && row < items.size() ? items.at(row)->propertyItem() : nullptr;
}

// Takes over a value from a rule's control. The rule is looked up by its ID rather than by row,
// and an unchanged value stops here, without a file being written.
void themeManagerEditor::ruleValueEdited(const QString &ruleID, const QString &value)
{
    if (readOnly())
        return;
    const auto found = std::find_if(m_theme.rules.begin(), m_theme.rules.end(),
                                    [&](const SiteThemeRule &rule) { return rule.id == ruleID; });
    if (found == m_theme.rules.end() || found->value == value)
        return;
    SiteThemeRule edited = *found;
    edited.value = value;
    const QString problem = themeRuleProblem(edited);
    // Clearing a control is allowed even if the check objects to an empty value. The rule then
    // stays in the editor without one, and save decides whether it goes into the file.
    if (!problem.isEmpty() && !value.isEmpty()) {
        m_error->setText(tr("Not applied: %1.").arg(problem));
        return;
    }
    m_error->clear();
    *found = edited;
    const int row = int(found - m_theme.rules.begin());
    // Only the one cell is updated. Rebuilding the list here would replace the very control the
    // user is working in. The flag keeps setText from coming back through ruleEdited.
    if (QTableWidgetItem *cell = m_rules->item(row, ValueColumn)) {
        const bool filling = m_filling;
        m_filling = true;
        cell->setText(value);
        m_filling = filling;
    }
    save();
}

// Appends a rule for "color" with no selector and no value, and selects it for typing. Nothing is
// saved at this point.
void themeManagerEditor::addRule()
{
    if (readOnly())
        return;
    QStringList ids;
    for (const SiteThemeRule &rule : std::as_const(m_theme.rules))
        ids << rule.id;
    QString id;
    // Counting starts after the number of rules and skips IDs in use. With "r1" and "r3" left
    // after a removal, it starts at "r3", finds it taken and settles on "r4".
    for (int n = int(m_theme.rules.size()) + 1;; ++n) {
        id = QStringLiteral("r%1").arg(n);
        if (!ids.contains(id))
            break;
    }
    // Written once it has a value.
    m_theme.rules << SiteThemeRule{id, QString(), QStringLiteral("color"), QString()};
    fillRuleTable();
    // Done after the refill, because making the row current also scrolls to its item, which has to
    // exist by then.
    m_rules->setCurrentCell(int(m_theme.rules.size()) - 1, SelectorColumn);
}

void themeManagerEditor::removeSelectedRules()
{
    if (readOnly())
        return;
    QList<int> rows;
    for (QTableWidgetItem *item : m_rules->selectedItems())
        if (!rows.contains(item->row()))
            rows << item->row();
    // Removing from the highest row down keeps the remaining numbers valid: for rows 1 and 3,
    // taking out 1 first would move the old row 3 to 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        if (row < m_theme.rules.size())
            m_theme.rules.removeAt(row);
    fillRuleTable();
    if (!rows.isEmpty())
        save();
}

// The host supplies the file dialog as a function that may be unset. No path in return means no
// file was chosen, and the thumbnail stays.
void themeManagerEditor::chooseThumbnail()
{
    if (readOnly() || !m_host.chooseThumbnailFile)
        return;
    const std::optional<QString> path = m_host.chooseThumbnailFile();
    if (path)
        useThumbnailFile(*path);
}

// Called by the thumbnail view when it receives a picture. If a file is known its own bytes are
// used, so a JPEG is not encoded a second time; a bare image is encoded here.
void themeManagerEditor::didSelectImage(appDropImageView *, const QImage &image, const std::optional<QUrl> &fileURL)
{
    if (readOnly())
        return;
    if (fileURL) {
        useThumbnailFile(fileURL->toLocalFile());
        return;
    }
    // Picture data without a file is kept as a PNG.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Nothing is changed until the encoding has worked, so a null image or a failed write leaves
    // the present thumbnail in place.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return;
    m_thumbnail = bytes;
    m_theme.thumbnail = QStringLiteral("thumbnail.png");
    populate();
    save();
}

// Reads and checks the file before touching the theme; on either error the old thumbnail stays and
// the reason is shown.
void themeManagerEditor::useThumbnailFile(const QString &chosen)
{
    const std::optional<QString> path = chosen;
    QFile file(*path);
    // The size is compared before reading, so an oversized file is never loaded into memory. A
    // file that does not exist has size 0 and is caught by the failing open.
    if (file.size() > kMaxThemeThumbnailBytes || !file.open(QIODevice::ReadOnly)) {
        m_error->setText(tr("%1 can't be used: it is larger than 8 MB or can't be read.").arg(QFileInfo(*path).fileName()));
        return;
    }
    const QByteArray bytes = file.readAll();
    QPixmap picture;
    // Decoding serves only as a test. What is kept is the file's original bytes, not the decoded
    // picture.
    if (!picture.loadFromData(bytes)) {
        m_error->setText(tr("%1 is not an image.").arg(QFileInfo(*path).fileName()));
        return;
    }
    m_thumbnail = bytes;
    // Only the extension of the chosen file survives: "Photo.JPG" is recorded as "thumbnail.jpg".
    m_theme.thumbnail = QStringLiteral("thumbnail.") + QFileInfo(*path).suffix().toLower();
    // populate must come before save, since it resets the error line that save may set.
    populate();
    save();
}

// Entries that fail the swatch check are dropped without a message. If none is left the default
// palette takes their place, so the theme does not end up without colours. Saving goes through
// updateThemeData, which also stores the text now in the fields.
void themeManagerEditor::setThemeColourPalette(const QVariantList &palette)
{
    if (readOnly())
        return;
    QVariantList kept;
    for (const QVariant &entry : palette)
        if (themeSwatchProblem(entry.toMap()).isEmpty())
            kept << entry;
    m_theme.palette = kept.isEmpty() ? defaultThemePalette() : kept;
    fillPalette();
    updateThemeData();
}

void themeManagerEditor::updateThemeData()
{
    // The ID is empty until a theme has been given to the editor, and then there is no file to
    // write to.
    if (m_filling || readOnly() || m_theme.id.isEmpty())
        return;
    // A theme always gets a name: if the field is blank or holds only spaces, the ID is used
    // instead.
    m_theme.name = m_name->text().trimmed().isEmpty() ? m_theme.id : m_name->text().trimmed();
    m_theme.author = m_author->text();
    m_theme.description = m_description->text();
    m_theme.style = m_style->text();
    save();
}

// Writes the theme with its thumbnail, reloads the library and announces the save. On failure it
// shows and logs the reason and returns false; the edits remain in m_theme, so the next save tries
// them again.
bool themeManagerEditor::save()
{
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    const QString path = library.writableThemePath(m_theme.id);
    // A rule still being typed (no value yet) stays in the table, not in the file.
    SiteTheme written = m_theme;
    // Filtered on the copy only. Taking the rules out of m_theme would make unfinished rows vanish
    // from the table and shift the row numbers.
    written.rules.removeIf([](const SiteThemeRule &rule) { return !themeRuleProblem(rule).isEmpty(); });
    QString error;
    if (!writeSiteThemeFile(written, m_thumbnail, path, &error)) {
        m_error->setText(tr("The theme could not be saved: %1").arg(error));
        qCWarning(lcSite).noquote() << "Theme not saved:" << error;
        return false;
    }
    // Set only after a successful write, so the path names a file that was really written.
    m_theme.path = path;
    library.loadAllSiteThemes();
    Q_EMIT themeSaved(m_theme.id);
    return true;
}

// --- the manager ---

themeManager::themeManager(ThemeManagerHost host, QWidget *parent) : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("themeManager"));
    // Without this Qt would not deliver the drag and drop events handled at the end.
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);

    // The pages are found by index elsewhere: the grid is added first and is 0, the editor is 1.
    auto *gridPage = new QWidget(m_stack);
    auto *gridColumn = new QVBoxLayout(gridPage);
    m_grid = new QListWidget(gridPage);
    m_grid->setObjectName(QStringLiteral("themeGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(160, 100));
    m_grid->setGridSize(QSize(184, 140));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    gridColumn->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    m_edit = new QPushButton(tr("Edit"), gridPage);
    m_edit->setObjectName(QStringLiteral("themeEditButton"));
    m_duplicate = new QPushButton(tr("Duplicate"), gridPage);
    m_duplicate->setObjectName(QStringLiteral("themeDuplicateButton"));
    m_delete = new QPushButton(tr("Delete"), gridPage);
    m_delete->setObjectName(QStringLiteral("themeDeleteButton"));
    auto *hint = new QLabel(tr("Drop .zundstheme files here to install them."), gridPage);
    buttons->addWidget(hint, 1);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_duplicate);
    buttons->addWidget(m_delete);
    gridColumn->addLayout(buttons);
    m_stack->addWidget(gridPage);

    auto *editorPage = new QWidget(m_stack);
    auto *editorColumn = new QVBoxLayout(editorPage);
    auto *back = new QPushButton(tr("All Themes"), editorPage);
    back->setObjectName(QStringLiteral("themeEditorBackButton"));
    auto *top = new QHBoxLayout;
    top->addWidget(back);
    top->addStretch(1);
    editorColumn->addLayout(top);
    // Given the member m_host, since the constructor's own parameter has been moved from by now.
    m_editor = new themeManagerEditor(m_host, editorPage);
    editorColumn->addWidget(m_editor, 1);
    m_stack->addWidget(editorPage);

    connect(back, &QPushButton::clicked, this, &themeManager::showGrid);
    connect(m_edit, &QPushButton::clicked, this, &themeManager::editSelectedTheme);
    connect(m_duplicate, &QPushButton::clicked, this, &themeManager::duplicateSelectedTheme);
    connect(m_delete, &QPushButton::clicked, this, &themeManager::deleteSelectedTheme);
    // Qt::UserRole holds an entry's ID, and the role after it marks an entry that is an action
    // rather than a theme. Double-clicking an action makes a new theme.
    connect(m_grid, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item->data(Qt::UserRole + 1).toBool())
            addNewTheme();
        else
            editSelectedTheme();
    });
    connect(m_grid, &QListWidget::currentItemChanged, this, [this] {
        const SiteTheme *theme = SiteThemeLibrary::instance().themeWithID(selectedThemeID());
        m_edit->setEnabled(theme != nullptr);
        m_duplicate->setEnabled(theme != nullptr);
        m_delete->setEnabled(theme && !theme->core);
    });
    connect(&SiteThemeLibrary::instance(), &SiteThemeLibrary::themesChanged, this, &themeManager::refreshGrid);
    refreshGrid();
}

// Empties the grid and builds it again from the library, then selects the theme that was selected
// before, if it is still listed.
void themeManager::refreshGrid()
{
    // Read before clear(), which drops the current item and the ID with it.
    const QString keep = selectedThemeID();
    m_grid->clear();
    for (const QVariant &entry : SiteThemeLibrary::instance().installedSiteThemes()) {
        const QVariantMap map = entry.toMap();
        const bool action = map.value(QStringLiteral("action")).toBool();
        auto *item = new QListWidgetItem(map.value(QStringLiteral("name")).toString(), m_grid);
        item->setData(Qt::UserRole, map.value(QStringLiteral("id")));
        item->setData(Qt::UserRole + 1, action);
        if (!action) {
            if (const SiteTheme *theme = SiteThemeLibrary::instance().themeWithID(map.value(QStringLiteral("id")).toString())) {
                item->setIcon(themeTileIcon(*theme));
                // A tooltip reads markup: the file's description is shown as text.
                item->setToolTip(theme->description.isEmpty()
                                     ? QString()
                                     : Qt::convertFromPlainText(theme->description, Qt::WhiteSpaceNormal));
            }
        }
        if (!keep.isEmpty() && item->data(Qt::UserRole).toString() == keep)
            m_grid->setCurrentItem(item);
    }
    // Worked out again at the end, because the theme selected before may be gone or may have
    // changed.
    const SiteTheme *theme = SiteThemeLibrary::instance().themeWithID(selectedThemeID());
    m_edit->setEnabled(theme != nullptr);
    m_duplicate->setEnabled(theme != nullptr);
    m_delete->setEnabled(theme && !theme->core);
}

// Empty when nothing is selected or the current entry is an action, so callers then find no theme
// and do nothing.
QString themeManager::selectedThemeID() const
{
    const QListWidgetItem *item = m_grid ? m_grid->currentItem() : nullptr;
    return item && !item->data(Qt::UserRole + 1).toBool() ? item->data(Qt::UserRole).toString() : QString();
}

// Tries the base as it is, then with "-2", "-3" and so on: "ocean-copy" becomes "ocean-copy-2" if
// taken. The disk is checked as well as the library, so a file the library has not loaded is not
// overwritten.
QString themeManager::freeThemeID(const QString &base) const
{
    SiteThemeLibrary &library = SiteThemeLibrary::instance();
    QString id = base;
    for (int n = 2; library.hasTheme(id) || QFileInfo::exists(library.userThemePath(id)); ++n)
        id = base + QLatin1Char('-') + QString::number(n);
    return id;
}

void themeManager::showGrid()
{
    m_stack->setCurrentIndex(0);
}

void themeManager::editSelectedTheme()
{
    const SiteTheme *theme = SiteThemeLibrary::instance().themeWithID(selectedThemeID());
    if (!theme)
        return;
    m_editor->editTheme(*theme);
    m_stack->setCurrentIndex(1);
}

// Writes a copy of the selected theme to the user's themes and opens it in the editor. A theme
// "ocean" becomes "ocean-copy", named with "Copy" at the end.
void themeManager::duplicateSelectedTheme()
{
    const SiteTheme *source = SiteThemeLibrary::instance().themeWithID(selectedThemeID());
    if (!source)
        return;
    // Copied by value, since the library is reloaded below and the source pointer should not be
    // used after that.
    SiteTheme copy = *source;
    copy.id = freeThemeID(source->id + QStringLiteral("-copy"));
    copy.name = tr("%1 Copy").arg(source->name);
    // Cleared so that the copy can be deleted even when its source is a core theme.
    copy.core = false;
    const QByteArray thumbnail = readSiteThemeThumbnail(*source).value_or(QByteArray());
    QString error;
    if (!writeSiteThemeFile(copy, thumbnail, SiteThemeLibrary::instance().userThemePath(copy.id), &error)) {
        if (m_host.prompter)
            m_host.prompter->basicAlert(tr("Theme Issue"), tr("The copy could not be saved: %1").arg(error));
        return;
    }
    SiteThemeLibrary::instance().loadAllSiteThemes();
    // Looked up again so that the editor gets the theme as loaded from the new file. If it was not
    // loaded, the grid stays in view.
    if (const SiteTheme *made = SiteThemeLibrary::instance().themeWithID(copy.id)) {
        m_editor->editTheme(*made);
        m_stack->setCurrentIndex(1);
    }
}

void themeManager::deleteSelectedTheme()
{
    const SiteTheme *theme = SiteThemeLibrary::instance().themeWithID(selectedThemeID());
    if (!theme || theme->core)
        return;
    // Copied before the question is asked, so nothing after it depends on the pointer into the
    // library.
    const QString name = theme->name, path = theme->path, id = theme->id;
    // With no prompter set there is nobody to ask, and the deletion goes ahead.
    if (m_host.prompter
        && !m_host.prompter->question(tr("Delete the theme \"%1\"? Projects that use it keep its name, but lose its "
                                         "styles until it is installed again.")
                                          .arg(name),
                                      tr("Delete Theme"), tr("Delete"), tr("Cancel")))
        return;
    // Only files of the user's theme folder are ever removed.
    if (QFileInfo(path).absolutePath() != QFileInfo(SiteThemeLibrary::instance().userThemePath(id)).absolutePath()
        || !QFile::remove(path)) {
        if (m_host.prompter)
            m_host.prompter->basicAlert(tr("Theme Issue"), tr("%1 could not be removed.").arg(path));
        return;
    }
    SiteThemeLibrary::instance().loadAllSiteThemes();
}

// Writes a theme with no rules and the default palette before it is edited, so the editor opens a
// theme that already has a file and a place in the library.
void themeManager::addNewTheme()
{
    SiteTheme theme;
    theme.id = freeThemeID(QStringLiteral("theme-") + generateShortID().toLower());
    theme.name = tr("New Theme");
    theme.palette = defaultThemePalette();
    QString error;
    if (!writeSiteThemeFile(theme, {}, SiteThemeLibrary::instance().userThemePath(theme.id), &error)) {
        if (m_host.prompter)
            m_host.prompter->basicAlert(tr("Theme Issue"), tr("The theme could not be saved: %1").arg(error));
        return;
    }
    SiteThemeLibrary::instance().loadAllSiteThemes();
    if (const SiteTheme *made = SiteThemeLibrary::instance().themeWithID(theme.id)) {
        m_editor->editTheme(*made);
        m_stack->setCurrentIndex(1);
    }
}

// One matching local file is enough to accept the drag; otherwise the event is left unaccepted.
// The extension is compared without regard to case, so "Ocean.ZUNDSTHEME" counts.
void themeManager::dragEnterEvent(QDragEnterEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".zundstheme"), Qt::CaseInsensitive)) {
            event->acceptProposedAction();
            return;
        }
}

// The test is repeated for each file, because a drag accepted for one theme may carry other files
// too; those are skipped. Installing is left to the host's function, if one is set.
void themeManager::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".zundstheme"), Qt::CaseInsensitive)
            && m_host.installTheme)
            m_host.installTheme(url.toLocalFile());
    event->acceptProposedAction();
}

} // namespace zunds
