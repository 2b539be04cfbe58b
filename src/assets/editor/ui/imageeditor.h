#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QToolButton;

namespace zunds {

class ImageEditorModel;
class alertView;
class imageAdjustmentTable;
class imageEditorCanvas;

// The image editor's window content: the preview on the left; dimensions,
// quality, crop controls, adjustments, the file name and the save button on
// the right. Everything it shows comes from the ImageEditorModel, and every
// control hands its action to it. The shell puts it into a tool window.
class imageEditor : public QWidget
{
    Q_OBJECT
public:
    explicit imageEditor(ImageEditorModel &model, QWidget *parent = nullptr);

    ImageEditorModel &model() { return m_model; }
    imageEditorCanvas *canvas() const { return m_canvas; }
    QLineEdit *widthField() const { return m_width; }
    QLineEdit *heightField() const { return m_height; }
    QSlider *qualitySlider() const { return m_quality; }
    QWidget *qualityControls() const { return m_qualityControls; }
    QCheckBox *multiResCheck() const { return m_multiRes; }
    QPushButton *saveBtn() const { return m_save; }
    QLineEdit *fileNameField() const { return m_fileName; }
    QToolButton *cropButton() const { return m_crop; }
    QComboBox *cropRatioModeBtn() const { return m_ratio; }
    imageAdjustmentTable *filterTable() const { return m_table; }
    QMenu *filterMenu() const { return m_filterMenu; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    alertView *sizeAlert() const { return m_sizeAlert; }

    // The window is closing: the save prompt, then crop mode is left.
    void windowWillClose();
    void setDarkInterface(bool dark);

private:
    QWidget *buildControls();
    void refreshFields();
    void refreshCropFields();
    void refreshEstimate();
    void refreshQuality();

    ImageEditorModel &m_model;
    imageEditorCanvas *m_canvas = nullptr;
    QLineEdit *m_width = nullptr, *m_height = nullptr;
    QToolButton *m_widthReturn = nullptr, *m_heightReturn = nullptr;
    QWidget *m_qualityControls = nullptr;
    QSlider *m_quality = nullptr;
    QLabel *m_qualityLabel = nullptr;
    QLabel *m_sizeLabel = nullptr;
    alertView *m_sizeAlert = nullptr;
    QLabel *m_workingLabel = nullptr;
    QLineEdit *m_fileName = nullptr;
    QCheckBox *m_multiRes = nullptr;
    QPushButton *m_save = nullptr;
    QToolButton *m_crop = nullptr;
    QWidget *m_cropControls = nullptr;
    QComboBox *m_ratio = nullptr;
    QLabel *m_cropLock = nullptr;
    QLineEdit *m_cropX = nullptr, *m_cropY = nullptr, *m_cropW = nullptr, *m_cropH = nullptr;
    imageAdjustmentTable *m_table = nullptr;
    QMenu *m_filterMenu = nullptr;
    QToolButton *m_removeFilter = nullptr, *m_resetFilter = nullptr, *m_master = nullptr;
    QAction *m_undo = nullptr, *m_redo = nullptr;
};

} // namespace zunds
