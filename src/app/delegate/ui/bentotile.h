#pragma once

#include <QColor>
#include <QFrame>
#include <functional>

class QLabel;
class QUrl;
class QPainter;
class QPainterPath;
class QVariantAnimation;

namespace zunds {

// Shows the program icon (the shipped logo) in `label` at `points` square,
// sharp on dense screens; hides the label when the picture is missing.
void showProgramIcon(QLabel *label, int points);

// The start window's rounded tile. It can link to a web page or a window,
// turn brand-coloured and zoom slightly under the pointer, and carries the
// recent-projects pane, the notice card and the link tiles.
class BentoTile : public QFrame
{
    Q_OBJECT
public:
    explicit BentoTile(QWidget *parent = nullptr);

    // Corner radius in pixels; zero means 20.
    void setRadius(double radius)
    {
        m_radius = radius;
        update();
    }
    double radius() const { return m_radius > 0 ? m_radius : 20.0; }
    void setUrl(const QString &url) { m_url = url; }
    QString url() const { return m_url; }
    void setHoverMode(bool on) { m_hoverMode = on; }
    void setAltTone(bool on)
    {
        m_altTone = on;
        setTheme(m_dark);
    }
    void setBrandTone(bool on)
    {
        m_brandTone = on;
        setTheme(m_dark);
    }
    bool isHovered() const { return m_hovered; }

    // Icon (a picture file or an icon-font glyph name) and caption of a link tile.
    void setContent(const QString &iconPath, const QString &caption);

    void setTheme(bool dark);
    // The colour the tile rests in (its last theming).
    QColor backgroundColour() const { return m_background; }
    // The colour painted now: the brand colour while hovered in hover mode.
    QColor paintedColour() const;

    static QColor backgroundFor(bool dark, bool altTone, bool brandTone);
    static QColor brandColour();

    // The light sheen: a bar sweeping across and two lights running round the
    // border, repeating every `pause` + 4 seconds. A tile gets it once;
    // later calls change nothing.
    void addAnimatedHighlight(double pause);
    // The sheen with a 3 second pause (tiles set to highlight start it).
    void startHighlight() { addAnimatedHighlight(3.0); }
    bool highlighted() const { return m_sheen != nullptr; }
    // Seconds into the running sheen (tests); negative without one.
    double sheenSeconds() const;

    // Follows the tile's link as a click does. Window requests with
    // "academy" emit academyRequested; other window requests do nothing;
    // only http and https addresses are opened.
    void followLink();
    // What opens web addresses (tests record instead of opening).
    static void setUrlOpener(std::function<void(const QUrl &)> opener);

Q_SIGNALS:
    void academyRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintSheen(QPainter &painter, const QPainterPath &border);

    double m_radius = 0;
    double m_sheenPause = 0;
    QVariantAnimation *m_sheen = nullptr;
    QString m_url;
    bool m_hoverMode = false, m_altTone = false, m_brandTone = false, m_dark = true, m_hovered = false;
    QColor m_background;
    QLabel *m_icon = nullptr;
    QString m_iconGlyph;
    QLabel *m_caption = nullptr;
};

} // namespace zunds
