/*
 * Serves the automation bridge's requests for colours, classes, interactions, assets and themes,
 * mostly by converting between JSON and the variant types the subsystem hooks use. Class changes
 * take a longer road: addClasses and updateClasses both go through mutateClasses, which edits the
 * project's containers, marks it unsaved and then either logs a background change or refreshes the
 * canvas.
 */
#include "app/document/bridgeresources.h"

#include "ai/bridge/classmutations.h"
#include "app/tabs/projecttabs.h"
#include "assets/assethooks.h"
#include "classes/classnames.h"
#include "classes/classsystemhooks.h"
#include "colours/colourhooks.h"
#include "colours/colournames.h"
#include "colours/colourtext.h"
#include "interactions/interactionhooks.h"
#include "model/cache/projectsnapshot.h"
#include "site/sitesettingshooks.h"

#include <QJsonArray>
#include <QTimer>

namespace zunds {

namespace {

QJsonArray jsonList(const QVariantList &list)
{
    return QJsonArray::fromVariantList(list);
}

QJsonArray archiveList(const archive::Value &value)
{
    return QJsonArray::fromVariantList(value.toVariant().toList());
}

} // namespace

QJsonArray DocumentBridgeResources::globalColours(const QString &projectID) const
{
    QJsonArray colours;
    for (const QVariant &entry : colourHooks().getProjectGlobalColours(projectID)) {
        // Entries whose swatchID is the text -1 are left out of the listing.
        if (entry.toMap().value(QStringLiteral("swatchID")).toString() != QLatin1String("-1"))
            colours.append(QJsonObject::fromVariantMap(entry.toMap()));
    }
    return colours;
}

QJsonArray DocumentBridgeResources::classes(const QString &projectID) const
{
    return jsonList(classSystemHooks().getProjectClasses(projectID));
}

QJsonArray DocumentBridgeResources::interactions(const QString &projectID) const
{
    const ProjectState *state = m_tabs.projectState(projectID);
    // An unknown project gives an empty array, the same answer as a project without interactions.
    return state ? archiveList(state->customInteractionArray) : QJsonArray();
}

QJsonArray DocumentBridgeResources::assets(const QString &projectID) const
{
    return jsonList(assetHooks().getProjectAssets(projectID));
}

QJsonArray DocumentBridgeResources::assetData(const QString &projectID, const QStringList &assetIDs) const
{
    return jsonList(assetHooks().getProjectAssetData(projectID, assetIDs));
}

QJsonArray DocumentBridgeResources::themes() const
{
    return jsonList(siteSettingsHooks().installedSiteThemes());
}

QStringList DocumentBridgeResources::animationPresets() const
{
    return interactionHooks().animationPresetNames();
}

QJsonObject DocumentBridgeResources::addGlobalColours(const QJsonObject &request)
{
    return QJsonObject::fromVariantMap(colourHooks().addNewGlobalColorsWithMCP(request.toVariantMap()));
}

// Adds the colour as a new global colour, named by nameForColor, and returns the first ID from the
// reply. The result is empty when the project is unknown, the text gives a clear colour or the
// addition returns no IDs.
QString DocumentBridgeResources::swatchForColourValue(const QString &projectID, const QString &colourText)
{
    ProjectState *state = m_tabs.projectState(projectID);
    if (!state)
        return {};
    const Colour colour = allToNSColor(colourText, state->swatchThumb);
    if (colour.isClearColour())
        return {};
    const QJsonObject outcome = addGlobalColours(QJsonObject{
        {QStringLiteral("projectID"), projectID},
        {QStringLiteral("colors"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), nameForColor(colour)}, {QStringLiteral("color"), colourText}}}}});
    const QJsonArray ids = outcome.value(QStringLiteral("colorIDArray")).toArray();
    // Going through QVariant turns a numeric ID into text as well; reading the JSON value directly
    // as a string would give an empty result for a number.
    return ids.isEmpty() ? QString() : ids.first().toVariant().toString();
}

QJsonObject DocumentBridgeResources::addClasses(const QJsonObject &request)
{
    return mutateClasses(request, true);
}

QJsonObject DocumentBridgeResources::updateClasses(const QJsonObject &request)
{
    return mutateClasses(request, false);
}

QJsonObject DocumentBridgeResources::mutateClasses(const QJsonObject &request, bool add)
{
    // The bridge hands its work to the main thread one request at a time, so
    // two mutations never interleave.
    const QString active = m_tabs.activeOpenProjectID();
    QString target;
    ProjectState *state = nullptr;
    SessionContainers *session = nullptr;
    BridgeClassLists lists;
    // The mutation code calls this to get the project's lists. It also records target, state and
    // session for the steps after the mutation, which rely on those containers staying in place
    // until this method returns. It gives null when applyToProject does not run the callback.
    BridgeClassListsLookup lookup = [&](const QString &projectID) -> BridgeClassLists * {
        target = projectID.isEmpty() ? active : projectID;
        BridgeClassLists *found = nullptr;
        m_tabs.cache().applyToProject(target, [&](ProjectState &s, SessionContainers &c) {
            state = &s;
            session = &c;
            // The records are edited in place through this pointer, while names and descriptions
            // are decoded copies that must be written back afterwards.
            lists.records = &c.classCoreDataArray;
            lists.names = readClassNameList(s.customClassNameArray);
            lists.descriptions = readClassDescriptions(s.classDescriptionArray);
            found = &lists;
        });
        return found;
    };
    const BridgeCSSValidator validate = [](const QString &text) { return validateCSSText(text); };
    const BridgeClassMutation mutation =
        add ? addClassesFromBridge(request, lookup, validate) : updateClassesFromBridge(request, lookup, validate);
    // Leaving here skips the write-back and the unsaved mark, so a request that changed nothing
    // does not dirty the project.
    if (!mutation.changed || !state || !session)
        return mutation.reply;

    state->customClassNameArray = classNameListValue(lists.names);
    state->classDescriptionArray = classDescriptionsValue(lists.descriptions);
    session->changesSaved = false;
    if (m_projectEdited)
        m_projectEdited(target);
    // A change to project A while B is active ends here: A's cached entry gets the log note, and
    // B's canvas and class editor are left alone.
    if (target != active) {
        if (ProjectSnapshot *snapshot = m_tabs.cache().getCachedProjectWithID(target))
            m_tabs.cache().logCachedProjectBackgroundChange(
                *snapshot, add ? QStringLiteral("added-classes") : QStringLiteral("updated-classes"));
        return mutation.reply;
    }
    // The canvas and the class editor catch up once the reply is on its way.
    const QStringList touched = mutation.touchedSelectors;
    // A zero timer runs on a later turn of the event loop, after this method has returned, so the
    // lambda holds its own copy of the selectors.
    QTimer::singleShot(0, [touched] {
        classSystemHooks().refreshClassDataInDoc(true);
        const QString editing = classSystemHooks().activeEditorClassName();
        // The editor's class is reloaded only if this request touched it. Its name goes through
        // checkIfClassNeedsDot first so that it compares with the selectors in the same form.
        if (!editing.isEmpty() && touched.contains(checkIfClassNeedsDot(editing)))
            classSystemHooks().populateActiveClassData();
    });
    return mutation.reply;
}

void DocumentBridgeResources::addAssets(const QJsonObject &request, std::function<void(QJsonObject)> done)
{
    assetHooks().addAssetWithWithMCP(request.toVariantMap(), [done = std::move(done)](const QVariantMap &outcome) {
        done(QJsonObject::fromVariantMap(outcome));
    });
}

} // namespace zunds
