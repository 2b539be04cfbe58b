#pragma once

#include "model/neighbourhook.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

// What other subsystems ask of pages and navigation. Each call's default body is the
// stand-in, used until pages and navigation installs its implementation; a
// stand-in's comment says what it does meanwhile.
class PageHooks
{
public:
    virtual ~PageHooks() = default;

    // The id of the page the canvas shows; stand-in: "1".
    virtual QString activePageID() const { return QStringLiteral("1"); }
    // Makes a page the active one (the home page for an unknown id); stand-in: nothing.
    virtual void setActiveProjPage(const QString &pageID) { (void)pageID; }
    // Whether the active page is a code page; stand-in: false.
    virtual bool isActivePageCodePage() const { return false; }
    // The pages in navigator order: [{id, name, title, type, depth, isFolder, isHome}]; stand-in: none.
    virtual QVariantList pageTree() const { return {}; }
    // A file dropped on the canvas becomes an attachment of the active page; stand-in: nothing.
    virtual void addPageAttachmentViaDrag(const QString &path) { (void)path; }
    // Rebuilds the page list of an older project from the canvas; stand-in: the pages stay as loaded.
    virtual void triggerPopulatePageMenuForOldProjects(const QString &oldPageData) { (void)oldPageData; }
    // Adds an empty page by name (the CMS theme set-up); stand-in: nothing.
    virtual void programicallyAddPage(const QString &name) { (void)name; }
    // The bridge's page create; answers once; stand-in: refuses.
    virtual void addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> reply)
    {
        (void)body;
        if (reply)
            reply(QJsonObject{{QStringLiteral("ok"), false},
                              {QStringLiteral("action"), QStringLiteral("create")},
                              {QStringLiteral("error"), QStringLiteral("Pages are not available")}});
    }
    // The bridge's page duplicate: the new page's id; stand-in: none.
    virtual std::optional<QString> duplicatePageWithID(const QString &pageID)
    {
        (void)pageID;
        return std::nullopt;
    }
    // The bridge's page update on the active or another open project; stand-in: false.
    virtual bool updatePageInfoForID(const QString &pageID, const QVariantMap &values,
                                     const QString &projectID)
    {
        (void)pageID, (void)values, (void)projectID;
        return false;
    }
};

inline PageHooks &pageHooks() { return NeighbourHook<PageHooks>::get(); }

} // namespace zunds
