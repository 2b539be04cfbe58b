#pragma once

#include "colours/colour.h"
#include "colours/palettefile.h"
#include "colours/swatchcss.h"
#include "colours/swatchregenerator.h"

#include <QHash>
#include <QSet>
#include <QImage>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

struct ProjectState;

// A pasted swatch id and the id it has in this project.
struct SwatchIDMapping
{
    QString oldID;
    QString newID;
    bool operator==(const SwatchIDMapping &other) const = default;
};

// The colour state of the document's open projects and the operations that
// change it: the swatch CSS list of each project, its regeneration and push
// into the active canvas, one-swatch edits, unused swatches, pasted swatches,
// palette files and image palettes, and the bridge's two colour operations.
// Headless: the document wires it to its projects and canvas through `Host`.
class ColourDocument : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<QString()> activeProjectID;
        // The containers of an open project (live or cached); null when none.
        std::function<ProjectState *(const QString &projectID)> projectState;
        // Runs a script in the active project's canvas.
        std::function<void(const QString &script)> executeJS;
        std::function<void(const QString &projectID)> setProjectStateUnsaved;
        // A project in another tab changed: its cache entry records the change.
        std::function<void(const QString &projectID, const QString &change)> logCachedProjectBackgroundChange;
        // Two-button question, true for the first button.
        std::function<bool(const QString &message, const QString &title, const QString &first,
                           const QString &second)>
            callBackAlert;
        std::function<void(const QString &title, const QString &message)> alert;
        std::function<bool()> activePageIsCodePage;
        // The project file's name, for the palette export's name.
        std::function<QString(const QString &projectID)> projectFileName;
        std::function<void(const QString &name)> playSound;
        // A short haptic signal (at most every 0.3 s, when the user allows it).
        std::function<void()> triggerHapticFeedback;
    };

    explicit ColourDocument(Host host, QObject *parent = nullptr);

    // --- state ---
    ProjectState *activeState() const;
    const SwatchCSSList &swatchCSSList(const QString &projectID) const;
    const SwatchCSSList &activeSwatchCSSList() const { return swatchCSSList(m_host.activeProjectID()); }
    QString activeSwatchID() const { return m_activeSwatchID; }
    void setActiveSwatch(const QString &swatchID);
    bool swatchGenerationPending() const { return m_pendingStart; }
    // A project was closed: its CSS list goes.
    void forgetProject(const QString &projectID)
    {
        m_css.remove(projectID);
        m_awaitingFirstPush.remove(projectID);
    }
    // Whether a loaded project's swatch CSS is on its canvas: false from the
    // load until the worker's first push for it (a save meanwhile keeps the
    // stored CSS).
    bool swatchCSSOnCanvas(const QString &projectID) const { return !m_awaitingFirstPush.contains(projectID); }

    // --- the swatch list, sets and regeneration ---
    // A project whose content went into its canvas: missing defaults are
    // added, swatches with ids that cannot be swatch ids are refused, and the
    // CSS is regenerated (with the start flag after a load).
    void projectShown(const QString &projectID, bool loaded);
    void populateDefaultSwatchArray(bool resetSets);
    void resetColourSetArray();
    // Rebuilds the active project's CSS list on a worker, then pushes it.
    void generateGlobalSwatchCSSVars(bool start);
    void refreshGlobalSwatchClasses();

    // --- one swatch (the record is already in, or already out of, the list) ---
    void addNewGlobalSwatch(const swatchObject &swatch);
    void updateGlobalSwatchColourValue(const QString &swatchID, const QString &hexColor, const QString &rgbColor);
    void deleteGlobalSwatch(const QString &swatchID);
    void deleteActiveSwatch() { deleteGlobalSwatch(m_activeSwatchID); }

    // --- unused swatches ---
    void deleteAllUnusedColors();
    // The canvas's answer: asks, then removes those swatches, their CSS and
    // their use on the canvas. True when something was removed.
    bool processRemoveAllUnUsedGlobalColours(const QStringList &ids);

    // --- new swatches ---
    // A new id for the project's swatch list (none when all are taken).
    std::optional<QString> newSwatchID(const QList<swatchObjectPtr> &swatches) const;
    // Applies a swatch to the canvas selection.
    void applySwatchToSelection(const QString &swatchID);
    // Applies several swatches (numbers only reach the script); the no-colour
    // swatch among them clears the selection's swatch instead.
    void applySwatchesToSelection(const QStringList &swatchIDs);
    void clearSwatchFromSelection();
    // A colour dropped on the element colour well: the swatch with its hex is
    // applied, or a new swatch named after the colour is made first.
    std::optional<QString> applyColourToSelection(const Colour &colour);
    // Appends a swatch of that colour (name, set) to the active project and
    // registers its CSS; its id, or nothing when no id is free.
    std::optional<QString> addSwatch(const Colour &colour, const QString &name, const QString &colorSetID,
                                     bool profileChecked = false);

    // Pasted swatch dictionaries from another project; the mapping of clashing ids.
    QList<SwatchIDMapping> insertPastedGlobalColours(const QVariantList &swatches);
    // Rewrites pasted markup with a paste mapping.
    static QString applySwatchIDMapping(const QString &markup, const QList<SwatchIDMapping> &mapping);

    // --- the bridge ---
    QVariantMap addNewGlobalColorsWithMCP(const QVariantMap &request);
    QVariantList getProjectGlobalColours(const QString &projectID) const;

    // --- purge ---
    // The swatch list became the single default swatch: new CSS, no active swatch.
    void globalSwatchesPurged();

    // --- palettes (colourpalettes.cpp) ---
    // One new set per readable file; an unreadable file is named in `errors`
    // and adds nothing. The number of colours added.
    int processImportMultipleColorPalettes(const QStringList &paths, QStringList *errors);
    int processImportColorPalette(const QString &path, const QString &setID, QString *error);
    // The palette of every swatch with an id above 0 (ids "0" and "-1" left out
    // is how it was; "0" is kept here), named after the project file.
    QString exportPaletteName() const;
    bool exportGlobalSwatches(const QString &path, QString *error) const;
    // A set named `name` made of these colours: its id, empty when there are none.
    QString addColourSetFromColours(const QList<Colour> &colours, const QString &name);
    // The image's six main colours, found on a worker, become a colour set
    // named after the file; an image that cannot be read (or is too large)
    // is reported and adds nothing. `done` answers whether a set was made.
    void getColoursFromImageFile(const QString &path, std::function<void(bool)> done = {});
    // The same for downloaded image bytes; the set is named `name`.
    void getColoursFromImageData(const QByteArray &bytes, const QString &name,
                                 std::function<void(bool)> done = {});
    // A read colour list appended to set `setID`; one regeneration. The number added.
    int importPaletteIntoSet(const ColourPalette &list, const QString &setID);
    // A new "color-set-N" id no set of the active project has (empty when none is free).
    QString newColourSetID() const;
    // --- edits from the colour controls ---
    void setProjectStateUnsaved() { markUnsaved(m_host.activeProjectID()); }
    void playSound(const QString &name);
    void triggerHapticFeedback();
    bool confirm(const QString &message, const QString &title, const QString &first, const QString &second);
    // Sets a swatch's colour and brings its CSS and the canvas along.
    void recolourSwatch(const QString &swatchID, const QString &hexColor, const QString &rgbColor);
    // Removes a swatch from the active project, its CSS and its use on the canvas.
    void removeSwatch(const QString &swatchID);
    // Moves swatch `swatchID` next to `besideID` (after it, or before it when
    // `after` is false) in the project's list; the CSS follows the new order.
    void moveSwatch(const QString &swatchID, const QString &besideID, bool after);
    // A set's own order of swatch ids ("id-array").
    void setColourSetOrder(const QString &setID, const QStringList &ids);
    // A colour list copied into the global swatches (no set); one regeneration.
    int importPaletteAsSwatches(const ColourPalette &list);
    // Tells the user what could not be read (one alert).
    void reportErrors(const QStringList &errors);

Q_SIGNALS:
    // The active project's swatches or sets changed (the colour manager and
    // the global swatch picker show them again).
    void swatchesChanged();
    void activeSwatchChanged(const QString &swatchID);
    // A swatch's name or name lock changed in place (the colour manager
    // refreshes its tile and edit pane).
    void swatchEdited(const QString &swatchID);
    // Every report of the selection's swatch, changed or not (the colour
    // manager follows each selection).
    void activeSwatchReported(const QString &swatchID);
    // A swatch's colour changed (the inspector refreshes its colour well).
    void globalSwatchRecoloured(const QString &swatchID);
    // The swatch CSS of the active project was pushed.
    void swatchCSSPushed();
    // An image's colours became this new set (after the caller was told): the
    // colour manager shows it.
    void imagePaletteMade(const QString &setID);

private:
    void markUnsaved(const QString &projectID);
    // Takes the ids of removed swatches out of every colour set's own order.
    void tidyColourSetOrders();
    // Appends a swatch of that colour to `swatches` under a new id; the
    // number added (0 when every id is taken).
    int appendSwatch(QList<swatchObjectPtr> &swatches, const QString &name, const Colour &colour,
                     const QString &colorSetID) const;
    // Every entry of a colour list appended as a swatch of `colorSetID`.
    int appendPalette(QList<swatchObjectPtr> &swatches, const ColourPalette &list, const QString &colorSetID) const;
    void paletteFromImage(std::function<std::pair<QList<Colour>, QString>()> work, const QString &name,
                          std::function<void(bool)> done);

    Host m_host;
    QHash<QString, SwatchCSSList> m_css;
    SwatchRegenerator m_regenerator;
    QString m_activeSwatchID;
    bool m_pendingStart = false;
    // Loaded projects whose CSS has not been pushed yet, with the first
    // regeneration that counts as that push (one started before the load
    // carries the old swatches).
    QHash<QString, quint64> m_awaitingFirstPush;
    quint64 m_regenerations = 0;
};

} // namespace zunds
