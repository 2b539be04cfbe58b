#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>

namespace zunds {

// The image, carousel, video, audio and device panels without widgets: what
// a selection shows and the values the controls send.

// --- images ---

// The image target code of a resolution slot (1, 2, 3): "1", "12", "13".
QString imageSlotCode(int slot);
// Which slots hold an image: "@1x @2x @3x", " @2x" when only the second...
QString imageResInfo(const QString &path1, const QString &path2, const QString &path3);
// The placeholder a "Reset Image" tag stands for.
QString stockImageName(int tag);
// Whether the alt-text generation button shows for an image path (only with
// on-device AI features, which this system does not have).
bool altTextGenerationShown(const QString &path, bool aiFeaturesAvailable);
// Whether the clear button hides for a slot's path: empty, or one of the
// program's own placeholder images (under `resourceRoot`'s img folder).
bool imageClearHidden(const QString &path, const QString &resourceRoot);

// What the image panel reads of the project.
struct MediaProjectValues
{
    bool protectAllImages = false;
    bool lazyLoad = false;
    QString projectLogo;
    QStringList customFieldNames; // names of the WordPress custom fields
    QStringList customizerNames;
    QString resourceRoot;         // where "img/..." placeholder paths resolve
    bool aiFeaturesAvailable = false;
    int selectionCount = 1;
};

struct ImagePanelState
{
    std::array<QString, 3> paths; // through checkImagePath
    QString fileName;             // of the @1x path
    int sourceTag = 0;
    QString rawSource;
    QString customSourceTitle;    // "name : Custom Field" / "name : Customizer"; "" for the item's title
    bool sourceEnabled = true;
    QString height, width, alt;
    int styleTag = 0, scaleTag = 0;
    bool protectedOn = false;
    bool lazyShown = false, lazyOn = false;
    bool urlShown = false;
    QString urlText;
    bool clearHidden = false;
    bool altButtonShown = false;
    bool carouselImage = false, deviceScreen = false;
    bool maskShown = true, styleShown = true;
    bool alignmentHidden = false, marginHidden = false, sizeHidden = false, scrollFXHidden = false;
    int basicHeight = 205;
    int tabHeightVariant = 0;
    QString mask;
};
ImagePanelState imagePanelState(const QVariantMap &additional, const MediaProjectValues &project);

// The call a protection check box sends; nothing while the project protects
// every image (the panel then shows the alert below and keeps the box on).
QString imageProtectionValue(bool on);
QString imageProtectionAlertText();

// The program and arguments that open `path` with the image editor named by
// a desktop entry id; nothing when no such entry exists.
std::optional<QStringList> editImageCommand(const QString &editorIdentifier, const QString &path,
                                            const QStringList &applicationDirs);

// --- masks ---

// The 25 mask types in menu order, the first "none".
const QStringList &imageMaskTypes();
// "pebble-2" -> "Pebble 2".
QString imageMaskTitle(const QString &type);

// The multi-image choice's values.
inline const QString kMultiImageGallery = QStringLiteral("gallery");
inline const QString kMultiImageCarousel = QStringLiteral("carousel");

// --- carousels ---

inline const QString kCarouselPathSeparator = QStringLiteral("/*CAROSELIMAGES*/");
// One path per slide; an empty text gives one empty path.
QStringList carouselSlidePaths(const QString &paths);
// The slide shown for an index: an index outside the slides shows slide 0.
int carouselShownIndex(qint64 index, qsizetype slideCount);
QString carouselSlideTitle(int index);
struct CarouselAutoPlay
{
    bool on = false;
    QString duration; // the field's text
};
CarouselAutoPlay carouselAutoPlay(const QString &duration);
// What turning auto-play on or off sends.
QString carouselAutoPlayValue(bool on);
// The indicator shape sent: "carousel-" before every type but "hide-indicators" and "".
QString carouselIndicatorValue(const QString &type);
// The preset items of the four carousel pop-ups, by outlet: {title, type}.
struct CarouselPreset
{
    QString title;
    QString type;
};
const QList<CarouselPreset> &carouselPresets(const QString &outlet);
// The caption classes by caption position tag.
const QStringList &carouselCaptionClasses();

// --- video, audio, device ---

// The video kinds: {tag, title}; 2 is a project file.
const QList<std::pair<int, QString>> &videoTypes();
// The aspect ratio segments: tag = position; titles.
const QStringList &videoRatioTitles();
// The player check boxes' attribute names, in the order of `additional`'s keys.
const QStringList &videoPlayerAttributes();
const QStringList &audioPlayerAttributes();

struct VideoPanelState
{
    int typeTag = 0;
    bool local = false;
    QString embed;     // through checkVideoSnippet
    QString poster;    // through checkImagePath
    int ratioTag = -1;
    bool ratioLocked = false;
    std::array<bool, 6> flags{};
    QString video;
    bool cloudShown = false;
    int tabHeightVariant = 0;
    // The preview: kind 0 nothing, 1 a file (previewValue is its path), 2 embed code.
    int previewKind = 0;
    QString previewValue;
};
VideoPanelState videoPanelState(const QString &type, const QVariantMap &additional, const QString &resourceRoot);
// The preview for an "updateVidPreview" body: "0" the embed code, a
// video path a file; anything else a poster (previewKind -1).
VideoPanelState videoPreviewUpdate(const QString &body, const QString &embedCode);

// The section background and lightbox updates of the canvas: a kind and a
// path joined by "/**/"; kind 1 is a video, 0 an image. Any other body is
// nothing to show.
struct AssetPreviewUpdate
{
    int kind = 0;
    QString path;
};
std::optional<AssetPreviewUpdate> assetPreviewUpdate(const QString &body);

// The asset manager follows a well's image: the path when the resolved file
// exists or the path is a web address, else "" (nothing highlighted).
QString assetPathToHighlight(const QString &path, const QString &resolved);

struct AudioPanelState
{
    QString title; // the file name, or "No Audio"
    QString path;
    std::array<bool, 4> flags{};
};
AudioPanelState audioPanelState(const QVariantMap &additional);

// The file pop-ups: the no-file item, then each asset whose path ends in one
// of `suffixes` (compared case-sensitively), titled by its file name.
struct FileMenuItem
{
    QString title;
    QString value;
};
QList<FileMenuItem> fileMenuItems(const QStringList &assetPaths, const QStringList &suffixes,
                                  const QString &noneTitle, const std::function<QString(const QString &)> &tempPath);
inline const QStringList kDownloadSuffixes = {QStringLiteral(".pdf"), QStringLiteral(".zip")};
inline const QStringList kAudioSuffixes = {QStringLiteral(".mp3")};

// What the media panels need of the program; the window sets it up.
struct MediaEnvironment
{
    std::function<MediaProjectValues()> project;
    std::function<QStringList()> assetPaths;
    std::function<QString(const QString &path)> tempPath;
    // The address the video preview plays a project video from; "" when the
    // path is not one of the project's video files.
    std::function<QString(const QString &path)> previewURL;
    std::function<void(const QString &message)> errorAlert;
    // The carousel slide the panel shows (kept between selections).
    int activeSlideIndex = 0;
};
MediaEnvironment &mediaEnvironment();
MediaProjectValues mediaProjectValues();

// The kind branches of the image, carousel, video, audio and device panels.
void registerMediaKindFills(class SidebarModel &model);

// The device panel's title: "family model" of the device list entry whose
// class is `type`, else the device name of the type.
QString deviceTitle(const QString &type);

} // namespace zunds
