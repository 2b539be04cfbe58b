// make-shipped-data: writes the keyed archives the program ships (the Google
// font list and the core icon library and icon sets) from small text sources,
// so no binary archive is ever committed. Run by the build.
#include "fonts/googlefontcatalogue.h"
#include "model/archive/keyedarchive.h"
#include "model/html/storagetidy.h"
#include "sections/sectionfile.h"
#include "site/themes/themefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace zunds;

namespace {

// Converts JSON lists, a folder of SVG files and one folder per section or theme into the data
// files of the output folder. The three required inputs are all read before the first write; the
// optional ones follow in argument order. Readers return no value and writers return false after
// printing the reason through fail, so main only has to turn that into exit status 1; a wrong
// number of arguments gives 2. Sections and themes are read and written one folder at a time, so a
// failure leaves the output of the folders before it in place.
const char *usage =
    "usage: make-shipped-data FONTS_JSON ICON_SETS_JSON ICON_FOLDER OUT_FOLDER [CATALOGUE_JSON "
    "[SECTIONS_FOLDER [THEMES_FOLDER [PICTURES_FOLDER]]]]\n"
    "\n"
    "Writes OUT_FOLDER/fonts.dat (the font names of FONTS_JSON, a JSON array of\n"
    "strings, sorted case-insensitively), OUT_FOLDER/icons/icon-sets.dat (the sets\n"
    "of ICON_SETS_JSON, a JSON array of {\"id\", \"name\"}) and\n"
    "OUT_FOLDER/icons/icon-library.dat (one core icon for each .svg file of\n"
    "ICON_FOLDER), each a keyed archive of an array; with CATALOGUE_JSON (an array\n"
    "of {\"name\", \"variants\"}), also OUT_FOLDER/googleFontFamily.data, the Google\n"
    "font catalogue the missing font manager installs from; with SECTIONS_FOLDER (one\n"
    "folder per core section holding section.html and section.json), also\n"
    "OUT_FOLDER/zunds/<name>/data.znd, the core sections, whose tile pictures are\n"
    "PICTURES_FOLDER/<name>/thumb.jpg and preview.jpg where those exist; with\n"
    "THEMES_FOLDER (one folder per core theme holding theme.json), also\n"
    "OUT_FOLDER/themes/<id>.zundstheme, each with a thumbnail drawn from its palette.\n";

// Only prints; the caller still has to return its own failure value.
void fail(const QString &message)
{
    std::fprintf(stderr, "make-shipped-data: %s\n", qPrintable(message));
}

// An unreadable file, a syntax error and a root that is not an array all end in nullopt with the
// message already printed. An empty array is a valid result, so callers that need entries must
// check for them.
std::optional<QJsonArray> readJsonArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        fail(QStringLiteral("%1 is not a JSON array: %2").arg(path, error.errorString()));
        return std::nullopt;
    }
    return doc.array();
}

// Makes the parent folders first, so callers can name paths such as icons/icon-sets.dat in a fresh
// output folder. QSaveFile replaces the target only on commit, so a failed write keeps the
// previous archive.
bool writeArchive(const QString &path, const QVariantList &list)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        fail(QStringLiteral("cannot create the folder of %1").arg(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    // A failed write is not tested here because it makes the commit below return false.
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(list)));
    if (!file.commit()) {
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

std::optional<QVariantList> fontList(const QString &path)
{
    const auto json = readJsonArray(path);
    if (!json)
        return std::nullopt;
    QStringList fonts;
    for (const QJsonValue &v : *json) {
        const QString name = v.toString().trimmed();
        // One bad entry rejects the whole list instead of being skipped. The type is tested as
        // well because toString gives an empty string for a number or an object.
        if (!v.isString() || name.isEmpty()) {
            fail(QStringLiteral("%1: every font must be a non-empty string").arg(path));
            return std::nullopt;
        }
        // Duplicates are found after trimming and with case respected: " Lato" and "Lato" become
        // one entry, while "lato" would stay a second one.
        if (!fonts.contains(name))
            fonts << name;
    }
    // Stored the way the program saves the user's list: sorted, case-insensitively.
    std::sort(fonts.begin(), fonts.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QVariantList list;
    for (const QString &font : fonts)
        list << font;
    return list;
}

std::optional<QVariantList> iconSets(const QString &path)
{
    const auto json = readJsonArray(path);
    if (!json)
        return std::nullopt;
    QVariantList list;
    QStringList ids;
    for (const QJsonValue &v : *json) {
        // An entry that is not an object becomes an empty object here, so the test for a missing
        // id below rejects it too.
        const QJsonObject o = v.toObject();
        const QString id = o.value(QStringLiteral("id")).toString();
        const QString name = o.value(QStringLiteral("name")).toString();
        // Ids seen so far are kept in ids, so the second set with the same id stops the run; names
        // may repeat.
        if (id.isEmpty() || name.isEmpty() || ids.contains(id)) {
            fail(QStringLiteral("%1: every set needs a unique \"id\" and a \"name\"").arg(path));
            return std::nullopt;
        }
        ids << id;
        list << QVariantMap{
            {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("core-set"), true}};
    }
    return list;
}

// "arrow-right" -> "Arrow Right"
QString displayName(const QString &baseName)
{
    // Skipping empty parts guarantees that each word has a first character to change, so "a--b"
    // gives "A B" and does not index into an empty string.
    QStringList words = baseName.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

std::optional<QVariantList> iconLibrary(const QString &folder)
{
    // Sorting by name keeps the order of the archive independent of the order in which the file
    // system lists the files.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        fail(QStringLiteral("no .svg icons in %1").arg(folder));
        return std::nullopt;
    }
    QVariantList list;
    for (const QFileInfo &info : files) {
        // The file name supplies all the varying fields: arrow-right.svg gives id
        // "core-icon-arrow-right", name "Arrow Right" and icon-name "arrow-right.svg". Renaming a
        // file therefore changes the icon's id.
        list << QVariantMap{{QStringLiteral("id"), QStringLiteral("core-icon-") + info.completeBaseName()},
                            {QStringLiteral("name"), displayName(info.completeBaseName())},
                            {QStringLiteral("icon-name"), info.fileName()},
                            {QStringLiteral("core-icon"), true},
                            {QStringLiteral("multi-color"), false}};
    }
    return list;
}

// A small picture of a section's layout, drawn with shapes only (no text,
// so no fonts are needed at build time).
QImage sectionPicture(const QString &layout, const QColor &tint, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(tint);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Lightness runs from 0 to 255. A tint below 128 gets white shapes and a lighter one gets dark
    // shapes, so that the sketch stays visible on its background.
    const bool dark = tint.lightness() < 128;
    const QColor ink = dark ? QColor(255, 255, 255, 220) : QColor(40, 44, 52, 200);
    const QColor soft = dark ? QColor(255, 255, 255, 120) : QColor(40, 44, 52, 70);
    const QColor accent(13, 110, 253);
    const double w = width, h = height;
    // Positions and sizes are fractions of the picture, so one set of numbers serves both the
    // thumbnail and the preview. The first hero bar at 360 x 220 starts at 72, 66 and is 216 x 22
    // pixels. Only the corner radius is in pixels.
    auto bar = [&](double x, double y, double bw, double bh, const QColor &c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(x * w, y * h, bw * w, bh * h), 3, 3);
    };
    if (layout == QLatin1String("hero")) {
        bar(0.2, 0.3, 0.6, 0.1, ink);
        bar(0.25, 0.48, 0.5, 0.05, soft);
        bar(0.4, 0.64, 0.2, 0.1, accent);
    } else if (layout == QLatin1String("columns") || layout == QLatin1String("cards")) {
        // Cards and columns share this loop. Two cards start at 0.17 and 0.53 and are 0.3 wide,
        // which leaves 0.17 free on both sides; three columns start at 0.1, 0.39 and 0.68 and are
        // 0.24 wide.
        for (int i = 0; i < (layout == QLatin1String("cards") ? 2 : 3); ++i) {
            const double cw = layout == QLatin1String("cards") ? 0.3 : 0.24;
            const double x = layout == QLatin1String("cards") ? 0.17 + i * 0.36 : 0.1 + i * 0.29;
            if (layout == QLatin1String("cards")) {
                p.setPen(QPen(soft, 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(x * w, 0.15 * h, cw * w, 0.7 * h), 6, 6);
            }
            bar(x + 0.03, 0.25, cw - 0.06, 0.08, ink);
            bar(x + 0.03, 0.42, cw - 0.06, 0.04, soft);
            bar(x + 0.03, 0.5, cw - 0.1, 0.04, soft);
            if (layout == QLatin1String("cards"))
                bar(x + 0.06, 0.68, cw - 0.12, 0.08, accent);
        }
    } else if (layout == QLatin1String("footer")) {
        bar(0.08, 0.45, 0.25, 0.1, ink);
        bar(0.77, 0.45, 0.15, 0.1, accent);
    } else if (layout == QLatin1String("banner")) {
        bar(0.08, 0.4, 0.45, 0.16, ink);
        bar(0.68, 0.38, 0.24, 0.2, QColor(255, 255, 255));
    } else if (layout == QLatin1String("list")) {
        bar(0.1, 0.15, 0.35, 0.1, ink);
        // Each row is a heading bar with a softer line under it, 0.2 apart. The last line starts
        // at 0.83 and ends at 0.87, still inside the picture.
        for (int i = 0; i < 3; ++i) {
            bar(0.1, 0.34 + i * 0.2, 0.4, 0.06, ink);
            bar(0.1, 0.43 + i * 0.2, 0.7, 0.04, soft);
        }
    } else if (layout == QLatin1String("form")) {
        bar(0.1, 0.1, 0.35, 0.1, ink);
        for (int i = 0; i < 3; ++i)
            bar(0.1, 0.28 + i * 0.17, 0.8, 0.1, soft);
        bar(0.1, 0.8, 0.18, 0.1, accent);
    } else if (layout == QLatin1String("nav")) {
        bar(0.06, 0.4, 0.18, 0.2, ink);
        for (int i = 0; i < 3; ++i)
            bar(0.6 + i * 0.12, 0.44, 0.08, 0.12, soft);
    } else {
        // A missing or unknown layout name is no error; it gets an empty dashed frame.
        p.setPen(QPen(soft, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.1 * w, 0.2 * h, 0.8 * w, 0.6 * h), 8, 8);
    }
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which must therefore be declared before it and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// Each folder of `source` (section.html + section.json) becomes
// out/zunds/<folder>/data.znd in the form the program saves custom sections.
// The section's picture drawn by the web engine at build time (make-default-images
// --sections), or empty when there is none.
QByteArray renderedPicture(const QString &pictures, const QString &folder, const char *name)
{
    // An empty result stands for no pictures folder, a file that cannot be opened and an empty
    // file alike. coreSections answers each of them with a sketch, so a missing picture does not
    // fail the build.
    if (pictures.isEmpty())
        return {};
    QFile file(pictures + QLatin1Char('/') + folder + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool coreSections(const QString &source, const QString &out, const QString &pictures)
{
    const QStringList folders = QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // At least one section is required, unlike in coreThemes, where an empty folder passes.
    if (folders.isEmpty()) {
        fail(QStringLiteral("no sections in %1").arg(source));
        return false;
    }
    for (const QString &folder : folders) {
        const QString dir = source + QLatin1Char('/') + folder;
        QFile html(dir + QStringLiteral("/section.html"));
        QFile meta(dir + QStringLiteral("/section.json"));
        if (!html.open(QIODevice::ReadOnly) || !meta.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("%1 needs section.html and section.json").arg(dir));
            return false;
        }
        // Broken JSON is not reported on its own: it yields an empty object, and the test for a
        // name and a category further down then rejects the section.
        const QJsonObject m = QJsonDocument::fromJson(meta.readAll()).object();
        SectionRecord r;
        r.name = m.value(QStringLiteral("name")).toString();
        r.categorie = m.value(QStringLiteral("category")).toString();
        r.keywords = m.value(QStringLiteral("keywords")).toString();
        // Makes sure the category is also a keyword: category "Hero" with keywords "big,title" is
        // stored as "Hero,big,title". The comparison is exact, including case and spaces around
        // the commas.
        if (!r.keywords.split(QLatin1Char(',')).contains(r.categorie))
            r.keywords = r.categorie + QLatin1Char(',') + r.keywords;
        r.description = m.value(QStringLiteral("description")).toString();
        r.author = QStringLiteral("Zunds");
        // Tint and layout matter only for the sketches; a section without a tint is sketched on
        // white.
        const QColor tint(m.value(QStringLiteral("tint")).toString(QStringLiteral("#ffffff")));
        const QString layout = m.value(QStringLiteral("layout")).toString();
        // The engine's picture of the section where the build could draw
        // one; a sketch of its layout otherwise.
        r.thumb = renderedPicture(pictures, folder, "thumb.jpg");
        // Thumbnail and preview fall back separately, so one can be a rendered picture and the
        // other a sketch. The sketch sizes match those make-default-images writes.
        if (r.thumb.isEmpty())
            r.thumb = jpeg(sectionPicture(layout, tint, 360, 220));
        r.previewImg = renderedPicture(pictures, folder, "preview.jpg");
        if (r.previewImg.isEmpty())
            r.previewImg = jpeg(sectionPicture(layout, tint, 750, 450));
        r.zundHTML = tidyHTMLForTemplateStorage(QString::fromUtf8(html.readAll()).trimmed());
        const QJsonArray classes = m.value(QStringLiteral("classes")).toArray();
        // The position in the array decides the field. Reading past the end of a QJsonArray gives
        // an undefined value and so an empty string, which means a shorter array leaves the
        // remaining fields empty.
        r.classes = classes.at(0).toString();
        r.classesTablet = classes.at(1).toString();
        r.classesMobile = classes.at(2).toString();
        r.classesMobileSmall = classes.at(3).toString();
        r.classesBG = m.value(QStringLiteral("classesBG")).toString();
        r.framework = QStringLiteral("bootstrap5");
        // The folder name forms both the id and the output path, so renaming a source folder
        // changes the identity of the section.
        r.id = QStringLiteral("core-") + folder;
        // Tested before anything of this section is written, so an incomplete one leaves no new
        // data.znd.
        if (r.name.isEmpty() || r.categorie.isEmpty()) {
            fail(QStringLiteral("%1: a section needs a name and a category").arg(dir));
            return false;
        }
        archive::Value dict = sectionDictionary(r);
        // Goes straight into the dictionary, not through the record, as the integer 1 or 0. A
        // missing key counts as false and is stored as 0.
        dict.insert(QStringLiteral("codePageDisable"),
                    archive::Value::integer(m.value(QStringLiteral("codePageDisable")).toBool() ? 1 : 0));
        const QString target = out + QStringLiteral("/zunds/") + folder;
        QString error;
        // The file is written only once its folder exists. If the folder cannot be made, error
        // stays empty and the message ends after the colon.
        if (!QDir().mkpath(target) || !writeSectionFile(target + QStringLiteral("/data.znd"), dict, &error)) {
            fail(QStringLiteral("cannot write %1/data.znd: %2").arg(target, error));
            return false;
        }
    }
    return true;
}

} // namespace

// The thumbnail of a shipped theme: its colours as bands, the first one as
// the page and the others below it.
QByteArray themeThumbnail(const SiteTheme &theme)
{
    QList<QColor> colours;
    for (const QVariant &entry : theme.palette) {
        const QVariantMap swatch = entry.toMap();
        // Swatches with the id "-1" do not count as theme colours, so the page colour is the first
        // of the others.
        if (swatch.value(QStringLiteral("swatchID")).toString() != QLatin1String("-1"))
            colours << QColor(swatch.value(QStringLiteral("hexValue")).toString());
    }
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colours.isEmpty() ? QColor(Qt::white) : colours.first());
    QPainter painter(&image);
    // The first colour is the page and gets no band. With no colour this is -1 and with one it is
    // 0; the loop then does not run, which also keeps the division by bands from meeting zero.
    const int bands = int(colours.size()) - 1;
    for (int i = 0; i < bands; ++i) {
        const int width = 320 / bands;
        // Integer division can leave pixels over, and the last band takes them. With 6 bands each
        // is 53 wide, and the last starts at 265 and fills the remaining 55.
        painter.fillRect(QRect(i * width, 150, i == bands - 1 ? 320 - i * width : width, 50), colours.at(i + 1));
    }
    // The bars that stand for text use the second and third colours, so a shorter palette goes
    // without them.
    if (colours.size() > 2) {
        painter.fillRect(QRect(24, 30, 180, 16), colours.at(1));
        painter.fillRect(QRect(24, 62, 120, 10), colours.at(2));
        painter.fillRect(QRect(24, 82, 150, 10), colours.at(1));
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Packs each folder's theme.json (with a drawn thumbnail) into
// OUT/themes/<id>.zundstheme. A theme that would lose rules fails the build.
bool coreThemes(const QString &folder, const QString &out)
{
    // A folder without themes, or one that does not exist, gives an empty list and counts as
    // success.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        QFile file(folder + QLatin1Char('/') + name + QStringLiteral("/theme.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("cannot read %1").arg(file.fileName()));
            return false;
        }
        QString error;
        ThemeReadNotes notes;
        const std::optional<SiteTheme> theme = parseSiteThemeJson(file.readAll(), &error, &notes);
        // Three things stop the build: a theme that cannot be parsed, one with dropped content,
        // and an id that differs from the folder name. The last rule also keeps two folders from
        // writing the same output file. The order matters, as theme may be dereferenced only after
        // the first test.
        if (!theme || !notes.dropped.isEmpty() || theme->id != name) {
            // When parsing succeeded, the message lists what was dropped and adds the hint about
            // the id, since either can be the cause.
            fail(QStringLiteral("%1: %2").arg(file.fileName(), theme ? notes.dropped.join(QStringLiteral("; "))
                                                                              + QStringLiteral(" (id must be the folder name)")
                                                                        : error));
            return false;
        }
        if (!writeSiteThemeFile(*theme, themeThumbnail(*theme),
                                out + QStringLiteral("/themes/") + theme->id + QStringLiteral(".zundstheme"), &error)) {
            fail(error);
            return false;
        }
    }
    return true;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program name is cut off, so index 0 is FONTS_JSON and index 3 is OUT_FOLDER.
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4 || args.size() > 8) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QString out = args.at(3);
    // All three inputs are read before any result is tested, so one run reports a problem in each
    // of them.
    const auto fonts = fontList(args.at(0));
    const auto sets = iconSets(args.at(1));
    const auto icons = iconLibrary(args.at(2));
    if (!fonts || !sets || !icons)
        return 1;
    const bool ok = writeArchive(out + QStringLiteral("/fonts.dat"), *fonts) &&
                    writeArchive(out + QStringLiteral("/icons/icon-sets.dat"), *sets) &&
                    writeArchive(out + QStringLiteral("/icons/icon-library.dat"), *icons);
    if (!ok)
        return 1;
    // The optional arguments are positional: sections can be given only together with a catalogue,
    // which must then name at least one family.
    if (args.size() >= 5) {
        QFile json(args.at(4));
        if (!json.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("cannot read %1").arg(args.at(4)));
            return 1;
        }
        const QList<QVariantMap> catalogue = googleFontCatalogueFromJson(json.readAll());
        if (catalogue.isEmpty()) {
            fail(QStringLiteral("%1 names no font family").arg(args.at(4)));
            return 1;
        }
        if (!writeGoogleFontCatalogue(out + QStringLiteral("/googleFontFamily.data"), catalogue)) {
            fail(QStringLiteral("cannot write %1/googleFontFamily.data").arg(out));
            return 1;
        }
    }
    // value, unlike at, allows a missing index and returns an empty string, which renderedPicture
    // takes as having no pictures folder.
    if (args.size() >= 6 && !coreSections(args.at(5), out, args.value(7)))
        return 1;
    // An empty THEMES_FOLDER argument skips the themes, so a caller can still pass PICTURES_FOLDER
    // after it.
    if (args.size() >= 7 && !args.at(6).isEmpty() && !coreThemes(args.at(6), out))
        return 1;
    return 0;
}
