#pragma once

#include "controls/controlcolours.h"

#include <QWidget>

namespace zunds {

// A plain view that paints one of the program's themed backgrounds. Views
// that stand for the desktop's blurred (vibrant) materials paint a
// translucent fill instead: Qt draws no blur behind a widget.
class themedBackgroundView : public QWidget
{
    Q_OBJECT
public:
    enum class Shape
    {
        Fill,
        FramedFill,
        RoundedFill,
        RoundedFrame,
        TopBottomHairlines,
        LeftHairline,
        Frame
    };
    themedBackgroundView(BackgroundKind kind, Shape shape = Shape::Fill, QWidget *parent = nullptr);
    BackgroundColours colours() const { return backgroundColours(m_kind, appDarkModeNow()); }
    // Clicks stop here instead of reaching the views behind.
    void setSwallowsClicks(bool swallow) { m_swallowClicks = swallow; }
    void setCornerRadius(double radius) { m_radius = radius; }
    // appTabMenuContainer: no top hairline.
    void setHideTopDivider(bool hide) { m_hideTopDivider = hide; }
    // splitViewPane: the left hairline.
    void setLeftDivider(bool on) { m_leftDivider = on; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    static bool appDarkModeNow();

    BackgroundKind m_kind;
    Shape m_shape;
    bool m_swallowClicks = false;
    double m_radius = 8;
    bool m_hideTopDivider = false;
    bool m_leftDivider = false;
};

// The named backgrounds, each one themed view.
#define ZUNDS_BACKGROUND(Name, Kind, ShapeValue, Swallow)                                                    \
    class Name : public themedBackgroundView                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(QWidget *parent = nullptr)                                                             \
            : themedBackgroundView(BackgroundKind::Kind, Shape::ShapeValue, parent)                          \
        {                                                                                                    \
            setSwallowsClicks(Swallow);                                                                      \
        }                                                                                                    \
    };
ZUNDS_BACKGROUND(canvasView, ViewFill, Frame, false)
ZUNDS_BACKGROUND(boxBackgroundFill, BoxBackground, FramedFill, false)
ZUNDS_BACKGROUND(appBackgroundFill, AppBackground, FramedFill, false)
ZUNDS_BACKGROUND(viewFill, ViewFill, Fill, false)
ZUNDS_BACKGROUND(assetManagerBackground, AssetManager, Fill, false)
ZUNDS_BACKGROUND(appLoadingSheet, LoadingSheet, Fill, false)
// Without a system top divider on Linux (it belongs to newer macOS only).
ZUNDS_BACKGROUND(toolWindowBackground, ToolWindow, Fill, false)
ZUNDS_BACKGROUND(sidebarBackgroundFill, Sidebar, Fill, true)
ZUNDS_BACKGROUND(appTabMenuContainer, TabMenuContainer, TopBottomHairlines, false)
ZUNDS_BACKGROUND(splitViewToolbar, SplitViewToolbar, TopBottomHairlines, false)
ZUNDS_BACKGROUND(splitViewPane, SplitViewPane, LeftHairline, false)
// The vibrant (blurred) materials become translucent fills.
ZUNDS_BACKGROUND(appVibrancyBackgroundToner, VibrancyToner, Fill, false)
ZUNDS_BACKGROUND(appRoundedVibrancyBackgroundToner, VibrancyToner, RoundedFill, false)
ZUNDS_BACKGROUND(vibrancyShaderView, VibrancyShader, RoundedFill, false)
ZUNDS_BACKGROUND(toolVibranceBackground, VibrancyToner, RoundedFrame, false)
#undef ZUNDS_BACKGROUND

// The document window's background: themed fill and border, square corners
// in full screen (radius 12 with a 0.5 border otherwise), a double click
// zooms the window, and clicks pass through while the duplicate-section
// window is open.
class appWindowBackground : public QWidget
{
    Q_OBJECT
public:
    explicit appWindowBackground(QWidget *parent = nullptr);
    void setCornerMode(bool fullScreen);
    double cornerRadius() const { return m_radius; }
    double borderWidth() const { return m_border; }
    BackgroundColours colours() const;
    // Program-wide: the duplicate-section window is open.
    static void setDuplicateWindowOpen(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    double m_radius = 12;
    double m_border = 0.5;
};

// A hairline divider (0.5, or 2 thick), horizontal or vertical.
class splitViewDivider : public QWidget
{
    Q_OBJECT
public:
    explicit splitViewDivider(bool verticalMode = false, bool thickMode = false, QWidget *parent = nullptr);
    QRectF lineRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_vertical, m_thick;
};

// The toolbar strip at the top of side bars and tool panes, with the
// "Reset Width" / "Hide Sidebar" context menu and optional equal-width
// layout of its children.
class appSubWindowToolbarView : public QWidget
{
    Q_OBJECT
public:
    explicit appSubWindowToolbarView(QWidget *parent = nullptr);
    bool fitSubviews = false, bottomEdge = false, rightEdge = false;
    void layoutSubviews();

Q_SIGNALS:
    // tag: 1 for the right side bar, 0 for the left.
    void resetSideBarWidth(int tag);
    void hideSideBar(int tag);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// A chat bubble with one sharp corner.
class bubbleView : public QWidget
{
    Q_OBJECT
public:
    explicit bubbleView(bool isOutgoing = false, QWidget *parent = nullptr);
    bool isOutgoing;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A floating rounded card with a soft shadow.
class roundedFloatView : public QWidget
{
    Q_OBJECT
public:
    explicit roundedFloatView(QWidget *parent = nullptr);
    double radius = 6;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A frame in the accent colour around a selection.
class selectionOutlineView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A thin separator line in the colour of the theme it was made in.
class appHorizontalLine : public QWidget
{
    Q_OBJECT
public:
    explicit appHorizontalLine(QWidget *parent = nullptr);
    QColor lineColour() const { return m_colour; }
    QSize sizeHint() const override { return QSize(100, 1); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

// A rounded frame (radius 6, 0.5 border) around a group of buttons, in the
// colours of the theme it was made in.
class appBtnContainer : public QWidget
{
    Q_OBJECT
public:
    explicit appBtnContainer(QWidget *parent = nullptr);
    BackgroundColours colours() const { return m_colours; }
    static constexpr double cornerRadius = 6;
    static constexpr double borderWidth = 0.5;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BackgroundColours m_colours;
};

// A sheet's background: draws nothing, but in the dark theme gives its
// window the vibrant dark appearance.
class appSheetBackground : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Views that only swallow clicks so nothing behind them reacts.
class appShortcutsView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace zunds
