#pragma once

#include "controls/controlcolours.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <optional>

namespace zunds {

// Appearances of views. A view without its own appearance takes its
// nearest ancestor's and, in the end, the program's theme.
void setAppearance(QWidget *view, ViewAppearance appearance);
ViewAppearance ownAppearance(const QWidget *view);
// Never Inherited.
ViewAppearance effectiveAppearance(const QWidget *view);
// Aqua in the light theme, vibrant dark in the dark theme.
void setViewAppearance(QWidget *view);

// A translucent panel. Qt cannot blur what lies behind a widget, so the
// material is drawn as a tinted, mostly opaque fill in the colours of the
// view's appearance, cut to the mask image when there is one (only the
// mask's coverage counts; child widgets are not cut).
class visualEffectView : public QWidget
{
    Q_OBJECT
public:
    explicit visualEffectView(QWidget *parent = nullptr);
    EffectMaterial material() const { return m_material; }
    void setMaterial(EffectMaterial material);
    QImage maskImage() const { return m_mask; }
    void setMaskImage(const QImage &mask);
    QColor fillColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Runs once, when the view first has its size (its mask is made then).
    virtual void loaded() {}

    // An image of `bounds`' size with `shape` filled opaque.
    static QImage maskFromShape(const QSizeF &bounds, const QPainterPath &shape);

private:
    void loadOnce();
    EffectMaterial m_material = EffectMaterial::AppearanceBased;
    QImage m_mask;
    bool m_loaded = false;
};

// The rounded panel: its mask is made when it first has a size; owners run
// refreshMask after resizing it or changing cornerRadius (until then the
// old mask is stretched over the new bounds).
class roundedVisualEffect : public visualEffectView
{
    Q_OBJECT
public:
    using visualEffectView::visualEffectView;
    // 12 when unset.
    std::optional<double> cornerRadius;
    void refreshMask();
    QImage maskImageWithBounds(const QRectF &bounds) const;

protected:
    void loaded() override { refreshMask(); }
};

// Panels set up once: the theme's appearance when made, the popover
// material, and a fixed mask; they do not follow later theme changes.
class smallRoundedCornerVisualEffect : public visualEffectView
{
    Q_OBJECT
public:
    explicit smallRoundedCornerVisualEffect(QWidget *parent = nullptr);

protected:
    void loaded() override;
};

class roundedVisualEffectRight : public visualEffectView
{
    Q_OBJECT
public:
    explicit roundedVisualEffectRight(QWidget *parent = nullptr);

protected:
    void loaded() override;
};

// Popover-material panels that follow the theme.
class appVibrancyFill : public visualEffectView
{
    Q_OBJECT
public:
    explicit appVibrancyFill(QWidget *parent = nullptr);
};

// Takes the theme's appearance and the popover material each time it is
// put into a window, and follows the theme.
class appVisualFXView : public visualEffectView
{
    Q_OBJECT
public:
    explicit appVisualFXView(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void movedToWindow();
};

// A scroll view inside another scrollable area: while its whole document
// is visible, wheel scrolling goes to the enclosing scroll view.
class nestedScrollView : public QScrollArea
{
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;
    // The document is fully visible (nothing to scroll here).
    bool documentFits() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
};

// A scroll view with corners of radius 6.
class roundedScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit roundedScrollView(QWidget *parent = nullptr);
    static constexpr double cornerRadius = 6;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// The layer tree's scroll view: hides every translucent panel placed
// directly in it, so rows draw on the side bar's own background.
class layerTreeScrollView : public QScrollArea
{
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;
    void hideVisualEffectSubviews();

protected:
    bool event(QEvent *event) override;
};

// The side bar's clip view (use it as a scroll area's viewport): top-down
// coordinates, so side-bar content starts at the top. Every Qt widget
// already works top-down; the flag is there for code that asks.
class sidebarClipView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool isFlipped() const { return true; }
};

// The add-content popover: when it closes, both side bars fade back to
// full opacity.
class addContentPopover : public QWidget
{
    Q_OBJECT
public:
    explicit addContentPopover(QWidget *parent = nullptr);
    QPointer<QWidget> leftSidebar, rightSidebar;
    void popoverDidClose();

protected:
    void hideEvent(QHideEvent *event) override;
};

} // namespace zunds
