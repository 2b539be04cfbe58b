#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// One declaration of a site theme: `property: value` for the elements
// `selector` picks inside an element that carries the theme.
struct SiteThemeRule
{
    QString id;
    QString selector;
    QString property;
    QString value;

    bool operator==(const SiteThemeRule &) const = default;
};

// A site theme as its file holds it (`theme.json` at the top of a
// `.zundstheme` zip), plus where it was read from.
struct SiteTheme
{
    QString id;
    QString name;
    QString author;
    QString description;
    QString style;
    // Swatch records, as the project's swatch list keeps them (swatchID,
    // hexValue, rgbaValue, swatchName, colorSetID, nameLocked).
    QVariantList palette;
    QList<SiteThemeRule> rules;
    QString thumbnail; // the thumbnail's entry name in the zip ("" when none)

    QString path;      // the file it was read from ("" for a theme not saved yet)
    bool core = false; // shipped with the program, read-only

    // The program-wide list's entry: name, id, core, description, style.
    QVariantMap listEntry() const;
    // theme.json's object.
    QVariantMap toJsonMap() const;
};

// Whether a theme id may be used: it becomes a file name and an attribute value.
bool isValidThemeID(const QString &id);
// Whether a property name is a plain CSS property ("color", "-webkit-mask").
bool isValidThemeProperty(const QString &property);
// Why a rule would break out of its block ("" when it is sound): a selector or
// value holding "{", "}", ";", "<" or a comment outside quotes, or a property
// that is not a plain property name.
QString themeRuleProblem(const SiteThemeRule &rule);
// Why a palette entry cannot become a colour variable ("" when it is sound).
QString themeSwatchProblem(const QVariantMap &swatch);

// The palette a theme without colours starts with: the white default swatch "-1".
QVariantList defaultThemePalette();

} // namespace zunds
