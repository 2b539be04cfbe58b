#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <deque>
#include <functional>

class QWidget;

namespace zunds {

class WebCanvasView;

// The off-screen snapshot view of a document window: an editor page of its
// own, never shown on screen, that draws a captured page (or section) with the
// project's framework, class and theme style sheets, web fonts and site theme,
// and hands back a picture of it once the markup, its fonts and its pictures
// are drawn. Page, section, template and theme thumbnails are taken from it.
class SnapshotView : public QObject
{
    Q_OBJECT
public:
    // The desktop width the page is drawn at, and the view's height.
    static constexpr QSize kViewSize{1280, 800};

    // The view is a child of `host` (the document window), clipped to
    // nothing: shown as far as the engine is concerned, never on the screen.
    explicit SnapshotView(QWidget *host, QObject *parent = nullptr);
    ~SnapshotView() override;

    // What the page draws with; each is kept and given again after a reload.
    void setFramework(const QString &framework);
    void setTheme(const QString &themeID, const QString &themeCSS);
    // Class CSS by breakpoint ("1" to "4").
    void setClassCSS(const QVariantMap &renderedCSS);
    void setGlobalButtonStyle(const QString &css);
    // The scripts that load the project's web fonts into a page of the
    // program's scheme; they replace the last ones.
    void loadWebFonts(const QStringList &scripts);

    // Draws the seven capture parts ("nav", "page", "footer", "backgrounds",
    // "swatches-vars", "swatch-classes", "fesk-classes") and calls `done` with
    // the picture, cut to the drawn content when that is shorter than the
    // view; with a null image when the page did not draw in time. Captures
    // run one after another.
    void setUpScreenShot(const QVariantMap &parts, std::function<void(const QImage &)> done);

    // Loads the page ahead of the first capture.
    void prepare() { ensureView(); }
    bool busy() const { return m_running || !m_waiting.empty(); }
    QWidget *view() const;
    // How long a capture may take before it counts as failed.
    void setTimeoutMs(int ms) { m_timeout.setInterval(ms); }

Q_SIGNALS:
    void captured(bool ok);

private:
    struct Capture
    {
        QVariantMap parts;
        std::function<void(const QImage &)> done;
    };
    void ensureView();
    void run(const QString &script);
    void applyState();
    void startNext();
    void finish(const QImage &image);
    void onMessage(const QString &name, const QVariant &body);
    void grabWhenDrawn();
    // The corner colour the page gives capture `token`.
    static QColor markColour(int token);

    QPointer<QWidget> m_host;
    QPointer<WebCanvasView> m_view;
    bool m_loaded = false;
    bool m_running = false;
    bool m_applying = false; // the state goes to a freshly loaded page
    int m_token = 0;
    int m_reportedHeight = 0;
    std::deque<Capture> m_waiting;
    std::function<void(const QImage &)> m_current;
    QTimer m_timeout;

    QString m_framework = QStringLiteral("bootstrap5");
    QString m_themeID = QStringLiteral("none");
    QString m_themeCSS;
    QVariantMap m_classCSS;
    QString m_buttonStyle;
    QStringList m_fontScripts;
};

} // namespace zunds
