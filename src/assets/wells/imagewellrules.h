#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace zunds {

// The rules of the image wells (small framed views that show one image of
// the project and take a dropped file, web image or asset tile): what a drag
// may bring, how a dropped image becomes an asset, and how it is handed over
// to the well's owner. Headless; the widgets in assets/ui/ use them.

// Dropped images above this many bytes are refused (GIFs excepted).
inline constexpr qint64 kImageWellByteLimit = 3'000'100;

struct WellDragCheck
{
    bool accepted = false;
    // Refused for its size: the message shown when the drag ends.
    QString refusal;
};

// A drag's URLs checked: one item only; an image by its extension; only a
// GIF when `gifOnly` (the preloader's well); web images always; files up to
// the byte limit and within the bounded decoder's picture size.
WellDragCheck checkImageWellDrag(const QList<QUrl> &urls, bool gifOnly);

// Whether the extension of a path or address names an image type.
bool isImagePath(const QString &path);

// The size an image is shown at in a well `wellWidth` wide: fitted into
// the width less 16 by its longer side, never enlarged.
QSize scaledWellImageSize(QSize image, int wellWidth);

// Whether the clear button hides because the well shows the program's own
// default favicon, logo or preloader (files under `resourceRoot`); nothing
// for other identifiers.
std::optional<bool> defaultImageHidesClearButton(const QString &clearBtnID, const QString &currentImagePath,
                                                 const QString &resourceRoot);

// Where a dropped image goes, by the well's click notification: a named
// notification for the owner (`notification`, with a {type, path} map for
// social cards), or the canvas with an image target code.
struct WellHandOver
{
    QString notification; // "" for the canvas road
    bool socialCard = false;
    int targetCode = 0;
};
WellHandOver wellHandOverFor(const QString &notifactionToCall);

// What the wells need of the program; by default the asset hooks, the
// notification bus and no questions (answered "Cancel").
struct ImageWellHost
{
    std::function<QStringList()> assetPaths;
    std::function<QString(const QString &path)> workingCopy;
    std::function<void(const QString &path)> addAsset; // a new record first in the list, then taken in
    std::function<void(const QString &name, const QVariant &object)> post;
    std::function<void(const QString &targetImage, const QString &timestamp)> setImageInDoc;
    std::function<void()> markUnsaved;
    std::function<bool(const QString &message, const QString &title, const QString &first, const QString &second)>
        question;
    QString resourceRoot; // the program's own images live in its "img" folder
    static ImageWellHost standard();
};

// One drop on a well: adds the dropped images that are not assets yet and
// hands each over; the paths it added.
class ImageWellDrop
{
public:
    // `handOver` gets the path to use (a working copy for an embedded asset).
    ImageWellDrop(ImageWellHost host, std::function<void(const QString &path)> handOver);

    // Files and web images dropped from outside the program.
    void dropUrls(const QList<QUrl> &urls);
    // An asset dragged from inside the program: handed over as it is.
    void dropInternalUrls(const QList<QUrl> &urls);
    const QStringList &added() const { return m_added; }

private:
    void processAddingItem(const QStringList &assetPaths, const QString &path);

    ImageWellHost m_host;
    std::function<void(const QString &)> m_handOver;
    QStringList m_added;
};

// The hand-over of `appImageWell`: the owner's notification, or the canvas
// with the image target code.
void setThumbImgTargetType(const ImageWellHost &host, const QString &notifactionToCall, const QString &wellType,
                           const QString &path);
// The hand-over of `sidebarImgFeskWell`: the canvas, without a target code.
void processSetImageInDoc(const ImageWellHost &host, const QString &path);

// --- the video drop view ---
// A drag of one file whose extension is exactly "mp4".
bool videoDragAccepted(const QList<QUrl> &urls);
// Dropped videos: new MP4 files become assets; each is set as the chosen
// video of the canvas's image target `vidType` ("7": the video element, which
// is marked as playing a local file). The paths added.
QStringList dropVideos(const ImageWellHost &host, const QList<QUrl> &urls, const QString &vidType);

// --- the CSS background well ---
// Dropped local files above this many bytes are refused: 1,000,000 in a
// project that embeds its assets, 3,000,100 otherwise (videos are not limited).
qint64 cssWellByteLimit(bool embedsAssets);
// Whether the well takes what a drag brings: the first URL, a local file or
// an http(s) address, whose extension is jpg, jpeg, png, gif, webp, svg (or
// mp4 when `supportVideo`).
bool cssWellSupports(const QUrl &url, bool supportVideo);

// A dropped image taken in by the CSS well: the value to show and hand to
// the owner, or nothing when it was refused for its size (`refused` set).
struct CssWellTakeIn
{
    std::optional<QString> value;
    bool refused = false;
};
struct CssWellHost
{
    std::function<QStringList()> assetPaths;
    std::function<QString(const QString &path)> workingCopy;
    std::function<QString(const QString &path)> originalPath;
    std::function<bool()> embedsAssets;
    std::function<void(const QString &path)> addAsset;
    static CssWellHost standard();
};
CssWellTakeIn takeInCssWellDrop(const CssWellHost &host, const QString &path);

} // namespace zunds
