#pragma once

#include "canvas/clipboard/objectclipboard.h"
#include "canvas/clipboard/objectpastemerge.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace zunds {

class DataPasteboard;

// Copy, cut and paste on the canvas, headless: what the pasteboard holds is
// turned into page calls and project changes through the host.
class CanvasClipboard
{
public:
    struct Host
    {
        std::function<void(const QString &)> executeJS; // the canvas that pastes
        std::function<QString()> activeProjectID;
        // The active project as the copy needs it; nothing without one.
        std::function<std::optional<ObjectClipboardSource>()> copySource;
        ObjectPasteMergeHost merge;
        std::function<QStringList()> projectAssetPaths;
        std::function<bool()> embedsAssets;
        // The path under which the canvas loads a stored asset path.
        std::function<QString(const QString &)> canvasAssetPath;
        std::function<void(const QString &)> playSound;
        std::function<QString()> activeAssetGroup;
        // A hosted address as a new asset record in front of the others.
        std::function<void(const QString &path, const QString &groups)> addHostedAsset;
        // A local file taken in as an asset (embedded or linked as the project says).
        std::function<void(const QString &)> addLocalAsset;
        std::function<void()> markUnsaved;
        std::function<void()> refreshDownloadMenu;
        std::function<QStringList()> selectedClasses;
        std::function<void()> pasteInteraction; // the interaction builder's paste
        std::function<void()> pastePages;       // the page navigator's paste
        std::function<void(const QString &)> addInteractionFile;
        std::function<void(const QString &)> installTheme;
        // Yes/no question (message, title, yes, no); true for the first button.
        std::function<bool(const QString &, const QString &, const QString &, const QString &)> ask;
        std::function<void(const QUrl &)> handleActionURL;
        QString magicLinkPrefix; // up to and including "?r="
        // Private folder for pictures pasted as data.
        std::function<QString()> pasteFolder;
        DataPasteboard *pasteboard = nullptr;
    };

    // What paste found on the pasteboard, first match only.
    enum class PasteCase
    {
        Nothing,
        Interaction,
        Pages,
        ObjectsSameProject,
        ObjectsOtherProject,
        Files,
        AssetAddress,
        MagicLink,
        Text,
        RichText,
        Image,
    };

    explicit CanvasClipboard(Host host);

    void copy();
    void cut();
    void copyClasses();
    void pasteClasses();
    PasteCase paste();
    PasteCase pasteReplaceContents();
    // Menu validation by item title.
    bool validateMenuItem(const QString &title) const;

    // The page's copy payload put on the pasteboard; false when nothing was written.
    bool copyZundsObjectToPasteboard(const QVariantMap &payload);

    // Pasted picture data stored as an asset and inserted (or replacing).
    bool processPasteImageData(const QImage &image, bool replaceMode);
    void addPastedAssetToProject(const QString &path, bool replaceMode);
    // A dropped or pasted file or address as a project asset; false when ignored.
    bool processAddingItem(const QString &pathOrURL);
    void refreshSidebarFileMenu(const QString &extension);

    // The project's content was loaded again: pasted pictures are forgotten.
    void projectRefreshed(const QString &projectID) { m_pastedDataOnlyAssets.remove(projectID); }

    static QStringList classClipboard();
    static void setClassClipboard(const QStringList &names);
    // Pasted plain text as page markup: HTML-escaped, line ends as <br>.
    static QString pasteTextForCanvas(const QString &text);
    // The asset extensions paste accepts.
    static const QStringList &pasteAssetExtensions();
    // The extensions processAddingItem takes.
    static const QStringList &addableExtensions();
    // Whether this canvas must store `png` as PNG (alpha, or small enough).
    static bool keepsPNG(bool hasAlpha, qsizetype pngBytes);

private:
    void runJS(const QString &script) const;
    bool pasteObjects(const QByteArray &bytes, PasteCase *result);
    bool pasteText(const QString &text, bool replaceMode, PasteCase *result);
    bool isMagicLink(const QString &text) const;
    void openMagicLink(const QString &text);
    void installAfterQuestion(const QString &path);

    Host m_host;
    // Per project: pictures pasted as data, {fingerprint -> file}.
    QHash<QString, QHash<QString, QString>> m_pastedDataOnlyAssets;
};

} // namespace zunds
