// Naming, describing and tagging assets with on-device services.
#include "assets/ondevicenaming.h"

#include "assets/assetnames.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

namespace {

std::shared_ptr<OnDeviceImageServices> &installed()
{
    // A static inside the function is created on first use, so install does not depend on the
    // order in which other globals are initialised. The reference lets install assign to it.
    static std::shared_ptr<OnDeviceImageServices> services;
    return services;
}

} // namespace

QString OnDeviceImageServices::unavailableMessage()
{
    return QCoreApplication::translate("OnDeviceImageServices",
                                       "On-device image naming is not available on this system.");
}

OnDeviceImageServices &OnDeviceImageServices::instance()
{
    // The plain base class serves as the fallback, so callers need no null check: its requests
    // complete at once with nothing. A reference to installed services should not be kept across a
    // later install, which may release them.
    static OnDeviceImageServices unavailable;
    return installed() ? *installed() : unavailable;
}

void OnDeviceImageServices::install(std::shared_ptr<OnDeviceImageServices> services)
{
    installed() = std::move(services);
}

bool checkFoundationRequestFailResponse(const QString &text)
{
    // Words are found inside longer ones too, so "apologized" counts as a refusal.
    const QString lower = text.toLower();
    for (const char *word : {"sorry", "apologise", "apologize"})
        if (lower.contains(QLatin1String(word)))
            return false;
    return true;
}

QString generatedAssetName(const QString &text, const std::function<bool(const QString &)> &nameFree)
{
    // Cleaning comes first so that nameFree judges the name in its final form. If "red-car" is
    // taken, "red-car-copy-1" is tried next, then "red-car-copy-2".
    const QString clean = cleanFileNameForWeb(text);
    if (clean.isEmpty())
        return QString();
    if (nameFree(clean))
        return clean;
    for (int n = 1; n <= 998; ++n) {
        const QString candidate = QStringLiteral("%1-copy-%2").arg(clean).arg(n);
        if (nameFree(candidate))
            return candidate;
    }
    return QString();
}

void imageTags(const QImage &image, bool strictMode, std::function<void(std::optional<QString>)> done)
{
    OnDeviceImageServices::instance().rawTags(image, 10, strictMode, 0.35, true,
                                              [done](std::optional<QString> tags) {
                                                  // An empty list of tags becomes nothing, so
                                                  // describeImage stops there and does not request a
                                                  // text from no tags.
                                                  if (tags && tags->isEmpty())
                                                      tags.reset();
                                                  done(tags);
                                              });
}

void describeImage(const QImage &image, int maxWords, bool refuseApologies,
                   std::function<void(std::optional<QString>)> done)
{
    imageTags(image, true, [maxWords, refuseApologies, done](std::optional<QString> tags) {
        if (!tags) {
            done(std::nullopt);
            return;
        }
        // The services are looked up again here, so ones installed while the tags were being found
        // are used for the text.
        OnDeviceImageServices::instance().generateFromTags(
            *tags, maxWords, [refuseApologies, done](std::optional<QString> text, const QString &error) {
                if (!text) {
                    // The error text goes only to the log; callers just see that there is no
                    // result.
                    qCWarning(lcAssets).noquote() << "Error:" << error;
                    done(std::nullopt);
                    return;
                }
                if (refuseApologies && !checkFoundationRequestFailResponse(*text)) {
                    done(std::nullopt);
                    return;
                }
                done(text);
            });
    });
}

void generateImageName(const QImage &image, const std::function<bool(const QString &)> &nameFree,
                       std::function<void(std::optional<QString>)> done)
{
    // nameFree is called when the text arrives, possibly after this function has returned, so
    // whatever it refers to must live until then.
    describeImage(image, 10, true, [nameFree, done](std::optional<QString> text) {
        // An empty name stands for all failures alike: no text, nothing left after cleaning, or
        // every numbered name taken.
        const QString name = text ? generatedAssetName(*text, nameFree) : QString();
        done(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
    });
}

} // namespace zunds
