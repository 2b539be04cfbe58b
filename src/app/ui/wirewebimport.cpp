// Importing a web page: the navigator's "+" menu asks for the address, the
// importer fetches the page and its files, and the result becomes a new code
// page of the active project, its media added as assets.
#include "app/ui/wirewebimport.h"

#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "assets/assethooks.h"
#include "model/freenames.h"
#include "model/project/projectstate.h"
#include "pages/pagenames.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagenavigator.h"
#include "pages/webpageimport.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QJsonObject>
#include <QPointer>

namespace zunds {

namespace {

struct WebImportWiring : QObject
{
    WebPageImporter *importer = nullptr;
};

WebImportWiring *webImportWiring(mainAppWindow &window)
{
    return window.findChild<WebImportWiring *>(QStringLiteral("webImportWiring"), Qt::FindDirectChildrenOnly);
}

// The imported page as a new code page: no page is overwritten.
void addImportedPage(mainAppWindow &window, const WebPageImportOutcome &outcome)
{
    ZundsDocument &doc = window.document();
    if (!outcome.ok) {
        doc.fileErrorAlert(QObject::tr("The web page could not be imported: %1").arg(outcome.error));
        return;
    }
    PageOperations &pages = documentPageOperations(doc);
    if (!pages.state())
        return;
    const QVariantMap &values = outcome.page.values;
    QString name = checkPageName(values.value(QStringLiteral("title")).toString());
    if (name.isEmpty() || name.compare(QLatin1String("index"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("imported-page");
    name = getNextAvailablePageName(name, pageNames(pages.pages()));
    const QJsonObject body{{QStringLiteral("name"), name},
                           {QStringLiteral("pageCode"), outcome.page.html},
                           {QStringLiteral("keywords"), values.value(QStringLiteral("keywords")).toString()},
                           {QStringLiteral("pageDescription"),
                            checkPageDescription(values.value(QStringLiteral("description")).toString())},
                           {QStringLiteral("bodyClasses"), QString()},
                           {QStringLiteral("customURL"), QString()},
                           {QStringLiteral("pageType"), QStringLiteral("code")},
                           {QStringLiteral("showNav"), QString()},
                           {QStringLiteral("pageSuffix"), QStringLiteral("html")},
                           {QStringLiteral("showFooter"), QString()}};
    QPointer<mainAppWindow> w(&window);
    pages.addNewPageWithMCP(
        body,
        [w, outcome](const QJsonObject &reply) {
            if (!w)
                return;
            ZundsDocument &document = w->document();
            if (!reply.value(QStringLiteral("ok")).toBool()) {
                document.fileErrorAlert(QObject::tr("The web page could not be imported: %1")
                                            .arg(reply.value(QStringLiteral("error")).toString()));
                return;
            }
            PageOperations &ops = documentPageOperations(document);
            const QString id = reply.value(QStringLiteral("pageID")).toString();
            const QVariantMap &v = outcome.page.values;
            auto text = [&v](const char *key) { return v.value(QString::fromLatin1(key)).toString(); };
            ops.setPageField(id, QStringLiteral("title"), text("title"));
            ops.setPageField(id, QStringLiteral("socialCardTitle"),
                             text("twitter:title").isEmpty() ? text("og:title") : text("twitter:title"));
            ops.setPageField(id, QStringLiteral("socialCardDesc"),
                             text("twitter:description").isEmpty() ? text("og:description")
                                                                     : text("twitter:description"));
            if (!outcome.attachments.isEmpty())
                ops.setPageField(id, QStringLiteral("pageAttachments"), outcome.attachments);
            if (!outcome.styleCSS.isEmpty())
                if (ProjectState *state = ops.state()) {
                    state->docAdditionalCSSCode = outcome.styleCSS;
                    document.setProjectStateUnsaved();
                }
            for (const QString &path : outcome.assetFiles) {
                assetHooks().addedNewAsset(path);
                assetHooks().processAddingNewAsset(path, true);
            }
        },
        true);
}

} // namespace

void wireWebPageImport(mainAppWindow &window)
{
    if (webImportWiring(window))
        return;
    auto *wiring = new WebImportWiring;
    wiring->setObjectName(QStringLiteral("webImportWiring"));
    wiring->setParent(&window);
    wiring->importer = new WebPageImporter(QDir(supportFolderPath()).filePath(QStringLiteral("Imports")), {}, wiring);
    if (auto *navigator = window.findChild<pageNavigator *>())
        navigator->importWebPage = [w = &window] { showWebPageImportSheet(*w); };
}

WebPageImporter *webPageImporter(mainAppWindow &window)
{
    WebImportWiring *wiring = webImportWiring(window);
    return wiring ? wiring->importer : nullptr;
}

void showWebPageImportSheet(mainAppWindow &window)
{
    ZundsDocument &doc = window.document();
    Prompter *prompter = doc.prompter();
    WebPageImporter *importer = webPageImporter(window);
    if (!prompter || !importer || !documentPageOperations(doc).state())
        return;
    const std::optional<QString> typed =
        prompter->promptForString({{QStringLiteral("title"), QObject::tr("Import Web Page")},
                                   {QStringLiteral("message"),
                                    QObject::tr("The page becomes a new code page; its images become assets.")},
                                   {QStringLiteral("placeholder"), QStringLiteral("https://")},
                                   {QStringLiteral("action"), QObject::tr("Import")},
                                   {QStringLiteral("cancel"), QObject::tr("Cancel")}});
    if (!typed || typed->trimmed().isEmpty())
        return;
    QPointer<mainAppWindow> w(&window);
    importer->importWebPageFromURL(QUrl(typed->trimmed()), [w](const WebPageImportOutcome &outcome) {
        if (w)
            addImportedPage(*w, outcome);
    });
}

} // namespace zunds
