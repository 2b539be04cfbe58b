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
// headless default, which the export tool and the tests without a document
// window use; the document window installs the implementation. A default's
// comment says what it does.
class PageHooks
{
public:
    virtual ~PageHooks() = default;

    // An older project (the JSON form) is in its canvas: its page table text
    // and the title, keywords and description its pages were given, under
    // "pageTableText", "oldProjectPageTitle", "oldProjectKeyWords" and
    // "oldProjectDescription". Answers the pages the project keeps, each as
    // record fields by name ("pageId", "name", "title", "keywords",
    // "pageDescription"); an empty answer leaves the project's pages as they
    // are (an implementation that rebuilds them through the canvas adds them
    // itself).
    // Default: reads the table as JSON, an object from page id to name or a
    // list of objects with "pageID"/"pageId"/"id" and "name", and answers one
    // page per entry with the old title, keywords and description, so the
    // pages survive the next save.
    virtual QVariantList triggerPopulatePageMenuForOldProjects(const QString &projectID,
                                                               const QVariantMap &oldProject);
    // A page's file-safe name (the page name rules).
    virtual QString checkPageName(const QString &text);
    // The canvas asks to delete the page being edited: the pages ask the user
    // with `message` and delete it when confirmed. Answers whether the pages
    // took the question. Default: false (nothing asks, nothing is deleted).
    virtual bool pageRemoveAlert(const QString &message)
    {
        Q_UNUSED(message);
        return false;
    }
    // Hands a chosen image to the open page settings sheet's social card.
    // Default: nothing.
    virtual void processSocialPreviewImgChange(const QString &path) { Q_UNUSED(path) }
    // The id of the page the canvas shows; default: "1".
    virtual QString activePageID() const { return QStringLiteral("1"); }
    // Makes a page the active one (the home page for an unknown id); default: nothing.
    virtual void setActiveProjPage(const QString &pageID) { (void)pageID; }
    // Whether the active page is a code page; default: false.
    virtual bool isActivePageCodePage() const { return false; }
    // The pages in navigator order: [{id, name, title, type, depth, isFolder, isHome}]; default: none.
    virtual QVariantList pageTree() const { return {}; }
    // A file dropped on the canvas becomes an attachment of the active page; default: nothing.
    virtual void addPageAttachmentViaDrag(const QString &path) { (void)path; }
    // Adds an empty page by name (the CMS theme set-up); default: nothing.
    virtual void programicallyAddPage(const QString &name) { (void)name; }
    // The bridge's page create; answers once; default: refuses.
    virtual void addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> reply)
    {
        (void)body;
        if (reply)
            reply(QJsonObject{{QStringLiteral("ok"), false},
                              {QStringLiteral("action"), QStringLiteral("create")},
                              {QStringLiteral("error"), QStringLiteral("Pages are not available")}});
    }
    // The bridge's page duplicate: the new page's id; default: none.
    virtual std::optional<QString> duplicatePageWithID(const QString &pageID)
    {
        (void)pageID;
        return std::nullopt;
    }
    // The bridge's page update on the active or another open project; default: false.
    virtual bool updatePageInfoForID(const QString &pageID, const QVariantMap &values,
                                     const QString &projectID)
    {
        (void)pageID, (void)values, (void)projectID;
        return false;
    }
    // A section's (isPage false) or page template's swatch records
    // {swatchID, swatchHex, swatchRGBA, swatchName} join the project's
    // swatches; ids that had to change are rewritten in `markup` and answered
    // as [{oldID, newID}]. Default: the colour system's paste import (a
    // clashing id reuses a swatch of the same colour or gets a new number),
    // the markup rewritten in one pass; useTemplateColors is not applied.
    virtual QVariantList addPageTemplateGlobalSwatches(const QVariantList &swatchData, bool isPage,
                                                       bool useTemplateColors, QString *markup);
    // A section's or template's code widgets get new ids and join the
    // project's code widgets; `markup` follows the new ids. Default: nothing
    // is added and the markup stays.
    virtual void addTemplateHTMLWidgets(const QVariantList &widgets, bool isZund, QString *markup)
    {
        Q_UNUSED(widgets) Q_UNUSED(isZund) Q_UNUSED(markup)
    }
};

inline PageHooks &pageHooks() { return NeighbourHook<PageHooks>::get(); }

} // namespace zunds
