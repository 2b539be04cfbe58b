/*
 * Turns a selection's attribute map into plain state structs for the media panels, and turns the
 * choices made there back into the strings the editor takes. Most functions work on their
 * arguments alone, with constant tables built on first use. registerMediaKindFills ties them to
 * the sidebar: a fill reads the selection's "additional" map and sets section visibility on the
 * SidebarModel, and the image fill goes through imagePanelState to do so. Project settings come
 * from the one mutable static, the MediaEnvironment, whose project callback has to be set before a
 * fill runs, or default settings apply.
 */
#include "inspector/panels/mediavalues.h"

#include "assets/assetnames.h"
#include "inspector/selection.h"
#include "inspector/sidebarmodel.h"
#include "inspector/sidebartables.h"
#include "model/fieldvalues.h"
#include "model/text/displaytexts.h"
#include "model/text/escaping.h"
#include "model/text/valuechecks.h"
#include "platform/desktopapps.h"

#include <QFileInfo>

namespace zunds {

namespace {

// A key missing from the map reaches selectionFlag as an invalid QVariant, so absent and present
// attributes take the same route.
bool mediaFlag(const QVariantMap &map, const char *key)
{
    return selectionFlag(map.value(QLatin1String(key)));
}

// The title a WordPress shortcode source gets when its field is one of the
// project's: "name : Custom Field" or "name : Customizer".
QString customSourceTitle(const QString &raw, const MediaProjectValues &project)
{
    if (raw.contains(QLatin1String("%WP_CustomField("))) {
        const QString name = cleanCustomFieldWpShortcodeString(raw);
        // The cleaned name has to equal a listed name exactly, case included. The shortcode alone
        // is not enough, because it can name a field the project does not have.
        if (project.customFieldNames.contains(name))
            return QStringLiteral("%1 : Custom Field").arg(name);
    } else if (raw.contains(QLatin1String("%WP_CustomizerData("))) {
        const QString name = cleanCustomFieldWpShortcodeString(raw);
        if (project.customizerNames.contains(name))
            return QStringLiteral("%1 : Customizer").arg(name);
    }
    // Reached for a plain source and for a shortcode with an unlisted name alike; the empty text
    // tells the panel to use the item's own title.
    return QString();
}

} // namespace

QString imageSlotCode(int slot)
{
    if (slot == 2)
        return QStringLiteral("12");
    if (slot == 3)
        return QStringLiteral("13");
    // Slot 1 and every number outside 2 and 3 end here, so an unexpected slot addresses the base
    // image.
    return QStringLiteral("1");
}

QString imageResInfo(const QString &path1, const QString &path2, const QString &path3)
{
    // Markers are appended in slot order, each bringing its own leading space: paths in slots 1
    // and 3 give "@1x @3x", and a path in slot 3 alone gives " @3x".
    QString marker = path1.isEmpty() ? QString() : QStringLiteral("@1x");
    if (!path2.isEmpty())
        marker = QStringLiteral("%1 @2x").arg(marker);
    if (!path3.isEmpty())
        marker = QStringLiteral("%1 @3x").arg(marker);
    return marker;
}

QString stockImageName(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("placeholder-image-wide");
    case 2:
        return QStringLiteral("placeholder-image-sq");
    case 3:
        return QStringLiteral("placeholder-user");
    // Tag 0 and any unlisted tag give the general placeholder, so the result is never empty.
    default:
        return QStringLiteral("placeholder-image");
    }
}

bool altTextGenerationShown(const QString &path, bool aiFeaturesAvailable)
{
    if (!aiFeaturesAvailable)
        return false;
    static const QStringList kinds = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("webp"), QStringLiteral("gif")};
    // suffix() is the text after the last dot, and lowering it lets "photo.JPG" match "jpg". A
    // path without an extension gives an empty suffix, which is not in the list.
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

bool imageClearHidden(const QString &path, const QString &resourceRoot)
{
    if (path.isEmpty())
        return true;
    // With the root "/opt/app" the text looked for is "/opt/app/img/placeholder"; without a root,
    // any path holding "/img/placeholder" counts. Stopping at "placeholder" covers all the names
    // stockImageName returns, as they share that beginning.
    const QString ours = resourceRoot.isEmpty() ? QStringLiteral("/img/placeholder")
                                                : resourceRoot + QStringLiteral("/img/placeholder");
    // The first test accepts text before the root, such as a URL scheme. The second catches the
    // relative form, which has no leading slash and would slip past the first when nothing
    // precedes "img".
    return path.contains(ours) || path.startsWith(QLatin1String("img/placeholder"));
}

// Builds the state in layers: values read from the map, then lazy loading, then a URL source, then
// carousel or device screen. Later layers overwrite earlier ones, so their order decides the
// result. With lazy loading on, a device screen starts at height 230 and variant 4 and ends at
// height 132 and variant 2, or 3 when the source tag is 1.
ImagePanelState imagePanelState(const QVariantMap &a, const MediaProjectValues &project)
{
    ImagePanelState s;
    s.deviceScreen = mediaFlag(a, "isDeviceScreen");
    s.carouselImage = mediaFlag(a, "isCarouselImage");
    // The source is read twice because it may be a shortcode or a number: the text serves
    // customSourceTitle, the integer the tag tests below.
    s.rawSource = selectionText(a, "source");
    s.sourceTag = selectionInteger(a.value(QStringLiteral("source")));
    // The paths have to be filled before the file name, the alt-text button, the clear button and
    // the URL text, which all derive from slot 0 after its check.
    s.paths = {checkImagePath(selectionText(a, "image"), project.resourceRoot),
               checkImagePath(selectionText(a, "image2"), project.resourceRoot),
               checkImagePath(selectionText(a, "image3"), project.resourceRoot)};
    s.fileName = getFullImgFileName(s.paths[0]);
    s.customSourceTitle = customSourceTitle(s.rawSource, project);
    // Only a selection of exactly one item can change its source; a count of 0 disables it just as
    // 2 does.
    s.sourceEnabled = project.selectionCount == 1;
    s.height = cleanTextValues(selectionText(a, "height"), false);
    s.width = cleanTextValues(selectionText(a, "width"), false);
    s.alt = checkForEmptyObjValues(selectionText(a, "alt"));
    s.styleTag = selectionInteger(a.value(QStringLiteral("style")));
    s.scaleTag = selectionInteger(a.value(QStringLiteral("scale")));
    // The project setting overrides the image's own flag, so the box shows on even where the image
    // stores no protection.
    s.protectedOn = mediaFlag(a, "protected") || project.protectAllImages;
    s.altButtonShown = altTextGenerationShown(s.paths[0], project.aiFeaturesAvailable);
    s.mask = selectionText(a, "mask");

    s.basicHeight = 205;
    // Lazy loading adds 25 to the height set just above, 205 to 230, in step with showing its
    // control.
    if (project.lazyLoad) {
        s.tabHeightVariant = 4;
        s.basicHeight = 230;
        s.lazyShown = true;
        s.lazyOn = mediaFlag(a, "disableLazyLoad");
    }
    s.clearHidden = imageClearHidden(s.paths[0], project.resourceRoot);
    // Replaces variant 4 from lazy loading with 1 but leaves basicHeight alone, so a URL image in
    // a lazy-loading project has height 230 with variant 1.
    if (s.sourceTag == 1) {
        s.urlText = checkURLForLocalAsset(s.paths[0]);
        s.urlShown = true;
        s.tabHeightVariant = 1;
    }
    // Tested before the device screen, so an image carrying both flags is treated as a carousel
    // image. This branch hides sections but keeps the height and variant chosen above.
    if (s.carouselImage) {
        s.alignmentHidden = s.marginHidden = s.sizeHidden = s.scrollFXHidden = true;
        s.maskShown = false;
    } else if (s.deviceScreen) {
        s.basicHeight = 132;
        // Settles the variant afresh instead of adjusting it, since it may hold 0, 1 or 4 by now.
        s.tabHeightVariant = s.sourceTag == 1 ? 3 : 2;
        s.alignmentHidden = s.marginHidden = s.sizeHidden = true;
        s.styleShown = false;
        s.maskShown = false;
    }
    return s;
}

QString imageProtectionValue(bool on)
{
    return on ? QStringLiteral("img-protected") : QString();
}

QString imageProtectionAlertText()
{
    return QStringLiteral("Image protection is currently enabled for all site images. To manage protection per "
                          "image, please disable this option in the main project settings.");
}

std::optional<QStringList> editImageCommand(const QString &editorIdentifier, const QString &path,
                                            const QStringList &applicationDirs)
{
    // An identifier names a desktop entry; it is one file name, never a path.
    if (editorIdentifier.isEmpty() || editorIdentifier.contains(QLatin1Char('/')) ||
        editorIdentifier.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // The path is cleaned before the empty test, so one that has nothing left after cleaning is
    // refused too.
    const QString file = removeTimeStampFromAssetPath(replaceASCIIChars(path));
    if (file.isEmpty())
        return std::nullopt;
    // Both "editor" and "editor.desktop" lead to the entry "editor.desktop"; the suffix is not
    // added twice.
    const QString entry = editorIdentifier.endsWith(QLatin1String(".desktop"))
                              ? editorIdentifier
                              : editorIdentifier + QStringLiteral(".desktop");
    return desktopEntryCommand(entry, file, applicationDirs);
}

const QStringList &imageMaskTypes()
{
    // The names are split at spaces, so a name must not contain one; parts of a name are joined by
    // hyphens, which imageMaskTitle turns into spaces for display.
    static const QStringList types = QStringLiteral(
                                         "none triangle hexagon diamond heart star moon paralelogram pebble pebble-2 "
                                         "pebble-3 pebbles pebbles-2 pebbles-3 squares squares-2 square-grid "
                                         "diamond-grid hexagon-grid circles uneven brush brush-2 brush-3 splat")
                                         .split(QLatin1Char(' '));
    return types;
}

QString imageMaskTitle(const QString &type)
{
    // Works on a copy because replace() edits in place and the caller's type has to stay as it is.
    // "square-grid" becomes the words "square" and "grid", then "Square Grid".
    QStringList words = QString(type).replace(QLatin1Char('-'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (QString &word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

QStringList carouselSlidePaths(const QString &paths)
{
    // Empty parts are kept, so two separators in a row yield an empty slide between them and the
    // later slides keep their positions.
    return paths.split(kCarouselPathSeparator);
}

int carouselShownIndex(qint64 index, qsizetype slideCount)
{
    // The range is checked on the 64-bit value before it is narrowed to int, so a huge index
    // cannot wrap into a valid one. With 3 slides, index 3 gives 0. With no slides the answer is
    // also 0, so a caller has to check the list before using it as an index.
    return index >= 0 && index < slideCount ? int(index) : 0;
}

QString carouselSlideTitle(int index)
{
    // Indexes count from 0 and titles from 1: index 0 is "Slide 1".
    return QStringLiteral("Slide %1").arg(index + 1);
}

CarouselAutoPlay carouselAutoPlay(const QString &duration)
{
    CarouselAutoPlay play;
    // Only the exact word "false" means off; any other text, the empty one included, counts as on.
    // carouselAutoPlayValue writes the same word, so the two have to change together.
    play.on = duration != QLatin1String("false");
    play.duration = QString::number(play.on ? selectionInteger(duration) : 0);
    return play;
}

QString carouselAutoPlayValue(bool on)
{
    // Turning auto-play on sends 5000 whatever the duration was before, so a custom duration does
    // not survive switching off and on.
    return on ? QStringLiteral("5000") : QStringLiteral("false");
}

QString carouselIndicatorValue(const QString &type)
{
    // These two go out unprefixed; a shape such as "indicators-line" becomes
    // "carousel-indicators-line" below.
    if (type.isEmpty() || type == QLatin1String("hide-indicators"))
        return type;
    return QStringLiteral("carousel-%1").arg(type);
}

const QList<CarouselPreset> &carouselPresets(const QString &outlet)
{
    // The outlet names are lookup keys and have to match the caller's text exactly. The indicator
    // types are stored without their "carousel-" prefix, which carouselIndicatorValue adds; the
    // fade and progress types already contain it.
    static const QHash<QString, QList<CarouselPreset>> presets = {
        {QStringLiteral("carouselTransBtn"),
         {{QStringLiteral("Slide"), QStringLiteral("slide")}, {QStringLiteral("Fade"), QStringLiteral("carousel-fade")}}},
        {QStringLiteral("carouselControlStyleBtn"),
         {{QStringLiteral("Default"), QStringLiteral("controls-default")},
          {QStringLiteral("Circle"), QStringLiteral("controls-circle")},
          {QStringLiteral("Square"), QStringLiteral("controls-square")},
          {QStringLiteral("Minimal"), QStringLiteral("controls-minimal")},
          {QStringLiteral("Hidden"), QStringLiteral("hide-controls")}}},
        {QStringLiteral("carouselIndicatorShapeBtn"),
         {{QStringLiteral("Line"), QStringLiteral("indicators-line")},
          {QStringLiteral("Circle"), QStringLiteral("indicators-circle")},
          {QStringLiteral("Square"), QStringLiteral("indicators-square")},
          {QStringLiteral("Hidden"), QStringLiteral("hide-indicators")}}},
        {QStringLiteral("carouselProgressTypeBtn"),
         {{QStringLiteral("None"), QString()},
          {QStringLiteral("Top"), QStringLiteral("carousel-progress-top")},
          {QStringLiteral("Bottom"), QStringLiteral("carousel-progress-bottom")}}},
    };
    // An unknown outlet needs a list that outlives the call, because the function returns a
    // reference.
    static const QList<CarouselPreset> none;
    // Looked up by iterator so that the reference points into the static table; value() would
    // return a temporary copy and leave the reference dangling.
    const auto it = presets.constFind(outlet);
    return it == presets.constEnd() ? none : *it;
}

const QStringList &carouselCaptionClasses()
{
    // The position in the list is the tag: 0 bottom, 1 center, 2 top. Reordering would change what
    // each tag selects.
    static const QStringList classes = {QStringLiteral("carousel-caption-bottom"),
                                        QStringLiteral("carousel-caption-center"),
                                        QStringLiteral("carousel-caption-top")};
    return classes;
}

const QList<std::pair<int, QString>> &videoTypes()
{
    // The numbers are tags, not positions: the second entry has tag 2, the value videoPanelState
    // and the "Video" fill test for a project file.
    static const QList<std::pair<int, QString>> types = {
        {0, QStringLiteral("Embed Code")}, {2, QStringLiteral("Video File")}};
    return types;
}

const QStringList &videoRatioTitles()
{
    // Position 1, "16:9", is the ratio videoPanelState forces for device screens and video
    // backgrounds, so moving it would change that lock.
    static const QStringList titles = {QStringLiteral("21:9"), QStringLiteral("16:9"), QStringLiteral("4:3"),
                                       QStringLiteral("1:1")};
    return titles;
}

const QStringList &videoPlayerAttributes()
{
    // videoPanelState stores flags by position in this list, into an array of six. A new name
    // needs a larger array in VideoPanelState, or the loop writes past its end.
    static const QStringList names = {QStringLiteral("autoplay"), QStringLiteral("loop"),
                                      QStringLiteral("muted"), QStringLiteral("playsinline"),
                                      QStringLiteral("controls"), QStringLiteral("preload")};
    return names;
}

const QStringList &audioPlayerAttributes()
{
    // Its order differs from the video list: "controls" is at 2 here and at 4 there.
    // AudioPanelState has room for exactly these four flags.
    static const QStringList names = {QStringLiteral("autoplay"), QStringLiteral("loop"),
                                      QStringLiteral("controls"), QStringLiteral("preload")};
    return names;
}

VideoPanelState videoPanelState(const QString &type, const QVariantMap &a, const QString &resourceRoot)
{
    VideoPanelState s;
    s.typeTag = selectionInteger(a.value(QStringLiteral("type")));
    s.local = s.typeTag == 2;
    s.embed = checkVideoSnippet(selectionText(a, "embed"));
    s.poster = checkImagePath(selectionText(a, "poster"), resourceRoot);
    s.ratioTag = selectionInteger(a.value(QStringLiteral("ratio")));
    // These two uses have a fixed shape, so the stored ratio is replaced by tag 1 and locked.
    if (mediaFlag(a, "isDeviceScreen") || type == QLatin1String("Video Background")) {
        s.ratioTag = 1;
        s.ratioLocked = true;
    }
    const QStringList &names = videoPlayerAttributes();
    for (int i = 0; i < names.size(); ++i)
        s.flags[i] = selectionFlag(a.value(names.at(i)));
    s.video = selectionText(a, "video");
    // Embed code is the starting assumption; only a project file whose path is not a web address
    // replaces it below.
    s.previewKind = 2;
    s.previewValue = preventAutoPlayInEmbeds(s.embed);
    s.tabHeightVariant = s.local ? 0 : 1;
    if (s.local) {
        s.cloudShown = s.video.contains(QLatin1String("http"));
        // A web address gets no player here: the preview keeps the embed code.
        if (!s.video.startsWith(QLatin1String("http"))) {
            s.previewKind = 1;
            s.previewValue = checkForEmptyObjValues(s.video);
        }
    }
    // Comes last because the embed preview may have survived the local branch. Without embed code
    // there is nothing to play, so kind 2 drops to 0.
    if (s.previewKind == 2 && s.previewValue.isEmpty())
        s.previewKind = 0;
    return s;
}

// Fills only the fields that concern the preview; the others keep their defaults, such as ratioTag
// -1, so the result is not a full panel state to copy over an existing one.
VideoPanelState videoPreviewUpdate(const QString &body, const QString &embedCode)
{
    VideoPanelState s;
    if (body == QLatin1String("0")) {
        s.previewValue = preventAutoPlayInEmbeds(embedCode);
        s.previewKind = s.previewValue.isEmpty() ? 0 : 2;
        return s;
    }
    static const QStringList videoSuffixes = {QStringLiteral(".mp4"), QStringLiteral(".webm"),
                                              QStringLiteral(".m4v"), QStringLiteral(".mov")};
    // The time stamp is dropped for the suffix test alone, as it could hide the ending; the video
    // field below is built from the body as received.
    const QString bare = removeTimeStampFromAssetPath(body);
    for (const QString &suffix : videoSuffixes)
        if (bare.endsWith(suffix, Qt::CaseInsensitive)) {
            s.video = checkForEmptyObjValues(body);
            s.cloudShown = s.video.contains(QLatin1String("http"));
            // A web address shows no file preview: kind 0 with an empty value, while the address
            // itself stays in the video field.
            s.previewKind = s.video.startsWith(QLatin1String("http")) ? 0 : 1;
            s.previewValue = s.previewKind == 1 ? s.video : QString();
            return s;
        }
    // The negative kind tells the caller that this body concerns the poster, so the preview value
    // is left empty.
    s.previewKind = -1;
    s.poster = body;
    return s;
}

AudioPanelState audioPanelState(const QVariantMap &a)
{
    AudioPanelState s;
    s.path = checkForEmptyObjValues(selectionText(a, "path"));
    // An empty path has no file name, so the title falls back to "No Audio" below while the path
    // field stays as it was read.
    QString name = replaceASCIIChars(QFileInfo(s.path).fileName());
    if (name.isEmpty() || name == QLatin1String("No Audio"))
        name = QStringLiteral("No Audio");
    s.title = name;
    const QStringList &names = audioPlayerAttributes();
    for (int i = 0; i < names.size(); ++i)
        s.flags[i] = selectionFlag(a.value(names.at(i)));
    return s;
}

QList<FileMenuItem> fileMenuItems(const QStringList &assetPaths, const QStringList &suffixes,
                                  const QString &noneTitle, const std::function<QString(const QString &)> &tempPath)
{
    // The first item uses its title as its value too, so choosing no file sends that title and not
    // an empty text.
    QList<FileMenuItem> items{{noneTitle, noneTitle}};
    for (const QString &path : assetPaths) {
        bool listed = false;
        for (const QString &suffix : suffixes)
            listed = listed || path.endsWith(suffix, Qt::CaseSensitive);
        if (!listed)
            continue;
        // The callback is optional, and calling an empty std::function throws, so without one the
        // asset path is used unchanged.
        const QString working = tempPath ? tempPath(path) : path;
        // The title is unescaped for reading, the value escaped for sending. The title comes from
        // the asset path, not the working path, so a temporary name does not show.
        items.append({safeUnEscapeString(QFileInfo(path).fileName()), safeEscapeString(working)});
    }
    return items;
}

QString deviceTitle(const QString &type)
{
    // The first style with this class wins, across groups in menu order; a class missing from the
    // menu goes on to the general name lookup.
    for (const DeviceGroup &group : deviceMenu())
        for (const DeviceStyle &style : group.styles)
            if (style.cssClass == type)
                return QStringLiteral("%1 %2").arg(style.type, style.title);
    return getDeviceName(type);
}

MediaEnvironment &mediaEnvironment()
{
    // Created on the first call and shared by all later ones. Callers get a reference they can
    // change, and nothing here locks it, so it has to stay on one thread.
    static MediaEnvironment environment;
    return environment;
}

MediaProjectValues mediaProjectValues()
{
    const MediaEnvironment &env = mediaEnvironment();
    // Without a callback the defaults apply, among them a selection count of 1. The result is a
    // copy, so the image fill can change it without touching the environment.
    return env.project ? env.project() : MediaProjectValues{};
}

void registerMediaKindFills(SidebarModel &model)
{
    using S = SidebarSection;
    model.registerKindFill(QStringLiteral("Image"), [](SidebarModel &m) {
        const QVariantMap additional = m.selection().value(QStringLiteral("additional")).toMap();
        MediaProjectValues project = mediaProjectValues();
        // The model's item count replaces whatever the project callback supplied, since it decides
        // whether the source control is enabled.
        project.selectionCount = m.derived().itemCount;
        const ImagePanelState state = imagePanelState(additional, project);
        m.setHidden(S::Colour, true);
        m.setHidden(S::Interactions, false);
        m.hideInteractionTag(0, false);
        m.hideInteractionTag(3, true);
        m.hideInteractionTag(5, true);
        m.setTabHeightVariant(state.tabHeightVariant);
        // Mask visibility is written both ways, so a mask section hidden for a carousel image
        // returns for an ordinary one.
        m.setHidden(S::ImageMask, !state.maskShown);
        // From here the flags only hide. A false flag leaves the section as it is, so this fill
        // does not reveal a section that was hidden earlier.
        if (state.alignmentHidden)
            m.setHidden(S::Alignment, true);
        if (state.marginHidden)
            m.setHidden(S::Margin, true);
        if (state.sizeHidden)
            m.setHidden(S::Size, true);
        if (state.scrollFXHidden)
            m.setHidden(S::ScrollFX, true);
    });
    model.registerKindFill(QStringLiteral("Carousel"), [](SidebarModel &m) {
        m.setHidden(S::Colour, true);
        m.setHidden(S::BootstrapTheme, false);
    });
    model.registerKindFill(QStringLiteral("Video"), [](SidebarModel &m) {
        const QVariantMap additional = m.selection().value(QStringLiteral("additional")).toMap();
        m.setHidden(S::Colour, true);
        // The same rule as in videoPanelState, type 2 giving variant 0 and the rest 1; the two
        // have to stay in step.
        m.setTabHeightVariant(selectionInteger(additional.value(QStringLiteral("type"))) == 2 ? 0 : 1);
    });
    model.registerKindFill(QStringLiteral("Audio Player"), [](SidebarModel &m) { m.setHidden(S::Colour, true); });
    model.registerKindFill(QStringLiteral("Device"), [](SidebarModel &m) { m.setHidden(S::Colour, true); });
}

std::optional<AssetPreviewUpdate> assetPreviewUpdate(const QString &body)
{
    // The first separator splits the body, so a later one stays part of the path. A body starting
    // with the separator has an empty kind and is refused below.
    const qsizetype at = body.indexOf(QStringLiteral("/**/"));
    if (at < 0)
        return std::nullopt;
    const QString kind = body.left(at).trimmed();
    // Only these two texts pass, which also means toInt below cannot fail; "01" is refused.
    if (kind != QLatin1String("0") && kind != QLatin1String("1"))
        return std::nullopt;
    // The separator is 4 characters long: with kind "1" it is found at 1 and the path starts at 5.
    // The path is not trimmed, unlike the kind.
    return AssetPreviewUpdate{kind.toInt(), body.mid(at + 4)};
}

QString assetPathToHighlight(const QString &path, const QString &resolved)
{
    if (path.isEmpty())
        return QString();
    // The disk check uses the resolved path when there is one, yet the original path is returned,
    // since that is the form the caller passed in. A folder does not count, as isFile() is false
    // for it.
    if (QFileInfo(resolved.isEmpty() ? path : resolved).isFile() || path.contains(QLatin1String("http")))
        return path;
    return QString();
}

} // namespace zunds
