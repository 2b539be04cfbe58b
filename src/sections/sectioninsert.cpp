/*
 * Turns a stored section file into script calls that put it on the page. The data file is read,
 * its asset placeholder is resolved to the section's folder, and swatches are imported first
 * because their answer is needed to remap the class and background texts. The markup then goes to
 * the canvas or the code editor, after which classes, assets and fonts are handled. The script
 * builders only compose text; running it is left to the callbacks in SectionInsertHost.
 */
#include "sections/sectioninsert.h"


#include "assets/assethooks.h"
#include "classes/classsystemhooks.h"
#include "fonts/fonthooks.h"
#include "model/html/storagetidy.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"
#include "model/text/scriptliteral.h"
#include "pages/pagehooks.h"
#include "sections/sectionfile.h"
#include "sections/sectionpackage.h"
#include "classes/classcsstext.h"
#include "sections/sectionstring.h"

#include <QDir>
#include <QFileInfo>

namespace zunds {

namespace {

// The UTF-8 bytes of a text as %XX escapes.
QString percentEncoded(const QString &text)
{
    QString out;
    // The cast to uchar keeps bytes above 0x7F from turning negative where char is signed. The
    // first percent sign stays and the %1 after it is filled, so é, bytes C3 A9, gives %C3%A9.
    for (const char byte : text.toUtf8())
        out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString folderOf(const QString &dataPath)
{
    // The trailing slash is part of the result because the placeholder replacement appends assets/
    // directly: /lib/Hero/data.znd gives /lib/Hero/.
    return QFileInfo(dataPath).absolutePath() + QLatin1Char('/');
}

QString boolArg(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString activateSectionAssetPath(const QString &text, const QString &folderWithSlash)
{
    QString encoded;
    // Encode whole code points: a character outside the basic plane is two
    // UTF-16 units that must be encoded together.
    const QList<uint> points = folderWithSlash.toUcs4();
    for (const uint cp : points) {
        // ASCII passes unchanged, spaces included. For the folder /Bücher/ the placeholder becomes
        // /B%C3%BCcher/assets/.
        if (cp < 0x80)
            encoded += QChar(char16_t(cp));
        else
            encoded += percentEncoded(QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1));
    }
    QString out = text;
    out.replace(QStringLiteral("<templateAssetPath>"), encoded + QStringLiteral("assets/"));
    return out;
}

QString addZundToPageScript(const QString &markup, const QString &bgExport, const QString &bgCanvas,
                            qlonglong position, const QString &framework)
{
    // The multi-argument arg fills the placeholders in one pass, so a %2 inside the markup isn't
    // taken for a placeholder, as it could be with chained calls. Its arguments are texts, which
    // is why the position is converted first.
    return QStringLiteral("addZundToPage(%1,%2,%3,%4,%5);")
        .arg(jsLiteral(markup), jsLiteral(bgExport), jsLiteral(bgCanvas), QString::number(position),
             jsLiteral(framework));
}

QString addEmptyZundScript(const QString &markup, const QString &framework, qlonglong position)
{
    // Here the position goes through jsLiteral like the texts, while addZundToPage gets it as a
    // bare number.
    return QStringLiteral("addEmptyZund(%1,%2,%3);")
        .arg(jsLiteral(markup), jsLiteral(framework), jsLiteral(QString::number(position)));
}

QString insertHTMLAtSelectionScript(const QString &markup, qlonglong position)
{
    return QStringLiteral("insertHTMLAtSelection(%1,%2);").arg(jsLiteral(markup), QString::number(position));
}

QString addFeskToPageScript(const QString &type, const QString &action, const QString &feskID, qlonglong position,
                            bool optionOnly)
{
    return QStringLiteral("addFeskToPage(%1,%2,%3,%4,%5,TIO,true);")
        .arg(jsLiteral(type), jsLiteral(action), jsLiteral(feskID), QString::number(position), boolArg(optionOnly));
}

bool processAddZundToPage(const QString &dataPath, qlonglong position, const SectionInsertHost &host,
                          QString *error)
{
    // A file that can't be read ends the call before swatches, page or assets are touched.
    const std::optional<archive::Value> stored = readSectionFile(dataPath, error);
    if (!stored)
        return false;
    const archive::Value &s = *stored;
    const QString folder = folderOf(dataPath);
    // Stored markup and background CSS are script-literal bodies: read them
    // back once here; the canvas call encodes them again.
    QString pending =
        activateSectionAssetPath(unescapeScriptLiteral(storedText(s, QStringLiteral("zundHTML"))), folder);
    QStringList classTexts;
    // Unlike the markup and the background, the class texts aren't unescaped; only their asset
    // paths are resolved.
    for (const char *key : {"classes", "classesTablet", "classesMobile", "classesMobileSmall"})
        classTexts << activateSectionAssetPath(storedText(s, QLatin1String(key)), folder);
    const QString background = unescapeScriptLiteral(storedText(s, QStringLiteral("classesBG")));
    // The same background is prepared twice: the export text points to the relative img/ folder,
    // the canvas text to the section's own assets folder.
    QString bgExport = checkForCSSErrors(QString(background).replace(QStringLiteral("<templateAssetPath>"),
                                                                         QStringLiteral("img/")));
    QString bgCanvas = checkForCSSErrors(activateSectionAssetPath(background, folder));

    // Swatch records without an id describe no swatch.
    QVariantList swatches;
    const archive::Value swatchData = s.value(QStringLiteral("swatchData"));
    // Anything but an array leaves the swatch list empty, and the import call still runs with it.
    if (swatchData.deref().isArray())
        for (const archive::Value &item : swatchData.deref().items()) {
            const QVariantMap swatch = item.deref().toVariant().toMap();
            if (!swatch.value(QStringLiteral("swatchID")).toString().isEmpty())
                swatches << swatch;
        }
    // The markup is handed over by pointer so the swatch import can change it in place; the
    // answered map serves the class and background texts, which are remapped here.
    const QVariantList map = pageHooks().addPageTemplateGlobalSwatches(
        swatches, false, storedFlag(s, QStringLiteral("useTemplateColors")), &pending);
    for (QString &text : classTexts)
        text = remapSwatchVariables(text, map);
    bgExport = remapSwatchVariables(bgExport, map);
    bgCanvas = remapSwatchVariables(bgCanvas, map);

    // Without this callback the page counts as an ordinary canvas page.
    const bool codePage = host.activePageIsCodePage && host.activePageIsCodePage();
    if (codePage) {
        const QString framework = host.codePageFramework ? host.codePageFramework() : QString();
        if (host.executeCodePageJS)
            host.executeCodePageJS(insertHTMLAtSelectionScript(prepareZundForCodePage(pending, framework), position));
    } else {
        QVariantList widgets;
        // This name hides the outer optional inside the branch; s still refers to the section
        // data.
        const archive::Value stored = s.value(QStringLiteral("htmlWidgets"));
        if (stored.deref().isArray())
            for (const archive::Value &item : stored.deref().items())
                widgets << item.deref().toVariant();
        // Widgets must be added before the script is built, because this call also gets the markup
        // by pointer and the script takes a copy of its text.
        pageHooks().addTemplateHTMLWidgets(widgets, true, &pending);
        host.executeJS(addZundToPageScript(pending, bgExport, bgCanvas, position,
                                           storedText(s, QStringLiteral("framework"))));
    }
    // From here on both page kinds share the steps, so a code page also gets the classes and
    // assets.
    classSystemHooks().injectTemplateClasses(classTexts);
    addAllTemplateAssetsToProjectAssets(folder, host.projectAssetPaths ? host.projectAssetPaths() : QStringList(),
                                        host.executeJS);
    fontHooks().checkForMissingFonts();
    return true;
}

bool addEmptyZund(const QString &dataPath, qlonglong position, const SectionInsertHost &host, QString *error)
{
    const std::optional<archive::Value> stored = readSectionFile(dataPath, error);
    if (!stored)
        return false;
    const QString markup =
        activateSectionAssetPath(unescapeScriptLiteral(storedText(*stored, QStringLiteral("zundHTML"))),
                                  folderOf(dataPath));
    // Needs a set executeJS, since it is called without a test.
    host.executeJS(addEmptyZundScript(markup, storedText(*stored, QStringLiteral("framework")), position));
    return true;
}

QStringList addAllTemplateAssetsToProjectAssets(const QString &folder, const QStringList &projectAssetPaths,
                                                const std::function<void(const QString &)> &executeJS)
{
    QStringList added;
    const QString assets = QDir(folder).filePath(QStringLiteral("assets"));
    // Sorting by name makes the order of additions, and of the answered paths, repeatable.
    const QStringList entries = QDir(assets).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        bool listed = false;
        for (const QString &suffix : sectionAssetSuffixes())
            listed = listed || entry.endsWith(suffix);
        if (!listed)
            continue;
        const QString path = assets + QLatin1Char('/') + entry;
        // Paths are compared as exact text, so the project list must use the same folder spelling
        // to be recognised.
        if (!projectAssetPaths.contains(path)) {
            assetHooks().addItemToProjAsset(path, QStringLiteral("project-assets"), false);
            added << path;
        } else if (assetHooks().isEmbeddedAsset(path)) {
            const QString copy = assetHooks().checkIfPathHasATempPath(path);
            // A canvas refresh is needed only when the embedded asset has a temporary copy at
            // another path.
            if (copy != path && executeJS)
                executeJS(QStringLiteral("ROIS(%1,%2,%3);")
                              .arg(jsLiteral(copy), jsLiteral(path), jsLiteral(safeEscapeString(path))));
        }
    }
    // Reloaded once after the loop, even if nothing was added.
    assetHooks().reloadAssetGroup();
    return added;
}

} // namespace zunds
