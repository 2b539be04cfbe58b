// Navigation menus: the markup of menu items, the primary menu following
// page events, and the canvas calls that keep lists bound to a menu current.
#include "pages/navmenus.h"

#include "model/archive/archivevalue.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"
#include "pages/pagescripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcNavMenus, "zunds.pages.menus")

namespace zunds {

namespace {

const QString kMenuEventSeparator = QStringLiteral("/**,**/");
// Sub-menus nest at most this deep; deeper chains end in an empty list.
constexpr int kMaxMenuDepth = 32;

// A menu's items are a list. Some files hold them as JSON text ("[]"): that
// text is read as the objects it lists, and anything else that is not a list
// as no items, so no reader ever walks a text as if it were items.
QVariantList menuItemList(const QVariant &data)
{
    if (data.typeId() == QMetaType::QVariantList)
        return data.toList();
    QVariantList items;
    if (data.typeId() == QMetaType::QString) {
        // Broken JSON gives a null document and a JSON object has no array, so both end as an
        // empty list. Entries that are not objects are dropped.
        const QJsonDocument json = QJsonDocument::fromJson(data.toString().trimmed().toUtf8());
        for (const QJsonValue &item : json.array())
            if (item.isObject())
                items << item.toObject().toVariantMap();
    }
    return items;
}

QString menuText(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

// Declared ahead because items and lists call each other for sub-menus. `open` holds the ids of
// the menus being written at the moment, outermost first.
QString menuItemsMarkup(const QVariantList &items, bool isNav, const QVariantList &menus,
                        const QString &framework, QStringList &open);

QString menuItemMarkup(const QVariantMap &item, bool isNav, const QVariantList &menus, const QString &framework,
                       QStringList &open)
{
    // Title, classes and data come from the user and are escaped before they enter the markup.
    const QString title = menuText(item, "Title").toHtmlEscaped();
    const QString data = menuText(item, "Data");
    bool typeOk = false;
    // A missing or non-numeric type gives an empty result, as does a number the switch below does
    // not know.
    const int type = menuText(item, "Type").trimmed().toInt(&typeOk);
    const QString target = menuText(item, "openTarget");
    // Both forms occur because a stored boolean turns into the text "true", while the item sheet
    // writes "1".
    const bool newTab = target == QLatin1String("1") || target.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    const QString classes = menuText(item, "classes").toHtmlEscaped();
    if (!typeOk)
        return {};

    // A divider uses only the classes; its title, data and target are not written.
    if (type == 3) {
        QString divider =
            QStringLiteral("<li><zundscontainer class=\"dropdown-divider %1\"></zundscontainer></li>").arg(classes);
        if (isNav)
            divider.replace(QStringLiteral("<li>"), QStringLiteral("<li class=\"nav-item\">"));
        return divider;
    }

    // The opening ends inside the anchor's tag, with a blank after the class, so the cases below
    // can add further attributes before closing it.
    QString opening = classes.isEmpty()
                          ? QStringLiteral("<li><a href=\"#\" class=\"zund-link a-btn\" ")
                          : QStringLiteral("<li><a href=\"#\" class=\"zund-link a-btn %1\" ").arg(classes);
    // The navigation form is made by editing the plain one, so these search texts must match the
    // literals above character for character. A change to one needs the same change to the other.
    if (isNav) {
        opening.replace(QStringLiteral("<li>"), QStringLiteral("<li class=\"nav-item\">"));
        opening.replace(QStringLiteral("class=\"zund-link"), QStringLiteral("class=\"zund-link nav-link"));
        opening.remove(QStringLiteral("a-btn"));
    }

    switch (type) {
    case 0:
    case 1:
    case 4: {
        if (newTab)
            opening += QStringLiteral("data-target=\"_blank\" ");
        // The link itself stays "#", and the target travels in a data attribute chosen by type:
        // type 0 with data "7" gives data-page="7", type 1 gives data-url and type 4 the
        // interaction attribute.
        const QString attribute = type == 1   ? QStringLiteral("data-url")
                                  : type == 4 ? QStringLiteral("data-custom-interaction-click")
                                              : QStringLiteral("data-page");
        return opening + attribute + QStringLiteral("=\"") + data.toHtmlEscaped() + QStringLiteral("\">") + title +
               QStringLiteral("</a></li>");
    }
    case 2: {
        QString inner;
        // An unknown menu, one that is already open or one nested too deep still gets its
        // drop-down, but with an empty list. If menu 1 opens 2 and 2 opens 1, writing menu 1 stops
        // at the inner item for 1.
        const int at = menuIndexWithID(menus, data);
        if (at >= 0 && !open.contains(data) && open.size() < kMaxMenuDepth) {
            open.append(data);
            inner = menuItemsMarkup(menus.at(at).toMap().value(QStringLiteral("Data")).toList(), isNav, menus,
                                    framework, open);
            // Taken off again so that the same menu can appear in two neighbouring items; only a
            // menu inside itself is cut.
            open.removeLast();
        }
        // The anchor is wrapped in a container that the return below closes after the list. Both
        // replacements still match after the navigation edit, because it leaves the start of the
        // anchor and of its class text unchanged.
        opening.replace(QStringLiteral("<a href=\"#\""),
                        QStringLiteral("<div class=\"dropdown btn-dropdown\"><a tabindex=\"0\" href=\"#\""));
        opening.replace(QStringLiteral("class=\"zund-link"), QStringLiteral("class=\"zund-link dropdown-toggle"));
        // Bootstrap 5 reads its data attributes with a "bs" part, earlier versions without it. Any
        // framework text other than exactly "bootstrap5" gets the earlier form.
        const QString toggle = framework == QLatin1String("bootstrap5") ? QStringLiteral("data-bs-toggle")
                                                                        : QStringLiteral("data-toggle");
        return opening + QLatin1Char(' ') + toggle + QStringLiteral("=\"dropdown\" aria-expanded=\"false\">") + title +
               QStringLiteral("</a><ul data-custom-zunds-menu-id=\"") + data.toHtmlEscaped() +
               QStringLiteral("\" class=\"dropdown-menu\"role=\"menu\">") + inner + QStringLiteral("</ul></div>");
    }
    default:
        return {};
    }
}

QString menuItemsMarkup(const QVariantList &items, bool isNav, const QVariantList &menus,
                        const QString &framework, QStringList &open)
{
    QString markup;
    for (const QVariant &item : items)
        markup += menuItemMarkup(item.toMap(), isNav, menus, framework, open);
    return markup;
}

QVariantMap pageMenuItem(const QString &title, const QString &pageID)
{
    // These four keys are what a removal event is compared against, so a key added here changes
    // which stored items it matches.
    return {{QStringLiteral("Title"), title},
            {QStringLiteral("Type"), QStringLiteral("0")},
            {QStringLiteral("Data"), pageID},
            {QStringLiteral("openTarget"), QStringLiteral("0")}};
}

bool sameMenuItem(const QVariantMap &a, const QVariantMap &b)
{
    // With equal sizes, checking the keys of one side is enough. Values are compared as text, so
    // the number 0 equals "0", but an item with a further key such as "classes" is a different
    // item.
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()).toString() != it.value().toString())
            return false;
    return true;
}

// A menu id as the canvas sends it: a number or its decimal text.
QString menuIDText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double) {
        // Numbers from JSON arrive as doubles. 3.0 becomes "3", which matches a stored id; 2.5
        // becomes empty, which the caller refuses.
        const double number = value.toDouble();
        return number == double(qint64(number)) ? QString::number(qint64(number)) : QString();
    }
    return value.toString();
}

bool menuFlagValue(const QVariant &value)
{
    // QVariant itself would take a text such as "no" for true, since it only treats empty, "0" and
    // "false" as false. Here a text has to say "1" or "true".
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("1") || text == QLatin1String("true");
    }
    return value.toBool();
}

} // namespace

QString generateDataItemLink(const QVariantMap &item, bool isNav, const QVariantList &menus, const QString &framework)
{
    // The item's own menu is not known here, so a loop back to it is written one round further
    // than from customMenuPopulate() before it is cut.
    QStringList open;
    return menuItemMarkup(item, isNav, menus, framework, open);
}

QString generateListDataHTML(const QVariantList &items, bool isNav, const QVariantList &menus,
                             const QString &framework)
{
    QStringList open;
    return menuItemsMarkup(items, isNav, menus, framework, open);
}

QVariantList defaultMenuData()
{
    // The primary menu is known by its place at the front of the list, not by its id: page events
    // change the first menu, and removal refuses it.
    return {QVariantMap{{QStringLiteral("Name"), QStringLiteral("Primary Menu")},
                        {QStringLiteral("ID"), QStringLiteral("0")},
                        {QStringLiteral("Data"), QVariantList{pageMenuItem(QStringLiteral("Home"),
                                                                           QStringLiteral("1"))}}}};
}

int menuIndexWithID(const QVariantList &menus, const QString &menuID)
{
    // Ids are compared as text, so a stored number 3 is found by "3". With duplicate ids the first
    // menu wins.
    for (int i = 0; i < menus.size(); ++i)
        if (menus.at(i).toMap().value(QStringLiteral("ID")).toString() == menuID)
            return i;
    return -1;
}

bool applyPageMenuEvent(QVariantList &menus, const QString &event)
{
    const QStringList parts = event.split(kMenuEventSeparator);
    if (parts.size() < 2 || menus.isEmpty())
        return false;
    const QVariantMap item = pageMenuItem(parts.at(0), parts.at(1));
    QVariantMap primary = menus.first().toMap();
    QVariantList items = primary.value(QStringLiteral("Data")).toList();
    // This kind removes only items equal to a freshly made page item, with the same title and no
    // added keys.
    if (event.contains(QLatin1String("removeZundPage"))) {
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const QVariant &v) { return sameMenuItem(v.toMap(), item); }),
                    items.end());
    } else if (event.contains(QLatin1String("deletePage"))) {
        // This kind compares the data alone, so an entry whose title was changed in the menu goes
        // as well.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const QVariant &v) {
                                       return v.toMap().value(QStringLiteral("Data")).toString() == parts.at(1);
                                   }),
                    items.end());
    } else {
        // An event with neither mark adds the page at the end. There is no check for an existing
        // entry, so the same event twice gives two items.
        items.append(item);
    }
    primary.insert(QStringLiteral("Data"), items);
    menus[0] = primary;
    // True says that the event was understood, even when no item matched a removal.
    return true;
}

int renamePageItems(QVariantList &menus, const QString &pageID, const QString &newTitle, const QString &oldTitle)
{
    int renamed = 0;
    for (int m = 0; m < menus.size(); ++m) {
        QVariantMap menu = menus.at(m).toMap();
        QVariantList items = menu.value(QStringLiteral("Data")).toList();
        bool changed = false;
        for (int i = items.size() - 1; i >= 0; --i) {
            QVariantMap item = items.at(i).toMap();
            // The old title has to match too, so a title chosen by hand survives. When page 7 goes
            // from "About" to "Team", an item "About" for it follows, but "Who we are" stays.
            // Unlike page events, this covers all menus.
            if (menuText(item, "Data") != pageID || menuText(item, "Title") != oldTitle)
                continue;
            qCInfo(lcNavMenus).noquote() << "Found Match Item" << item;
            qCInfo(lcNavMenus).noquote() << "Menu Index" << m;
            qCInfo(lcNavMenus).noquote() << "Item Index" << i;
            item.insert(QStringLiteral("Title"), newTitle);
            qCInfo(lcNavMenus).noquote() << "New Menu Item" << item;
            // The item, the list and the menu are copies taken out of their variants, so each has
            // to be put back into its holder or the new title is lost.
            items[i] = item;
            changed = true;
            ++renamed;
        }
        if (changed) {
            menu.insert(QStringLiteral("Data"), items);
            menus[m] = menu;
        }
    }
    return renamed;
}

// The callbacks of the host are optional; each one is tested before it is called.
NavigationMenus::NavigationMenus(Host host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

QVariantList NavigationMenus::menus() const
{
    const ProjectState *state = m_host.activeState ? m_host.activeState() : nullptr;
    // Callers get a copy. A change reaches the project only through setMenus(), and without an
    // active project the list is empty.
    QVariantList all = state ? state->menuData.toVariant().toList() : QVariantList();
    for (QVariant &entry : all) {
        QVariantMap menu = entry.toMap();
        const QVariant data = menu.value(QStringLiteral("Data"));
        // Items held as text are turned into a list here, so that code working on this result can
        // use toList() directly. The project keeps the text until the next setMenus(). A menu
        // without "Data" is left as it is.
        if (data.isValid() && data.typeId() != QMetaType::QVariantList) {
            menu.insert(QStringLiteral("Data"), menuItemList(data));
            entry = menu;
        }
    }
    return all;
}

void NavigationMenus::setMenus(const QVariantList &menus)
{
    ProjectState *state = m_host.activeState ? m_host.activeState() : nullptr;
    // Replaces the whole list. It sends no signal and does not mark the project unsaved; both are
    // up to the caller.
    if (state)
        state->menuData = archive::Value::fromVariant(QVariant(menus));
}

QString NavigationMenus::framework() const
{
    const ProjectState *state = m_host.activeState ? m_host.activeState() : nullptr;
    return state ? state->frameworkVersion : QString();
}

void NavigationMenus::run(const QString &function, const QStringList &arguments)
{
    QStringList literals;
    // Each argument is turned into a literal here, so callers pass plain text and must not quote
    // it themselves.
    for (const QString &argument : arguments)
        literals << jsLiteral(argument);
    if (m_host.executeJS)
        m_host.executeJS(scriptCall(function, literals));
}

void NavigationMenus::customMenuPopulate(const QVariant &request)
{
    const QVariantMap body = request.toMap();
    const QString menuID = menuIDText(body.value(QStringLiteral("menuID")));
    const QString elementID = body.value(QStringLiteral("menuElementID")).toString();
    // The element is found by an attribute selector: its identifier may only
    // be a plain token.
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    // An id that is missing or not a whole number ends up empty and stops here, before any script
    // is built.
    if (menuID.isEmpty() || !token.match(elementID).hasMatch())
        return;
    const QVariantList all = menus();
    const int at = menuIndexWithID(all, menuID);
    if (at < 0)
        return;
    // The requested menu counts as open from the start, so an item that leads back to it gets an
    // empty list at once.
    QStringList open{menuID};
    const QString markup = menuItemsMarkup(all.at(at).toMap().value(QStringLiteral("Data")).toList(),
                                           menuFlagValue(body.value(QStringLiteral("isNav"))), all, framework(), open);
    // All three values go into one arg() call, which fills the places in a single pass. With
    // chained calls, a title containing "%2" would itself be filled in.
    if (m_host.executeJS)
        m_host.executeJS(
            QStringLiteral("populateTargetDataObj($(%1),%2,%3);")
                .arg(jsLiteral(QStringLiteral("[data-populate-menu-id=\"%1\"]").arg(elementID)), jsLiteral(menuID),
                     jsLiteral(markup)));
}

void NavigationMenus::addNewPageMenuItem(const QString &event)
{
    QVariantList all = menus();
    if (!applyPageMenuEvent(all, event))
        return;
    // Stored before the signal, so a listener that reads menus() sees the change.
    setMenus(all);
    Q_EMIT primaryMenuChanged();
    if (m_host.executeJS)
        m_host.executeJS(QStringLiteral("populateLayerTree();"));
}

void NavigationMenus::updateItemPageTitleInProjectMenuData(const QString &newTitle, const QString &currentName)
{
    QVariantList all = menus();
    // The page is taken from the canvas state, not passed in, so this has to run while the renamed
    // page is the active one.
    const QString pageID = m_host.currentActivePage ? m_host.currentActivePage() : QString();
    if (renamePageItems(all, pageID, newTitle, currentName) > 0)
        setMenus(all);
    // Sent even when no item was renamed.
    Q_EMIT menusReloaded();
}

void NavigationMenus::resetMenuManagerData()
{
    const ProjectState *state = m_host.activeState ? m_host.activeState() : nullptr;
    // Only an empty list is filled; existing menus are never overwritten. The project is tested
    // separately because menus() is empty without one too, and the signal would then announce
    // menus that were not stored.
    if (!state || !menus().isEmpty())
        return;
    setMenus(defaultMenuData());
    Q_EMIT menusReloaded();
}

void NavigationMenus::addCustomMenuDataToSidebarDropdown()
{
    const QVariantList all = menus();
    if (!m_host.executeJS)
        return;
    // Starts at 1 to leave out the primary menu. The script only appends, so a second call on the
    // same page lists each menu twice.
    for (int i = 1; i < all.size(); ++i) {
        const QVariantMap menu = all.at(i).toMap();
        m_host.executeJS(QStringLiteral("$('#zundsapp-custom-menu-data-source').append($(\"<option></option>\")"
                                        ".attr(\"value\",%1).text(%2));")
                             .arg(jsLiteral(menuText(menu, "ID")), jsLiteral(menuText(menu, "Name"))));
    }
}

void NavigationMenus::deleteCustomMenu(const QString &menuID)
{
    // Tells the canvas only; the menu must already have been taken out of the project data, as
    // removeMenu() does.
    run(QStringLiteral("DCM"), {menuID});
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    if (m_host.markPreviewOutdated)
        m_host.markPreviewOutdated();
}

void NavigationMenus::customMenuItemAdded(const QString &menuID, int itemIndex)
{
    // The item must be stored before this call; addMenuItem() does that and passes the index it
    // got.
    run(QStringLiteral("addDataListItem"), {menuID, QString::number(itemIndex)});
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    if (m_host.markPreviewOutdated)
        m_host.markPreviewOutdated();
}

void NavigationMenus::customMenuOrderChanged(const QString &menuID, int oldIndex, int newIndex)
{
    run(QStringLiteral("moveDataFedListItem"), {menuID, QString::number(oldIndex), QString::number(newIndex)});
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    if (m_host.markPreviewOutdated)
        m_host.markPreviewOutdated();
}

void NavigationMenus::customMenuItemRemoved(const QString &menuID, int itemIndex)
{
    // Unlike adding and moving, this does not mark the project unsaved; removeMenuItem() does so
    // itself.
    run(QStringLiteral("removeDataFedListItem"), {menuID, QString::number(itemIndex)});
    if (m_host.markPreviewOutdated)
        m_host.markPreviewOutdated();
}

void NavigationMenus::customMenuItemEdited(const QVariantMap &item)
{
    // The item must carry "ID", the id of its menu, and "Index", its place there, besides its own
    // fields. Sub-menus are read from the stored menus, so the project data has to be up to date
    // first.
    const QString markup = generateDataItemLink(item, false, menus(), framework());
    run(QStringLiteral("editTargateDataListItem"),
        {menuText(item, "ID"), menuText(item, "Index"), markup});
    if (m_host.markPreviewOutdated)
        m_host.markPreviewOutdated();
}

namespace {

// The items of one menu, edited through `edit`; false when there is no such menu.
bool editMenuItems(NavigationMenus &menus, const QString &menuID, const std::function<bool(QVariantList &)> &edit)
{
    QVariantList all = menus.menus();
    const int at = menuIndexWithID(all, menuID);
    if (at < 0)
        return false;
    QVariantMap menu = all.at(at).toMap();
    QVariantList items = menu.value(QStringLiteral("Data")).toList();
    // `edit` works on a copy, so when it refuses, for example because of an index out of range,
    // nothing is stored.
    if (!edit(items))
        return false;
    menu.insert(QStringLiteral("Data"), items);
    all[at] = menu;
    menus.setMenus(all);
    return true;
}

} // namespace

QString NavigationMenus::addMenu(const QString &name)
{
    QVariantList all = menus();
    // Without this the new menu would take the first place and be treated as the primary one.
    if (all.isEmpty())
        all = defaultMenuData();
    QStringList used;
    for (const QVariant &menu : all)
        used << menu.toMap().value(QStringLiteral("ID")).toString();
    // Takes the lowest free number from 1 up: with "0", "1" and "3" in use the new id is "2". The
    // id of a removed menu can therefore be given out again.
    int next = 1;
    while (used.contains(QString::number(next)))
        ++next;
    const QString id = QString::number(next);
    all << QVariantMap{{QStringLiteral("Name"), name.trimmed().isEmpty() ? tr("New Menu") : name.trimmed()},
                       {QStringLiteral("ID"), id},
                       {QStringLiteral("Data"), QVariantList()}};
    setMenus(all);
    if (m_host.executeJS)
        m_host.executeJS(QStringLiteral("$('#zundsapp-custom-menu-data-source').append($(\"<option></option>\")"
                                        ".attr(\"value\",%1).text(%2));")
                             .arg(jsLiteral(id), jsLiteral(all.last().toMap().value(QStringLiteral("Name")).toString())));
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    Q_EMIT menusReloaded();
    return id;
}

bool NavigationMenus::renameMenu(const QString &menuID, const QString &name)
{
    QVariantList all = menus();
    const int at = menuIndexWithID(all, menuID);
    // A blank name is refused here, whereas addMenu() replaces it with a default.
    if (at < 0 || name.trimmed().isEmpty())
        return false;
    QVariantMap menu = all.at(at).toMap();
    menu.insert(QStringLiteral("Name"), name.trimmed());
    all[at] = menu;
    setMenus(all);
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    Q_EMIT menusReloaded();
    return true;
}

bool NavigationMenus::removeMenu(const QString &menuID)
{
    QVariantList all = menus();
    const int at = menuIndexWithID(all, menuID);
    // Covers both an unknown menu (-1) and the primary menu (0), which cannot be removed.
    if (at <= 0)
        return false;
    all.removeAt(at);
    setMenus(all);
    // This also marks the project unsaved and the preview outdated. Items in other menus that open
    // the removed one stay and show an empty drop-down.
    deleteCustomMenu(menuID);
    Q_EMIT menusReloaded();
    return true;
}

int NavigationMenus::addMenuItem(const QString &menuID, const QVariantMap &item)
{
    int index = -1;
    if (!editMenuItems(*this, menuID, [&](QVariantList &items) {
            items << item;
            // The place of the new item: 3 in a menu that had three items. It is handed out
            // through the captured variable because the edit itself only answers true or false.
            index = int(items.size()) - 1;
            return true;
        }))
        return -1;
    customMenuItemAdded(menuID, index);
    return index;
}

bool NavigationMenus::removeMenuItem(const QString &menuID, int index)
{
    if (!editMenuItems(*this, menuID, [&](QVariantList &items) {
            if (index < 0 || index >= items.size())
                return false;
            items.removeAt(index);
            return true;
        }))
        return false;
    customMenuItemRemoved(menuID, index);
    // Needed here because customMenuItemRemoved() leaves the saved state alone.
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    return true;
}

bool NavigationMenus::moveMenuItem(const QString &menuID, int from, int to)
{
    if (!editMenuItems(*this, menuID, [&](QVariantList &items) {
            // A move to the same place is answered with false, so the canvas is not called and the
            // project is not marked unsaved.
            if (from < 0 || from >= items.size() || to < 0 || to >= items.size() || from == to)
                return false;
            // `to` is the place after the move: 0 to 2 turns A, B, C into B, C, A. The canvas gets
            // the same two numbers.
            items.move(from, to);
            return true;
        }))
        return false;
    customMenuOrderChanged(menuID, from, to);
    return true;
}

bool NavigationMenus::replaceMenuItem(const QString &menuID, int index, const QVariantMap &item)
{
    if (!editMenuItems(*this, menuID, [&](QVariantList &items) {
            if (index < 0 || index >= items.size())
                return false;
            items[index] = item;
            return true;
        }))
        return false;
    // The id and index are added to a copy for the canvas call only; the stored item does not get
    // them.
    QVariantMap edited = item;
    edited.insert(QStringLiteral("ID"), menuID);
    edited.insert(QStringLiteral("Index"), QString::number(index));
    customMenuItemEdited(edited);
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    return true;
}

} // namespace zunds
