/*
 * Keeps open projects' pages in step with their theme by building script text and handing it to
 * the callbacks in m_host. setProjectTheme stores a choice and calls applyProjectThemeID, which
 * has refreshZundThemes send the style sheet and then sends the theme ID. The active project's
 * code page is sent both separately. Callbacks are tested before use, and unset ones are skipped.
 */
#include "site/sitedocument.h"

#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"
#include "site/themes/themecss.h"
#include "site/themes/themelibrary.h"

namespace zunds {

namespace {

// A missing project and an empty ID both count as "none", so callers needn't test for either.
QString themeIDOf(const ProjectState *state)
{
    const QString id = state ? state->projectThemeID : QString();
    return id.isEmpty() ? QStringLiteral("none") : id;
}

} // namespace

SiteDocument::SiteDocument(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("siteDocument"));
}

QString SiteDocument::setProjectThemeScript(const QString &themeID)
{
    return QStringLiteral("setProjectTheme(%1);").arg(jsLiteral(themeID));
}

QString SiteDocument::themeCSSScript(const QString &css)
{
    return QStringLiteral("setStyleZoneText('zunds-themes', %1);").arg(jsLiteral(css));
}

// With userChange false the theme is only shown: the project isn't marked unsaved and its page
// thumbnail isn't redrawn.
void SiteDocument::applyProjectThemeID(const QString &projectID, bool userChange)
{
    ProjectState *state = m_host.projectState ? m_host.projectState(projectID) : nullptr;
    if (!state)
        return;
    const QString themeID = themeIDOf(state);
    // The CSS goes first, so the theme's rules are in place when the ID is set.
    refreshZundThemes(projectID);
    if (m_host.executeJS)
        m_host.executeJS(projectID, setProjectThemeScript(themeID));
    const bool active = m_host.activeProjectID && m_host.activeProjectID() == projectID;
    if (active && m_host.activePageIsCodePage && m_host.activePageIsCodePage() && m_host.executeCodePageJS)
        m_host.executeCodePageJS(setProjectThemeScript(themeID));
    if (active && m_host.snapshotViewTheme)
        m_host.snapshotViewTheme(themeID);
    Q_EMIT projectThemeApplied(projectID, themeID);
    if (!userChange)
        return;
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved(projectID);
    if (active && m_host.refreshActivePageThumb)
        m_host.refreshActivePageThumb();
}

void SiteDocument::setProjectTheme(const QString &projectID, const QString &themeID)
{
    ProjectState *state = m_host.projectState ? m_host.projectState(projectID) : nullptr;
    if (!state)
        return;
    state->projectThemeID = themeID.isEmpty() ? QStringLiteral("none") : themeID;
    applyProjectThemeID(projectID, true);
}

// An unknown project still gets a style sheet, built for "none".
void SiteDocument::refreshZundThemes(const QString &projectID)
{
    ProjectState *state = m_host.projectState ? m_host.projectState(projectID) : nullptr;
    const QString css = generateAllThemesCSS(themeIDOf(state), SiteThemeLibrary::instance().themes());
    if (m_host.executeJS)
        m_host.executeJS(projectID, themeCSSScript(css));
    // The active project's code page shows the themes in its own preview.
    const bool active = m_host.activeProjectID && m_host.activeProjectID() == projectID;
    // The code page needs its icon class renamed, so it can't share the script sent above.
    if (active && m_host.activePageIsCodePage && m_host.activePageIsCodePage() && m_host.executeCodePageJS)
        m_host.executeCodePageJS(themeCSSScript(renameThemeIconClass(css)));
}

void SiteDocument::refreshAllZundThemes()
{
    if (!m_host.openProjectIDs)
        return;
    for (const QString &projectID : m_host.openProjectIDs())
        refreshZundThemes(projectID);
}

} // namespace zunds
