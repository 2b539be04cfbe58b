/*
 * Builds the sidebar's text controls and keeps them in step with the selected element. The
 * constructor wires the menus and buttons to editor calls passed to send(), while fill() goes the
 * other way and writes values worked out from a selection into the controls. Preset menus are
 * looked up by name in both directions, so one table turns a chosen row into a tag or value and a
 * tag back into a row. A new font arrives through the notification bus, not from the font button
 * itself.
 */
#include "inspector/panels/ui/textpanelwidget.h"

#include "canvas/bridge/canvasviewstate.h"
#include "canvas/notificationbus.h"
#include "classes/classsystemhooks.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/appstyle.h"
#include "fonts/ui/webfontmenu.h"
#include "inspector/panels/textpanel.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/presetmenus.h"
#include "inspector/sidebarlabels.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QMenu>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Describes one button of the action grid. The pointers are not owned, so they must refer to
// string literals or other storage that outlives the table.
struct TextAction
{
    const char *name;  // the button's object name
    const char *glyph; // its icon-font glyph
    const char *title; // translation key, shown as the tool tip
    // Runs on each click, so the call is built at that moment and not when the table is filled.
    std::function<EditorCall()> call;
};

} // namespace

TextPanelWidget::TextPanelWidget(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("textObjPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);

    m_tagLevel = presetComboBox(QStringLiteral("textObjTypeBtn"), this);
    // QComboBox emits activated only for a user's choice, so showing a row from fill() sends
    // nothing back. Without a menu or a valid index no call is made.
    connect(m_tagLevel, &QComboBox::activated, this, [this] {
        const PresetMenu *menu = presetMenu(QStringLiteral("textObjTypeBtn"));
        const int index = chosenPresetIndex(m_tagLevel);
        if (menu && index >= 0)
            send(textTagLevelCall(menu->items.at(index).tag));
    });
    form->addRow(inspectorText(QStringLiteral("Type")), m_tagLevel);

    m_typeFace = new QPushButton(this);
    m_typeFace->setObjectName(QStringLiteral("typeFaceBtn"));
    connect(m_typeFace, &QPushButton::clicked, this, [this] { webFontMenu::showSidebarFontMenu(m_typeFace, 0); });
    form->addRow(inspectorText(QStringLiteral("Font")), m_typeFace);
    // The button above only opens the font menu. A family takes effect when this notification
    // arrives, with its object read as the family name.
    NotificationBus::instance().addObserver(QStringLiteral("selectNewWebFontSideBar"), this,
                                            [this](const QVariant &object) { setTextFont(object.toString()); });

    m_align = new appSegmentedControl(this);
    m_align->setObjectName(QStringLiteral("textAlignSeg"));
    m_align->setSegmentCount(4);
    const char *alignIcons[] = {"align-left", "align-center", "align-right", "align-justify"};
    QStringList icons;
    // Segments count from 0 and tags from 1: segment 2 carries tag 3 and the align-right icon. The
    // class name stores the value that alignChosen() reads back, so the icons must stay in the
    // order of textAlignValue().
    for (int i = 0; i < 4; ++i) {
        m_align->setTag(i, i + 1);
        m_align->setClassName(i, textAlignValue(i + 1));
        m_align->setSegmentToolTip(i, inspectorText(textAlignValue(i + 1)));
        icons << QString::fromLatin1(alignIcons[i]);
    }
    m_align->setIconNames(icons);
    m_align->setFixedHeight(22);
    connect(m_align, &appSegmentedControl::activated, this, &TextPanelWidget::alignChosen);
    form->addRow(inspectorText(QStringLiteral("Alignment")), m_align);

    m_style = presetComboBox(QStringLiteral("textStyleBtn"), this);
    connect(m_style, &QComboBox::activated, this, [this] {
        const PresetMenu *menu = presetMenu(QStringLiteral("textStyleBtn"));
        const int index = chosenPresetIndex(m_style);
        // A style is sent by its value, not its tag. An item without a value sends an empty
        // string, the same key fill() looks up for text that has no style.
        if (menu && index >= 0)
            send(textStyleCall(menu->items.at(index).value.value_or(QString())));
    });
    form->addRow(inspectorText(QStringLiteral("Style")), m_style);

    // Each field is tied to its attribute here, and fill() later supplies just the number and
    // unit.
    m_size = new TextMeasureField(QStringLiteral("textSize"), QLatin1String(kTextSizeAttribute), this);
    m_height = new TextMeasureField(QStringLiteral("textHeight"), QLatin1String(kTextHeightAttribute), this);
    m_indent = new TextMeasureField(QStringLiteral("textIndentField"), QLatin1String(kTextIndentAttribute), this);
    m_spacing = new TextMeasureField(QStringLiteral("letterSpacingField"), QLatin1String(kTextSpacingAttribute), this);
    form->addRow(inspectorText(QStringLiteral("Size")), m_size);
    form->addRow(inspectorText(QStringLiteral("Line Height")), m_height);
    form->addRow(inspectorText(QStringLiteral("Indent")), m_indent);
    form->addRow(inspectorText(QStringLiteral("Spacing")), m_spacing);

    // List order is grid order. The trait numbers are arguments of textTraitCall() and not
    // positions: 2 is bold, 1 italic, 0 underline and 3 strikethrough.
    const QList<TextAction> actions = {
        {"boldBtn", "bold", "Bold", [] { return textTraitCall(2); }},
        {"italicBtn", "italic", "Italic", [] { return textTraitCall(1); }},
        {"underlineBtn", "underline", "Underline", [] { return textTraitCall(0); }},
        {"strikeBtn", "strikethrough", "Strikethrough", [] { return textTraitCall(3); }},
        {"wrapSpanBtn", "code", "Wrap in span", [] { return wrapTextCall(1); }},
        {"wrapLinkBtn", "link", "Wrap in link", [] { return wrapTextCall(0); }},
        {"splitTextBtn", "scissors", "Split at selection",
         [] { return plainTextCall(QStringLiteral("splitTextFesk")); }},
        {"editTextBtn", "pencil", "Edit Text",
         [] { return plainTextCall(QStringLiteral("activateTextForEditing")); }},
        {"toListBtn", "list-ul", "Convert to List",
         [] { return plainTextCall(QStringLiteral("convertSelectionToList")); }},
        {"loremBtn", "paragraph", "Lorem Ipsum",
         [] { return plainTextCall(QStringLiteral("generateLoremIpsum")); }},
        {"clearFormattingBtn", "eraser", "Clear Formatting",
         [] { return plainTextCall(QStringLiteral("clearAllTextFormatting")); }},
        {"clearInlineStyleBtn", "ban", "Clear Inline Style",
         [] { return plainTextCall(QStringLiteral("clearInlineTextStyle")); }},
        {"toHeadingBtn", "header", "Convert to Heading",
         [] { return plainTextCall(QStringLiteral("convertSelectedTextToHeader")); }},
        {"updateInlineStylesBtn", "refresh", "Update Inline Styles",
         [] { return plainTextCall(QStringLiteral("migrateInlineTextStylesBeta")); }},
    };
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setSpacing(4);
    for (int i = 0; i < actions.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(actions.at(i).name));
        // Icons, titled by their tool tips: twelve titles do not fit four
        // to a row in the sidebar.
        const QString title = inspectorText(QString::fromLatin1(actions.at(i).title));
        setAppIcon(button, QString::fromLatin1(actions.at(i).glyph), title);
        button->setToolTip(title);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(15, 15));
        button->setMinimumHeight(26);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The callable is copied into the lambda because the list is destroyed when the
        // constructor returns.
        connect(button, &QToolButton::clicked, this, [this, call = actions.at(i).call] { send(call()); });
        // Six buttons to a row: index 7 lands in row 1, column 1.
        grid->addWidget(button, i / 6, i % 6);
    }
    // A new text element after the selected one, of the level chosen from
    // the button's menu (the tag levels of the type pop-up).
    auto *insert = new QToolButton(this);
    insert->setObjectName(QStringLiteral("insertTextItemBtn"));
    const QString insertTitle = inspectorText(QStringLiteral("Insert Text"));
    setAppIcon(insert, QStringLiteral("plus"), insertTitle);
    insert->setToolTip(insertTitle);
    insert->setIconSize(QSize(15, 15));
    insert->setMinimumHeight(26);
    insert->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A press opens the menu at once, so the button has no default level and inserts nothing by
    // itself.
    insert->setPopupMode(QToolButton::InstantPopup);
    auto *levels = new QMenu(insert);
    levels->setObjectName(QStringLiteral("insertTextItemMenu"));
    if (const PresetMenu *menu = presetMenu(QStringLiteral("textObjTypeBtn")))
        for (const PresetItem &item : menu->items) {
            if (item.hidden)
                continue;
            // Copied so that the lambda holds the number and does not depend on the menu item.
            const int level = item.tag;
            connect(levels->addAction(item.title(inspectorText)), &QAction::triggered, this,
                    [this, level] { send(insertTextItemCall(level)); });
        }
    insert->setMenu(levels);
    // Takes the cell after the last action: with fourteen actions, 14 / 6 and 14 % 6 give row 2,
    // column 2. It moves along when the list grows.
    grid->addWidget(insert, int(actions.size()) / 6, int(actions.size()) % 6);
    layout->addLayout(grid);
    // Absorbs spare height so that the form and grid stay at the top.
    layout->addStretch(1);
}

void TextPanelWidget::fill(const QVariantMap &selection)
{
    // Any other selection leaves the controls as they were; they are not cleared.
    if (!isTextSelection(selection))
        return;
    const TextPanelValues values =
        textPanelValues(selection, classSystemHooks().classCoreDataArray(), canvasViewState().activeBreakpoint);
    if (const PresetMenu *menu = presetMenu(QStringLiteral("textObjTypeBtn")))
        showPresetIndex(m_tagLevel, presetIndexForTag(*menu, values.tagLevel));
    // Text without a style shows the item that sets none.
    if (const PresetMenu *menu = presetMenu(QStringLiteral("textStyleBtn")))
        showPresetIndex(m_style, values.styleTag < 0 ? presetIndexForValue(*menu, QString())
                                                     : presetIndexForTag(*menu, values.styleTag));
    {
        // Signals are held back so that showing an alignment cannot run alignChosen() and edit the
        // element.
        const QSignalBlocker blocker(m_align);
        m_align->selectSegmentWithTag(values.alignmentTag);
    }
    m_typeFace->setText(values.typeface.isEmpty() ? inspectorText(QStringLiteral("Default")) : values.typeface);
    m_size->show(values.size.number, values.size.unit);
    m_height->show(values.height.number, values.height.unit);
    m_indent->show(values.indent.number, values.indent.unit);
    m_spacing->show(values.spacing.number, values.spacing.unit);
}

// Removes every double quote before use, so "My Font" in quotes is sent as My Font, and a name
// with nothing left is ignored. The button text changes first, then the call is sent, and
// fontChosen() follows last.
void TextPanelWidget::setTextFont(const QString &family)
{
    const QString name = QString(family).remove(QLatin1Char('"'));
    if (name.isEmpty())
        return;
    m_typeFace->setText(name);
    send(setTypeFaceCall(name));
    Q_EMIT fontChosen();
}

void TextPanelWidget::alignChosen()
{
    const QString value = m_align->className(m_align->selectedSegment());
    // Asks for the keys held right now, since the control's signal carries no modifiers. Either
    // Alt or Meta is enough to set the flag.
    const bool all = QGuiApplication::queryKeyboardModifiers() & (Qt::AltModifier | Qt::MetaModifier);
    send(alignTextCall(value, all));
    // Selects the segment of the value just sent, whatever the call did to the control meanwhile.
    // The value was read before sending, and the blocker keeps this from re-entering the method.
    const QSignalBlocker blocker(m_align);
    m_align->selectSegmentWithTag(textAlignTag(value));
}

} // namespace zunds
