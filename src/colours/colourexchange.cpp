// Colours that enter or leave a project in bulk: pasted swatches, the bridge's
// two operations, palette files and colour sets made from images.
#include "colours/colourdocument.h"

#include "colours/colournames.h"
#include "colours/coloursets.h"
#include "colours/colourtext.h"
#include "colours/imagepalette.h"
#include "colours/palettefile.h"
#include "model/freenames.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QtConcurrent>
#include <QSet>

// A file-local helper reads swatch ids, another prepares the colour set array, and the methods
// below share both.
Q_DECLARE_LOGGING_CATEGORY(lcColours)

namespace zunds {

namespace {

// Null entries are left out, so the result can be shorter than the list and its positions need not
// match the list's.
QStringList idsOf(const QList<swatchObjectPtr> &swatches)
{
    QStringList ids;
    for (const swatchObjectPtr &swatch : swatches)
        if (swatch)
            ids << swatch->swatchID();
    return ids;
}

// A value that is not an array, or an array with no entries, is replaced by the default sets; an
// array with entries stays as it is. Callers run this before they append a set.
void ensureColourSets(ProjectState &state)
{
    if (state.swatchColorSetArray.kind() != archive::Kind::Array || state.swatchColorSetArray.size() == 0)
        state.swatchColorSetArray = defaultColourSetArray();
}

} // namespace

// The mapping holds entries just for pasted ids that were already taken. If the project has 7 as
// blue and 12 as red, a pasted red 7 adds nothing and yields 7 to 12, while a pasted green 7 is
// appended under a new id and mapped to that. Markup pasted alongside needs the same mapping,
// through applySwatchIDMapping.
QList<SwatchIDMapping> ColourDocument::insertPastedGlobalColours(const QVariantList &pasted)
{
    ProjectState *state = activeState();
    if (!state)
        return {};
    QList<SwatchIDMapping> mapping;
    bool appended = false;
    for (const QVariant &item : pasted) {
        const swatchObjectPtr swatch = swatchObject::initWithDictionary(item.toMap());
        const QString id = swatch->swatchID();
        // A refused swatch is logged and passed over; the rest of the paste still goes in.
        if (!isValidSwatchID(id) || id == kDefaultSwatchID) {
            qCWarning(lcColours).noquote() << "A pasted swatch with the id" << jsLiteral(id) << "was refused";
            continue;
        }
        // Read afresh for each item, because an earlier item may have been appended. A second
        // pasted swatch with the same id is then seen as a clash.
        const QStringList present = idsOf(state->swatchThumb);
        if (!present.contains(id)) {
            state->swatchThumb.append(swatch);
            appended = true;
            continue;
        }
        // A clash: the same colour is reused, a new colour gets a new id.
        QString existing;
        // Starts at 1, so the first swatch in the list is never offered as a match, even if its
        // colour is the same. Colours are compared as rgba text.
        for (qsizetype i = 1; i < state->swatchThumb.size(); ++i) {
            const swatchObjectPtr &own = state->swatchThumb.at(i);
            if (own && own->rgbaValue() == swatch->rgbaValue()) {
                existing = own->swatchID();
                break;
            }
        }
        if (!existing.isEmpty()) {
            mapping.append({id, existing});
            continue;
        }
        // With no id to be had, the loop ends: swatches and mapping entries made so far are kept,
        // and the remaining items are dropped.
        const auto newID = newSwatchID(state->swatchThumb);
        if (!newID)
            break;
        swatch->setSwatchID(*newID);
        state->swatchThumb.append(swatch);
        mapping.append({id, *newID});
        appended = true;
    }
    // Reusing existing colours changes nothing in the project, so it stays unmarked and no signal
    // goes out, though the mapping is still returned.
    if (appended) {
        generateGlobalSwatchCSSVars(false);
        markUnsaved(m_host.activeProjectID());
        Q_EMIT swatchesChanged();
    }
    return mapping;
}

// Works on the text alone and needs no open project. Entries are applied one after the other, each
// on the result of the one before, and an entry with an invalid id on either side is skipped.
QString ColourDocument::applySwatchIDMapping(const QString &markup, const QList<SwatchIDMapping> &mapping)
{
    QString result = markup;
    for (const SwatchIDMapping &entry : mapping) {
        if (!isValidSwatchID(entry.oldID) || !isValidSwatchID(entry.newID))
            continue;
        result = replaceSwatchIdInPageData(result, entry.oldID, entry.newID);
        // The closing bracket is part of the search text, so replacing id 1 leaves
        // var(--swatch-var-12) untouched.
        result.replace(QStringLiteral("var(--swatch-var-%1)").arg(entry.oldID),
                       QStringLiteral("var(--swatch-var-%1)").arg(entry.newID));
    }
    return result;
}

// Works on the project named in the request, which need not be the active one. Each colour is
// either matched to a swatch that was there before the request, added as a new swatch, or listed
// as unreadable.
QVariantMap ColourDocument::addNewGlobalColorsWithMCP(const QVariantMap &request)
{
    const QString projectID = request.value(QStringLiteral("projectID")).toString();
    const bool active = !projectID.isEmpty() && projectID == m_host.activeProjectID();
    ProjectState *state = projectID.isEmpty() || !m_host.projectState ? nullptr : m_host.projectState(projectID);
    if (!state) {
        return {{QStringLiteral("message"), QStringLiteral("Couldn't find project with this ID")},
                {QStringLiteral("colorIDArray"), QVariantList()}};
    }
    // A snapshot taken before anything is added. Null swatches give an empty string to keep
    // positions in step with swatchThumb, and since new swatches go on the end, a position found
    // here stays right. Colours are not matched against others of the same request, so a new
    // colour sent twice makes two swatches.
    const QStringList before = [&] {
        QStringList values;
        for (const swatchObjectPtr &swatch : std::as_const(state->swatchThumb))
            values << (swatch ? swatch->rgbaValue() : QString());
        return values;
    }();
    QStringList created, existing, unreadable;
    const QVariantList colours = request.value(QStringLiteral("colors")).toList();
    for (const QVariant &item : colours) {
        const QVariantMap entry = item.toMap();
        const QString text = entry.value(QStringLiteral("color")).toString();
        const Colour colour = allToNSColor(text, state->swatchThumb);
        // An unreadable colour adds nothing; the answer names it.
        if (colour.isClearColour()) {
            unreadable << text;
            continue;
        }
        const QString rgba = convertNSColorToRGBAString(colour);
        const qsizetype at = before.indexOf(rgba);
        if (at >= 0) {
            const QString id = state->swatchThumb.at(at) ? state->swatchThumb.at(at)->swatchID() : QString();
            if (!id.isEmpty() && id != kDefaultSwatchID && !existing.contains(id))
                existing << id;
            continue;
        }
        const auto id = newSwatchID(state->swatchThumb);
        if (!id)
            break;
        swatchObjectPtr swatch = swatchObject::create();
        swatch->setSwatchName(entry.value(QStringLiteral("name")).toString());
        swatch->setSwatchID(*id);
        swatch->setHexValue(convertNSColorToHexString(colour));
        swatch->setRgbaValue(rgba);
        swatch->setColorSetID(QString());
        swatch->setNameLocked(0);
        state->swatchThumb.append(swatch);
        created << *id;
    }
    if (!created.isEmpty()) {
        // The active project needs its CSS, unsaved mark and signal; for another open project the
        // host is told of the background change instead.
        if (active) {
            // On the next turn, as the request's reply goes out first.
            QMetaObject::invokeMethod(
                this,
                [this, projectID] {
                    // The active project may have changed before this queued call runs, and the
                    // CSS update works on whichever project is active by then.
                    if (projectID != m_host.activeProjectID())
                        return;
                    generateGlobalSwatchCSSVars(false);
                    markUnsaved(projectID);
                    Q_EMIT swatchesChanged();
                },
                Qt::QueuedConnection);
        } else if (m_host.logCachedProjectBackgroundChange) {
            m_host.logCachedProjectBackgroundChange(projectID, QStringLiteral("add-global-colors"));
        }
    }
    // New ids come first, in request order, followed by the ids of swatches that were matched.
    QStringList ids = created;
    for (const QString &id : std::as_const(existing))
        if (!ids.contains(id))
            ids << id;
    QString message = QStringLiteral("success");
    // Unreadable colours do not fail the request as long as some id is returned: with one good and
    // one unreadable colour the message still begins with "success" and then quotes the unreadable
    // one.
    if (!unreadable.isEmpty()) {
        QStringList quoted;
        for (const QString &text : std::as_const(unreadable))
            quoted << jsLiteral(text);
        message = (ids.isEmpty() ? QStringLiteral("No colour was added. Unreadable colours: ")
                                 : QStringLiteral("success. Unreadable colours were skipped: ")) +
                  quoted.join(QStringLiteral(", "));
    }
    return {{QStringLiteral("message"), message}, {QStringLiteral("colorIDArray"), QVariant(ids)}};
}

// An empty or unknown project id gives an empty list, the same answer as a project without
// swatches.
QVariantList ColourDocument::getProjectGlobalColours(const QString &projectID) const
{
    const ProjectState *state = projectID.isEmpty() || !m_host.projectState ? nullptr : m_host.projectState(projectID);
    QVariantList list;
    if (!state)
        return list;
    for (const swatchObjectPtr &swatch : state->swatchThumb)
        if (swatch && swatch->swatchID() != kDefaultSwatchID)
            list << swatch->dictionaryRepresentation();
    return list;
}

// Answers 1 when a swatch was appended and 0 when no id could be had. It neither marks the project
// unsaved nor signals, so that callers can add many swatches and do both once at the end.
int ColourDocument::appendSwatch(QList<swatchObjectPtr> &swatches, const QString &name, const Colour &colour,
                                 const QString &colorSetID) const
{
    const auto id = newSwatchID(swatches);
    if (!id)
        return 0;
    swatchObjectPtr swatch = swatchObject::create();
    swatch->setSwatchName(name);
    swatch->setSwatchID(*id);
    swatch->setHexValue(convertNSColorToHexString(colour));
    swatch->setRgbaValue(convertNSColorToRGBAString(colour));
    swatch->setColorSetID(colorSetID);
    swatches.append(swatch);
    return 1;
}

// Stops at the first swatch that gets no id and returns how many went in before it: 4 if the fifth
// of ten entries fails.
int ColourDocument::appendPalette(QList<swatchObjectPtr> &swatches, const ColourPalette &list,
                                  const QString &colorSetID) const
{
    int added = 0;
    for (const PaletteEntry &entry : list.entries) {
        if (appendSwatch(swatches, entry.name, checkColourProfile(entry.colour), colorSetID) == 0)
            break;
        ++added;
    }
    return added;
}

// --- palettes ---

int ColourDocument::processImportMultipleColorPalettes(const QStringList &paths, QStringList *errors)
{
    // The count returned is of swatches, not of files. A file that can't be read adds its message
    // to errors, if the caller passed a list, and the next file is tried.
    ProjectState *state = activeState();
    if (!state)
        return 0;
    int added = 0;
    bool setsChanged = false;
    for (const QString &path : paths) {
        QString error;
        const auto palette = readColourPaletteFile(path, &error);
        if (!palette) {
            if (errors)
                errors->append(error);
            continue;
        }
        // Done after the file has been read, so an unreadable file leaves the colour sets as they
        // were.
        ensureColourSets(*state);
        const QString setID = newColourSetID();
        if (setID.isEmpty())
            break;
        state->swatchColorSetArray.append(colourSetEntry(setID, palette->name));
        setsChanged = true;
        added += appendPalette(state->swatchThumb, *palette, setID);
    }
    if (added > 0)
        generateGlobalSwatchCSSVars(false);
    // A palette without entries still adds its colour set, which has to be saved and shown even
    // though no swatch CSS changed.
    if (added > 0 || setsChanged) {
        markUnsaved(m_host.activeProjectID());
        Q_EMIT swatchesChanged();
    }
    return added;
}

// The set id is put on the swatches without being looked up, so it should be the id of a set the
// project already has.
int ColourDocument::processImportColorPalette(const QString &path, const QString &setID, QString *error)
{
    const auto palette = readColourPaletteFile(path, error);
    return palette ? importPaletteIntoSet(*palette, setID) : 0;
}

// "Site.zund" gives "Site - Global Swatches"; with no file name to go by, the result is "Zunds -
// Global Swatches".
QString ColourDocument::exportPaletteName() const
{
    QString name = m_host.projectFileName ? m_host.projectFileName(m_host.activeProjectID()) : QString();
    name.remove(QStringLiteral(".zund"));
    if (name.isEmpty())
        name = QStringLiteral("Zunds");
    return name + QStringLiteral(" - Global Swatches");
}

bool ColourDocument::exportGlobalSwatches(const QString &path, QString *error) const
{
    const ProjectState *state = activeState();
    if (!state) {
        if (error)
            *error = QStringLiteral("No project is open.");
        return false;
    }
    ColourPalette palette;
    palette.name = exportPaletteName();
    QStringList used;
    for (const swatchObjectPtr &swatch : state->swatchThumb) {
        if (!swatch)
            continue;
        // Every real swatch: "-1" stands for no colour, and "0" is a swatch id
        // like any other.
        bool numeric = false;
        // Ids that are not whole numbers are left out as well as negative ones.
        const int id = swatch->swatchID().toInt(&numeric);
        if (!numeric || id < 0)
            continue;
        // The names handed out so far are passed in, so that each new name is chosen with the
        // earlier ones in view.
        const QString key = getNextAvailableArrayItem(swatch->swatchName(), used);
        used << key;
        palette.entries.append({key, checkColourProfile(allToNSColor(swatch->rgbaValue(), state->swatchThumb))});
    }
    return writeColourPaletteFile(path, palette, error);
}

// Runs work on a pool thread and handles its result back on this object's thread, where the
// project may be changed. The pair holds the colours and an error text, and an empty text means
// success. If this object is destroyed first, done is not called.
void ColourDocument::paletteFromImage(std::function<std::pair<QList<Colour>, QString>()> work,
                                      const QString &name, std::function<void(bool)> done)
{
    const QString projectID = m_host.activeProjectID();
    auto *watcher = new QFutureWatcher<std::pair<QList<Colour>, QString>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, name, projectID, done] {
        // Deletion waits for the event loop, so the result can still be read below.
        watcher->deleteLater();
        const auto [colours, error] = watcher->result();
        QString setID;
        // If another project became active while the image was being read, the colours are dropped
        // without an error and done receives false.
        if (!error.isEmpty())
            reportErrors({error});
        else if (projectID == m_host.activeProjectID())
            setID = addColourSetFromColours(colours, name);
        if (done)
            done(!setID.isEmpty());
        if (!setID.isEmpty())
            Q_EMIT imagePaletteMade(setID);
    });
    // Set after the connection is made, so that even work which ends at once is noticed.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void ColourDocument::getColoursFromImageFile(const QString &path, std::function<void(bool)> done)
{
    // The path is captured by value, since the work outlives this call and runs on another thread.
    // The set is named after the file without its last suffix: "beach.sunset.png" gives
    // "beach.sunset".
    paletteFromImage(
        [path]() -> std::pair<QList<Colour>, QString> {
            QString error;
            const auto image = loadPaletteImage(path, &error);
            if (!image)
                return {{}, error};
            return {extractColorsFromImage(*image, 6), QString()};
        },
        QFileInfo(path).completeBaseName(), std::move(done));
}

void ColourDocument::getColoursFromImageData(const QByteArray &bytes, const QString &name,
                                             std::function<void(bool)> done)
{
    // Bytes and name are copied into the work for the same reason as the path above. The name
    // serves both the loader and the new colour set.
    paletteFromImage(
        [bytes, name]() -> std::pair<QList<Colour>, QString> {
            QString error;
            const auto image = loadPaletteImageData(bytes, name, &error);
            if (!image)
                return {{}, error};
            return {extractColorsFromImage(*image, 6), QString()};
        },
        name, std::move(done));
}

// The set id goes onto each new swatch unchecked. Nothing is marked or signalled when no swatch
// was added.
int ColourDocument::importPaletteIntoSet(const ColourPalette &list, const QString &setID)
{
    ProjectState *state = activeState();
    if (!state)
        return 0;
    const int added = appendPalette(state->swatchThumb, list, setID);
    if (added > 0) {
        generateGlobalSwatchCSSVars(false);
        markUnsaved(m_host.activeProjectID());
        Q_EMIT swatchesChanged();
    }
    return added;
}

// Returns the new set's id, or an empty string when no project is open, there are no colours or no
// set id could be had; paletteFromImage takes the empty string as failure.
QString ColourDocument::addColourSetFromColours(const QList<Colour> &colours, const QString &name)
{
    ProjectState *state = activeState();
    if (!state || colours.isEmpty())
        return QString();
    ensureColourSets(*state);
    const QString setID = newColourSetID();
    if (setID.isEmpty())
        return QString();
    state->swatchColorSetArray.append(colourSetEntry(setID, name));
    // Running out of swatch ids ends the loop but keeps the set with the swatches it has, and its
    // id is still returned.
    for (const Colour &colour : colours)
        if (appendSwatch(state->swatchThumb, capitalisedColourName(nameForColor(colour)), colour, setID) == 0)
            break;
    generateGlobalSwatchCSSVars(false);
    markUnsaved(m_host.activeProjectID());
    Q_EMIT swatchesChanged();
    return setID;
}

} // namespace zunds
