// The menu item sheet.
#include "pages/ui/menuitemsheet.h"
#include "pages/ui/pageselectpopupbtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace zunds {

// The sheet works directly on the caller's MenuItemEditor, which must outlive it. Type and target
// choices go into the editor as they are made, while the text fields and the new-tab box go in on
// Save. After Cancel the editor may thus hold changes, and itemChanged() stays false to say that
// they don't count.
menuItemManager::menuItemManager(MenuItemEditor &editor, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_title(new QLineEdit(this)), m_address(new QLineEdit(this)),
      m_classes(new QLineEdit(this)), m_type(new QComboBox(this)), m_menu(new QComboBox(this)),
      m_interaction(new QComboBox(this)), m_page(new pageSelectPopupBtn(this)),
      m_pageLabel(new QLabel(tr("Target:"), this)),
      m_menuLabel(new QLabel(tr("Menu:"), this)), m_addressLabel(new QLabel(tr("URL:"), this)),
      m_interactionLabel(new QLabel(tr("Interaction:"), this)), m_newTab(new QCheckBox(tr("Open in new tab"), this))
{
    setObjectName(QStringLiteral("menuItemManager"));
    setWindowTitle(tr("Menu Item"));
    setWindowModality(Qt::WindowModal);
    const char *types[] = {"Navigate To Page", "Navigate To URL", "Open Menu", "Dropdown Divider",
                           "Run Interaction"};
    // The position in the array is the stored type, kept as a string from "0" to "4". showState
    // compares against these strings, so the order of the names can't change on its own.
    for (int tag = 0; tag < 5; ++tag)
        m_type->addItem(tr(types[tag]), QString::number(tag));
    m_title->setToolTip(tr("The title of the menu item."));
    m_type->setToolTip(tr("The interaction type for the menu item."));
    m_address->setToolTip(tr("The url this menu item will link to."));
    m_menu->setToolTip(tr("The menu this item will open."));
    m_page->setToolTip(tr("The page this menu item will link to."));
    m_classes->setPlaceholderText(tr("Separate classes with spaces"));

    auto *form = new QFormLayout;
    form->addRow(tr("Title:"), m_title);
    form->addRow(tr("Type:"), m_type);
    form->addRow(m_pageLabel, m_page);
    form->addRow(m_addressLabel, m_address);
    form->addRow(m_menuLabel, m_menu);
    form->addRow(m_interactionLabel, m_interaction);
    form->addRow(QString(), m_newTab);
    form->addRow(tr("Classes:"), m_classes);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_save = buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The fields must reach the editor before save() judges the item. m_changed is set before
    // accept(), because accept() emits finished and its listeners read itemChanged() there.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_editor.setTitle(m_title->text());
        m_editor.setAddress(m_address->text());
        m_editor.setClasses(m_classes->text());
        m_editor.setNewTab(m_newTab->isChecked());
        m_changed = m_editor.save();
        accept();
    });
    // The signal activated comes from the user's choice alone, so the setCurrentIndex in showState
    // does not start this handler again. showState overwrites the fields from the editor, which is
    // why the values to keep are stored first.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        // A new type resets the title and the target; the classes typed and
        // the new-tab choice made so far stay as the user left them.
        m_editor.setClasses(m_classes->text());
        m_editor.setNewTab(m_newTab->isChecked());
        m_editor.setItemType(m_type->itemData(index).toString());
        showState();
    });
    for (QComboBox *box : {m_menu, m_interaction})
        connect(box, &QComboBox::activated, this, [this, box](int index) {
            // Nothing is written to the editor while fillChoices is rebuilding a list.
            if (!m_filling)
                m_editor.setItemData(box->itemData(index).toString());
        });
    for (QLineEdit *field : {m_title, m_address, m_classes})
        connect(field, &QLineEdit::textEdited, this, [this](const QString &text) { m_save->setEnabled(!text.isEmpty()); });
    showState();
}

// Rebuilds a list and selects the entry whose value matches. The menu and interaction lists both
// get the editor's one data value, so a value that belongs to another type is not found and the
// box stays on its first entry.
void menuItemManager::fillChoices(QComboBox *box, const QList<MenuItemEditor::Choice> &choices, const QString &value)
{
    m_filling = true;
    box->clear();
    for (const MenuItemEditor::Choice &choice : choices)
        box->addItem(choice.title, choice.value);
    const int at = box->findData(value);
    if (at >= 0)
        box->setCurrentIndex(at);
    m_filling = false;
}

// The page target: the project's pages in the searchable page picker.
void menuItemManager::fillPages()
{
    // The picker is emptied first, since showState runs this again after each type change. Tags
    // are positions in the page list and serve only to mark the chosen entry.
    m_page->resetMenu();
    const QList<MenuItemEditor::Choice> &pages = m_editor.pageChoices();
    for (int tag = 0; tag < pages.size(); ++tag) {
        QAction *item = m_page->addItem(pages.at(tag).title, tag);
        // The value is copied because the handler runs long after this loop has ended.
        const QString value = pages.at(tag).value;
        connect(item, &QAction::triggered, this, [this, tag, value] {
            m_editor.setItemData(value);
            m_page->selectItemWithTag(tag);
        });
        if (value == m_editor.data())
            m_page->selectItemWithTag(tag);
    }
}

// Refills the interaction list alone: a full showState would replace text the user has typed but
// not saved.
void menuItemManager::setInteractions(const QVariantList &interactions)
{
    m_editor.setInteractions(interactions);
    fillChoices(m_interaction, m_editor.interactionChoices(), m_editor.data());
}

void menuItemManager::showState()
{
    const QString type = m_editor.type();
    // An unknown type shows as the first entry, yet the comparisons below all fail for it, so no
    // target row appears.
    m_type->setCurrentIndex(std::max(0, m_type->findData(type)));
    m_title->setText(m_editor.title());
    m_title->setEnabled(m_editor.titleEnabled());
    m_address->setText(m_editor.address());
    m_classes->setText(m_editor.classes());
    m_newTab->setChecked(m_editor.newTab());
    m_newTab->setVisible(m_editor.newTabShown());
    fillPages();
    fillChoices(m_menu, m_editor.menuChoices(), m_editor.data());
    fillChoices(m_interaction, m_editor.interactionChoices(), m_editor.data());
    const bool page = type == QLatin1String("0"), url = type == QLatin1String("1"), menu = type == QLatin1String("2"),
               interaction = type == QLatin1String("4");
    // A label and its field are switched together so that no lone label is left. Type "1" shows
    // just the URL row; type "3", the divider, shows none of the four.
    m_pageLabel->setVisible(page);
    m_page->setVisible(page);
    m_addressLabel->setVisible(url);
    m_address->setVisible(url);
    m_menuLabel->setVisible(menu);
    m_menu->setVisible(menu);
    m_interactionLabel->setVisible(interaction);
    m_interaction->setVisible(interaction);
}

} // namespace zunds
