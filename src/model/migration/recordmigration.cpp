/*
 * Brings page and swatch records from older files up to the current record types and fields. Pages
 * take two passes: the first converts legacy records to pageObj, the second fills fields that are
 * still nil according to the file's version. Swatches are handled in one pass that decodes current
 * records and rebuilds older ones, deriving their rgba text from an archived colour. Pages are
 * changed through shared pointers, so the caller's records change too, whereas swatches are built
 * anew from the archive values.
 */
#include "model/migration/recordmigration.h"

#include "model/archive/recordcoding.h"
#include "model/migration/versioncheck.h"
#include "model/recordimages.h"
#include "model/systemqueries.h"

#include <QColor>

#include <cmath>

namespace zunds::migration {

using archive::Value;

// Each record is tested on its own, so mixed lists work. Current pages keep their pointer and
// legacy ones are replaced by a converted record; a null pointer or another record type is left
// out, so the result can be shorter than the input and positions may shift.
QList<pageObjPtr> checkPageObjArrayForUpdate(const QList<ModelRecordPtr> &pages)
{
    QList<pageObjPtr> out;
    out.reserve(pages.size());
    for (const ModelRecordPtr &record : pages) {
        if (auto page = std::dynamic_pointer_cast<pageObj>(record))
            out.append(page);
        else if (auto legacy = std::dynamic_pointer_cast<pageObject>(record))
            out.append(pageObj::fromLegacyPage(*legacy));
    }
    return out;
}

QList<pageObjPtr> checkPageObjArrayForMissingKeys(const QList<pageObjPtr> &pages, const QString &version,
                                                  QStringList *log)
{
    const VersionParts v = parseVersion(version);
    // A missing patch number counts as below 4.
    const int patch = v.hasPatch ? v.patch : 0;
    // The second test compares the whole text, so "4.0.0" gets the full set of defaults while
    // "4.0" falls to the shorter list for minors below 4. An unreadable version parses as major 0
    // and counts as oldest.
    const bool firstRow = v.major < 4 || version == QLatin1String("4.0.0");
    if (firstRow && log)
        log->append(QStringLiteral("Update Page Object Array - Migrate To Zunds v4"));

    // The nil test keeps values the file already holds. It also lets the version ranges below
    // overlap, since a field filled by one range is left alone by the next.
    auto fill = [](const pageObjPtr &page, const char *key, const char *value) {
        const QString name = QLatin1String(key);
        if (page->isNil(name))
            page->setValue(name, QString(QLatin1String(value)));
    };

    for (const pageObjPtr &page : pages) {
        if (!page)
            continue;
        if (firstRow) {
            for (const char *key : {"socialCardTitle", "socialCardDesc", "socialCardImgPath",
                                    "facebookCardImgPath", "bodyClasses", "customURL"})
                fill(page, key, "");
            fill(page, "socialCardTypeTwitter", "summary");
            fill(page, "socialCardTypeFacebook", "website");
            // The ranges narrow as the minor rises: 4.3 still lacks both fields, 4.5 lacks only
            // customURL, and 4.6 lacks neither.
            fill(page, "conicalTag", "1");
        } else if (v.major == 4 && v.minor < 4) {
            fill(page, "bodyClasses", "");
            fill(page, "customURL", "");
        } else if (v.major == 4 && v.minor < 6) {
            fill(page, "customURL", "");
        }
        if (v.major <= 4) {
            // Thumbnails stored as TIFF are re-encoded as JPEG. When the conversion yields nothing
            // the old bytes stay, so a failed conversion does not cost the page its thumbnail.
            const QByteArray thumb = page->thumbData();
            if (!thumb.isEmpty() && getImageDataType(thumb) == QLatin1String("image/tiff")) {
                const QByteArray jpeg = jpegDataFromImageValue(QVariant(thumb), 70);
                if (!jpeg.isEmpty())
                    page->setThumbData(jpeg);
            }
        }
        if (v.major <= 5) {
            fill(page, "loadInteractionID", "");
            fill(page, "scrollInteractionID", "");
            fill(page, "excludePage", "0");
            fill(page, "pageSuffix", "html");
        }
        // Majors up to 5 had this field filled just above, so the line matters for major 6: "6.0"
        // and "6.0.3" qualify, "6.0.4" and "6.1.0" do not.
        if (v.major < 7 && v.minor == 0 && patch < 4)
            fill(page, "scrollInteractionID", "");
        if (v.major <= 6) {
            fill(page, "type", "standard");
            fill(page, "pageCode", "");
        }
    }
    return pages;
}

namespace {

// The numbers of a colour's component text ("0.2 0.4 0.6 1").
QList<double> components(const Value &field)
{
    const Value &v = field.deref();
    QByteArray text = v.isData() ? v.toData() : v.toString().toUtf8();
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    QList<double> out;
    for (const QByteArray &part : text.simplified().split(' ')) {
        bool ok = false;
        const double d = part.toDouble(&ok);
        if (ok)
            out.append(d);
    }
    return out;
}

// Components are fractions and are clamped first, so 1.2 gives 255 rather than an invalid channel.
// For example 0.2, 0.4, 0.6, 1 gives "rgba(51,102,153,1.00)".
QString formatRgba(double r, double g, double b, double a)
{
    auto channel = [](double c) { return QString::number(std::clamp(c, 0.0, 1.0) * 255.0, 'f', 0); };
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(channel(r), channel(g), channel(b), QString::number(std::clamp(a, 0.0, 1.0), 'f', 2));
}

} // namespace

QString rgbaStringFromArchivedColour(const Value &colour)
{
    const Value &c = colour.deref();
    if (!c.isObject())
        return {};
    // The sources are tried in order, and one with too few numbers passes on to the next. A
    // missing fourth number means full opacity.
    const QList<double> rgb = components(c.value(QStringLiteral("NSRGB")));
    if (rgb.size() >= 3)
        return formatRgba(rgb[0], rgb[1], rgb[2], rgb.value(3, 1.0));
    const QList<double> comps = components(c.value(QStringLiteral("NSComponents")));
    if (comps.size() >= 3)
        return formatRgba(comps[0], comps[1], comps[2], comps.value(3, 1.0));
    // A grey colour holds one brightness and perhaps an alpha, so the brightness serves all three
    // channels: "0.2" gives "rgba(51,51,51,1.00)".
    const QList<double> white = components(c.value(QStringLiteral("NSWhite")));
    if (!white.isEmpty())
        return formatRgba(white[0], white[0], white[0], white.value(1, 1.0));
    return {};
}

// An empty input gives an empty list, not nullopt, so callers can tell "no swatches" from a
// failure. One record that fails discards the whole list, including swatches already converted.
std::optional<QList<swatchObjectPtr>> checkSwatchArrayForUpdate(const QList<Value> &swatches,
                                                                const QString &version, QString *error)
{
    QList<swatchObjectPtr> out;
    if (swatches.isEmpty())
        return out;
    // The first entry decides for the whole list whether nil colour sets are filled, and then only
    // for files up to major 5.
    const bool current = swatches.first().deref().className() == QLatin1String("swatchObject");
    const bool fillColourSet = majorVersion(version) <= 5;
    for (const Value &item : swatches) {
        const Value &v = item.deref();
        if (v.className() == QLatin1String("swatchObject")) {
            auto swatch = std::dynamic_pointer_cast<swatchObject>(archive::decodeRecord(v, error));
            if (!swatch)
                return std::nullopt;
            if (current && fillColourSet && swatch->isNil(QStringLiteral("colorSetID")))
                swatch->setColorSetID(QLatin1String(""));
            out.append(swatch);
            continue;
        }
        if (!v.isObject()) {
            if (error)
                *error = QStringLiteral("A swatch is not an archived record.");
            return std::nullopt;
        }
        // An older swatch record.
        auto swatch = swatchObject::create();
        const QString swatchID = v.value(QStringLiteral("swatchID")).deref().toString();
        swatch->setHexValue(v.value(QStringLiteral("hexValue")).deref().toString());
        QString rgba;
        // The id "-1" marks the white swatch, as in the default JSON conversion, so its stored
        // colour is not consulted.
        if (swatchID == QLatin1String("-1")) {
            rgba = QStringLiteral("rgba(255,255,255,1.0)");
        } else {
            rgba = rgbaStringFromArchivedColour(v.value(QStringLiteral("swatchNSColor")));
            if (rgba.isEmpty()) {
                // No readable colour object: the hex text is the next best source.
                const QColor hex(swatch->hexValue());
                // The hex text carries no alpha here, so the result is opaque: "#336699" gives
                // "rgba(51,102,153,1.00)". White is the last resort, so the swatch ends up with
                // some rgba text.
                rgba = hex.isValid() ? formatRgba(hex.redF(), hex.greenF(), hex.blueF(), 1.0)
                                     : QStringLiteral("rgba(255,255,255,1.0)");
            }
        }
        swatch->setRgbaValue(rgba);
        swatch->setSwatchID(swatchID);
        swatch->setColorSetID(QLatin1String(""));
        out.append(swatch);
    }
    return out;
}

} // namespace zunds::migration
