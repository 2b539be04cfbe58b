#pragma once

#include "inspector/panels/layoutvalues.h"
#include "inspector/panels/ui/elementspanel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QToolButton;

namespace zunds {

class SidebarModel;
class SidebarPreviewView;
class WellImageLoader;
class appImageWell;

// The section, row, column and divider panels, the section's edge,
// container-tag and global-ID sections, randomise, spacing and size, and the
// attribute, tooltip and note sections.
void registerLayoutPanels(PanelRegistry &r);

// What these panels read of the program besides the selection; set once by
// the window's wiring.
struct LayoutEnvironment
{
    std::function<QString(const QString &video)> videoPreviewURL; // "" when it cannot be shown
    std::function<qint64()> clock;                                  // milliseconds, for the note
};
LayoutEnvironment &layoutEnvironment();

// Sends on the design canvas, or through the code-page view.
bool layoutOnCodePage();

// Tab "1": a section.
class SectionPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit SectionPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    const SectionFill &lastFill() const { return m_fill; }

    appImageWell *imageWell() const { return m_imageWell; }

private:
    void showVideo(const QString &video);
    void showImage(const QString &image);

    QComboBox *m_padding = nullptr, *m_dividers = nullptr, *m_style = nullptr, *m_texture = nullptr;
    appSegmentedControl *m_width = nullptr;
    QLabel *m_image = nullptr;
    appImageWell *m_imageWell = nullptr;
    WellImageLoader *m_imageLoader = nullptr;
    QCheckBox *m_parallax = nullptr, *m_video = nullptr, *m_sticky = nullptr, *m_topRow = nullptr,
              *m_bottomRow = nullptr;
    QWidget *m_fullScreen = nullptr, *m_videoBox = nullptr;
    QLabel *m_videoCloud = nullptr;
    QPointer<SidebarPreviewView> m_preview;
    SectionFill m_fill;
};

// The edge divider section of a section.
class EdgePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit EdgePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    int currentEdge() const { return m_target; }
    const EdgeValues &shownValues() const { return m_target == 1 ? m_edges.bottom : m_edges.top; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEdge();
    void setHasValTitleMarker();
    void enableControls(bool enabled);
    EdgeValues &current() { return m_target == 1 ? m_edges.bottom : m_edges.top; }
    void sizeEdited(QLineEdit *field, const QString &property);
    void showSlider(QLineEdit *field, const QString &property);
    void endSliderEdit();

    appSegmentedControl *m_edge = nullptr;
    QComboBox *m_type = nullptr;
    colorPickerWell *m_colour = nullptr;
    QLineEdit *m_widthField = nullptr, *m_heightField = nullptr;
    QCheckBox *m_flipX = nullptr, *m_flipY = nullptr;
    QSlider *m_slider = nullptr;
    QLineEdit *m_sliderTarget = nullptr;
    QString m_sliderProperty;
    SectionEdges m_edges;
    int m_target = 0; // kept across selections
};

// The container-tag section of a section.
class WrapperTagPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit WrapperTagPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_type = nullptr;
};

// The global-ID section: Return applies the typed identifier.
class GlobalIDPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit GlobalIDPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_field = nullptr;
    QLabel *m_returnIcon = nullptr;
};

// Tab "2": a row.
class RowPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit RowPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_columns = nullptr;
    QCheckBox *m_gutters = nullptr;
    appSegmentedControl *m_align = nullptr;
};

// Tab "30": a column.
class ColumnPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit ColumnPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    appSegmentedControl *m_vertical = nullptr, *m_content = nullptr;
    QList<std::pair<QLineEdit *, appSegmentedControl *>> m_layout; // width, offset, order
};

// The randomise section of rows and containers.
class RandomisePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit RandomisePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QComboBox *m_mode = nullptr;
    QLineEdit *m_count = nullptr;
};

// Tab "20": a divider.
class DividerPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit DividerPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    QLineEdit *m_widthField = nullptr, *m_heightField = nullptr;
    colorPickerWell *m_colour = nullptr;
};

// The spacing section: margin and padding on four sides.
class MarginPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit MarginPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // The lock states live for the whole program.
    static bool &marginSidesLinked();
    static bool &paddingSidesLinked();

private:
    void setSpaceValue(appSegmentedControl *control);
    // Marks the section title when any side has a step above the first.
    void setValueMarker();

    QList<appSegmentedControl *> m_margin, m_padding;
    QToolButton *m_marginLock = nullptr, *m_paddingLock = nullptr;
};

// The size section: width and height classes.
class SizePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit SizePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    void setValueMarker();

    appSegmentedControl *m_width = nullptr, *m_height = nullptr;
};

// The custom attribute section with its add/edit popover and copy/paste.
class CustomAttrPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit CustomAttrPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // Copied rows stay for the running program.
    static QList<AttributeRow> &copiedAttributes();

    void addAttribute();
    void editAttribute(int row);
    void saveAttribute(const QString &name, const QString &value);
    void removeSelected();
    void copySelected();
    void paste();

private:
    void showEditor(const QString &name, const QString &value);
    // A name the editor reserves for itself shows the warning and can't be saved.
    void checkCustomAttrNameField(const QString &name);

    QListWidget *m_table = nullptr;
    QPushButton *m_add = nullptr, *m_remove = nullptr, *m_save = nullptr;
    QWidget *m_editor = nullptr;
    QLabel *m_warning = nullptr;
    QLineEdit *m_nameField = nullptr, *m_valueField = nullptr;
    QList<AttributeRow> m_rows;
    std::optional<AttributeRow> m_editing; // the stored row being edited
};

// The tooltip section.
class TooltipPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit TooltipPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

private:
    appSegmentedControl *m_position = nullptr;
    QLineEdit *m_message = nullptr;
};

// The element note section: sent half a second after the last key.
class NotePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit NotePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // Sends a note whose time has come (the timer calls it).
    void processEdit();

private:
    qint64 now() const;

    QLineEdit *m_field = nullptr;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    NoteDebounce m_debounce;
};

} // namespace zunds
