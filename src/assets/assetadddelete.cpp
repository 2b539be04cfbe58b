// Taking new assets into a project and clearing every reference to a deleted one.
#include "classes/classrecord.h"
#include "assets/assetdocument.h"

#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "canvas/notificationbus.h"
#include "classes/classsystemhooks.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"
#include "model/text/resourcenames.h"
#include "site/sitesettingshooks.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

using archive::Value;

// Puts asset records into the active project and, when an asset is deleted, clears what refers to
// it in the project settings, the class rules and the canvas. Project state is read and changed
// inside withActive callbacks, and what is needed afterwards is copied into locals, so conversions
// and posts happen once the callback has returned. Intake runs through takeInAsset, which either
// embeds the file or checks it for a working copy. Removal runs through removeAssetUses, for one
// asset or for a whole purge. The class rule search goes to a worker thread, so it ends later than
// the call that began it.
QString AssetDocument::addItemToProjAsset(const QString &path, const QString &groups, bool append)
{
    QString id;
    bool embed = false;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
        // A project whose list is not an array yet gets an empty one, because the id and the
        // insertion below both work on that list.
        if (!state.projectAssetArray.isArray())
            state.projectAssetArray = emptyAssetList();
        id = newAssetID(state.projectAssetArray);
        const Value record = makeAssetRecord(path, groups, QString(QLatin1String("")), id);
        // Without append the record goes to index 0, ahead of the older assets.
        if (append)
            state.projectAssetArray.append(record);
        else
            insertListItem(state.projectAssetArray, 0, record);
        embed = state.embedAssetsByDefault;
    });
    // Uses the flag copied out of the callback, so the conversion starts after the record is in
    // the list.
    if (embed)
        convertAssetToData(path, false);
    return id;
}

void AssetDocument::processExternalDriveAssetCheck(const QString &path)
{
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        // makeCopy wants an index, and the newly registered source is taken as the last entry:
        // with three entries that is index 2. When registerSource answers false, no copy is made.
        if (copies.registerSource(path, false))
            copies.makeCopy(int(copies.entries().size()) - 1, state);
    });
}

void AssetDocument::openImageEditor(const QString &path)
{
    if (m_host.openImageEditor)
        m_host.openImageEditor(path);
}

// Warns about a heavy image. The size is not measured here, so the caller decides when the warning
// is due. Images ending in jpg, jpeg or png get a question that can lead to the editor; other
// kinds get a plain alert.
void AssetDocument::largeImageEditInAppPrompt(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const QString ext = QFileInfo(name).suffix().toLower();
    const QString warning = tr("The image file (%1) is not optimised for the web, please take care to use images that "
                               "are under 3MB in size to ensure optimal site loading and rendering performance.")
                                .arg(name);
    if (ext != QLatin1String("jpg") && ext != QLatin1String("jpeg") && ext != QLatin1String("png")) {
        if (m_host.errorAlert)
            m_host.errorAlert(warning);
        return;
    }
    // Without a callBackAlert function the expression is false, so the editor is not opened
    // unasked.
    const bool edit = m_host.callBackAlert &&
                      m_host.callBackAlert(warning + QLatin1Char(' ') +
                                               tr("Would you like to edit this image in Zunds and reduce its file size?"),
                                           tr("File Size Warning"), tr("Edit Asset"), tr("Cancel"));
    if (edit)
        openImageEditor(removeTimeStampFromAssetPath(path));
}

// Embedding and working copies are alternatives: a project that embeds by default converts the
// file, and only a linking project goes on to the external drive check.
void AssetDocument::checkIfNewAssetIsOnExternalDrive(const QString &path)
{
    bool embed = false;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) { embed = state.embedAssetsByDefault; });
    if (embed)
        convertAssetToData(path, false);
    else
        processExternalDriveAssetCheck(path);
}

namespace {

const char kLinkedAssetsNotice[] =
    "Your project is configured to link to assets, rather than embed them. This means the assets are loaded from "
    "the original location on your computer. If the location for an asset changes, the link will break and the "
    "asset will fail to load within Zunds.";

} // namespace

// Shared path for new and reconnected files. It creates no record; that is addItemToProjAsset's
// work. A new file ends in assetsTakenIn, which also emits assetsChanged, while a reconnected one
// gets only the notice and the unsaved mark.
void AssetDocument::takeInAsset(const QString &path, bool reconnected)
{
    // Hosted paths pass through unchanged; only the others have their structure checked.
    const QString p = isHostedPath(path) ? path : checkPathStructure(path);
    if (reconnected)
        processExternalDriveAssetCheck(p);
    else
        checkIfNewAssetIsOnExternalDrive(p);
    // The setting is read here as well, because the check above keeps its own reading to itself
    // and the reconnected branch does not read it.
    bool embed = false;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) { embed = state.embedAssetsByDefault; });
    if (!reconnected) {
        assetsTakenIn(embed);
        return;
    }
    if (!embed && m_host.addNewNotification)
        m_host.addNewNotification(tr(kLinkedAssetsNotice), QStringLiteral("addedNewAsset"));
    unsaved();
}

// Takes no path, so a single call can close the intake of several new assets with one notice and
// one signal.
void AssetDocument::assetsTakenIn(bool embedded)
{
    if (!embedded && m_host.addNewNotification)
        m_host.addNewNotification(tr(kLinkedAssetsNotice), QStringLiteral("addedNewAsset"));
    Q_EMIT assetsChanged();
    unsaved();
}

void AssetDocument::addedNewAsset(const QString &path)
{
    takeInAsset(path, false);
}

void AssetDocument::addReconnectedAsset(const QString &path)
{
    // A reconnected file is taken in as it is: never embedded here.
    takeInAsset(path, true);
}

// Puts the bundled default in place of each settings image that is the deleted asset. Both paths
// are unescaped before they are compared, so an escaped and a plain spelling of the same path
// still match.
void AssetDocument::checkForProjectSettingsAsset(const QString &assetToDelete)
{
    const QString target = safeUnEscapeString(assetToDelete);
    const QString root = m_host.resourceRoot;
    // Message name and value alternate here: a deleted file that was both logo and favicon gives
    // four entries. They are gathered inside the callback and posted after it.
    QStringList posts;
    bool clearThumb = false;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
        if (!state.projectLogo.isEmpty() && safeUnEscapeString(state.projectLogo) == target) {
            // When the bundled image cannot be found the setting becomes empty, so it no longer
            // names the deleted file.
            state.projectLogo = bundleResourcePath(root, QStringLiteral("img/logo"), QStringLiteral("png")).value_or(QString());
            posts << QStringLiteral("updateLogoImageViaDrop") << state.projectLogo;
        }
        // A separate test rather than an else, since one file may serve in several settings at
        // once.
        if (!state.favicon.isEmpty() && safeUnEscapeString(state.favicon) == target) {
            state.favicon = bundleResourcePath(root, QStringLiteral("assets/favicon"), QStringLiteral("png")).value_or(QString());
            posts << QStringLiteral("updateFaviconImageViaDrop") << state.favicon;
        }
        if (!state.preloader.isEmpty() && safeUnEscapeString(state.preloader) == target) {
            state.preloader =
                bundleResourcePath(root, QStringLiteral("img/circular-preloader"), QStringLiteral("gif")).value_or(QString());
            posts << QStringLiteral("updatePreloaderImageViaDrop") << state.preloader;
        }
        // The theme thumbnail has no bundled default; it is emptied, and the view is told through
        // a hook instead of a post.
        if (!state.themeThumbImage.isEmpty() && safeUnEscapeString(state.themeThumbImage) == target) {
            state.themeThumbImage = QString(QLatin1String(""));
            clearThumb = true;
        }
    });
    // Reads the list in pairs; the bound on i + 1 keeps the value's index in range, so four
    // entries give i = 0 and 2.
    for (int i = 0; i + 1 < posts.size(); i += 2)
        NotificationBus::instance().post(posts.at(i), posts.at(i + 1));
    if (clearThumb)
        siteSettingsHooks().clearThemeThumb();
}

namespace {

// A class rule list with the background image of `target` removed: each
// changed record with its index and the record it replaces.
struct ClassRuleChange
{
    // Position in the list that was searched. The live list may have shifted since, so this is
    // only the first place to look.
    int index;
    ClassRecord before, after;
};

// Works on its arguments alone and returns the changes instead of applying them, which lets it run
// away from the main thread.
QList<ClassRuleChange> classesWithoutAsset(const ClassRecordList &records, const QString &target)
{
    QList<ClassRuleChange> changes;
    // Only this exact spelling is removed, with double quotes and the closing semicolon. For the
    // target /a/b.png it is background-image:url("/a/b.png"); and the other declarations of the
    // rule stay.
    const QString declaration = QStringLiteral("background-image:url(\"%1\");").arg(target);
    for (int i = int(records.size()) - 1; i >= 0; --i) {
        const ClassRecord &record = records.at(i);
        // Every string contains the empty string, so an empty target is ruled out here. The
        // contains test also spares a copy of records that do not mention the asset.
        if (record.opaque || target.isEmpty() || !record.rules.contains(target))
            continue;
        ClassRecord cleaned = record;
        cleaned.rules.remove(declaration);
        // The target can occur in another form, for instance as part of a longer path. Then
        // nothing was removed and no change is recorded.
        if (cleaned.rules == record.rules)
            continue;
        changes.append({i, record, cleaned});
    }
    return changes;
}

} // namespace

void AssetDocument::checkClassesForRemovedAsset(const QString &assetToDelete)
{
    // The id is fixed now, because a different project may be active when the search ends; the
    // result is applied to this one.
    const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    QString target = removeTimeStampFromAssetPath(assetToDelete);
    ClassRecordList records;
    withActive([&](ProjectState &state, SessionContainers &session, WorkingCopies &) {
        // The rules are searched for the unescaped path, so the time stamp goes first, then the
        // embedded list is consulted, then the escaping is undone.
        target = safeUnEscapeString(WorkingCopies::checkForEmbededStorageString(target, state.projectEmbeddedAssetArray));
        records = session.classCoreDataArray;
    });
    // The rules are searched on a copy in the background; the changes are
    // applied on the main thread, each only where its record is still the
    // one that was searched, so edits made meanwhile are never overwritten.
    auto *watcher = new QFutureWatcher<QList<ClassRuleChange>>(this);
    // Connected before setFuture, so that even a search that ends at once is noticed. Naming this
    // document as the context drops the callback if the document is destroyed first.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, projectID] {
        const QList<ClassRuleChange> changes = watcher->result();
        // Deleted later rather than here, because the watcher is still sending the signal that
        // runs this code.
        watcher->deleteLater();
        bool changed = false;
        m_host.withProject(projectID, [&](ProjectState &, SessionContainers &session) {
            ClassRecordList &list = session.classCoreDataArray;
            for (const ClassRuleChange &change : changes) {
                // If a record was inserted at the front meanwhile, the one searched at index 3 now
                // stands at 4 and indexOf finds it. A record that was edited or deleted equals
                // none in the list and is skipped.
                qsizetype at = change.index;
                if (at >= list.size() || list.at(at) != change.before)
                    at = list.indexOf(change.before);
                if (at < 0)
                    continue;
                list[at] = change.after;
                changed = true;
            }
        });
        if (changed)
            classSystemHooks().populateActiveClassData();
        // The refresh and the signal follow even when no rule changed, so a listener waiting for
        // the end of the check still hears of it.
        classSystemHooks().refreshClassDataInDoc(true);
        Q_EMIT classRulesChecked();
    });
    watcher->setFuture(QtConcurrent::run(classesWithoutAsset, records, target));
}

void AssetDocument::deleteAsset(const QString &assetToDelete)
{
    removeAssetUses(assetToDelete);
    // The section backgrounds that showed it go as well.
    if (m_host.cleanBackgroundClasses)
        m_host.cleanBackgroundClasses();
}

// The settings are dealt with before this returns, but the class rules are cleaned later, when the
// background search reports. The asset's own record stays in the project's list.
void AssetDocument::removeAssetUses(const QString &assetToDelete)
{
    checkForProjectSettingsAsset(assetToDelete);
    checkClassesForRemovedAsset(assetToDelete);
    js(QStringLiteral("FUBI(%1);").arg(jsLiteral(assetToDelete)));
    // For a file in the external drives storage the script also runs with the unescaped spelling,
    // when the path given may be the escaped one.
    if (assetToDelete.contains(QLatin1String("/tempAssetStorage/ExternalDrives/")))
        js(QStringLiteral("FUBI(%1);").arg(jsLiteral(safeUnEscapeString(assetToDelete))));
    unsaved();
}

// Returns false and changes nothing when the user declines or when the host offers no way to ask.
bool AssetDocument::removeAllProjectAssets()
{
    if (!m_host.callBackAlert ||
        !m_host.callBackAlert(tr("Are you sure you would like to remove all assets from this project? This cannot "
                                 "be undone."),
                              tr("Purge Project Assets"), tr("Yes, remove all project assets"), tr("Cancel")))
        return false;
    QStringList toDelete;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        // Must come before copies.clear() below, since the working copies supply the temporary
        // path for each asset.
        for (const QString &path : assetPaths(state.projectAssetArray))
            toDelete << safeEscapeString(copies.checkIfPathHasATempPath(path));
    });
    // Runs outside withActive, because removeAssetUses enters it again. deleteAsset is not used
    // here, as it would clean the section backgrounds once for each asset instead of once at the
    // end.
    for (const QString &path : std::as_const(toDelete))
        removeAssetUses(path);
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        copies.clear();
        state.projectEmbeddedAssetArray = emptyAssetList();
        state.projectAssetArray = emptyAssetList();
    });
    WorkingCopies::clearTempAssetDir(m_host.supportFolder, m_host.openProjectIDs ? m_host.openProjectIDs() : QStringList());
    if (!toDelete.isEmpty() && m_host.cleanBackgroundClasses)
        m_host.cleanBackgroundClasses();
    Q_EMIT assetsChanged();
    unsaved();
    return true;
}

void AssetDocument::refreshImgOnDesignCanvas(const QString &path)
{
    // An empty path or a file missing from disk is left alone; refreshImage makes neither test.
    if (path.isEmpty() || !QFileInfo::exists(removeTimeStampFromAssetPath(path)))
        return;
    const QString bare = removeTimeStampFromAssetPath(path);
    js(QStringLiteral("RFIA(%1,%2);").arg(jsLiteral(bare), jsLiteral(replaceNoneASCIIChars(bare))));
}

void AssetDocument::refreshImage(const QString &path)
{
    const QString bare = removeTimeStampFromAssetPath(path);
    js(QStringLiteral("RFIA(%1,%2);").arg(jsLiteral(bare), jsLiteral(replaceNoneASCIIChars(bare))));
    // The library item is posted with the path as given, time stamp included, while the canvas
    // script above gets the bare path.
    NotificationBus::instance().post(QStringLiteral("refreshLibraryItem"), path);
}

} // namespace zunds
