/*
 * Answers the automation bridge's questions about open projects and carries out its changes. Where
 * project data is read by id, the active project comes from the live containers of the tabs and
 * another one from the open-project cache; an id found in neither gives an empty result. Changes
 * go through the cache's applyToProject(), after which hooks tell the application what to refresh.
 * Hooks are looked up at the moment of the call, so one filled in later still takes effect, and an
 * unset hook is skipped or replaced by a fallback.
 */
#include "app/document/bridgehost.h"

#include "ai/bridge/projectfacts.h"
#include "app/tabs/projecttabs.h"

#include <algorithm>

namespace zunds {

namespace {

// The project-file key a bridge setting is stored under.
QString fileKeyOf(const QString &setting)
{
    // The bridge and the project file name the home page setting differently; other names pass
    // through unchanged.
    if (setting == QLatin1String("projHomePageID"))
        return QStringLiteral("homePageID");
    return setting;
}

// Lets stringMember() compile whatever the type of a key's container: the plain overload below is
// the better match for a QString, and other types land here and give null.
template <typename T> QString *asString(T &)
{
    return nullptr;
}
QString *asString(QString &text)
{
    return &text;
}

// The text container of a project-file key; null for other kinds of key.
QString *stringMember(ProjectState &state, const QString &key)
{
// Expands to one comparison per project key, where the name serves both as the text to compare and
// as the member to point at. The pointer leads into the given state, so writing through it changes
// that state, and it is valid only as long as the state lives.
#define ZUNDS_STRING_MEMBER(kind, name)                                                                      \
    if (key == QLatin1String(#name))                                                                         \
        return asString(state.name);
    ZUNDS_PROJECT_KEYS(ZUNDS_STRING_MEMBER)
#undef ZUNDS_STRING_MEMBER
    return nullptr;
}

QString stringValue(const ProjectState &state, const QString &key)
{
    // The cast only lets reading share the lookup with writing; the text is copied out and the
    // state is not changed.
    QString *member = stringMember(const_cast<ProjectState &>(state), key);
    return member ? *member : QString();
}

BridgeProjectFacts factsOf(const QString &projectID, const ProjectState &state,
                           const SessionContainers &session)
{
    BridgeProjectFacts facts;
    facts.name = session.projectName;
    facts.path = session.saveLocation;
    facts.projectID = projectID;
    facts.activePageID = state.currentActivePage;
    for (const char *key : {"frameworkVersion",
                            "projHomePageID",
                            "projectLang",
                            "siteWebAddress",
                            "siteName",
                            "siteAuthor",
                            "siteVersion",
                            "siteDesc",
                            "siteTags",
                            "projectThemeID",
                            "bodyTagClasses",
                            "activeLinkClass",
                            "googleTrackingCode",
                            "headerExtraCodeGlobal",
                            "footerExtraCodeGlobal",
                            "docStartExtraCodeGlobal",
                            "docEndExtraCodeGlobal",
                            "docAdditionalCSSCode",
                            "docAdditionalJSCode",
                            "wpFunctionsExtraCode"}) {
        const QString name = QString::fromLatin1(key);
        // Stored under the bridge's name but read by file key: "projHomePageID" holds the value of
        // homePageID. A key without a text container gives an empty string.
        facts.settings.insert(name, stringValue(state, fileKeyOf(name)));
    }
    facts.socialCardTitle = state.globalSocialCardData.value(QStringLiteral("socialCardTitle")).toString();
    facts.socialCardDesc = state.globalSocialCardData.value(QStringLiteral("socialCardDesc")).toString();
    facts.pages = state.pageData.size();
    // Embedded assets are records of the asset list too (their data is kept
    // apart), so the list alone counts each asset once.
    facts.assets = state.projectAssetArray.size();
    // Opaque records do not count: with five records, two of them opaque, the bridge is told
    // three.
    facts.classes = std::count_if(session.classCoreDataArray.cbegin(), session.classCoreDataArray.cend(),
                                  [](const ClassRecord &r) { return !r.opaque; });
    return facts;
}

} // namespace

bool DocumentBridgeHost::projectWindowOpen() const
{
    return m_hooks.projectWindowOpen ? m_hooks.projectWindowOpen() : m_tabs.tabBar().count() > 0;
}

QString DocumentBridgeHost::activeOpenProjectID() const
{
    return m_tabs.activeOpenProjectID();
}

QJsonArray DocumentBridgeHost::getOpenProjectInfo() const
{
    QJsonArray list;
    const QString active = m_tabs.activeOpenProjectID();
    ProjectTabs &tabs = m_tabs;
    if (!active.isEmpty())
        list.append(openProjectEntry(tabs.live().session.projectName, tabs.live().session.saveLocation,
                                     active, true));
    // Every other open project, in a tab or in a window of its own, is a
    // snapshot of the open-project cache.
    for (const ProjectSnapshot &s : tabs.cache().openProjectDataArray()) {
        const QString &id = s.project_ID;
        // The active project is already listed from its live data, so a snapshot under the same id
        // would list it twice.
        if (id.isEmpty() || id == active)
            continue;
        list.append(openProjectEntry(s.session.projectName, s.session.saveLocation, id, false));
    }
    return list;
}

std::optional<QJsonObject> DocumentBridgeHost::getProjectInfo(const QString &projectID) const
{
    if (projectID.isEmpty())
        return std::nullopt;
    if (projectID == m_tabs.activeOpenProjectID())
        return projectInfoRecord(factsOf(projectID, m_tabs.live().state, m_tabs.live().session));
    if (const ProjectSnapshot *s = m_tabs.cache().getCachedProjectWithID(projectID))
        return projectInfoRecord(factsOf(projectID, s->state, s->session));
    return std::nullopt;
}

QStringList DocumentBridgeHost::updateProjectSettingsForID(const QString &projectID,
                                                           const BridgeSettingValues &values)
{
    const bool active = projectID == m_tabs.activeOpenProjectID();
    ProjectSnapshot *snapshot = active ? nullptr : m_tabs.cache().getCachedProjectWithID(projectID);
    if (!active && !snapshot)
        return {};
    const BridgeSettingsPlan plan = planProjectSettingsUpdate(values);
    QStringList applied;
    bool codeZones = false;
    m_tabs.cache().applyToProject(projectID, [&](ProjectState &state, SessionContainers &session) {
        for (const BridgeSettingsPlan::Write &write : plan.writes) {
            // A social card text is one entry of a shared dictionary, not a container of its own,
            // so a missing dictionary is first filled with the defaults.
            if (!write.target.socialCardEntry.isEmpty()) {
                if (!state.globalSocialCardData.isDictionary())
                    state.globalSocialCardData = ProjectState::defaultGlobalSocialCardData();
                state.globalSocialCardData.insert(write.target.socialCardEntry,
                                                  archive::Value::string(write.text));
            } else if (QString *member = stringMember(state, fileKeyOf(write.target.setting))) {
                *member = write.text;
            } else {
                // Without a text container nothing is written, and the key stays out of the
                // returned list.
                continue;
            }
            codeZones = codeZones || write.target.codeZone;
            // Runs once per written code zone, ahead of the single projectEdited call for the
            // whole update.
            if (write.target.codeZone && m_hooks.codeZoneChanged)
                m_hooks.codeZoneChanged(projectID, write.target.setting);
            applied.append(write.target.key);
        }
        // An update that wrote nothing leaves the project's saved state as it was.
        if (!applied.isEmpty())
            session.changesSaved = false;
    });
    if (!applied.isEmpty() && m_hooks.projectEdited)
        m_hooks.projectEdited(projectID);
    // A theme key is followed up whatever its value, even one that applied
    // nothing (a number): the canvas and the snapshot catch up with the theme
    // the project holds.
    if (snapshot && plan.themeTouched)
        m_tabs.cache().logCachedProjectBackgroundChange(*snapshot, QStringLiteral("update-project-theme"));
    else if (active && plan.themeTouched && m_hooks.projectThemeChanged)
        m_hooks.projectThemeChanged(projectID);
    if ((!applied.isEmpty() || plan.themeTouched) && active && m_hooks.projectSettingsApplied)
        m_hooks.projectSettingsApplied(projectID);
    // With all three hooks set, an active project given a new home page gets projectEdited, then
    // projectSettingsApplied, then homePageChanged.
    if (active && applied.contains(QLatin1String("projHomePageID")) && m_hooks.homePageChanged)
        m_hooks.homePageChanged(projectID);
    return applied;
}

QStringList DocumentBridgeHost::pageIDsOfProject(const QString &projectID) const
{
    const QList<pageObjPtr> *pages = nullptr;
    if (projectID == m_tabs.activeOpenProjectID())
        pages = &m_tabs.live().state.pageData;
    else if (const ProjectSnapshot *s = m_tabs.cache().getCachedProjectWithID(projectID))
        pages = &s->state.pageData;
    QStringList ids;
    // pages stays null for a project that is not open, which gives an empty list; null page
    // entries are skipped, so the list can be shorter than pageData.
    if (pages) {
        for (const pageObjPtr &page : *pages) {
            if (page)
                ids.append(page->value(QStringLiteral("pageId")).toString());
        }
    }
    return ids;
}

void DocumentBridgeHost::setProjectStateUnsaved(const QString &projectID)
{
    m_tabs.cache().applyToProject(
        projectID, [](ProjectState &, SessionContainers &session) { session.changesSaved = false; });
    if (m_hooks.projectEdited)
        m_hooks.projectEdited(projectID);
}

QJsonArray DocumentBridgeHost::recentProjects() const
{
    return m_hooks.recentProjects ? m_hooks.recentProjects() : QJsonArray();
}

void DocumentBridgeHost::newProject()
{
    if (m_hooks.newProject)
        m_hooks.newProject();
    else
        m_tabs.createNewZundsProject();
}

void DocumentBridgeHost::processOpenRecentProject(const QString &path,
                                                  std::function<void(bool, QString)> done)
{
    // Without the hook, done is called before this method returns, so a caller must be ready for
    // the answer at once; otherwise done is handed on and the hook decides when to answer.
    if (!m_hooks.openProject) {
        done(false, QStringLiteral("Opening projects is not available."));
        return;
    }
    m_hooks.openProject(path, std::move(done));
}

void DocumentBridgeHost::selectProjectWithID(const QString &projectID)
{
    m_tabs.selectProjectWithID(projectID);
}

void DocumentBridgeHost::processDuplicateProject(const QString &projectID,
                                                 std::function<void(QJsonObject)> done)
{
    m_tabs.processDuplicateProject(projectID, std::move(done));
}

} // namespace zunds
