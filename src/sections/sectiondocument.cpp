/*
 * Connects messages from the page scripts and notifications from the bus to two in-memory
 * libraries, and sends the resulting insertions to the canvas or a code page as script calls.
 * wire() registers the entry points, while setUpLibraries() fills both libraries from preferences.
 * Opening a bar records the insert position that a later add uses, and closing it clears the shown
 * state. Changed favourites and library names are written to preferences and then announced by
 * signal, so that views can reload. Page state comes from the host's callbacks, some of which may
 * be unset.
 */
#include "sections/sectiondocument.h"

#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "components/componenthooks.h"
#include "model/freenames.h"
#include "model/html/storagetidy.h"
#include "model/recordimages.h"
#include "model/text/jsliteral.h"
#include "model/text/scriptliteral.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "sections/sectioninsert.h"
#include "sections/sectionpaths.h"
#include "sections/sectionwindowrules.h"

#include <QFileInfo>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace zunds {

namespace {

QStringList toStringList(const QVariantList &list)
{
    QStringList out;
    for (const QVariant &v : list)
        out << v.toString();
    return out;
}

QVariantList toVariantList(const QStringList &list)
{
    QVariantList out;
    for (const QString &s : list)
        out << s;
    return out;
}

// The payload of "openZundBar"/"openFeskBar": a dictionary, or its JSON text.
QVariantMap payloadMap(const QVariant &payload)
{
    // Text that is not a JSON object parses to an empty object, so callers see an empty map and
    // their lookups fall back to 0, false or an empty string. The text {"left":12} yields left =
    // 12.
    if (payload.metaType().id() == QMetaType::QString)
        return QJsonDocument::fromJson(payload.toString().toUtf8()).object().toVariantMap();
    return payload.toMap();
}

// Reads a flag from a loosely typed script value. Words are tried first, ignoring case and outer
// spaces; anything else counts as true when it converts to a non-zero number. So " Yes " and "2"
// are true, while "0", an invalid value and an unknown word such as "maybe" are false.
bool boolLike(const QVariant &v)
{
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("no") || t.isEmpty())
        return false;
    return v.toDouble() != 0.0;
}

} // namespace

SectionDocument::SectionDocument(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    // The initialiser list has already moved the parameter into m_host, so everything from here on
    // must read m_host; host itself is left moved-from.
    m_library.setRoots(coreRoot(), userRoot());
    m_components.setRoot(m_host.feskRoot);

    // The saver receives copies of the callbacks as they are now. Replacing one in m_host later
    // would not reach it.
    SectionSaver::Host saver;
    saver.activePageIsCodePage = m_host.activePageIsCodePage;
    saver.selection = m_host.selection;
    saver.executeJS = m_host.executeJS;
    saver.playSound = m_host.playSound;
    saver.projectClassNames = m_host.projectClassNames;
    saver.selectedPageID = m_host.selectedPageID;
    saver.projectSwatches = m_host.projectSwatches;
    saver.framework = m_host.framework;
    saver.codeWidgets = m_host.codeWidgets;
    saver.installedGoogleFonts = m_host.installedGoogleFonts;
    saver.showError = [this](const QString &, const QString &message) { showError(message); };
    // The saver announces a change on the bus instead of touching the library itself. The observer
    // added in wire() turns that into refreshZundLibrary(), so this reload depends on wire()
    // having been called.
    saver.libraryChanged = [] { NotificationBus::instance().post(QStringLiteral("refreshCustomZundArray")); };
    saver.defaultThumb = [] { return applicationImage(QStringLiteral("zund-default-thumb")); };
    saver.userLibraryRoot = userRoot();
    m_saver = std::make_unique<SectionSaver>(std::move(saver), this);

    m_store = new StoreSearch(this);
    if (m_host.online)
        m_store->setOnlineCheck(m_host.online);
}

SectionDocument::~SectionDocument() = default;

QString SectionDocument::userRoot() const
{
    return getZundRootPath(m_host.supportFolder);
}

QString SectionDocument::coreRoot() const
{
    return getCoreZundRootPath(m_host.supportFolder);
}

void SectionDocument::wire(ScriptMessageDispatcher &dispatcher)
{
    dispatcher.setOperation(QStringLiteral("openZundBar"),
                            [this](const QVariant &body, const MessageTarget &) { openZundBar(body); });
    dispatcher.setOperation(QStringLiteral("closeAddZundPopOver"),
                            [this](const QVariant &, const MessageTarget &) { closeAddZundPopOver(); });
    dispatcher.setOperation(QStringLiteral("openFeskBar"),
                            [this](const QVariant &body, const MessageTarget &) { openFeskBar(body); });
    dispatcher.setOperation(QStringLiteral("closeAddFeskPopOver"),
                            [this](const QVariant &, const MessageTarget &) { closeAddFeskPopOver(); });
    dispatcher.setOperation(QStringLiteral("openSaveZundSheet"), [this](const QVariant &body, const MessageTarget &) {
        m_saver->openSaveZundSheet(body.toString());
    });
    dispatcher.setOperation(QStringLiteral("storeCustomZund"), [this](const QVariant &body, const MessageTarget &) {
        m_saver->storeCustomZund(body.toString());
    });
    dispatcher.setOperation(QStringLiteral("startRefreshThumb"), [this](const QVariant &body, const MessageTarget &) {
        m_saver->startRefreshThumb(boolLike(body));
    });

    // The bus names are separate from the dispatcher's operation names: closeAddZundPopover here
    // and closeAddZundPopOver above differ in one capital, yet both lead to the same method. Keep
    // each spelling as its sender uses it.
    NotificationBus &bus = NotificationBus::instance();
    bus.addObserver(QStringLiteral("refreshCustomZundArray"), this, [this](const QVariant &) { refreshZundLibrary(); });
    bus.addObserver(QStringLiteral("closeAddZundPopover"), this, [this](const QVariant &) { closeAddZundPopOver(); });
    bus.addObserver(QStringLiteral("closeAddFeskPopover"), this, [this](const QVariant &) { closeAddFeskPopOver(); });
    bus.addObserver(QStringLiteral("refreshFeskLibrary"), this, [this](const QVariant &) { refreshFeskLibrary(); });
    // Installed, updated or uninstalled components.
    // After the install or removal that posted it has ended: the library's
    // reload must not run in the middle of the installer's own steps.
    bus.addObserver(QStringLiteral("refreshCustomFeskArray"), this, [this](const QVariant &) {
        QMetaObject::invokeMethod(this, [this] { refreshFeskLibrary(); }, Qt::QueuedConnection);
    });
    bus.addObserver(QStringLiteral("addFeskFromPopover"), this,
                    [this](const QVariant &record) { addPopOverFeskToPage(record.toMap(), false); });
}

// Loads both libraries from the stored favourites and names. Those are handed over before the
// section library is generated, and the signals wait until both libraries are filled, so a
// listener to either one can read both. The section library starts in its non-code-page form; a
// later refresh asks the host for the page kind.
void SectionDocument::setUpLibraries()
{
    Preferences prefs;
    m_library.setUpFavourites(toStringList(prefs.arrayValue(QStringLiteral("zundBarFavourites"))));
    m_library.zundLibraryNames = toStringList(prefs.arrayValue(QStringLiteral("zundLibraries")));
    m_library.generateZundLibary(false);
    m_components.setUpFeskLibrary(toStringList(prefs.arrayValue(QStringLiteral("feskBarFavourites"))));
    Q_EMIT libraryReloaded();
    Q_EMIT componentsReloaded();
}

// Emits the signal first and then shows the alert. Without a prompter the signal is the only
// report.
void SectionDocument::showError(const QString &message)
{
    Q_EMIT errorOccurred(message);
    if (Prompter *p = prompter())
        p->basicAlert(QStringLiteral("Zunds"), message);
}

// --- the section bar ---

int SectionDocument::zundBarRowCount()
{
    // A missing preference converts to 0, which openZundBar() treats as a reason to show the bar
    // full screen.
    return int(Preferences().value(QStringLiteral("zundBarRowCount")).toLongLong());
}

void SectionDocument::setZundBarRowCount(int rows)
{
    Preferences().setNumber(QStringLiteral("zundBarRowCount"), rows);
}

void SectionDocument::setZundBarPresentation(bool fullScreen)
{
    // Switching presentation applies only to an open bar; without this check the call would mark a
    // closed bar as shown. The two flags are kept opposite while the bar is open.
    if (!zundBarShown())
        return;
    m_fullScreenZundBarShown = fullScreen;
    m_zundPopoverShown = !fullScreen;
}

void SectionDocument::openZundBar(const QVariant &payload)
{
    if (m_host.previewMode && m_host.previewMode())
        return;
    const QVariantMap p = payloadMap(payload);
    const bool codeMode = p.value(QStringLiteral("mode")).toString() == QLatin1String("code");
    const double left = p.value(QStringLiteral("left")).toDouble();
    const double top = p.value(QStringLiteral("top")).toDouble();
    // While the popover is up, a further request is only passed on with the new coordinates. The
    // insert position and the mode of the first opening stay in force, since this returns before
    // either is updated.
    if (m_zundPopoverShown) {
        Q_EMIT zundBarRequested(false, left, top, codeMode);
        return;
    }
    // The requested mode only decides whether a reload is due; which sections are loaded depends
    // on the active page, which refreshZundLibrary() asks the host for.
    if (codeMode != m_zundBarInCodeMode)
        m_zundBarInCodeMode = codeMode, refreshZundLibrary();
    m_zundInsertPosition = p.value(QStringLiteral("position")).toLongLong();
    // A zundCount that is zero or missing opens the bar full screen, and any non-zero count opens
    // the popover, unless the row preference below is 0.
    m_fullScreenZundBarShown = !boolLike(p.value(QStringLiteral("zundCount")));
    if (zundBarRowCount() == 0)
        m_fullScreenZundBarShown = true;
    m_zundPopoverShown = !m_fullScreenZundBarShown;
    Q_EMIT zundBarRequested(m_fullScreenZundBarShown, left, top, codeMode);
}

void SectionDocument::closeAddZundPopOver()
{
    // Taken before the flags are cleared, because the canvas is told to end its add only if a bar
    // was open. The closed signal goes out either way.
    const bool wasShown = zundBarShown();
    m_fullScreenZundBarShown = false;
    m_zundPopoverShown = false;
    // The canvas ends its add (removes its insert marker) on every close.
    if (wasShown && m_host.executeJS)
        m_host.executeJS(QStringLiteral("zundAddComplete();"));
    Q_EMIT zundBarClosed();
}

void SectionDocument::addZundFromZundBar(const QString &path)
{
    // An empty path is refused with a sound and leaves the bar open, so another choice can be
    // made. The text "No Path" inserts nothing but still closes the bar.
    if (path.isEmpty()) {
        if (m_host.playSound)
            m_host.playSound(QStringLiteral("Funk"));
        return;
    }
    if (path != QLatin1String("No Path"))
        processAddZundToPage(path, m_zundInsertPosition);
    // Closing comes after the insertion because it makes the canvas end its add. It also happens
    // when the insertion failed and its error has been shown.
    closeAddZundPopOver();
}

bool SectionDocument::processAddZundToPage(const QString &path, qlonglong position)
{
    SectionInsertHost host;
    host.activePageIsCodePage = m_host.activePageIsCodePage;
    host.executeJS = m_host.executeJS;
    host.executeCodePageJS = m_host.executeCodePageJS;
    host.codePageFramework = m_host.codePageFramework;
    host.projectAssetPaths = m_host.projectAssetPaths;
    QString error;
    // The namespace qualifier is required: the member function of the same name hides the free
    // one, and an unqualified call would find only the member.
    if (!zunds::processAddZundToPage(path, position, host, &error)) {
        showError(tr("The Zund can't be added: %1").arg(error));
        return false;
    }
    return true;
}

bool SectionDocument::addEmptyZund(int index, qlonglong position)
{
    // Empty sections are picked by index from the second category array. The index is checked
    // against its current size, so an index past the end returns false without running any script.
    const zundObjectList structure = m_library.zundCategoryArrays.value(1);
    if (index < 0 || index >= structure.size())
        return false;
    SectionInsertHost host;
    host.executeJS = m_host.executeJS;
    QString error;
    return zunds::addEmptyZund(structure.at(index)->path, position, host, &error);
}

// Reloads the section library for the page that is active now. An unset page callback counts as a
// canvas page, not a code page.
void SectionDocument::refreshZundLibrary()
{
    const bool codePage = m_host.activePageIsCodePage && m_host.activePageIsCodePage();
    m_library.generateZundLibary(codePage);
    Q_EMIT libraryReloaded();
}

bool SectionDocument::likeZund(const QString &path)
{
    const bool on = m_library.likeZund(path);
    // The whole favourites array is saved after each toggle, so its order is kept as well as its
    // contents.
    Preferences().setArray(QStringLiteral("zundBarFavourites"), toVariantList(m_library.zundFavArray));
    Q_EMIT libraryReloaded();
    return on;
}

bool SectionDocument::moveFavourite(int fromItem, int toItem)
{
    // A move the library rejects changes nothing, so neither the preference nor the views are
    // touched.
    if (!m_library.moveZundToNewIndex(fromItem, toItem))
        return false;
    Preferences().setArray(QStringLiteral("zundBarFavourites"), toVariantList(m_library.zundFavArray));
    Q_EMIT libraryReloaded();
    return true;
}

void SectionDocument::storeLibraryNames()
{
    Preferences().setArray(QStringLiteral("zundLibraries"), toVariantList(m_library.zundLibraryNames));
}

bool SectionDocument::renameActiveLibrary(const QString &newName)
{
    QStringList failed;
    // An empty name is rejected silently, whereas a name already taken also raises an alert. Only
    // a completed rename goes on to the saving below.
    switch (m_library.editZundLibraryName(newName, &failed)) {
    case SectionLibrary::RenameResult::Empty:
        return false;
    case SectionLibrary::RenameResult::Exists:
        if (Prompter *p = prompter())
            p->basicAlert(QStringLiteral("Zunds"), tr("Library name alreday exists."));
        return false;
    case SectionLibrary::RenameResult::Renamed:
        break;
    }
    // The new list of names is stored even if some sections could not be updated. Those are listed
    // in an error, and the rename still counts as done.
    storeLibraryNames();
    if (!failed.isEmpty())
        showError(tr("These Zunds could not be updated: %1").arg(failed.join(QStringLiteral(", "))));
    Q_EMIT libraryReloaded();
    return true;
}

bool SectionDocument::deleteActiveLibrary()
{
    const QString name = m_library.activeZundLibraryName;
    // The active name must be one of the stored libraries; any other value, such as a built-in
    // selection, has nothing to delete.
    if (!m_library.zundLibraryNames.contains(name))
        return false;
    // Deletion needs an explicit confirmation, so without a prompter to ask, it is refused.
    if (Prompter *p = prompter(); !p
        || !p->question(
            tr("Are you sure you would like to delete the current Zund library (%1)?").arg(name),
            tr("Delete Library"), tr("Delete Library"), tr("Cancel")))
        return false;
    QStringList failed;
    m_library.deleteZundLibrary(&failed);
    storeLibraryNames();
    if (!failed.isEmpty())
        showError(tr("These Zunds could not be updated: %1").arg(failed.join(QStringLiteral(", "))));
    Q_EMIT libraryReloaded();
    return true;
}

void SectionDocument::addSelectedToLibrary(const QStringList &paths, const QString &library, bool add)
{
    // A partial failure still leaves the other sections changed, which is why the reload signal
    // follows whether or not an error was shown.
    const QStringList failed = m_library.toggleAddSelectedZundsToLibrary(add, library, paths);
    if (!failed.isEmpty())
        showError(tr("These Zunds could not be updated: %1").arg(failed.join(QStringLiteral(", "))));
    Q_EMIT libraryReloaded();
}

bool SectionDocument::deleteCustomZund(const QString &dataPath)
{
    // Core sections and entries with a web address are turned away without a message; they are not
    // installed folders of the user's library.
    if (dataPath.contains(QLatin1String("/core-zunds/")) || dataPath.contains(QLatin1String("https://")))
        return false;
    const QString folder = QFileInfo(dataPath).absolutePath();
    if (!QFileInfo(folder).isDir())
        return false;
    // The folder must be a real directory directly below the user root. With a root of /u/z,
    // /u/z/a passes but /u/z/a/b fails because its parent is not the root, and the root itself
    // fails the same way. Comparing canonical paths lets differently written paths to the same
    // root match. A symbolic link is refused so that only a folder actually held there is removed.
    if (!pathIsInside(folder, userRoot()) || QFileInfo(folder).isSymLink()
        || QFileInfo(QFileInfo(folder).absolutePath()).canonicalFilePath() != QFileInfo(userRoot()).canonicalFilePath()) {
        showError(tr("Only Zunds of your own library can be uninstalled."));
        return false;
    }
    const QString name = capitalizedString(QFileInfo(folder).fileName());
    if (Prompter *p = prompter(); !p
        || !p->question(tr("Are you sure you want to uninstall %1?").arg(name), QStringLiteral("Zunds"),
                                      tr("Yes, remove Extension"), tr("Cancel")))
        return false;
    // A failed removal may already have deleted some files. The method stops here, so the install
    // log entry stays and no refresh is posted.
    if (!QDir(folder).removeRecursively()) {
        showError(tr("%1 could not be removed completely.").arg(folder));
        return false;
    }
    componentHooks().removeInstalledProductLog(folder);
    // Posted after the folder is gone, so that the reload these trigger no longer finds it on
    // disk. The first one reaches refreshZundLibrary() through the observer added in wire().
    NotificationBus::instance().post(QStringLiteral("refreshCustomZundArray"));
    NotificationBus::instance().post(QStringLiteral("refreshExtensions"));
    NotificationBus::instance().post(QStringLiteral("refreshExManager"));
    return true;
}

// --- the component popover ---

int SectionDocument::feskBarRowCount()
{
    const QVariant v = Preferences().value(QStringLiteral("feskBarRowCount"));
    // Only a missing or empty preference gives 3 rows. A stored 0 is returned as 0.
    return v.isValid() && !v.toString().isEmpty() ? int(v.toLongLong()) : 3;
}

void SectionDocument::setFeskBarRowCount(int rows)
{
    Preferences().setNumber(QStringLiteral("feskBarRowCount"), rows);
}

void SectionDocument::refreshFeskLibrary()
{
    m_components.generateCoreFeskLibary(m_host.activePageIsCodePage && m_host.activePageIsCodePage());
    Q_EMIT componentsReloaded();
}

void SectionDocument::openFeskBar(const QVariant &payload)
{
    const QVariantMap p = payloadMap(payload);
    const bool codeMode = p.value(QStringLiteral("mode")).toString() == QLatin1String("code");
    // The mode is recorded before the reload and compared on the next opening, so reopening in the
    // same mode keeps the loaded components.
    if (codeMode != m_feskBarInCodeMode) {
        m_feskBarInCodeMode = codeMode;
        refreshFeskLibrary();
    }
    m_feskInsertPosition = p.value(QStringLiteral("position")).toLongLong();
    m_feskPopoverShown = true;
    Q_EMIT feskBarRequested(boolLike(p.value(QStringLiteral("startUI"))), p.value(QStringLiteral("left")).toDouble(),
                            p.value(QStringLiteral("top")).toDouble(), codeMode);
}

void SectionDocument::closeAddFeskPopOver()
{
    // Unlike the section bar, a repeated close does nothing at all. The flag is cleared before the
    // signal, so a listener that closes again in response returns here.
    if (!m_feskPopoverShown)
        return;
    m_feskPopoverShown = false;
    Q_EMIT feskBarClosed();
    if (m_host.executeJS)
        m_host.executeJS(QStringLiteral("customFeskDrop = false;"));
}

void SectionDocument::addPopOverFeskToPage(const QVariantMap &record, bool optionOnly)
{
    const QString type = record.value(QStringLiteral("type")).toString();
    // Products are not insertable components, so they leave before any pending values or scripts
    // are touched.
    if (type == QLatin1String("product"))
        return;
    QString action = record.value(QStringLiteral("action")).toString();
    const QString feskID = record.value(QStringLiteral("feskID")).toString();
    if (type == QLatin1String("custom")) {
        // The new instance starts from this component's values, never from
        // whatever another component or a reset left pending.
        componentHooks().setPendingTemplateValues(record.value(QStringLiteral("templateValues")).toString());
        action = componentHooks().prepareFeskHTML(action, m_components.getCustomFeskDir(feskID));
    }
    // A code page receives the record's html and title, prepared for its framework. A canvas page
    // takes the script call at the end instead, which uses action and, for a custom component, the
    // markup prepared above.
    if (m_host.activePageIsCodePage && m_host.activePageIsCodePage()) {
        const QString framework = m_host.codePageFramework ? m_host.codePageFramework() : QString();
        // The prepared markup is a script-literal body (its quotes escaped);
        // the call encodes plain text, so it is read back first.
        const QString markup = unescapeScriptLiteral(prepareFeskForCodePage(
            record.value(QStringLiteral("html")).toString(), record.value(QStringLiteral("title")).toString(), framework));
        if (m_host.executeCodePageJS)
            m_host.executeCodePageJS(insertHTMLAtSelectionScript(markup, m_feskInsertPosition));
        if (m_feskInsertPosition == 0)
            m_feskInsertPosition = 2; // further components go after the inserted one
        return;
    }
    m_host.executeJS(addFeskToPageScript(type, action, feskID, m_feskInsertPosition, optionOnly));
}

void SectionDocument::activateFeskSelection(const feskObjectPtr &fesk)
{
    if (!fesk)
        return;
    // Other components need only their action stored as drag code. A product clears the custom
    // flag too but leaves the previous drag code unchanged.
    const bool custom = fesk->type() == QLatin1String("custom");
    if (!custom) {
        m_feskSelection.customFeskSelected = false;
        if (fesk->type() != QLatin1String("product"))
            m_feskSelection.coreFeskDragCode = fesk->action();
        return;
    }
    // A drop of the picked component onto the canvas reads these.
    componentHooks().setPendingTemplateValues(fesk->templateValues());
    // The component with this thumbnail name is given a fixed id in place of its own. Folder,
    // attribute lookup and stored selection all use the chosen id, so they must be derived after
    // this step.
    const QString id = fesk->thumbName() == QLatin1String("custom-fesk-ob-mini") ? QStringLiteral("no-id-0")
                                                                                  : fesk->feskID();
    const QString folder = m_components.getCustomFeskDir(id);
    QString cursor = QStringLiteral("assets/cursors/cursor-custom-fesk");
    if (!folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/assets/cursor.png")))
        cursor = folder + QStringLiteral("/assets/cursor");
    m_feskSelection.customFeskSelected = true;
    m_feskSelection.html = componentHooks().prepareFeskHTML(fesk->action(), folder);
    m_feskSelection.cursor = QUrl::fromLocalFile(cursor).toString();
    m_feskSelection.id = id;
    // The style comes from the component's own attributes, with show-description used when none is
    // given, so the script always receives a non-empty style.
    QString style = m_components.getCustomFeskAttr(id, QStringLiteral("previewStyle"));
    if (style.isEmpty())
        style = QStringLiteral("show-description");
    m_host.executeJS(scbddScript(m_feskSelection.html, m_feskSelection.cursor, style));
}

bool SectionDocument::likeFesk(const feskObjectPtr &fesk)
{
    const bool on = m_components.likeFesk(fesk);
    Preferences().setArray(QStringLiteral("feskBarFavourites"), toVariantList(m_components.feskFavArray));
    Q_EMIT componentsReloaded();
    return on;
}

void SectionDocument::openAddContentPopover(int tag)
{
    // This popover exists for canvas pages only; on a code page the request is dropped.
    if (m_host.activePageIsCodePage && m_host.activePageIsCodePage())
        return;
    m_host.executeJS(QStringLiteral("openAddContentPop(%1);").arg(tag));
}

// --- duplicate / move, mask, layer label ---

void SectionDocument::duplicateZundObject()
{
    // An unset projectOpen callback counts as an open project; only a callback that returns false
    // blocks the request. The signal's argument tells duplicating (true) from moving (false).
    if (!m_host.projectOpen || m_host.projectOpen())
        Q_EMIT duplicateWindowRequested(true);
}

void SectionDocument::moveZundToAnotherPage()
{
    if (!m_host.projectOpen || m_host.projectOpen())
        Q_EMIT duplicateWindowRequested(false);
}

void SectionDocument::sendDuplicateOrMove(bool duplicate, const QString &pageID, const std::function<int()> &copies)
{
    if (pageID.isEmpty())
        return;
    // A move is sent exactly once and never asks for a count. For a duplicate, the count read here
    // is the upper limit, and a value of 0 or less sends nothing.
    const int n = duplicate ? copies() : 1;
    for (int i = 0; i < n; ++i) {
        // The count is read again before every copy after the first, so lowering it during the run
        // stops the rest. Starting at 5 and dropping to 2 after the first copy, the run ends at i
        // = 2 with two copies sent. Raising it has no effect, since n is fixed.
        if (i > 0 && duplicate && copies() <= i)
            break;
        m_host.executeJS(duplicateOrMoveScript(duplicate, pageID));
    }
}

void SectionDocument::setZundMaskType(const QString &type)
{
    m_host.executeJS(setZundMaskTypeScript(type));
}

void SectionDocument::setZundMaskColor(const QString &css)
{
    m_host.executeJS(setZundMaskColorScript(css));
    // The project is marked as unsaved after the script has been issued, and only if the host
    // supplies that callback.
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void SectionDocument::toggleMaskFlip(const QString &classType, bool on)
{
    m_host.executeJS(toggleMaskFlipScript(classType, on));
}

void SectionDocument::setLayerTreeLabel(const QString &text)
{
    // The label is free text, so jsLiteral() turns it into a script literal before it is placed in
    // the call; quotes or line breaks inserted raw would break the script.
    m_host.executeJS(QStringLiteral("setLayerTreeLabel(%1);").arg(jsLiteral(text)));
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

} // namespace zunds
