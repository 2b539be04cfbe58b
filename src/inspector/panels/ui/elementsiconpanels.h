#pragma once

#include "inspector/panels/ui/elementspanel.h"

#include <QLabel>

class QSvgRenderer;

namespace zunds {

class Prompter;
class SidebarPreviewView;

// The font icon tab: the glyph's preview, and size, effect and frame presets.
class IconPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit IconPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // The sidebar's icon preview view: it shows the glyph in this panel.
    void useSidebarWidget(QWidget *widget) override;
    SidebarPreviewView *previewView() const { return m_preview; }

private:
    QWidget *m_previewHolder = nullptr;
    SidebarPreviewView *m_preview = nullptr;
    appSegmentedControl *m_size = nullptr;
    QComboBox *m_style = nullptr;
    appSegmentedControl *m_frame = nullptr;
};

// The SVG icon's picture: drawn from the icon library's file with Qt Svg;
// an SVG file dropped on it is offered for import.
class SvgIconWell : public QLabel
{
    Q_OBJECT
public:
    explicit SvgIconWell(QWidget *parent = nullptr);
    // Draws the SVG text (tinted with the label colour unless multi-colour).
    void showSvg(const QByteArray &svg, bool multiColour);

signals:
    void fileDropped(const QString &path);
    // A left click released inside the well: the icon manager opens or closes.
    void clicked();
    // A tile of the icon manager dropped here (the icon's id; never from another program).
    void libraryIconDropped(const QString &iconID);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_warning = nullptr;
    bool m_refusing = false;
};

// The SVG icon tab: size, colours, stroke, line cap and fill rule, written
// to the icon's automatic class at the active breakpoint.
class SvgIconPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit SvgIconPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

    // Asked before a dropped file is imported (the window's prompter).
    static std::function<Prompter *()> &prompter();
    // Handles a file dropped on the picture: asks, then imports.
    void importDroppedFile(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sendStyle(const QString &value, const QString &property);
    void sendField(QLineEdit *edit);

    SvgIconWell *m_picture = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_strokeWidth = nullptr;
    colorPickerWell *m_fill = nullptr;
    colorPickerWell *m_stroke = nullptr;
    colorPickerWell *m_background = nullptr;
    QComboBox *m_lineCap = nullptr;
    appSegmentedControl *m_fillRule = nullptr;
};

} // namespace zunds
