/*
 * Answers font and icon questions for other parts of the program by passing them on to the
 * document's font state, the font store or the icon library. Where a font call depends on m_fonts,
 * it tests the pointer first and otherwise reads the store, returns something empty or does
 * nothing. The icon calls do not use m_fonts: generateIconSets() fills the stylesheet list that
 * iconStylesheetList() returns, so it has to run first.
 */
#include "fonts/documentfonthooks.h"

#include "fonts/icons/iconfontsets.h"
#include "fonts/icons/iconlibrary.h"
#include "platform/supportpaths.h"

#include "fonts/documentfonts.h"
#include "fonts/fontfetcher.h"
#include "fonts/fontstore.h"
#include "fonts/fonttext.h"
#include "fonts/googlefontlinks.h"

namespace zunds {

// The QPointer turns null by itself when the font state is destroyed, which is why the methods
// test it on each call.
DocumentFontHooks::DocumentFontHooks(DocumentFonts *fonts) : m_fonts(fonts) {}

QStringList DocumentFontHooks::installedGoogleFonts()
{
    return FontStore::current().readInstalledGoogleFonts();
}

QVariantList DocumentFontHooks::localWebFonts()
{
    QVariantList list;
    for (const QVariantMap &record : FontStore::current().readLocalFonts())
        list << record;
    return list;
}

QString DocumentFontHooks::getFontWithWeightName(const QString &family, const QString &weight)
{
    // The zunds:: prefix is needed: inside the class the plain name would find this member and
    // hide the free function. The same holds for the other calls written this way.
    return zunds::getFontWithWeightName(family, weight, m_fonts ? m_fonts->hostedFontNames() : QStringList());
}

QString DocumentFontHooks::getCustomFeskFontName(const QString &value)
{
    return zunds::getCustomFeskFontName(value, m_fonts ? m_fonts->localFonts() : FontStore::current().readLocalFonts());
}

void DocumentFontHooks::checkForMissingFonts()
{
    if (m_fonts)
        m_fonts->checkForMissingFonts();
}

void DocumentFontHooks::refreshHostedFonts()
{
    if (m_fonts)
        m_fonts->refreshHostedFonts();
}

// With a live font state the entry is stored, the scan flag is set and the hosted sheets are
// rebuilt. Without one the entry is only stored and refresh has no effect.
void DocumentFontHooks::processInstallGoogleFont(const QString &entry, bool refresh)
{
    if (m_fonts)
        m_fonts->processInstallGoogleFont(entry, refresh);
    else
        FontStore::current().appendInstalledGoogleFont(entry);
}

QStringList DocumentFontHooks::buildGoogleFontLinks(const QVariantList &requests, bool linkTags)
{
    QList<QVariantMap> maps;
    // A request that holds no map turns into an empty map and is still passed on.
    for (const QVariant &request : requests)
        maps << request.toMap();
    return zunds::buildGoogleFontLinks(maps, linkTags, FontServices::current().css2Endpoint());
}

QString DocumentFontHooks::generateLocalFontLiveCSSRule(const QStringList &familyNames)
{
    return zunds::generateLocalFontLiveCSSRule(familyNames, m_fonts ? m_fonts->localFonts()
                                                                     : FontStore::current().readLocalFonts());
}

QString DocumentFontHooks::localFontsCSS()
{
    return m_fonts ? m_fonts->localFontsCSS() : QString();
}

void DocumentFontHooks::refreshTypekitFontDetails(const QString &kitID)
{
    if (m_fonts)
        m_fonts->setTypekitKitID(kitID);
}

QVariantList DocumentFontHooks::fontSelectorChoices() const
{
    // The installed Google fonts (each weight its own choice: the value
    // "Family:700" sets the weight too), then the local web fonts.
    QVariantList choices;
    for (const QString &entry : FontStore::current().readInstalledGoogleFonts()) {
        const QString family = getFontFamilyCSSRuleName(getGoogleFontFamilyName(entry));
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        // Only the first weight after the colon counts: "Lato:700,400" has its colon at 4, leaves
        // "700,400" and gives "700", so the value ends in ":700". With no colon, or nothing after
        // it, the value is the family alone.
        const QString weight = colon >= 0 ? entry.mid(colon + 1).section(QLatin1Char(','), 0, 0) : QString();
        const QString value = weight.isEmpty() ? family : family + QLatin1Char(':') + weight;
        choices << QVariantMap{{QStringLiteral("title"), cleanGoogleFontDisplayName(entry)},
                               {QStringLiteral("value"), value}};
    }
    const QList<QVariantMap> local = m_fonts ? m_fonts->localFonts() : FontStore::current().readLocalFonts();
    for (const QVariantMap &record : local) {
        const QString family = record.value(QStringLiteral("familyName")).toString();
        // Without a family name the value would be just a pair of quotes, so the record is left
        // out.
        if (family.isEmpty())
            continue;
        const QString name = record.value(QStringLiteral("name")).toString();
        choices << QVariantMap{{QStringLiteral("title"), name.isEmpty() ? family : name},
                               {QStringLiteral("value"), QLatin1Char('"') + family + QLatin1Char('"')}};
    }
    return choices;
}

// --- icons ---

void DocumentFontHooks::generateIconSets()
{
    const QList<icons::IconFontSet> sets = icons::listIconFontSets(supportFolderPath() + QStringLiteral("/icons"));
    // Cleared first so that a second run does not list the same sheets twice. The list is filled
    // before the canvas test, so it is complete even when no canvas takes scripts.
    m_iconStylesheets.clear();
    for (const icons::IconFontSet &set : sets)
        m_iconStylesheets << set.stylesheetPath(supportFolderPath() + QStringLiteral("/icons"));
    if (!iconCanvasJS)
        return;
    for (const QString &script : icons::iconSetCanvasScripts(sets))
        iconCanvasJS(script);
}

QStringList DocumentFontHooks::iconStylesheetList()
{
    return m_iconStylesheets;
}

QVariantList DocumentFontHooks::iconLibraryRecords() const
{
    return icons::IconLibrary::shared().icons();
}

bool DocumentFontHooks::importIconFile(const QString &path, QString *notice)
{
    icons::IconLibrary &library = icons::IconLibrary::shared();
    const auto result = library.importSVGFile(path, library.activeSetID);
    // An empty iconID marks failure. The reason goes to notice only if the caller passed one; on
    // success notice is left untouched.
    if (result.iconID.isEmpty()) {
        if (notice)
            *notice = result.error;
        return false;
    }
    if (iconImported)
        iconImported(result.iconID);
    return true;
}

} // namespace zunds
