#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

// The subsystems a paste from another project hands its parts to.
struct ObjectPasteMergeHost
{
    // Swatch dictionaries; answers the id changes [{old, new}].
    std::function<QVariantList(const QVariantList &)> insertPastedGlobalColours;
    // Asset entries, {temp, original} pairs and the source project; answers
    // [{old, oldEscaped, oldCSS, oldCSSEscaped, new}].
    std::function<QVariantList(const QVariantList &, const QVariantList &, const QString &)> insertPastedAssets;
    // Class entries; answers the renames [{old, new}].
    std::function<QVariantList(const QVariantList &)> insertPastedClasses;
    std::function<void(const QVariantList &)> insertPastedCustomInteractions;
    std::function<void(const QVariantList &)> insertPastedCodeWidget;
    // The asset paths of an open project; nothing when it is not open here.
    std::function<std::optional<QStringList>(const QString &)> openProjectAssetPaths;
};

// The asset entries a paste may take in: inline (embedded) data and hosted
// addresses always, a file path only when the source project is open here
// and lists it among its assets. Other paths stay links in the markup.
QVariantList assetsAllowedForPaste(const QVariantList &assets, const std::optional<QStringList> &sourceAssetPaths);

// Applies the class rewrites of one change record to the class entries.
QVariantList applyClassValueChanges(const QVariantList &classes, const QVariantList &changes);

// What the page call carries besides the merged names: the label (empty:
// the element kind of the dictionary) and a rewrite of each markup piece.
struct PastedMarkupOptions
{
    QString label;
    std::function<QString(const QString &)> rewriteMarkup;
};

// Merges a clipboard dictionary from another project into the active one
// and answers the page call that pastes the objects with the new names.
QString mergePastedObjects(const QVariantMap &dictionary, const ObjectPasteMergeHost &host,
                           const PastedMarkupOptions &options = {});

} // namespace zunds
