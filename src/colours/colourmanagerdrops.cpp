// What the colour manager takes by dragging, dropping and pasting, and the
// palette file it writes.
#include "assets/assetdownload.h"
#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/coloursets.h"
#include "colours/colourtext.h"
#include "colours/palettefile.h"
#include "colours/swatchcss.h"
#include "controls/managerrules.h"
#include "model/freenames.h"
#include "model/project/projectstate.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeData>
#include <QRegularExpression>

// Judges and carries out drops on the set table and the grid, takes pasted hex colours, and writes
// the shown swatches to a palette file. For both views a validate method answers while the drag
// hovers and an accept method does the work on release. Tile reordering is live: in manage mode
// validateGridDrop already moves the tile, and acceptGridDrop then stores the order. m_dragMode,
// m_dragOriginalIndex and m_selection carry that drag between calls, so dragStarted has to come
// before the hover calls and dragEnded after them.
Q_DECLARE_LOGGING_CATEGORY(lcColours)

namespace zunds {

namespace {

// The set-row drag type of the set tables.
const QString kSetRowType = QStringLiteral("application/x-zunds-set-row");
const QString kTileTextStart = QStringLiteral("<zundsapp-color-swatch");
const QString kTileTextEnd = QStringLiteral("</zundsapp-color-swatch>");
const QStringList kImageExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("webp")};

// For a web address the suffix comes from the path alone, so a query is left out:
// "/img/Beach.PNG?x=1" gives "png". The lower case matters because the checks on the result are
// case-sensitive.
QString extensionOf(const QUrl &url)
{
    return QFileInfo(url.isLocalFile() ? url.toLocalFile() : url.path()).suffix().toLower();
}

bool isPaletteExtension(const QString &extension)
{
    return extension.contains(QLatin1String("clr"));
}

// Text that names swatches: plain text carrying a tile's drag element (file
// managers put plain text beside file addresses too).
bool hasTileText(const QMimeData *data)
{
    return data->hasFormat(QStringLiteral("text/plain")) && data->text().contains(kTileTextStart);
}

// One usable file is enough to accept a mixed drop; the accept methods pass over the rest.
bool hasDroppableFile(const QMimeData *data)
{
    for (const QUrl &url : data->urls()) {
        const QString extension = extensionOf(url);
        if (isPaletteExtension(extension) || kImageExtensions.contains(extension))
            return true;
    }
    return false;
}

// canonicalFilePath follows symbolic links but returns an empty string for a file that does not
// exist, hence the fallback to the absolute path.
QString resolvedPath(const QUrl &url)
{
    const QFileInfo info(url.toLocalFile());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

// --- tiles leaving the grid ---

bool ColourManagerModel::canDragSetRow(int row) const
{
    // The first row stays where it is. While a set search runs, m_sets holds only the matches, so
    // a row number says nothing about the place in the project's list.
    return row > 0 && row < m_sets.size() && m_setSearch.isEmpty();
}

// One missing tile or the no-colour swatch among the rows refuses the whole drag.
bool ColourManagerModel::canDragItems(const QList<int> &rows) const
{
    if (rows.isEmpty())
        return false;
    for (int row : rows) {
        const swatchObjectPtr swatch = swatchAt(row);
        if (!swatch || swatch->swatchID() == kDefaultSwatchID)
            return false;
    }
    return true;
}

// Rows without a swatch or with an invalid id are left out, so the text can come back empty.
QString ColourManagerModel::dragText(const QList<int> &rows) const
{
    QString text;
    for (int row : rows)
        if (const swatchObjectPtr swatch = swatchAt(row); swatch && isValidSwatchID(swatch->swatchID()))
            text += swatchDragText(swatch->swatchID());
    return text;
}

void ColourManagerModel::dragStarted(const QList<int> &rows)
{
    m_dragMode = true;
    qCInfo(lcColours).noquote() << "Colour tile drag started with" << dragText(rows);
    // The way back is remembered only for a single selected tile; -1 tells collectionViewDragExit
    // that there is nothing to undo.
    m_dragOriginalIndex = m_selection.size() == 1 ? m_selection.first() : -1;
}

void ColourManagerModel::dragEnded()
{
    m_dragMode = false;
    m_dragOriginalIndex = -1;
}

// The text alone does not tell which grid a tile came from; m_dragMode does, since dragStarted
// sets it.
bool ColourManagerModel::ownTileDrag(const QMimeData *data) const
{
    return m_dragMode && data && hasTileText(data);
}

// --- the set table ---

Qt::DropAction ColourManagerModel::validateSetDrop(const QMimeData *data, int row, bool between) const
{
    if (!data)
        return Qt::IgnoreAction;
    // Tiles are tested first and must land on a row, not between two rows. Text with the start tag
    // but no end tag is refused.
    if (hasTileText(data))
        return !between && data->text().contains(kTileTextEnd) ? Qt::CopyAction : Qt::IgnoreAction;
    // A set row goes between rows, and not above the first one. A set search blocks the move
    // because acceptSetDrop stores m_sets as the project's whole list.
    if (data->hasFormat(kSetRowType))
        return between && row >= 1 && m_setSearch.isEmpty() ? Qt::MoveAction : Qt::IgnoreAction;
    if (data->hasColor())
        return between ? Qt::IgnoreAction : Qt::CopyAction;
    // Files go between rows because a palette file becomes a new set at that place.
    if (data->hasUrls())
        return between && row >= 1 && hasDroppableFile(data) ? Qt::CopyAction : Qt::IgnoreAction;
    return Qt::IgnoreAction;
}

bool ColourManagerModel::acceptSetDrop(const QMimeData *data, int row, bool between)
{
    if (!data || validateSetDrop(data, row, between) == Qt::IgnoreAction)
        return false;
    if (hasTileText(data)) {
        // A tile drop beside the rows, or on the set of all colours below, counts as handled but
        // changes nothing.
        if (row < 0 || row >= m_sets.size())
            return true;
        const QString setID = colourSetID(m_sets.at(row));
        if (setID == kColourSetAll)
            return true;
        // The dropped swatches join the set, whichever grid they came from.
        const QStringList ids = swatchIDsInDragText(data->text());
        bool changed = false;
        // projectSwatches returns its list by value, so replaceSwatch can change the project's
        // list while this loop runs.
        for (const swatchObjectPtr &swatch : projectSwatches()) {
            // Swatches already in the set are skipped, so dropping the same tiles twice neither
            // replaces them nor marks the project unsaved.
            if (!swatch || swatch->swatchID() == kDefaultSwatchID || !ids.contains(swatch->swatchID()) ||
                swatchInColourSet(swatch->colorSetID(), setID))
                continue;
            // The membership is changed on a copy that then takes the old swatch's place, leaving
            // the object that m_grid still points to as it was.
            swatchObjectPtr copy = swatch->copy();
            copy->setColorSetID(addColourSetToSwatch(copy->colorSetID(), setID));
            replaceSwatch(swatch, copy);
            changed = true;
        }
        if (changed) {
            setProjectUnsaved();
            filterColourSet(m_activeSetID);
        }
        return true;
    }
    if (data->hasFormat(kSetRowType)) {
        bool ok = false;
        // The payload is the source row as decimal text. Row 0 is refused here too, so the first
        // set cannot be moved.
        const int source = data->data(kSetRowType).toInt(&ok);
        if (!ok || source < 1 || source >= m_sets.size())
            return false;
        const int target = movedSetRowIndex(source, row);
        // The clamp keeps the first row in place and the index in range: with 4 sets, a target of
        // 0 becomes 1 and 4 becomes 3. The source check above guarantees at least two sets, so the
        // bounds are never reversed.
        m_sets.move(source, std::clamp(target, 1, int(m_sets.size()) - 1));
        setProjectSets(m_sets);
        setProjectUnsaved();
        // The move may have shifted the active set, so its row is looked up again.
        announceSets();
        return true;
    }
    if (data->hasColor()) {
        if (row < 0 || row >= m_sets.size())
            return false;
        const QColor colour = qvariant_cast<QColor>(data->colorData());
        if (!colour.isValid())
            return false;
        // The row is set before filterColourSet, which reads the tile order from m_selectedSetRow.
        // The set is thus the active one when the colour is added.
        m_selectedSetRow = row;
        Q_EMIT setRowSelected(row);
        filterColourSet(colourSetID(m_sets.at(row)));
        addNewColor(Colour::fromQColor(colour));
        filterColourSet(m_activeSetID);
        return true;
    }
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = resolvedPath(url);
        // The extension is taken from the resolved path, so a link is judged by the file it points
        // to.
        const QString extension = QFileInfo(path).suffix().toLower();
        if (isPaletteExtension(extension)) {
            // An unreadable file makes no set.
            QString error;
            const auto palette = readColourPaletteFile(path, &error);
            if (!palette) {
                m_colours.reportErrors({error});
                continue;
            }
            // The set is named after the file without its last suffix: "Autumn.v2.clr" gives
            // "Autumn.v2".
            const QString setID = processAddingNewSet(row, QFileInfo(path).completeBaseName(), true);
            if (!setID.isEmpty()) {
                // While this guard lives, the document's change signal does not reload the grid;
                // filterColourSet below shows the result once.
                OwnChange change(*this);
                m_colours.importPaletteIntoSet(*palette, setID);
            }
            filterColourSet(m_activeSetID);
            // The next palette file gets the following row, so files dropped at row 3 ask for rows
            // 3, 4 and so on. Unreadable files and images do not advance it.
            ++row;
        } else if (kImageExtensions.contains(extension)) {
            processImageDrop(QUrl::fromLocalFile(path));
        }
    }
    return true;
}

// --- the grid ---

GridDropJudgement ColourManagerModel::validateGridDrop(const QMimeData *data, int row)
{
    GridDropJudgement judgement;
    if (!data)
        return judgement;
    if (hasTileText(data)) {
        // Reordering needs one tile of this grid and no colour search, since positions among
        // search matches are not positions in the set.
        if (!ownTileDrag(data) || m_selection.size() != 1 || !m_colourSearch.isEmpty())
            return judgement;
        const swatchObjectPtr target = swatchAt(row);
        if (!target || target->swatchID() == kDefaultSwatchID)
            return judgement;
        if (m_manageMode) {
            // The hover itself reorders the grid. The selection follows the tile, so further
            // events over the same row find from equal to to and do nothing.
            moveItemToNewIndex(m_selection.first(), row);
            judgement.action = Qt::MoveAction;
        } else {
            // In selection mode the action stays Ignore and the target is only reported; after the
            // hold, checkForDragReorder makes the move.
            judgement.holdTarget = row;
        }
        return judgement;
    }
    if (data->hasColor())
        judgement.action = Qt::CopyAction;
    else if (data->hasUrls() && hasDroppableFile(data))
        judgement.action = Qt::CopyAction;
    return judgement;
}

bool ColourManagerModel::acceptGridDrop(const QMimeData *data, int row)
{
    // The row is not needed: a tile was already moved during the hover, and colours and files do
    // not depend on where they land.
    Q_UNUSED(row)
    if (!data)
        return false;
    if (hasTileText(data)) {
        if (!m_manageMode || !ownTileDrag(data))
            return false;
        ProjectState *s = state();
        if (m_activeSetID == kColourSetAll) {
            // The project's order already is the grid's; the CSS follows it.
            OwnChange change(*this);
            // The guard keeps the signal sent below from reloading this grid, while other
            // listeners still hear of the new order.
            m_colours.generateGlobalSwatchCSSVars(false);
            setProjectUnsaved();
            Q_EMIT m_colours.swatchesChanged();
        } else if (s) {
            // The set's own order, unless a set search hides its row.
            QStringList ids;
            for (const swatchObjectPtr &swatch : std::as_const(m_grid))
                ids << swatch->swatchID();
            for (int i = 0; i < m_sets.size(); ++i) {
                if (colourSetID(m_sets.at(i)) != m_activeSetID)
                    continue;
                // The shown entry is updated along with the project's, because filterColourSet
                // takes the order from m_sets.
                m_sets[i] = withColourSetIDArray(m_sets.at(i), ids);
                // The project's list is read afresh because m_sets may hold only search matches.
                // With 5 sets and 2 shown, storing m_sets would lose the other 3.
                QList<archive::Value> project = colourSetEntries(s->swatchColorSetArray);
                for (archive::Value &entry : project)
                    if (colourSetID(entry) == m_activeSetID)
                        entry = m_sets.at(i);
                setProjectSets(project);
                setProjectUnsaved();
            }
        }
        // This also clears m_dragOriginalIndex, so a late drag exit cannot move the tile back.
        dragEnded();
        return true;
    }
    if (data->hasColor()) {
        const QColor colour = qvariant_cast<QColor>(data->colorData());
        if (colour.isValid())
            addNewColor(Colour::fromQColor(colour));
        reloadActiveColourSet();
        return true;
    }
    QStringList palettes;
    // Local palette files are gathered for a single import, while images are processed one by one.
    // Images may also be web addresses, palettes may not.
    for (const QUrl &url : data->urls()) {
        const QString extension = extensionOf(url);
        if (url.isLocalFile() && isPaletteExtension(extension))
            palettes << resolvedPath(url);
        else if (kImageExtensions.contains(extension))
            processImageDrop(url.isLocalFile() ? QUrl::fromLocalFile(resolvedPath(url)) : url);
    }
    if (!palettes.isEmpty()) {
        QStringList errors;
        m_colours.processImportMultipleColorPalettes(palettes, &errors);
        m_colours.reportErrors(errors);
    }
    m_dragMode = false;
    return true;
}

void ColourManagerModel::moveItemToNewIndex(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_grid.size() || to >= m_grid.size())
        return;
    // The no-colour swatch keeps its place, and nothing takes it.
    if (m_grid.at(from)->swatchID() == kDefaultSwatchID || m_grid.at(to)->swatchID() == kDefaultSwatchID)
        return;
    const swatchObjectPtr moving = m_grid.at(from);
    // The tiles in between shift by one: moving 1 to 3 turns A, B, C, D into A, C, D, B.
    m_grid.move(from, to);
    // This expects the grid to show the whole set. Under a colour search it would cut m_searchBase
    // down to the matches.
    m_searchBase = m_grid;
    // Only the view of all colours shares its order with the project's swatch list. Inside a set
    // the new order is stored later, by acceptGridDrop.
    if (m_activeSetID == kColourSetAll) {
        if (ProjectState *s = state()) {
            const qsizetype at = s->swatchThumb.indexOf(moving);
            if (at >= 0 && to < s->swatchThumb.size())
                s->swatchThumb.move(at, to);
        }
    }
    // The selection follows the tile, so the next hover or drag exit moves the same one.
    m_selection = {to};
    Q_EMIT itemMoved(from, to);
    Q_EMIT selectionRequested(m_selection);
    m_colours.triggerHapticFeedback();
}

// A tile dragged from 2 to 5 goes back to 2 when the drag leaves the grid; with several tiles
// selected nothing moves.
void ColourManagerModel::collectionViewDragExit()
{
    if (m_manageMode && m_dragMode && m_selection.size() == 1 && m_dragOriginalIndex >= 0)
        moveItemToNewIndex(m_selection.first(), m_dragOriginalIndex);
}

void ColourManagerModel::checkForDragReorder(int target)
{
    // Manage mode comes first so that later hovers move the tile at once. Switching it on leaves
    // the selection alone, so its first row is still the dragged tile.
    if (!m_manageMode)
        toggleManageMode(true);
    m_colours.triggerHapticFeedback();
    m_colours.playSound(QStringLiteral("Morse"));
    if (!m_selection.isEmpty())
        moveItemToNewIndex(m_selection.first(), target);
}

// --- paste, images, export ---

bool ColourManagerModel::paste(const QString &text)
{
    // Three or six digits with an optional "#" pass: "#1af" and "11AAFF" match, the eight digits
    // of "#11AAFF80" do not.
    static const QRegularExpression hex(QStringLiteral("^#?([A-Fa-f0-9]{3}|[A-Fa-f0-9]{6})$"));
    const QString trimmed = text.trimmed();
    if (!hex.match(trimmed).hasMatch())
        return false;
    const auto colour = colourFromPastedHex(trimmed);
    if (!colour || !addNewColor(*colour))
        return false;
    filterColourSet(m_activeSetID);
    setProjectUnsaved();
    return true;
}

void ColourManagerModel::processImageDrop(const QUrl &url, std::function<void(bool)> done)
{
    if (url.isLocalFile()) {
        m_colours.getColoursFromImageFile(url.toLocalFile(), std::move(done));
        return;
    }
    // A web image is fetched in the background over https only, with a
    // time-out and a size cap, and decoded by the bounded decoder.
    DownloadLimits limits;
    limits.httpsOnly = true;
    limits.maxBytes = kMaxImageDropBytes;
    limits.timeoutMs = 30000;
    const QString name = QFileInfo(url.path()).completeBaseName();
    // The result arrives after this method has returned, so name and done are captured by value.
    downloadAssetData(url, limits, this, [this, name, done](DownloadResult result) {
        if (!result.data) {
            qCWarning(lcColours).noquote() << "Error downloading image:" << result.error;
            m_colours.reportErrors({tr("The image could not be downloaded: %1").arg(result.error)});
            if (done)
                done(false);
            return;
        }
        m_colours.getColoursFromImageData(*result.data, name.isEmpty() ? tr("Image Colours") : name, done);
    });
}

QString ColourManagerModel::exportColourSetName() const
{
    // The name is looked up in the project's sets, not in m_sets, so a set search that hides the
    // active set does not change it.
    if (const ProjectState *s = state())
        for (const archive::Value &entry : colourSetEntries(s->swatchColorSetArray))
            if (colourSetID(entry) == m_activeSetID && colourSetName(entry) != QLatin1String("All"))
                return colourSetName(entry);
    return QStringLiteral("Zunds Colour Palette");
}

bool ColourManagerModel::exportColourSet(QString *error)
{
    ColourPalette palette;
    palette.name = exportColourSetName();
    QStringList used;
    const QList<swatchObjectPtr> swatches = projectSwatches();
    // The palette takes the tiles shown, in their order, so a colour search narrows the export to
    // its matches.
    for (const swatchObjectPtr &swatch : std::as_const(m_grid)) {
        bool numeric = false;
        // toInt gives 0 for text that is no number, and 0 is a valid id, so the numeric flag has
        // to be checked as well.
        const int id = swatch ? swatch->swatchID().toInt(&numeric) : -1;
        // "-1" stands for no colour; "0" is a swatch like any other.
        if (!numeric || id < 0)
            continue;
        // The keys given so far are passed along so that swatches sharing a name can get different
        // keys.
        const QString key = getNextAvailableArrayItem(swatch->swatchName(), used);
        used << key;
        palette.entries.append({key, checkColourProfile(allToNSColor(swatch->rgbaValue(), swatches))});
    }
    // A host without a chooser counts as a cancel: the result is false and error stays untouched.
    const auto path = m_host.chooseExportLocation ? m_host.chooseExportLocation(palette.name) : std::nullopt;
    if (!path)
        return false;
    return writeColourPaletteFile(*path, palette, error);
}

} // namespace zunds
