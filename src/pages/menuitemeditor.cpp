// The menu item sheet's state: type, target, title and classes of one item.
#include "pages/menuitemeditor.h"

#include <QRegularExpression>

#include <algorithm>

namespace zunds {

QString cleanMenuItemClasses(const QString &text)
{
    static const QRegularExpression marks(QStringLiteral("[\"';,.\\\\:\\r\\n\\t]"));
    QString cleaned = text;
    // Commas become blanks before the marks, which include the comma, are removed: "btn,big" gives
    // "btn big", while "btn.big" gives "btnbig".
    cleaned.replace(QLatin1Char(','), QLatin1Char(' '));
    cleaned.remove(marks);
    return cleaned.simplified();
}

// Finds direct parents only, and lists a menu once for each matching item, so an id can occur more
// than once.
QStringList MenuItemEditor::getZundMenuIDs(const QVariantList &menus, const QString &menuID)
{
    QStringList ids;
    for (const QVariant &entry : menus) {
        const QVariantMap menu = entry.toMap();
        for (const QVariant &item : menu.value(QStringLiteral("Data")).toList()) {
            const QVariantMap record = item.toMap();
            if (record.value(QStringLiteral("Type")).toString() == QLatin1String("2")
                && record.value(QStringLiteral("Data")).toString() == menuID)
                ids << menu.value(QStringLiteral("ID")).toString();
        }
    }
    return ids;
}

void MenuItemEditor::setInteractions(const QVariantList &interactions)
{
    // "None" carries an empty value, which is also what an item without an interaction holds as
    // its data.
    m_interactions = {Choice{QStringLiteral("None"), QString()}};
    for (const QVariant &interaction : interactions)
        m_interactions << Choice{interaction.toMap().value(QStringLiteral("name")).toString(),
                                 interaction.toMap().value(QStringLiteral("interaction-id")).toString()};
}

void MenuItemEditor::load(const QVariantMap &item, const QString &menuID, const QVariantList &menus,
                          const QVariantList &pages, const QVariantList &interactions, const QString &homePageID)
{
    m_item = item;
    m_homePageID = homePageID;
    m_title = item.value(QStringLiteral("Title")).toString();
    m_rememberedTitle = m_title;
    m_type = item.value(QStringLiteral("Type")).toString();
    m_classes = item.value(QStringLiteral("classes")).toString();
    m_newTab = item.value(QStringLiteral("openTarget")).toString() == QLatin1String("1");
    m_data.clear();
    m_pages.clear();
    for (const QVariant &page : pages)
        m_pages << Choice{page.toMap().value(QStringLiteral("name")).toString(),
                          page.toMap().value(QStringLiteral("pageId")).toString()};
    setInteractions(interactions);
    // A menu may not offer itself or a menu that already opens it. If menu 2 has a sub-menu item
    // for menu 1, an item of menu 1 can choose neither. Longer loops are still possible here and
    // are cut when the markup is built.
    const QStringList parents = getZundMenuIDs(menus, menuID);
    m_menus.clear();
    for (const QVariant &entry : menus) {
        const QVariantMap menu = entry.toMap();
        const QString id = menu.value(QStringLiteral("ID")).toString();
        if (id != menuID && !parents.contains(id))
            m_menus << Choice{menu.value(QStringLiteral("Name")).toString(), id};
    }
    // Comes last because it reads the type, the remembered title, the home page and the menu
    // choices set above.
    setupItemTypeOptions(true);
}

void MenuItemEditor::setupItemTypeOptions(bool loading)
{
    // "Data" means a page id, an address, a menu id or an interaction depending on the type, so a
    // change of type starts from empty data.
    m_data = loading ? m_item.value(QStringLiteral("Data")).toString() : QString();
    // Brings the loaded title back when the user leaves the divider type, whose fixed title goes
    // into m_title only.
    m_title = m_rememberedTitle;
    if (m_type == QLatin1String("0") && m_data.isEmpty())
        m_data = m_homePageID;
    else if (m_type == QLatin1String("1"))
        m_address = m_data;
    else if (m_type == QLatin1String("2")) {
        // The menu pop-up always shows a menu: without a listed target it
        // shows the first, and that is the menu the item opens when saved.
        const bool listed = std::any_of(m_menus.cbegin(), m_menus.cend(),
                                        [this](const Choice &choice) { return choice.value == m_data; });
        // A stored target that load() kept out of the choices is replaced as well. With no menu to
        // choose from, the data stays as it is.
        if (!listed && !m_menus.isEmpty())
            m_data = m_menus.first().value;
    } else if (m_type == QLatin1String("3")) {
        m_rememberedTitle = m_title;
        m_title = QStringLiteral("Dropdown Divider");
    }
}

void MenuItemEditor::setItemType(const QString &type)
{
    // This discards the current data, so setItemData() has to follow a change of type, not precede
    // it.
    m_type = type;
    setupItemTypeOptions(false);
}

bool MenuItemEditor::save()
{
    // For an address item the text from setAddress() is what counts; setItemData() has no effect
    // on it.
    QString data = m_data;
    if (m_type == QLatin1String("1"))
        data = m_address;
    QString target = m_newTab ? QStringLiteral("1") : QStringLiteral("0");
    // Sub-menus and interactions do not open a page, so a tab choice left over from another type
    // is dropped.
    if (m_type == QLatin1String("2") || m_type == QLatin1String("4"))
        target = QStringLiteral("0");
    const QString title = m_type == QLatin1String("3") ? QStringLiteral("Dropdown Divider") : m_title;
    bool changed = false;
    const std::pair<const char *, QString> values[] = {{"Title", title},
                                                       {"Type", m_type},
                                                       {"Data", data},
                                                       {"openTarget", target},
                                                       {"classes", cleanMenuItemClasses(m_classes)}};
    for (const auto &[key, value] : values) {
        const QString name = QLatin1String(key);
        // A missing key counts as a change even when its new value is empty: an item without
        // "classes" gains the key and save() answers true. Calling it again without edits answers
        // false. Other keys of the item are kept.
        if (!m_item.contains(name) || m_item.value(name).toString() != value) {
            m_item.insert(name, value);
            changed = true;
        }
    }
    return changed;
}

} // namespace zunds
