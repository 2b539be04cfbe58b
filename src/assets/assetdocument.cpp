// The asset document's plumbing: reaching the open projects, the canvas and
// the missing list.
#include "assets/assetdocument.h"

#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"

#include <QLoggingCategory>

// Gives the asset operations their access to an open project's containers and to the canvas, and
// keeps the list of missing assets. Access goes through the Host callbacks, which are tested
// before use, so an unset one turns the call into a no-op or a false result. Changes to working
// copies go through withProjectCopies, which loads them from the session, runs the caller's
// function and stores them back.
Q_LOGGING_CATEGORY(lcAssets, "zunds.assets")

namespace zunds {

QVariantMap AssetReconnection::toMap() const
{
    return {{QStringLiteral("newPath"), newPath},
            {QStringLiteral("oldPath"), oldPath},
            {QStringLiteral("oldType"), oldType},
            {QStringLiteral("oldPage"), oldPage}};
}

// Only an absent oldPage becomes "all"; one that is present but empty stays empty. Other absent
// keys give empty strings.
AssetReconnection AssetReconnection::fromMap(const QVariantMap &map)
{
    AssetReconnection r;
    r.newPath = map.value(QStringLiteral("newPath")).toString();
    r.oldPath = map.value(QStringLiteral("oldPath")).toString();
    r.oldType = map.value(QStringLiteral("oldType")).toString();
    r.oldPage = map.value(QStringLiteral("oldPage"), QStringLiteral("all")).toString();
    return r;
}

AssetDocument::AssetDocument(Host host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

AssetDocument::~AssetDocument() = default;

// Returns a separate object for reading: nothing here stores it back, so lasting changes need
// withProjectCopies. An empty projectID means the active project, and a project that is not open
// yields fresh copies made from the support folder alone.
WorkingCopies AssetDocument::workingCopies(const QString &projectID) const
{
    const QString id = projectID.isEmpty() && m_host.activeProjectID ? m_host.activeProjectID() : projectID;
    WorkingCopies copies(m_host.supportFolder);
    if (m_host.withProject && !id.isEmpty())
        m_host.withProject(id, [&](ProjectState &, SessionContainers &session) {
            copies = WorkingCopies::fromSession(session, m_host.supportFolder);
        });
    return copies;
}

// The result tells whether the project was reached, not whether fn changed something. Unlike
// workingCopies, an empty projectID is refused here.
bool AssetDocument::withProjectCopies(
    const QString &projectID, const std::function<void(ProjectState &, SessionContainers &, WorkingCopies &)> &fn)
{
    if (!m_host.withProject || projectID.isEmpty())
        return false;
    return m_host.withProject(projectID, [&](ProjectState &state, SessionContainers &session) {
        WorkingCopies copies = WorkingCopies::fromSession(session, m_host.supportFolder);
        fn(state, session, copies);
        // Has to follow fn, since fn edits the local object and not the session.
        copies.storeInto(session);
    });
}

bool AssetDocument::withActive(const std::function<void(ProjectState &, SessionContainers &, WorkingCopies &)> &fn)
{
    return withProjectCopies(m_host.activeProjectID ? m_host.activeProjectID() : QString(), fn);
}

void AssetDocument::js(const QString &script)
{
    js(m_host.activeProjectID ? m_host.activeProjectID() : QString(), script);
}

// A script without a project to run in is dropped silently.
void AssetDocument::js(const QString &projectID, const QString &script)
{
    if (m_host.executeJS && !projectID.isEmpty())
        m_host.executeJS(projectID, script);
}

void AssetDocument::unsaved()
{
    if (m_host.setProjectStateUnsaved && m_host.activeProjectID)
        m_host.setProjectStateUnsaved(m_host.activeProjectID());
}

// Entries are equal only when path, type and page all match, so one path missing on two pages is
// listed twice.
void AssetDocument::addMissing(const MissingAsset &entry, bool unlessPresent)
{
    if (unlessPresent && m_missing.contains(entry))
        return;
    m_missing.append(entry);
}

// An index outside the list, such as -1, is ignored.
void AssetDocument::removeMissingAssetAt(int index)
{
    if (index >= 0 && index < m_missing.size())
        m_missing.removeAt(index);
}

void AssetDocument::showOrCloseMissingWindow()
{
    if (m_missing.isEmpty())
        Q_EMIT missingAssetsCleared();
    else
        Q_EMIT missingAssetsFound();
}

} // namespace zunds
