#pragma once

#include <QLabel>
#include <QPointer>

class QGraphicsDropShadowEffect;
class QSequentialAnimationGroup;

namespace zunds {

class AppDelegate;

// The picture of a setup slide: the glyph drawn white, as a template, with a
// purple glow whose radius breathes from 5 to 20 and back every 2 s, without
// end, while the picture is on screen. Each showing starts again from 5.
class setUpImageView : public QLabel
{
    Q_OBJECT
public:
    setUpImageView(AppDelegate &delegate, const QString &glyph, int size, QWidget *parent = nullptr);

    // Tints the picture white, in the light and the dark theme alike.
    void setTheme();

    static QColor glowColour();
    QGraphicsDropShadowEffect *glow() const { return m_glow; }
    bool glowRunning() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    AppDelegate &m_delegate;
    QString m_glyph;
    int m_size = 0;
    QGraphicsDropShadowEffect *m_glow = nullptr;
    QSequentialAnimationGroup *m_breathing = nullptr;
};

} // namespace zunds
