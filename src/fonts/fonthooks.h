#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the font and icon system. Each call's default body is the
// stand-in, used until the font and icon system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class FontHooks
{
public:
    virtual ~FontHooks() = default;

    // The installed Google font entries ("Roboto+Slab:700"), as stored.
    // Stand-in: none.
    virtual QStringList installedGoogleFonts() { return {}; }
    // The local web font records {"familyName", "name", "fileArray"}.
    // Stand-in: none.
    virtual QVariantList localWebFonts() { return {}; }
    // The family, with ":700" for "bold" or ":W" for another weight, when the canvas reported
    // that form loaded; else the family. Stand-in: the family.
    virtual QString getFontWithWeightName(const QString &family, const QString &weight)
    {
        Q_UNUSED(weight);
        return family;
    }
    // The name a component's font button shows for a font value. Stand-in: the value without
    // double quotes, or "Sans Serif".
    virtual QString getCustomFeskFontName(const QString &value)
    {
        const QString name = QString(value).remove(QLatin1Char('"'));
        return name.isEmpty() ? QStringLiteral("Sans Serif") : name;
    }
    // Scans the project's classes for fonts the program cannot load and lists them in the
    // missing font manager. Stand-in: does nothing.
    virtual void checkForMissingFonts() {}
    // Re-reads the installed Google fonts and loads them into the canvas. Stand-in: does nothing.
    virtual void refreshHostedFonts() {}
    // Adds one installed entry (also when present), then refreshes the canvas; `refresh` lets the
    // canvas's next font report run the missing-font check. Stand-in: does nothing.
    virtual void processInstallGoogleFont(const QString &entry, bool refresh)
    {
        Q_UNUSED(entry);
        Q_UNUSED(refresh);
    }
    // Link tags (or addresses) of exported pages for requests {"name", "weights"}.
    // Stand-in: none.
    virtual QStringList buildGoogleFontLinks(const QVariantList &requests, bool linkTags)
    {
        Q_UNUSED(requests);
        Q_UNUSED(linkTags);
        return {};
    }
    // The web-fonts block of an exported style sheet for these local families. Stand-in: "".
    virtual QString generateLocalFontLiveCSSRule(const QStringList &familyNames)
    {
        Q_UNUSED(familyNames);
        return {};
    }
    // The canvas @font-face rules of every local web font, joined (the code page's).
    // Stand-in: "".
    virtual QString localFontsCSS() { return {}; }
    // The project's Typekit kit id changed (project settings): its faces are fetched again.
    // Stand-in: does nothing.
    virtual void refreshTypekitFontDetails(const QString &kitID) { Q_UNUSED(kitID); }
    // Loads the project's icon fonts into the canvas. Stand-in: nothing loads.
    virtual void generateIconSets() {}
    // The fonts the class editor's font chooser offers, each {title, value}; a value
    // "family:weight" also sets the weight. Stand-in: none.
    virtual QVariantList fontSelectorChoices() const { return {}; }
    // The style sheets of the installed icon sets, as paths inside the support
    // folder's icons folder. Stand-in: none (no icon set is installed).
    virtual QStringList iconStylesheetList() { return {}; }
    // The icon library's records {"id", "icon-name", "core-icon", "multi-color"}. Stand-in: none.
    virtual QVariantList iconLibraryRecords() const { return {}; }
    // Imports an SVG file into the icon library and marks it; false with a notice when it cannot.
    // Stand-in: refuses with a notice (no icon library).
    virtual bool importIconFile(const QString &path, QString *notice)
    {
        Q_UNUSED(path);
        if (notice)
            *notice = QStringLiteral("The icon library is not available yet.");
        return false;
    }
};

inline FontHooks &fontHooks() { return NeighbourHook<FontHooks>::get(); }

} // namespace zunds
