// A chosen image handed to whatever in the document waits for it, and the
// size warning for background videos.
#include "assets/assetdocument.h"

#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "classes/classsystemhooks.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"
#include "pages/pagehooks.h"
#include "platform/preferences.h"
#include "site/sitesettingshooks.h"

#include <QFileInfo>
#include <QLoggingCategory>

// Hands a chosen image to the one place that is waiting for it, and warns about heavy background
// videos. The waiting places are asked in a fixed order: project settings, page settings, a
// request of the class system, a code page, and last the design canvas. The first that applies
// takes the image and ends the call, so changing the order changes who gets it. The video check is
// separate and works from a message text.
Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

using archive::Value;

namespace {

// An unset host function counts as "no", so the image simply goes on to the next place.
bool hostFlag(const std::function<bool()> &f)
{
    return f && f();
}

} // namespace

void AssetDocument::setImageInDoc(const ChosenImage &chosen)
{
    const QString target = chosen.targetImage;
    qCInfo(lcAssets).noquote() << QStringLiteral("targetImage %1").arg(target);
    if (hostFlag(m_host.projSettingsOpen)) {
        // While the project settings are open the image goes no further, even when the slot is
        // outside 1 to 6 and nothing is done with it.
        const int slot = siteSettingsHooks().targetEditThumb();
        if (slot >= 1 && slot <= 4) {
            siteSettingsHooks().processSettingsImageChange(slot, target);
        } else if (slot == 5 || slot == 6) {
            // Slots 5 and 6 are also stored in the project here, whereas 1 to 4 are left entirely
            // to the hook.
            const QString key = slot == 5 ? QStringLiteral("socialCardImgPath") : QStringLiteral("facebookCardImgPath");
            withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
                // Card data that is not a dictionary is replaced by the defaults first, so the new
                // key joins a complete set.
                if (!state.globalSocialCardData.isDictionary())
                    state.globalSocialCardData = ProjectState::defaultGlobalSocialCardData();
                state.globalSocialCardData.insert(key, Value::string(target));
            });
            // The project keeps the path as it was given; the settings view receives the unescaped
            // form.
            siteSettingsHooks().processSettingsImageChange(slot, safeUnEscapeString(target));
        }
        return;
    }
    if (hostFlag(m_host.pageSettingsOpen)) {
        pageHooks().processSocialPreviewImgChange(target);
        return;
    }
    if (classSystemHooks().requestedAssetManager()) {
        classSystemHooks().assetPathForRequestedWell(target);
        return;
    }
    if (hostFlag(m_host.activePageIsCodePage)) {
        const QString name = safeEscapeString(target.section(QLatin1Char('/'), -1));
        // A hosted image keeps its address, while a local one is addressed inside the img folder:
        // /a/pic.png becomes ./img/pic.png. The script gets the full path as well.
        const QString source = isHostedPath(target) ? target : QStringLiteral("./img/%1").arg(name);
        if (m_host.executeCodePageJS)
            m_host.executeCodePageJS(
                QStringLiteral("updateSelectedImageSources(%1,%2);").arg(jsLiteral(target), jsLiteral(source)));
        return;
    }
    const QString ext = QFileInfo(target.section(QLatin1Char('/'), -1)).suffix();
    if (m_host.selectionType && m_host.selectionType() == QLatin1String("Image")) {
        const QString base = QFileInfo(target.section(QLatin1Char('/'), -1)).completeBaseName();
        const QString folder = QFileInfo(safeUnEscapeString(target)).path();
        QStringList variants;
        withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
            // Each scale adds one entry, empty when nothing was found, so index 0 stands for @2x
            // and index 1 for @3x.
            for (const char *scale : {"@2x", "@3x"}) {
                const QString name = base + QLatin1String(scale) + QLatin1Char('.') + ext;
                QString found;
                if (state.embedAssetsByDefault) {
                    // Embedded variants are matched by name alone and the first match wins. Linked
                    // ones must lie in the same folder, be listed in the project and exist on
                    // disk.
                    for (const Value &record : state.projectEmbeddedAssetArray.items())
                        if (assetText(record, QStringLiteral("name")) == name) {
                            found = copies.checkIfPathHasATempPath(assetPath(record));
                            break;
                        }
                } else {
                    const QString candidate = folder + QLatin1Char('/') + name;
                    if (indexOfAssetPath(state.projectAssetArray, candidate) >= 0 && QFileInfo::exists(candidate))
                        found = candidate;
                }
                variants << found;
            }
        });
        // The @3x variant is sent only along with an @2x one; an image that has just the @3x file
        // sends neither.
        if (!variants.value(0).isEmpty()) {
            // The script acts only while ITO is 1, and sets it back to 1 after the click. The @3x
            // script depends on that, as it makes the same test.
            js(QStringLiteral("if (ITO == 1) {ITO = 12;SHRI(TIO,%1);TIO.click();ITO = 1;}")
                   .arg(jsLiteral(safeEscapeString(variants.at(0)))));
            if (!variants.value(1).isEmpty())
                js(QStringLiteral("if (ITO == 1) {ITO = 13;SHRI(TIO,%1);TIO.click();ITO = 1;}")
                       .arg(jsLiteral(safeEscapeString(variants.at(1)))));
        }
    }
    // Reached for any selection on the canvas, and after the variants, so the chosen image itself
    // is set last.
    js(QStringLiteral("USI(%1,%2,%3,%4);")
           .arg(jsLiteral(target), jsLiteral(chosen.timestamp), QString::number(chosen.pattern ? 1 : 0), jsLiteral(ext)));
}

// The body is a list of fields: the first must be 1 for the check to apply, and the second is the
// video's path. Anything shorter is ignored.
void AssetDocument::checkBackgroundVideoSize(const QString &body)
{
    const QStringList parts = body.split(QStringLiteral("/**/"));
    if (parts.size() < 2 || parts.at(0).trimmed() != QLatin1String("1"))
        return;
    const QString path = safeUnEscapeString(removeTimeStampFromAssetPath(parts.at(1)));
    const QFileInfo info(path);
    // A path that is no file on this computer, such as a web address, counts as size 0 and brings
    // no warning.
    const qint64 size = info.exists() ? info.size() : 0;
    // The limit is decimal: a file of exactly 10,000,000 bytes still passes, one byte more does
    // not.
    if (size <= 10000000)
        return;
    // This is the same key that the alert below receives for its hide option, so the two must stay
    // equal.
    if (Preferences().stringValue(QStringLiteral("hideVideoBackgroundWarning")) == QLatin1String("1"))
        return;
    if (m_host.alertWithHideOption)
        m_host.alertWithHideOption(
            tr("The video file (%1) is not optimised to use as a video background, we recommend you don't use video "
               "files over 10MB as video backgrounds as they will affect the loading performance of your site.")
                .arg(info.fileName()),
            QStringLiteral("hideVideoBackgroundWarning"));
}

} // namespace zunds
