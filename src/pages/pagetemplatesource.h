#pragma once

#include "model/neighbourhook.h"
#include "pages/newpagerequest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace zunds {

// One entry the new-page sheet offers: a library page template, a site
// template, a built-in entry or a store product.
struct pageTemplate
{
    QString name = QStringLiteral("Page Template");
    QString path = QStringLiteral("No Path");
    QString type = QStringLiteral("template"); // "template", "code", "site" or "product"
    QByteArray thumb;                          // image file data; empty: the page icon
};

// Where the new-page sheet's template lists come from and how a template's
// resources join the project. Page and site templates are written and read
// by their own part of the program, which the program installs at start-up;
// without it (a test, say) the lists are empty and nothing is merged, as each
// call's "default" says.
class PageTemplateSource
{
public:
    virtual ~PageTemplateSource() = default;

    // Whether pages can be saved as templates; default: false.
    virtual bool canSaveTemplates() { return false; }
    // The library's page templates, in folder order; default: none.
    virtual QList<pageTemplate> pageTemplates() { return {}; }
    // The site templates (the user's, then those installed with the program); default: none.
    virtual QList<pageTemplate> siteTemplates() { return {}; }
    // A library entry turned into a template-kind request (its data file read); default: none.
    virtual std::optional<NewPageRequest> readPageTemplate(const pageTemplate &entry)
    {
        (void)entry;
        return std::nullopt;
    }
    // Opens a site template (an entry of type "site") as a new project
    // without a file; false when nothing was opened. Default: false.
    virtual bool openSiteTemplate(const pageTemplate &entry)
    {
        (void)entry;
        return false;
    }
    // Merges a template's swatches, global areas, code widgets and classes
    // into the project and rewrites ids in the page body; default: nothing.
    virtual void mergeTemplateResources(const NewPageRequest &request, QString &pageBody, bool withClasses)
    {
        (void)request, (void)pageBody, (void)withClasses;
    }
};

inline PageTemplateSource &pageTemplateSource()
{
    return NeighbourHook<PageTemplateSource>::get();
}

} // namespace zunds
