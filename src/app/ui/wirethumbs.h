#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace zunds {

class mainAppWindow;
class SnapshotView;

// Page thumbnails of a document window: the one owner of the canvas's
// "refreshThumb" answer and of the page capture. A capture is asked for
// with the page's content check (CPHC); the answer goes to what is waiting
// for it: a section save (the section saver's own capture), a page
// thumbnail, or the thumbnail a save waits for. The picture itself comes
// from the screen capture: the canvas hands over the page's markup and style
// sheets ("captureScreen"), the off-screen snapshot view draws them with the
// project's CSS, fonts and theme, and the picture goes to whoever asked (a
// page thumbnail, a section or page template save, a theme screenshot).
// Page thumbnails are made into a JPEG (quality 50) by createPageThumb.
class PreviewThumbnails : public QObject
{
    Q_OBJECT
public:
    PreviewThumbnails(mainAppWindow &window, QObject *parent);

    // Recaptures the page's thumbnail when the thumbnails are out of date or
    // a save waits for it; a code page goes to the code-page side.
    void refreshThumbJS(const QString &pageID);
    // Every page's thumbnail again, when they are out of date: half a second
    // later, under a working notice that stays until the last page is done.
    void refreshAllThumbs();
    // The notice shown while every page is pictured (null when none is).
    QWidget *workingNotice() const { return m_notice; }
    // Pages of an older project that have no thumbnail get one.
    void populateOldProjectPageThumbs();
    // The active page's thumbnail when the page navigator shows.
    void refreshPageThumbIfPageActive();
    // The canvas's answer to CPHC: whether the page has content.
    void startRefreshThumb(bool hasContent);
    // A picture of the page (a section for CaptureCustomSection, the home
    // page for CaptureThemeScreenshot) as the snapshot view draws it; `done`
    // is always called once, with a null image when no picture was made.
    // A page template's global areas show (else their placeholders) as chosen.
    void captureScreen(int captureType, const QString &pageID, std::function<void(const QImage &)> done,
                       bool templateGlobalTop = true, bool templateGlobalBottom = true);
    // The canvas's capture parts, in captureScreenPartKeys() order, from the
    // canvas of `fromProjectID`.
    void setUpScreenShot(const QStringList &parts, const QString &fromProjectID);
    // The snapshot view follows the project's framework, site theme and fonts.
    void setFramework(const QString &framework);
    void setSnapshotViewTheme(const QString &themeID);
    void loadWebFonts();
    // Made on the first capture.
    SnapshotView *snapshotView();
    // Before a save: the active page's thumbnail when it is out of date; one
    // step of at most `limitMs`, `done` always called once (a failed capture
    // keeps the old picture).
    void captureBeforeSave(const QString &projectID, std::function<void()> done, int limitMs = 5000);

    bool thumbsDirty() const { return m_dirty; }
    void setThumbsDirty(bool on) { m_dirty = on; }
    bool busy() const { return !m_target.isEmpty() || !m_waiting.isEmpty(); }
    // Off: no page is pictured (tests that compare saved files byte for
    // byte, since a picture of the screen is not the same twice).
    void setCapturesEnabled(bool on) { m_enabled = on; }

signals:
    // A page's thumbData changed.
    void thumbnailStored(const QString &pageID);

private:
    void captureNext();
    void startRefreshAll();
    void finishCapture(const QImage &image, bool hasContent);
    void askCanvas(const QString &pageID);
    void askNextCapture();
    void dropOtherProjectsCaptures();
    // The capture asked of the canvas gets no picture; the next is asked.
    void failAskedCapture();
    void syncSnapshotView();

    struct PendingCapture
    {
        int type = 0;
        QString projectID; // the project shown when it was asked for
        QString pageID;
        std::function<void(const QImage &)> done;
        bool globalTop = true;
        bool globalBottom = true;
    };

    mainAppWindow &m_window;
    bool m_dirty = true;
    bool m_saveWaiting = false;
    QString m_target;          // the page being captured
    QStringList m_queue;       // pages still to capture, first first
    QStringList m_waiting;     // pages asked for while another was pictured, first first
    QString m_returnTo;        // the page to show again after a queue
    QList<std::function<void()>> m_afterCapture;
    QTimer m_timeout;
    std::deque<PendingCapture> m_captures; // the first is asked of the canvas
    bool m_captureAsked = false;
    QTimer m_captureTimeout;
    SnapshotView *m_snapshot = nullptr;
    bool m_enabled = true;
    QPointer<QWidget> m_notice; // the working notice of refreshAllThumbs
    int m_queueTotal = 0;
};

} // namespace zunds
