#include "model/project/storagehooks.h"

#include "assets/assetnames.h"
#include "classes/classcsstext.h"
#include "colours/swatchcss.h"
#include "model/html/storagetidy.h"

#include <QDir>
#include <QFileInfo>

namespace zunds {

namespace {

// Stored markup before it starts the canvas: the markers of cloned objects go
// and the old stored apostrophe code reads as one. Frames and http-equiv stay
// as stored: the canvas keeps every active form inert in its own way and
// hands it back whole, so a save keeps the file as written.
QString mendStoredMarkup(const QString &markup)
{
    QString out = markup;
    out.remove(QStringLiteral("[data-zunds-cloned-obj=&quot;true&quot;]"));
    return out.replace(QStringLiteral("**0!0**"), QString(QChar(0x2019)));
}

QString embeddedAssetPath(const QString &path, const archive::Value &embedded)
{
    if (!path.contains(QLatin1String("embedded-zunds-assets")))
        return path;
    const QString fileName = QFileInfo(path).fileName();
    for (const archive::Value &record : embedded.items()) {
        const archive::Value &r = record.deref();
        if (r.value(QStringLiteral("name")).deref().toString() == fileName) {
            const archive::Value stored = r.value(QStringLiteral("path")).deref();
            if (stored.isString())
                return stored.toString();
        }
    }
    return path;
}

} // namespace

ProjectStorageHooks defaultStorageHooks(const TempAssetPaths &tempPaths)
{
    ProjectStorageHooks h;
    h.checkProjHTMLBeforeStart = mendStoredMarkup;
    h.fixCustomClassErrors = [](const QString &css) { return fixCustomClassErrors(css); };
    h.addClassMediaQuery = [](const QString &css, int breakpoint) { return addClassMediaQuery(css, breakpoint); };
    h.connectMissingProjAsset = connectMissingProjAsset;
    h.convertOldSwatchData = [](const QString &markup) { return convertOldSwatchData(markup); };
    h.tidyZundDataForStorage = [tempPaths](const QString &markup) {
        return tidyZundDataForStorage(markup, tempPaths);
    };
    h.tidyZundCSSForStorage = [tempPaths](const QString &css) {
        return tidyZundCSSForStorage(css, tempPaths);
    };
    h.checkForEmbededStorageString = embeddedAssetPath;
    return h;
}

QString restoreFeskRootPath(const QString &markup, const QString &feskRootPath)
{
    QString out = markup;
    return out.replace(QString::fromUtf16(kFeskRootPlaceholder), feskRootPath);
}

} // namespace zunds
