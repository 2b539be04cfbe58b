#pragma once

#include <QPointer>
#include <QUrl>
#include <QRect>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QToolButton;
class QTimer;

namespace zunds {

class HeldTyping;
class WebCanvasView;

// Writer mode: the text of the selected canvas element edited in a quiet
// view over the document window, below its top bar. The view holds its own
// web view on the program's writer page; each change made there goes
// straight back to the canvas, and leaving fades the view away.
class writerView : public QWidget
{
    Q_OBJECT
public:
    // What the view needs of the document window.
    struct Host
    {
        // Runs a script in the active canvas.
        std::function<void(const QString &script)> executeJS;
        // The canvas's alert handler (keywords or messages).
        std::function<void(const QString &text)> alertHandler;
        // Gives the keyboard back to the active canvas.
        std::function<void()> focusCanvas;
    };

    explicit writerView(QWidget *parent = nullptr);

    void setHost(Host host) { m_host = std::move(host); }
    WebCanvasView *writerWebView() const { return m_web; }
    QToolButton *exitBtn() const { return m_exit; }
    static QUrl writerPageUrl();
    // The writer page is loaded on first entry or content, or by this.
    void loadPage();
    bool pageLoaded() const { return m_loaded; }

    // Shown, or on its way out.
    bool writerModeOn() const { return m_on; }
    // Enters writer mode when it is off, else leaves it.
    void toggleWriterView();
    // Puts an element's markup and tag name into the writer page, then the
    // keys typed since entering, which wait until then.
    void setContent(const QString &html, const QString &tagName);
    void executeJS(const QString &script);
    // The writer page follows the interface theme.
    void setTheme();

    // Delay between leaving and hiding the view (ms).
    int hideDelayMs = 500;

Q_SIGNALS:
    void writerModeChanged(bool on);
    // The page changed the element's markup (already sent to the canvas).
    void contentChanged(const QString &html);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleMessage(const QString &name, const QVariant &body);
    void enter();
    void leave();
    void exitWriterMode();
    void animateScale(double from, double to);
    void showContent(const QString &script);
    void typeHeldKeys(int entry);

    Host m_host;
    WebCanvasView *m_web = nullptr;
    QToolButton *m_exit = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    // The view grows to 1.2 times its place as it leaves and shrinks back
    // into it as it comes (its frame, about its centre).
    QPropertyAnimation *m_scale = nullptr;
    QRect m_place;
    QTimer *m_hideTimer = nullptr;
    bool m_loaded = false;
    bool m_pageRequested = false;
    bool m_on = false;
    // The script of content handed over before the page had loaded.
    QString m_pendingContent;
    // Keys typed from entering until the content is in the page.
    HeldTyping *m_heldKeys = nullptr;
    // Counts the entries: what a content of an earlier one finishes leaves
    // the keys of a later one held.
    int m_entry = 0;
};

} // namespace zunds
