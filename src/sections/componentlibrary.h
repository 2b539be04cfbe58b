#pragma once

#include "model/feskobject.h"
#include "sections/librarysections.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace zunds {

// One row of the built-in component table.
struct CoreFesk
{
    QString title;
    QString category;
    QString action;
    QString thumbnail;
    QString html; // markup used on code pages; empty when there is none
    QString description;
    QString keywords;
};
const QList<CoreFesk> &coreFeskTable();

// The component bar's library: the core table and the installed custom
// components in eight categories, favourites first.
class ComponentLibrary
{
public:
    static const QStringList &feskCategoryIds();
    static const QStringList &feskSectionTitles();

    // Where installed components live; their index is installedFesks.plist
    // there. `iconFile` picks "icon.png" or "icon@2x.png".
    void setRoot(const QString &feskRoot) { m_root = feskRoot; }
    QString root() const { return m_root; }
    void setHighResolution(bool high) { m_highResolution = high; }

    void setUpFeskLibrary(const QStringList &storedFavourites);
    // Rebuilds every category from the core table and the installed
    // components (repairing the index for component folders it lacks).
    void generateCoreFeskLibary(bool codePage);
    void refreshFeskBarDataSource();

    // Favourites: the key is a core component's action or a custom one's id.
    static QString favouriteKey(const feskObjectPtr &fesk);
    // Flips a component's favourite state; answers the new state.
    bool likeFesk(const feskObjectPtr &fesk);

    void toggleCollapseSection(int section);
    bool searching() const { return !m_searchText.isEmpty(); }
    ShownSections shownSections() const;
    int numberOfSections() const { return shownSections().numberOfSections(); }
    int numberOfItemsInSection(int section) const { return shownSections().numberOfItemsInSection(section); }
    int flatIndex(int section, int item) const { return shownSections().flatIndex(section, item); }
    bool indexPath(int flat, int *section, int *item) const { return shownSections().indexPath(flat, section, item); }

    // The component search: exact title matches first, then favourites and
    // title matches, then keyword matches.
    void processFeskSearch(const QString &text);
    QString searchText() const { return m_searchText; }

    // Installed component folders and attributes (by id).
    QString getCustomFeskDir(const QString &feskID) const;
    QString getCustomFeskAttr(const QString &feskID, const QString &key) const;

    // The record a tile hands on: {type, title, action, feskID, html, templateValues}.
    static QVariantMap feskRecord(const feskObjectPtr &fesk);

    QList<QList<feskObjectPtr>> feskCategoryArrays;
    QList<feskObjectPtr> feskObjects;
    QList<int> feskSectionCount;
    QList<feskObjectPtr> feskObjectsOriginal;
    QStringList feskFavArray;
    QSet<int> collapsedFeskSections;
    QVariantList installedFeskList;
    QStringList installedFeskIDs;
    bool dulmCoreInstalled = false;

private:
    void addFeskToCategoryArray(const QString &category, const feskObjectPtr &fesk);
    void generateCustomFesks(bool repeat);
    QString m_root;
    QString m_searchText;
    bool m_codePage = false;
    bool m_highResolution = false;
};


// What the canvas gets when a component is selected for dragging.
struct FeskSelection
{
    bool customFeskSelected = false;
    QString coreFeskDragCode;
    QString html;
    QString cursor; // file URL text
    QString id;
};
// The drag payload text: the core action, or "html//**CUSTOMFESK**//cursor".
QString getFeskStorageData(const FeskSelection &selection);
// "SCBDD(html, cursor, 0, style);" with every value a script literal.
QString scbddScript(const QString &html, const QString &cursor, const QString &previewStyle);

} // namespace zunds
