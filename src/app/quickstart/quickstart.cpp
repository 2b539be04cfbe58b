/*
 * Supplies the data and helpers the quick start works with: themes, labels, palette pictures,
 * canvas scripts and a slide counter. The lower-case names from brandSwatchNames() tie it
 * together: they key a theme's colour map, pick the project's brand swatches and set the band
 * order of a palette picture. Copies from brandSwatchCopies() feed defaultTheme(), whose result is
 * drawn like a ready-made theme. Navigation holds an index and a button title and answers with a
 * Step; showing slides or closing is left to its caller.
 */
#include "app/quickstart/quickstart.h"

#include "model/text/jsliteral.h"

#include <QColor>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zunds::quickstart {

const QStringList &brandSwatchNames()
{
    // The position in this list matters: theme() takes its hex values by index, so a new order
    // here needs the same order there. The names are lower case because swatch names are
    // lower-cased before a lookup.
    static const QStringList names = {QStringLiteral("primary"), QStringLiteral("primary variant"),
                                      QStringLiteral("secondary"), QStringLiteral("secondary variant")};
    return names;
}

namespace {

ColourTheme theme(const char *name, const char *primary, const char *primaryVariant, const char *secondary,
                  const char *secondaryVariant)
{
    const QStringList &keys = brandSwatchNames();
    return {QString::fromLatin1(name),
            {{keys[0], QString::fromLatin1(primary)},
             {keys[1], QString::fromLatin1(primaryVariant)},
             {keys[2], QString::fromLatin1(secondary)},
             {keys[3], QString::fromLatin1(secondaryVariant)}}};
}

} // namespace

const QList<ColourTheme> &colourThemes()
{
    static const QList<ColourTheme> themes = {
        theme("purple", "#AA3AFF", "#C53CFF", "#3a1078", "#4e31aa"),
        theme("red", "#c80136", "#ff6869", "#7d0a0a", "#bf3131"),
        theme("blue", "#307BEF", "#2AAEEF", "#227b94", "#78b7d0"),
        theme("green", "#387f39", "#a2ca71", "#bedc74", "#f6e96b"),
        theme("orange", "#FF5751", "#FE821E", "#b60071", "#e4023a"),
        theme("yellow", "#f8e400", "#ffaf01", "#ffde4e", "#f3feb7"),
        theme("gray", "#6482ad", "#7fa1c3", "#405d72", "#758694"),
        theme("pink", "#ff7777", "#ffaaaa", "#ca8786", "#e1acac"),
        theme("dark", "#2d3250", "#424769", "#3a3053", "#443c68"),
        theme("ocean", "#023e8a", "#0078b7", "#91e0ef", "#caf1f8"),
        theme("sunset", "#ff9e1c", "#ffbf68", "#cb997e", "#ffe8d6"),
        theme("forrest", "#16423C", "#6A9C89", "#C4DAD2", "#E9EFEC"),
        theme("coffee", "#BC8E63", "#EEEAE3", "#654520", "#765827"),
        theme("mint", "#00ADC3", "#46DCC8", "#04364a", "#176b87"),
        theme("nature", "#a5b37d", "#c0c78c", "#b99470", "#fefae1"),
    };
    return themes;
}

ColourTheme defaultTheme(const QList<swatchObjectPtr> &brandCopies)
{
    ColourTheme result{QStringLiteral("default"), {}};
    for (const QString &key : brandSwatchNames())
        result.colours.insert(key, QStringLiteral("#FFFFFF"));
    // A later copy with the same name replaces an earlier one, and a name outside the four keys is
    // dropped. Entries are used without a null test, so the list must hold no nulls;
    // brandSwatchCopies() leaves them out.
    for (const swatchObjectPtr &copy : brandCopies) {
        const QString key = copy->swatchName().toLower();
        if (result.colours.contains(key))
            result.colours.insert(key, copy->hexValue());
    }
    return result;
}

QString themeTitle(const ColourTheme &theme)
{
    QString title = theme.name;
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    return title;
}

QList<swatchObjectPtr> brandSwatchCopies(const QList<swatchObjectPtr> &swatches)
{
    QList<swatchObjectPtr> copies;
    for (const swatchObjectPtr &swatch : swatches) {
        if (!swatch)
            continue;
        // Brand names are copied even past four: with five of them in a row, duplicates included,
        // all five are taken and the next other name ends the walk.
        if (brandSwatchNames().contains(swatch->swatchName().toLower()))
            copies << swatch->copy();
        else if (copies.size() >= 4)
            break;
    }
    // A name sorts before a longer one that starts with it, so Primary precedes Primary Variant.
    // The stable sort keeps swatches with equal names in project order.
    std::stable_sort(copies.begin(), copies.end(), [](const swatchObjectPtr &a, const swatchObjectPtr &b) {
        return QString::compare(a->swatchName(), b->swatchName(), Qt::CaseInsensitive) < 0;
    });
    return copies;
}

QString swatchLabel(const QString &swatchName)
{
    QString label = swatchName.toLower();
    bool start = true;
    for (QChar &c : label) {
        if (start && c.isLetter())
            c = c.toUpper();
        // Only white space starts a new word: "primary variant" becomes "Primary Variant", but
        // "primary-variant" becomes "Primary-variant".
        start = c.isSpace();
    }
    return label;
}

QString swatchTooltip(const QString &lowerName)
{
    if (lowerName == QLatin1String("secondary"))
        return QStringLiteral("The secondary colour is the accent colour, which may be used less across the website.");
    if (lowerName == QLatin1String("primary variant"))
        return QStringLiteral("A darker or lighter variant of the primary colour.");
    if (lowerName == QLatin1String("secondary variant"))
        return QStringLiteral("A darker or lighter variant of the secondary colour.");
    return QStringLiteral("The primary colour is the colour displayed most frequently across the website.");
}

QImage paletteImage(const ColourTheme &theme, const QStringList &availableKeys, qreal devicePixelRatio)
{
    QList<QColor> colours;
    for (const QString &key : brandSwatchNames()) {
        if (theme.colours.contains(key) && availableKeys.contains(key))
            colours << QColor::fromString(theme.colours.value(key));
    }
    const QSizeF size(120, 30);
    // The pixel size grows with the ratio while painting stays in 120 × 30 units: at 2.0 the image
    // has 240 × 60 pixels. The ratio must be set before the painter opens for that scaling to
    // apply.
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    if (colours.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), size), 4, 4);
    painter.setClipPath(clip);
    const qreal band = size.width() / colours.size();
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(QRectF(i * band, 0, band, size.height()), colours.at(i));
    return image;
}

bool logoIsLarge(const QString &path, const QSize &size)
{
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return true;
    // The limit itself counts as small: 50 × 50 is not large, 51 × 10 is.
    return size.width() > 50 || size.height() > 50;
}

const QStringList &sampleBusinessNames()
{
    static const QStringList names = {QStringLiteral("Harbour Lane Bakery"), QStringLiteral("Northwind Studio"),
                                      QStringLiteral("Bright Path Consulting"), QStringLiteral("Juniper & Co.")};
    return names;
}

QString siteNameScript(const QString &siteName)
{
    return QStringLiteral("updateTextDataFeedAll('site-name',%1);").arg(jsLiteral(siteName));
}

QString companyIconScript(const QString &logoPath, bool large)
{
    return QStringLiteral("updateCompanyIcon(%1,%2)").arg(jsLiteral(logoPath)).arg(large ? 1 : 0);
}

QString resetLogoScript(const QString &defaultLogo, const QString &currentLogo, const QString &escapedCurrentLogo)
{
    // One arg() call fills all three places in a single pass, so a path that happens to contain
    // "%2" is left as it is.
    return QStringLiteral("resetLogoToDefault(%1,%2,%3);")
        .arg(jsLiteral(defaultLogo), jsLiteral(currentLogo), jsLiteral(escapedCurrentLogo));
}

void Navigation::reset()
{
    m_index = 0;
    m_nextTitle = QStringLiteral("Skip");
}

Navigation::Step Navigation::next()
{
    m_nextTitle = QStringLiteral("Skip");
    // The title is for the slide about to be shown, so it is worked out before the index moves:
    // from index 2, 2 + 2 equals SlideCount and the last slide gets "Done".
    if (SlideCount == m_index + 2)
        m_nextTitle = QStringLiteral("Done");
    // The index stays on the last slide here, so the caller has to call reset() before another
    // run.
    if (m_index == SlideCount - 1)
        return Step::Complete;
    ++m_index;
    return Step::Show;
}

Navigation::Step Navigation::back()
{
    if (m_index == 0)
        return Step::Stay;
    --m_index;
    m_nextTitle = QStringLiteral("Skip");
    return Step::Show;
}

void Navigation::skipEmptySlide()
{
    // From index 2 this lands on 3 and the title turns to "Done"; on the last slide the index
    // stays in range.
    if (m_index < SlideCount - 1)
        ++m_index;
    if (m_index == SlideCount - 1)
        m_nextTitle = QStringLiteral("Done");
}

void Navigation::setNextState(bool entered)
{
    if (m_index == SlideCount - 1)
        return;
    m_nextTitle = entered ? QStringLiteral("Next") : QStringLiteral("Skip");
}

} // namespace zunds::quickstart
