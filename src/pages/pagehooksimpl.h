#pragma once

#include "pages/pagehooks.h"

#include <QPointer>

namespace zunds {

class PageOperations;

// What other subsystems ask of pages, answered by the open document's page
// operations. Installed when the document window starts.
class PageOperationsHooks : public PageHooks
{
public:
    explicit PageOperationsHooks(PageOperations &pages);

    QString activePageID() const override;
    void setActiveProjPage(const QString &pageID) override;
    bool isActivePageCodePage() const override;
    QVariantList pageTree() const override;
    void addPageAttachmentViaDrag(const QString &path) override;
    // The canvas rebuilds the pages from the old table (each arrives as a
    // page report), so no page is answered here.
    QVariantList triggerPopulatePageMenuForOldProjects(const QString &projectID,
                                                       const QVariantMap &oldProject) override;
    void programicallyAddPage(const QString &name) override;
    bool pageRemoveAlert(const QString &message) override;
    // An image the asset manager picked for the open settings sheet's social card.
    void processSocialPreviewImgChange(const QString &path) override;
    void addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> reply) override;
    std::optional<QString> duplicatePageWithID(const QString &pageID) override;
    bool updatePageInfoForID(const QString &pageID, const QVariantMap &values,
                             const QString &projectID) override;
    // Template and section swatches join the active project's swatches.
    QVariantList addPageTemplateGlobalSwatches(const QVariantList &swatchData, bool isPage,
                                               bool useTemplateColors, QString *markup) override;
    // Template and section code widgets join the active project's under new ids.
    void addTemplateHTMLWidgets(const QVariantList &widgets, bool isZund, QString *markup) override;

private:
    QPointer<PageOperations> m_pages;
};

} // namespace zunds
