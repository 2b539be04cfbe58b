#pragma once

#include "code/codepages/codepagesession.h"
#include "platform/ui/webcanvasview.h"

#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QUrl>

class QWebEngineProfile;

namespace zunds {

class CodePageFiles;

// What the document window does for a code-page view: the commands that
// reach past the page (pasting pages or interactions, adding assets, action
// links), its context menu, and the tab switch of the key-view moves.
class CodePageViewDelegate
{
public:
    virtual ~CodePageViewDelegate() = default;
    virtual void pasteInteractions() = 0;
    virtual void pastePages() = 0;
    virtual void refuseCanvasElements() = 0;
    virtual void handleActionLink(const QUrl &link) = 0;
    // A file or web address taken in as the view's project's asset, before
    // its markup goes in ("paste" or "drop").
    virtual void addAsset(const QString &pathOrAddress) = 0;
    // "./img/" and such made loadable in the preview.
    virtual QString previewAssetPaths(const QString &markup) = 0;
    virtual QString actionLinkPrefix() = 0;
    virtual void showContextMenu(class codePageWKWebView &view, const QPoint &at) = 0;
    virtual void selectNextTab(bool next) = 0;
    virtual void playSound(const QString &name) = 0;
};

// The web view of code pages: a preview document made from a code page's
// source, with the editor script as the only script that runs. It has a
// web profile of its own that serves the preview, the support folder's
// code/ files, the project's code folder and the project's own asset files
// under the program's scheme, and nothing else (no file access, no web).
// What the page reports goes to its session.
class codePageWKWebView : public WebCanvasView
{
    Q_OBJECT
public:
    explicit codePageWKWebView(QWidget *parent = nullptr);
    ~codePageWKWebView() override;

    CodePageSession &session() { return *m_session; }

    // Where the preview's own files come from.
    struct Files
    {
        std::function<QString()> codeFolder;
        // Whether a file (canonical path) is one of the project's assets.
        std::function<bool(const QString &canonicalPath)> projectFile;
    };
    void setFiles(Files files);
    // Removes a style sheet attachment's file from the code folder's css/,
    // so the next preview writes it again from the attachment's new bytes.
    void deleteCodePageCSSAttachment(const QString &name);

    // Shows a preview document (served from memory, any size).
    void showPreviewDocument(const QString &document);
    // The page every view starts on (loaded when it first shows with no
    // preview, or by loadStartPage), and the address previews are served at.
    void loadStartPage();
    static QUrl startPageURL();
    static QUrl previewURL();
    // The view a document window's code page is shown in, from its canvas.
    static codePageWKWebView *of(QWidget *companion);

    static void setDelegate(CodePageViewDelegate *delegate);
    static CodePageViewDelegate *delegate();

    QPointF lastRightClickPoint() const { return m_lastRightClickPoint; }
    // The editor page's messages, as the session has them.
    void showContextMenuForTarget();

    // Markup pasted or dropped, handed to the page.
    void processPasteHTML(const QString &markup);
    void processDropHTML(const QString &markup);
    void addPastedAssetToProject(const QString &path, const QString &eventType);

public Q_SLOTS:
    void copy();
    void cut();
    void paste();
    void performCopy() { copy(); }
    void showWebInspector() { showInspector(); }

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Profile
    {
        QWebEngineProfile *profile;
        CodePageFiles *files;
    };
    static Profile newProfile();
    codePageWKWebView(Profile profile, QWidget *parent);
    bool acceptsDrag(const QMimeData *data);
    void scriptMessage(const QString &name, const QVariant &body);

    QWebEngineProfile *m_profile = nullptr;
    CodePageFiles *m_files = nullptr;
    CodePageSession *m_session = nullptr;
    // A preview asked for while another load (the start page, or an earlier
    // preview) is under way waits for its end: the engine would take the
    // second load over without reporting its end. Only the newest one waits.
    bool m_loading = false;
    // The start page or a preview has been asked for.
    bool m_pageRequested = false;
    QUrl m_waitingPreview;
    QPointF m_lastRightClickPoint;
    bool m_externalDrag = false;
};

// The companion a canvas keeps below itself: the code-page view with a line
// above it that says why a page is only shown (no body tag, PHP not run).
class CodePageViewFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CodePageViewFrame(QWidget *parent = nullptr);
    codePageWKWebView *view() const { return m_view; }
    void setNotice(const QString &text);
    QString notice() const;

private:
    QLabel *m_notice = nullptr;
    codePageWKWebView *m_view = nullptr;
};

} // namespace zunds
