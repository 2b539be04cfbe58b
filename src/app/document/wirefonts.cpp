/*
 * Creates a document's DocumentFonts and connects it to the canvas, the class system, the code
 * page and the preview. Requests from the fonts go out through Host closures, while other
 * subsystems reach them through the installed FontHooks. After the first load, project signals
 * keep the kit and the missing-font check in step with the active project.
 */
#include "app/document/wirefonts.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "classes/classsystemhooks.h"
#include "code/codepagehooks.h"
#include "fonts/documentfonthooks.h"
#include "fonts/documentfonts.h"
#include "fonts/fontfetcher.h"
#include "preview/previewhooks.h"

namespace zunds {

DocumentFonts *wireDocumentFonts(ZundsDocument &document)
{
    DocumentFonts::Host host;
    ZundsDocument *doc = &document;
    host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    host.projectOpen = [doc] { return !doc->activeOpenProjectID().isEmpty(); };
    host.classRecords = [] { return classSystemHooks().classCoreDataArray(); };
    host.replaceClassRecord = [](int index, const QVariantMap &record) {
        return classSystemHooks().replaceClassRecord(index, record);
    };
    host.refreshClassDataInDoc = [](bool all) { classSystemHooks().refreshClassDataInDoc(all); };
    host.setProjectStateUnsaved = [doc] { doc->setProjectStateUnsaved(); };
    host.updateHostedFont = [](const QString &kind, const QString &url) {
        codePageHooks().updateHostedFont(kind, url);
    };
    // The selector is refreshed before the preview loads its fonts.
    host.fontListsChanged = [] {
        classSystemHooks().refreshFontSelectorItems();
        previewHooks().loadWebFonts();
    };

    auto *fonts = new DocumentFonts(document.dispatcher(), FontStore::current(), FontFetcher::instance(),
                                    std::move(host), &document);
    // Once the window's font state is gone the hooks answer from the support folder alone.
    auto fontHooksImpl = std::make_shared<DocumentFontHooks>(fonts);
    // Icon-font style sheets go to the active canvas.
    fontHooksImpl->iconCanvasJS = [doc](const QString &script) { doc->executeJS(script); };
    // Installed before the set-up below, so font hook calls made during it already reach this
    // object.
    NeighbourHook<FontHooks>::install(fontHooksImpl);
    fonts->setUpWebFonts();

    // Each project brings its own kit; its classes are checked once loaded.
    auto followProject = [doc, fonts] {
        // With no active project the kit ID becomes empty, so the last project's kit does not
        // linger. It is set before the check for missing fonts.
        const ProjectState *state = ProjectFiles::of(*doc).activeProjectState();
        fonts->setTypekitKitID(state ? state->typeKitProjectID : QString());
        fonts->checkForMissingFonts();
    };
    // Both signals are needed: one covers a project whose data arrives, the other a switch between
    // tabs.
    QObject::connect(&ProjectFiles::of(document), &ProjectFiles::projectLoaded, fonts, followProject);
    QObject::connect(&document, &ZundsDocument::activeProjectChanged, fonts, followProject);
    return fonts;
}

} // namespace zunds
