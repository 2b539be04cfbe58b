#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// The state behind the menu item sheet: one item of a menu being edited.
// The sheet shows what this holds and forwards the user's changes.
class MenuItemEditor
{
public:
    struct Choice
    {
        QString title;
        QString value;
    };

    // `menus` is the project's menuData, `pages` its pages ({name, pageId}),
    // `interactions` its interactions ({name, interaction-id}).
    void load(const QVariantMap &item, const QString &menuID, const QVariantList &menus, const QVariantList &pages,
              const QVariantList &interactions, const QString &homePageID);

    // The interactions the item may run ({name, interaction-id}), "None" first.
    void setInteractions(const QVariantList &interactions);

    // The ids of the menus holding a sub-menu item that opens `menuID`.
    static QStringList getZundMenuIDs(const QVariantList &menus, const QString &menuID);

    void setItemType(const QString &type);
    void setItemData(const QString &data) { m_data = data; }
    void setTitle(const QString &title) { m_title = title; }
    void setAddress(const QString &address) { m_address = address; }
    void setClasses(const QString &classes) { m_classes = classes; }
    void setNewTab(bool on) { m_newTab = on; }

    // Writes the fields into the edited item; answers whether anything changed.
    bool save();

    QString type() const { return m_type; }
    QString data() const { return m_data; }
    QString title() const { return m_title; }
    bool titleEnabled() const { return m_type != QLatin1String("3"); }
    QString address() const { return m_address; }
    QString classes() const { return m_classes; }
    bool newTab() const { return m_newTab; }
    bool newTabShown() const { return m_type == QLatin1String("0") || m_type == QLatin1String("1"); }
    const QList<Choice> &pageChoices() const { return m_pages; }
    const QList<Choice> &menuChoices() const { return m_menus; }
    const QList<Choice> &interactionChoices() const { return m_interactions; }
    QVariantMap item() const { return m_item; }

private:
    void setupItemTypeOptions(bool loading);

    QVariantMap m_item;
    QString m_type, m_data, m_title, m_rememberedTitle, m_address, m_classes, m_homePageID;
    bool m_newTab = false;
    QList<Choice> m_pages, m_menus, m_interactions;
};

// Class text made safe for a class attribute: quotes, semicolons, commas,
// full stops, backslashes, colons, line breaks and tabs removed, blanks
// collapsed.
QString cleanMenuItemClasses(const QString &text);

} // namespace zunds
