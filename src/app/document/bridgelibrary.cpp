/*
 * Gives the automation bridge its section and component lists, the active page's layout flags and
 * a way to act on the canvas. Lists, component markup and insertion go through the shared hook
 * objects, while the page flags are read from the active project's state and scripts go to the
 * canvas that m_activeCanvas returns at that moment.
 */
#include "app/document/bridgelibrary.h"

#include "app/tabs/projecttabs.h"
#include "canvas/scriptview.h"
#include "components/componenthooks.h"
#include "pages/pagehooks.h"
#include "sections/sectionhooks.h"

namespace zunds {

namespace {

QList<QVariantMap> bridgeLibraryMaps(const QVariantList &list)
{
    QList<QVariantMap> out;
    for (const QVariant &item : list)
        out.append(item.toMap());
    return out;
}

} // namespace

QList<QVariantMap> DocumentBridgeLibrary::sections() const
{
    return bridgeLibraryMaps(sectionHooks().zundSectionList());
}

QList<QVariantMap> DocumentBridgeLibrary::components() const
{
    return bridgeLibraryMaps(sectionHooks().feskComponentList());
}

QString DocumentBridgeLibrary::customComponentHTML(const QString &feskID) const
{
    return componentHooks().customFeskHTML(feskID);
}

bool DocumentBridgeLibrary::activePageFlag(const QString &key) const
{
    const ProjectState *state = m_tabs.projectState(m_tabs.activeOpenProjectID());
    if (!state)
        return true;
    const QString active = pageHooks().activePageID();
    for (const pageObjPtr &page : state->pageData) {
        if (page && page->pageId() == active) {
            // The flag is on unless the page says otherwise: an empty text, "1" and "true" give
            // true, while "0" or "false" gives false. True is also the answer when no project or
            // no matching page is found.
            const QString value = getDictionary(*page, {key}).value(key).toString();
            return value.isEmpty() || value == QLatin1String("1") || value == QLatin1String("true");
        }
    }
    return true;
}

bool DocumentBridgeLibrary::activePageShowsNav() const
{
    return activePageFlag(QStringLiteral("showNav"));
}

bool DocumentBridgeLibrary::activePageShowsFooter() const
{
    return activePageFlag(QStringLiteral("showFooter"));
}

void DocumentBridgeLibrary::runCanvasScript(const QString &script)
{
    // The script is dropped when there is no canvas to run it.
    if (ScriptView *canvas = m_activeCanvas ? m_activeCanvas() : nullptr)
        canvas->executeJS(script);
}

void DocumentBridgeLibrary::insertSection(const QString &path, qlonglong position)
{
    sectionHooks().processAddZundToPage(path, position);
}

} // namespace zunds
