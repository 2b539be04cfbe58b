/*
 * Finds the picture for an image name and draws icons from the bundled icon font. controlImage
 * asks an installed provider first; without one it looks for a file in the images folder and then
 * for a glyph mapped by iconGlyphForImageName. The appIcon functions look the glyph up in a table
 * loaded once on first use and hand it to GlyphIconEngine, which paints it on demand, while
 * appIconImage paints it once into a fixed image. The provider and the font table are the shared
 * state, and the Qt application object must exist before the font is first needed.
 */
#include "controls/controlimages.h"

#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QRegularExpression>

namespace zunds {

// Holds the provider in a function-local static, created on first use, so it is ready even if
// called during static initialisation. The reference lets the setter replace it in place.
static std::function<QImage(const QString &)> &provider()
{
    static std::function<QImage(const QString &)> current;
    return current;
}

void setControlImageProvider(std::function<QImage(const QString &name)> p)
{
    // Not locked, so it should be set while nothing else is asking for images. Passing an empty
    // function brings back the built-in lookup.
    provider() = std::move(p);
}

QImage controlImage(const QString &name)
{
    // Only a bare file name is accepted, because a slash or ".." could lead out of the images
    // folder. Single dots must pass, since symbol names such as "lock.fill" contain them. The rule
    // holds for the provider too.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        return {};
    // The provider's answer is final: a null image from it does not fall through to the files or
    // glyphs.
    if (provider())
        return provider()(name);
    const QDir folder(resourceRootPath() + QStringLiteral("/images"));
    for (const char *extension : {".png", ".svg"}) {
        // The extension is appended, not swapped in, so "lock.fill" looks for "lock.fill.png" and
        // then "lock.fill.svg".
        const QString path = folder.filePath(name + QLatin1String(extension));
        // The first file that exists is used; one that can't be decoded gives a null image, not a
        // glyph.
        if (QFileInfo::exists(path))
            return QImage(path);
    }
    // Images the program draws from its icon font: black (a template the
    // controls invert or tint) in the light theme, white in the dark one.
    QString glyph = iconGlyphForImageName(name);
    // Tried only after the full name, because some highlighted names have a glyph of their own:
    // "panel-close-x-hvr" gives "times-circle", while "heart-hvr" falls back to the entry for
    // "heart". The 4 is the length of "-hvr".
    if (glyph.isEmpty() && name.endsWith(QLatin1String("-hvr")))
        glyph = iconGlyphForImageName(name.chopped(4)); // the highlighted variant draws the same glyph
    // The theme colour is fixed into the pixels here, so the image has to be requested again after
    // a theme change.
    if (!glyph.isEmpty())
        return appIconImage(glyph, 64, appDarkMode() ? QColor(255, 255, 255, 225) : QColor(0, 0, 0, 210));
    return {};
}

// --- the icon font (appicons.h) ---

namespace {

// An empty family means the font didn't load, and the glyph table is then empty too. A family with
// no glyphs means that the style sheet could not be opened or held no matching rule.
struct IconFont
{
    QString family;
    QHash<QString, char32_t> glyphs;
};

// The glyph table comes from the set's own style sheet, whose rules read
// `.fa-lock:before { content: "\f023"; }` (aliases share one rule), so the
// names always match the font that ships beside it.
const IconFont &iconFont()
{
    // Runs once and keeps whatever it finds, even a failure, so the resource folder must be in
    // place before the first call.
    static const IconFont font = [] {
        IconFont f;
        const QString root = resourceRootPath() + QStringLiteral("/icons/fork-awesome");
        const int id =
            QFontDatabase::addApplicationFont(root + QStringLiteral("/fonts/forkawesome-webfont.ttf"));
        // A negative id reports a font that couldn't be registered; value(0) gives an empty family
        // if the font lists none.
        if (id >= 0)
            f.family = QFontDatabase::applicationFontFamilies(id).value(0);
        QFile css(root + QStringLiteral("/styles/fork-awesome.css"));
        if (f.family.isEmpty() || !css.open(QIODevice::ReadOnly))
            return f;
        // Group 1 captures the whole selector list, aliases included, and group 2 the hexadecimal
        // code after the backslash.
        static const QRegularExpression rule(QStringLiteral(
            "((?:\\.fa-[a-z0-9-]+:before\\s*,?\\s*)+)\\{\\s*content:\\s*\"\\\\([0-9a-fA-F]+)\""));
        static const QRegularExpression name(QStringLiteral("\\.fa-([a-z0-9-]+):before"));
        const QString text = QString::fromUtf8(css.readAll());
        for (auto it = rule.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // For the lock rule, the captured text "f023" becomes the code point 0xF023.
            const char32_t code = char32_t(m.captured(2).toUInt(nullptr, 16));
            // Every alias in the list gets its own entry with the same code; a name that turns up
            // again later replaces the earlier one.
            for (auto n = name.globalMatch(m.captured(1)); n.hasNext();)
                f.glyphs.insert(n.next().captured(1), code);
        }
        return f;
    }();
    return font;
}

QColor themedIconColour(QIcon::Mode mode)
{
    const bool dark = appDarkMode();
    switch (mode) {
    case QIcon::Disabled:
        return dark ? QColor(255, 255, 255, 80) : QColor(0, 0, 0, 70);
    case QIcon::Selected:
        // White in both themes; the other modes depend on the dark flag.
        return QColor(Qt::white);
    case QIcon::Active:
    case QIcon::Normal:
        break;
    }
    // Active shares this colour with Normal, so hovering doesn't change an untinted icon.
    return dark ? QColor(255, 255, 255, 215) : QColor(0x35, 0x35, 0x35);
}

void paintGlyph(QPainter &p, const QRectF &rect, const QString &glyph, const QColor &colour)
{
    QFont font(iconFont().family);
    font.setStyleStrategy(QFont::PreferAntialias);
    // The font's em box holds the glyph with some air; 0.86 of the square
    // keeps the widest glyphs inside it.
    font.setPixelSize(std::max(1, int(std::min(rect.width(), rect.height()) * 0.86)));
    // The painter may belong to a view that goes on using it, so its font, pen and hints are put
    // back afterwards.
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, glyph);
    p.restore();
}

// Draws the glyph afresh for every size and state, so icons stay sharp on
// dense screens and follow a theme change without being made again.
class GlyphIconEngine : public QIconEngine
{
public:
    // An invalid tint means "use the theme": the colour is then looked up at each paint instead of
    // being stored.
    GlyphIconEngine(QString glyph, QColor tint, bool slashed = false)
        : m_glyph(std::move(glyph)), m_tint(std::move(tint)), m_slashed(slashed)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor colour = m_tint.isValid() ? m_tint : themedIconColour(mode);
        // themedIconColour already has a disabled colour, so only a fixed tint is faded here, to
        // 35 percent of its own alpha.
        if (m_tint.isValid() && mode == QIcon::Disabled)
            colour.setAlphaF(colour.alphaF() * 0.35);
        if (!m_slashed) {
            paintGlyph(*painter, rect, m_glyph, colour);
            return;
        }
        // Drawn apart first: the gap either side of the stroke is cut out
        // of the glyph alone, never out of what lies under the icon.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image((QSizeF(rect.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // With the ratio set, the drawing below works in the icon's logical units, whatever the
        // pixel count.
        image.setDevicePixelRatio(scale);
        {
            // Lives in its own block so that painting has ended before the image is drawn onto the
            // target.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF area(QPointF(0, 0), QSizeF(rect.size()));
            paintGlyph(p, area, m_glyph, colour);
            const qreal side = std::min(area.width(), area.height());
            const QPointF centre = area.center();
            // y grows downwards, so the stroke runs from bottom left to top right. With side 20 it
            // reaches 9 either way from the centre.
            const QLineF stroke(centre + QPointF(-side * 0.45, side * 0.45),
                                centre + QPointF(side * 0.45, -side * 0.45));
            const qreal width = std::max(1.0, side / 10.0);
            // Clear mode erases whatever the pen covers, so the pen's black is irrelevant.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.setPen(QPen(Qt::black, width * 3, Qt::SolidLine, Qt::RoundCap));
            // Shifted up and left, so the gap is mostly on that side: with side 20 the stroke is 2
            // wide and the eraser 6, leaving about 3.7 clear above the stroke and 0.3 below.
            p.drawLine(stroke.translated(-width * 0.6, -width * 0.6));
            // Without this switch back the stroke itself would be erased instead of drawn.
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(stroke);
        }
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // size is taken as logical, so 16 by 16 at scale 2 allocates 32 by 32 pixels.
        QPixmap pixmap(size * scale);
        // A new pixmap has undefined contents, and the glyph covers only part of it.
        pixmap.fill(Qt::transparent);
        // Must come before the painter is created; paint also reads this ratio from the device for
        // a slashed icon.
        pixmap.setDevicePixelRatio(scale);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The copy belongs to the caller. A field added to the class has to be passed on here, or
    // copied icons lose it.
    QIconEngine *clone() const override { return new GlyphIconEngine(m_glyph, m_tint, m_slashed); }
    QString key() const override { return QStringLiteral("zunds-glyph"); }

private:
    QString m_glyph;
    QColor m_tint;
    bool m_slashed = false;
};

} // namespace

QString appIconFontFamily()
{
    return iconFont().family;
}

QString appIconGlyph(const QString &name)
{
    const auto it = iconFont().glyphs.constFind(name);
    // An unknown name and a font that failed to load look the same to callers: an empty string.
    if (it == iconFont().glyphs.constEnd())
        return QString();
    const char32_t code = *it;
    // Converting from UCS-4 also handles codes above 0xFFFF, which take two QChars.
    return QString::fromUcs4(&code, 1);
}

bool hasAppIcon(const QString &name)
{
    return !appIconGlyph(name).isEmpty();
}

QIcon appIcon(const QString &name, const QColor &tint)
{
    const QString glyph = appIconGlyph(name);
    // Returns a null icon instead of one that paints nothing, so callers can test isNull.
    if (glyph.isEmpty())
        return QIcon();
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new GlyphIconEngine(glyph, tint));
}

QIcon appIconSlashed(const QString &name, const QColor &tint)
{
    const QString glyph = appIconGlyph(name);
    if (glyph.isEmpty())
        return QIcon();
    return QIcon(new GlyphIconEngine(glyph, tint, true));
}

// Unlike appIcon, the result is a fixed bitmap: size counts real pixels, and neither the theme nor
// the icon mode is consulted, so the caller picks the colour.
QImage appIconImage(const QString &name, int size, const QColor &colour)
{
    const QString glyph = appIconGlyph(name);
    if (glyph.isEmpty() || size <= 0)
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintGlyph(p, QRectF(0, 0, size, size), glyph, colour);
    return image;
}

// Translates an interface image name into a glyph name, not a character; the result still has to
// go through appIconGlyph. A target missing from the style sheet therefore ends as a null image in
// controlImage.
QString iconGlyphForImageName(const QString &imageName)
{
    // The interface images the controls and windows name, and the system
    // symbol names some menus carry, each with the glyph that stands for it.
    static const QHash<QString, QString> table = {
        {QStringLiteral("panel-close-x"), QStringLiteral("times")},
        {QStringLiteral("panel-close-x-hvr"), QStringLiteral("times-circle")},
        {QStringLiteral("panel-close-x-light"), QStringLiteral("times")},
        {QStringLiteral("panel-close-x-light-hvr"), QStringLiteral("times-circle")},
        {QStringLiteral("slider-dots"), QStringLiteral("ellipsis-h")},
        {QStringLiteral("slider-dots-dark"), QStringLiteral("ellipsis-h")},
        {QStringLiteral("font-dropdown-icon"), QStringLiteral("chevron-down")},
        {QStringLiteral("img-well-plus"), QStringLiteral("plus-circle")},
        {QStringLiteral("img-well-drop"), QStringLiteral("download")},
        {QStringLiteral("cloud-mini-icon"), QStringLiteral("cloud")},
        {QStringLiteral("heart"), QStringLiteral("heart-o")},
        {QStringLiteral("heart_fill"), QStringLiteral("heart")},
        {QStringLiteral("text.magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("plus.magnifyingglass"), QStringLiteral("search-plus")},
        {QStringLiteral("align.horizontal.center.fill"), QStringLiteral("align-center")},
        {QStringLiteral("sidebar.left"), QStringLiteral("caret-square-o-left")},
        {QStringLiteral("sidebar.right"), QStringLiteral("caret-square-o-right")},
        {QStringLiteral("trash.square.fill"), QStringLiteral("trash")},
        {QStringLiteral("square.and.arrow.up.fill"), QStringLiteral("share-square-o")},
        {QStringLiteral("minus.square.fill"), QStringLiteral("minus-square")},
        {QStringLiteral("chevron.up.chevron.down"), QStringLiteral("sort")},
        {QStringLiteral("clear.fill"), QStringLiteral("times-circle")},
        {QStringLiteral("arrow.forward.to.line"), QStringLiteral("step-forward")},
        {QStringLiteral("arrow.backward.to.line"), QStringLiteral("step-backward")},
        {QStringLiteral("inset.filled.trailingthird.rectangle"), QStringLiteral("columns")},
        {QStringLiteral("inset.filled.leadingthird.rectangle"), QStringLiteral("columns")},
        {QStringLiteral("gearshape"), QStringLiteral("cog")},
        {QStringLiteral("plus"), QStringLiteral("plus")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("code")},
        {QStringLiteral("trash"), QStringLiteral("trash-o")},
        {QStringLiteral("lock.fill"), QStringLiteral("lock")},
        {QStringLiteral("lock.open.fill"), QStringLiteral("unlock")},
        {QStringLiteral("info.circle"), QStringLiteral("info-circle")},
        {QStringLiteral("books.vertical"), QStringLiteral("book")},
        {QStringLiteral("pencil"), QStringLiteral("pencil")},
        {QStringLiteral("eye"), QStringLiteral("eye")},
        {QStringLiteral("eye.slash"), QStringLiteral("eye-slash")},
        {QStringLiteral("doc"), QStringLiteral("file-o")},
        {QStringLiteral("folder"), QStringLiteral("folder-o")},
        {QStringLiteral("tooltip-none"), QStringLiteral("ban")},
        {QStringLiteral("tooltip-top"), QStringLiteral("arrow-up")},
        {QStringLiteral("tooltip-right"), QStringLiteral("arrow-right")},
        {QStringLiteral("tooltip-bottom"), QStringLiteral("arrow-down")},
        {QStringLiteral("tooltip-left"), QStringLiteral("arrow-left")},
        // The class editor's section headers.
        {QStringLiteral("toolbar-metrics"), QStringLiteral("arrows-alt")},
        {QStringLiteral("toolbar-position"), QStringLiteral("expand")},
        {QStringLiteral("toolbar-border"), QStringLiteral("square-o")},
        {QStringLiteral("toolbar-typography"), QStringLiteral("font")},
        {QStringLiteral("toolbar-bg"), QStringLiteral("picture-o")},
        {QStringLiteral("toolbar-positioning"), QStringLiteral("crosshairs")},
        {QStringLiteral("toolbar-shadow"), QStringLiteral("clone")},
        {QStringLiteral("toolbar-filter"), QStringLiteral("filter")},
        {QStringLiteral("toolbar-mask"), QStringLiteral("adjust")},
        {QStringLiteral("toolbar-mask-border"), QStringLiteral("dot-circle-o")},
        {QStringLiteral("toolbar-svg"), QStringLiteral("object-group")},
        {QStringLiteral("toolbar-flex"), QStringLiteral("columns")},
        {QStringLiteral("toolbar-grid"), QStringLiteral("th")},
        {QStringLiteral("toolbar-grid-item"), QStringLiteral("th-large")},
        {QStringLiteral("toolbar-alignment"), QStringLiteral("align-center")},
        {QStringLiteral("toolbar-transform"), QStringLiteral("repeat")},
        {QStringLiteral("toolbar-transitions"), QStringLiteral("film")},
        {QStringLiteral("toolbar-box"), QStringLiteral("square")},
        {QStringLiteral("toolbar-misc"), QStringLiteral("ellipsis-h")},
    };
    // Names match exactly, with case; an unknown one gives an empty string, which controlImage
    // takes as its cue to try without "-hvr".
    return table.value(imageName);
}

} // namespace zunds
