#pragma once

#include "model/archive/archivevalue.h"
#include "model/swatchobject.h"
#include "pages/newpagerequest.h"
#include "pages/pagetemplatesource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace zunds {

struct ProjectState;

inline constexpr int kTemplateStringParts = 14;

// The canvas's page template: 14 parts, handed over as a list (an older page's
// answer, one text joined by "/**TEMPLATE**/", is read too).
struct TemplateStringParts
{
    QString navData, bodyData, footerData; // parts 0-2, tidied for template storage
    QStringList classTexts;                // parts 3-6, line breaks removed
    QString classesBG;                     // part 7, tidied background CSS
    QStringList assetPaths;                // part 8
    QStringList swatchIDs, swatchHexes, swatchRGBAs; // parts 9-11
    QStringList fontFamilies;              // part 12, cleaned
    QStringList codeWidgetIDs;             // part 13
};
// Nothing when the answer has fewer than 14 parts.
std::optional<TemplateStringParts> parseTemplateString(const QVariant &answer);

// The 17 keys of data.zundpt, in file order.
const QStringList &pageTemplateFileKeys();

// What the writer needs of the project and the user's choices.
struct PageTemplateWriteInput
{
    QString name;
    QString keywords;
    QByteArray thumbTIFF;              // thumbnail image data (TIFF)
    QStringList attachmentPaths;       // the active page's attachment paths
    QVariantList projectSwatches;      // {swatchID, swatchName}
    QStringList installedGoogleFonts;  // the project's Google font entries
    QList<archive::Value> codeWidgets; // codeSnippetData records
    QString framework;                 // frameworkVersion
    QStringList allowedAssetPaths;     // registered project assets and working copies
};

// The dictionary written to data.zundpt, its 17 keys in file order.
archive::Value pageTemplateDictionary(const TemplateStringParts &parts, const PageTemplateWriteInput &input);

// Writes a template into `folder` (made by createPageTemplateFolder): the
// data file, then copies of the assets the page uses that are listed in
// allowedAssetPaths, and of its attachments. False, with the reason, when the
// data file can't be written.
bool writePageTemplate(const QString &folder, const QVariant &templateAnswer, const PageTemplateWriteInput &input,
                       QString *error);

// "<root>/<name>", or the first free "<root>/<name>-N" (N 1..998), created
// with its assets/ and attachments/. Empty, with the reason, when the name is
// no single folder name or every variant exists (nothing is written into an
// existing folder).
QString createPageTemplateFolder(const QString &root, const QString &name, QString *error);

// Decodes a data.zundpt (allow-listed classes, bounded); nothing when it
// can't be read or decoded.
std::optional<archive::Value> readPageTemplateData(const QString &path, QString *error = nullptr);

// Attachment records for a new page: names that are one path component
// whose file lies inside "<folder>/attachments"; other names are skipped.
// With `embed`, an existing file's bytes and modification date are added.
QVariantList createPageAttachmentArray(const QStringList &names, const QString &folder, bool embed);

// The template-kind request of a library entry's data file: stored markup
// turned back into plain text, files without `framework` migrated.
std::optional<NewPageRequest> pageTemplateRequest(const QString &dataPath, bool embedAttachments,
                                                  QString *error = nullptr);

// The library lists (support folder's `templates`, `site-templates`,
// `site-templates-core`).
QList<pageTemplate> listPageTemplates(const QString &supportFolder);
QList<pageTemplate> listSiteTemplates(const QString &supportFolder);

// The folder of a library entry: a site template's folder holds its
// template.zund, a page template's its data.zundpt. Empty for the built-in
// entries and for anything outside the support folder's `templates`,
// `site-templates` and `site-templates-core` (one level below them).
QString libraryTemplateFolder(const QString &supportFolder, const pageTemplate &entry);
// Removes that folder and then its entry of the installed-products log;
// false when there is no folder or it stays (the entry stays with it).
bool removeLibraryTemplate(const QString &supportFolder, const pageTemplate &entry);
// Rewrites the thumbnail of every library page template as JPEG (quality 70)
// under `thumb` and `previewImage`; templates without a readable data file
// or thumbnail stay as they are. The number rewritten.
int updatePageTemplateLibrary(const QString &supportFolder);

// A new site template folder: "<support>/site-templates/<name>" or the first
// free "<name>-N" (N 1..998). Empty, with the reason, when the name is no
// single folder name or every variant exists.
QString freeSiteTemplateFolder(const QString &supportFolder, const QString &name, QString *error);
// Writes a site template into `folder` (made here; it must not exist): a
// byte copy of the saved project file as template.zund and the static
// export as preview/ (links are not followed). False, with the reason.
bool writeSiteTemplate(const QString &folder, const QString &projectFile, const QString &previewFolder,
                       QString *error);

// The swatch merge of a template (page) or section: `swatches` is the
// project's list (its first entry the fixed placeholder). Ids that change
// are rewritten in `markup` and answered as [{oldID, newID}]; `added` tells
// whether swatches joined the list.
QVariantList mergeTemplateSwatches(QList<swatchObjectPtr> &swatches, const QVariantList &templateSwatches,
                                   bool useTemplateColors, QString *markup, bool *added);

// The project side of page templates: the new-page sheet's lists and the
// merge of a template's resources when a page is made from it.
class PageTemplates : public PageTemplateSource
{
public:
    struct Host
    {
        std::function<QString()> supportFolder;
        std::function<ProjectState *()> activeState;
        std::function<void(const QString &script)> executeJS;
        // Two-button question; true for the first button.
        std::function<bool(const QString &message, const QString &title, const QString &first,
                           const QString &second)>
            question;
        std::function<QStringList()> projectAssetPaths;
        // Opens a project file as a new project without a file.
        std::function<bool(const QString &projectPath)> openSiteTemplate;
    };
    explicit PageTemplates(Host host) : m_host(std::move(host)) {}

    bool canSaveTemplates() override { return true; }
    QList<pageTemplate> pageTemplates() override;
    QList<pageTemplate> siteTemplates() override;
    std::optional<NewPageRequest> readPageTemplate(const pageTemplate &entry) override;
    void mergeTemplateResources(const NewPageRequest &request, QString &pageBody, bool withClasses) override;
    bool openSiteTemplate(const pageTemplate &entry) override;

    // The global-area question and its AGAC calls.
    void checkToAddGlobalAreaContent(const QString &top, const QString &bottom, bool migrate,
                                     const QString &framework);

private:
    Host m_host;
};

} // namespace zunds
