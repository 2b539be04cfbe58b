#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace zunds {

// What a drag over a canvas carries, read from its mime data.
struct CanvasDragFacts
{
    int itemCount = 0;
    QList<QUrl> urls;
    QList<QColor> colours;        // application/x-color
    QString webElementSourceID;   // an element dragged from a canvas; "" for none
    bool hasWebElement = false;
    QString text;                 // plain text; "" for none
    bool fromInsideProgram = false; // the drag started in this program
    bool thisCanvasActive = true;
    QString canvasProjectID;      // the project of the canvas entered; "" when unknown
    bool canvasHidden = false;
};

// The classification of drags entering a canvas and what the drop and the
// end of the drag do. One state for every canvas: one drag at a time.
class CanvasDrop
{
public:
    enum class Operation
    {
        None,
        Copy,
    };

    struct Host
    {
        std::function<void(const QString &)> executeJS;
        QString projectID;
        std::function<void(const QString &)> selectProject;
        std::function<QStringList()> projectAssetPaths;
        std::function<QString()> assetSourceProjectID;
        std::function<void(const QString &)> setAssetSourceProjectID;
        std::function<bool(const QString &)> processAddingItem;
        std::function<QString(const QString &)> canvasAssetPath; // working copy of a path
        std::function<QStringList()> externalDrivePaths;
        std::function<bool(const QString &path)> patternAsset; // the dragged image is the asset manager's chosen pattern
        std::function<void(const QString &, const QString &)> errorAlert; // title, message
        // message, title, first button, second button: true for the first.
        std::function<bool(const QString &, const QString &, const QString &, const QString &)> ask;
        std::function<void(const QString &)> largeImageEditInAppPrompt;
        std::function<void(const QString &)> addPageAttachment;
        std::function<void(const QString &)> addProjectAttachment;
        std::function<void(const QStringList &)> importPalettes;
        std::function<void(const QString &)> addInteractionFile;
        std::function<void(const QString &)> installTheme;
        std::function<bool()> projectSettingsOpen;
        std::function<void(std::function<void()>)> later; // runs after 0.1 second
        QString resourceImageFolder; // our own editor images
    };

    static CanvasDrop &shared();

    Operation draggingEntered(const CanvasDragFacts &facts, const Host &host);
    // True when the view should answer as the web view does (a copy cursor).
    bool draggingUpdated() const;
    void draggingExited(const Host &host);
    void mouseExited();
    // True when the web view should perform its own drop afterwards.
    bool performDragOperation(const CanvasDragFacts &facts, const Host &host);
    void draggingEnded(const CanvasDragFacts &facts, const Host &host);

    static const QStringList &groupImageExtensions();
    // Images from this many bytes on are refused (GIFs excepted).
    static constexpr qint64 kLargeImageBytes = 3000101;

    bool dragging() const { return m_drag; }
    bool largeImage() const { return m_largeImage; }
    bool nameClash() const { return m_nameClash; }

private:
    void clearFlags();
    QStringList urlPaths(const CanvasDragFacts &facts) const;

    bool m_drag = false;
    bool m_multiple = false;
    bool m_acceptedString = false;
    bool m_attachment = false;
    bool m_extensionless = false;
    bool m_palette = false;
    bool m_interactionOrTheme = false;
    bool m_assetDrop = false;
    bool m_largeImage = false;
    bool m_nameClash = false;
    bool m_otherProjectAsset = false;
    QString m_refusedName;
    QString m_refusedPath;
};

} // namespace zunds
