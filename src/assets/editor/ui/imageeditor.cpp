// The image editor's window content.
#include "assets/editor/ui/imageeditor.h"

#include "assets/editor/imageeditormodel.h"
#include "assets/editor/ui/adjustmenttable.h"
#include "assets/editor/ui/editorcanvas.h"
#include "controls/appicons.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/labels.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Builds the editor's two-sided window content and keeps it in step with the model. User input
// goes to the model through button, field and shortcut handlers, and the model's signals bring the
// resulting state back through the refresh methods, so most handlers here do not touch the widgets
// themselves. The constructor calls buildControls before it connects the model and runs the first
// refreshes, because those refreshes write straight into widgets that buildControls creates. Where
// writing model state into a widget would send it back as a user action, the widget's signals are
// blocked or a user-only signal is used.
QLabel *title(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A button showing the icon-font glyph `glyph`, named by its tool tip.
QToolButton *toolButton(const QString &glyph, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    setAppIcon(button, glyph, tip);
    button->setToolTip(tip);
    return button;
}

} // namespace

// The order matters: the canvas and the controls come first, then the shortcuts, then the model
// connections, and last the refreshes that fill the widgets. A new control that a refresh method
// writes to must therefore be created in buildControls.
imageEditor::imageEditor(ImageEditorModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("imageEditor"));
    setWindowTitle(tr("Image Editor"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *canvasSide = new QWidget(this);
    canvasSide->setObjectName(QStringLiteral("canvasSide"));
    auto *canvasLayout = new QVBoxLayout(canvasSide);
    m_canvas = new imageEditorCanvas(m_model, canvasSide);
    canvasLayout->addWidget(m_canvas, 1);
    m_workingLabel = new QLabel(tr("Processing..."), canvasSide);
    m_workingLabel->setObjectName(QStringLiteral("workingLabel"));
    m_workingLabel->setAlignment(Qt::AlignCenter);
    m_workingLabel->hide();
    canvasLayout->addWidget(m_workingLabel);
    layout->addWidget(canvasSide, 1);
    auto *scroll = new QScrollArea(this);
    // The panel grows to the width of the scroll area, and when the window is too low for all the
    // controls they scroll instead of forcing the window taller.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildControls());
    scroll->setFixedWidth(300);
    layout->addWidget(scroll);

    // Makes a shortcut action owned by the editor. The call inside is spelled QWidget::addAction
    // because this lambda's own name hides the member function; without adding the action to the
    // widget its shortcut would have no widget to be active in.
    auto addAction = [this](const QString &text, const QKeySequence &key, auto slot) {
        auto *action = new QAction(text, this);
        action->setShortcut(key);
        // The shortcuts work only while focus is in the editor or one of its children. This
        // matters for the bare letters C, H and V, and an editable line edit that has focus still
        // takes those letters as typing.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, slot);
        QWidget::addAction(action);
        return action;
    };
    addAction(tr("Save Image"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_model.processSaveEditedImage(); });
    addAction(tr("Rotate 90°"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { m_model.rotateImage(); });
    addAction(tr("Crop"), QKeySequence(Qt::Key_C), [this] { m_model.toggleCropMode(); });
    addAction(tr("Flip Horizontally"), QKeySequence(Qt::Key_H), [this] { m_model.flipHorizontally(); });
    addAction(tr("Flip Vertically"), QKeySequence(Qt::Key_V), [this] { m_model.flipVertically(); });
    // Escape leaves crop mode wherever the focus is in the window, or when
    // nothing has it; outside crop mode the key is left to others.
    QAction *leaveCrop = addAction(tr("Leave Crop Mode"), QKeySequence(Qt::Key_Escape), [this] {
        if (m_model.cropMode())
            m_model.toggleCropMode();
    });
    // Replaces the narrower context that addAction has just set.
    leaveCrop->setShortcutContext(Qt::WindowShortcut);
    leaveCrop->setEnabled(false);
    // The signal's bool switches the action directly, so the shortcut is live exactly between the
    // model's on and off signals.
    connect(&m_model, &ImageEditorModel::cropModeChanged, leaveCrop, &QAction::setEnabled);
    // The stack is asked for at each trigger and not stored, so undo and redo act on whichever
    // stack the model names at that moment.
    m_undo = addAction(tr("Undo"), QKeySequence::Undo, [this] { m_model.currentUndoStack()->undo(); });
    m_redo = addAction(tr("Redo"), QKeySequence::Redo, [this] { m_model.currentUndoStack()->redo(); });

    connect(&m_model, &ImageEditorModel::fieldsChanged, this, &imageEditor::refreshFields);
    connect(&m_model, &ImageEditorModel::cropChanged, this, &imageEditor::refreshCropFields);
    connect(&m_model, &ImageEditorModel::estimateChanged, this, &imageEditor::refreshEstimate);
    connect(&m_model, &ImageEditorModel::qualityChanged, this, &imageEditor::refreshQuality);
    connect(&m_model, &ImageEditorModel::imageLoaded, this, [this] {
        // If the name differs from the one shown, this also fires textChanged, which passes the
        // same name back to the model through setFileName.
        m_fileName->setText(m_model.fileName());
        m_qualityControls->setVisible(m_model.showsQualityControls());
        refreshFields();
        refreshCropFields();
    });
    connect(&m_model, &ImageEditorModel::workingChanged, m_workingLabel, &QWidget::setVisible);
    connect(&m_model, &ImageEditorModel::statusMarker, m_canvas, &imageEditorCanvas::showEditMarkerTemp);
    // While a turn is computed, undo and redo wait.
    connect(&m_model, &ImageEditorModel::rotationBusyChanged, this, [this](bool busy) {
        m_undo->setEnabled(!busy);
        m_redo->setEnabled(!busy);
    });
    // Crop mode can change by the button, the C key, Escape or windowWillClose. All of them end
    // here, so the button, the crop controls and the lock follow the model and not the widget that
    // was used.
    connect(&m_model, &ImageEditorModel::cropModeChanged, this, [this](bool on) {
        m_cropControls->setVisible(on);
        QSignalBlocker block(m_crop);
        m_crop->setChecked(on);
        // The lock means that a ratio is imposed: it needs crop mode and a ratio mode other than
        // 0. The ratio box's handler applies the same condition when the mode changes during
        // cropping.
        m_cropLock->setVisible(on && m_model.cropRatioMode() != 0);
        refreshCropFields();
    });
    connect(&m_model, &ImageEditorModel::adjustmentsChanged, this, [this] {
        m_resetFilter->setEnabled(!m_model.adjustments().isEmpty());
        // The button's toggled signal calls toggleMasterFilterVisibility, so without the blocker
        // this update would return to the model as if the user had clicked.
        QSignalBlocker block(m_master);
        m_master->setChecked(m_model.masterFilterVisibilty());
    });
    // Fills the widgets with the model's present state, since signals sent before the connections
    // above were made did not reach them.
    refreshFields();
    refreshEstimate();
    refreshQuality();
}

// Creates the whole right-hand column and connects each control to the model. It assigns member
// pointers that the refresh methods and the constructor's lambdas use, so it has to run once,
// before any of them. The scroll area takes over the returned panel as its parent.
QWidget *imageEditor::buildControls()
{
    auto *panel = new QWidget(this);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(10, 10, 10, 10);

    auto *tools = new QHBoxLayout;
    m_crop = toolButton(QStringLiteral("crop"), tr("Crop (C)"), panel);
    m_crop->setObjectName(QStringLiteral("editControlSeg"));
    m_crop->setCheckable(true);
    // The symbol is replaced after translation, so the lookup key keeps it and translated texts
    // are adapted too: "Rotate 90° (⌘R)" becomes "Rotate 90° (Ctrl+R)".
    auto *rotate = toolButton(QStringLiteral("repeat"), tr("Rotate 90° (⌘R)").replace(QStringLiteral("⌘"), QStringLiteral("Ctrl+")), panel);
    auto *flipH = toolButton(QStringLiteral("arrows-h"), tr("Flip Horizontally (H)"), panel);
    auto *flipV = toolButton(QStringLiteral("arrows-v"), tr("Flip Vertically (V)"), panel);
    rotate->setObjectName(QStringLiteral("rotateImage"));
    flipH->setObjectName(QStringLiteral("flipHorizontally"));
    flipV->setObjectName(QStringLiteral("flipVertically"));
    tools->addWidget(m_crop);
    tools->addStretch();
    tools->addWidget(rotate);
    tools->addWidget(flipH);
    tools->addWidget(flipV);
    v->addLayout(tools);
    connect(m_crop, &QToolButton::clicked, this, [this] { m_model.toggleCropMode(); });
    connect(rotate, &QToolButton::clicked, this, [this] { m_model.rotateImage(); });
    connect(flipH, &QToolButton::clicked, this, [this] { m_model.flipHorizontally(); });
    connect(flipV, &QToolButton::clicked, this, [this] { m_model.flipVertically(); });

    v->addWidget(title(tr("Dimensions"), panel));
    auto *dims = new QGridLayout;
    m_width = new QLineEdit(panel);
    m_width->setObjectName(QStringLiteral("widthField"));
    m_height = new QLineEdit(panel);
    m_height->setObjectName(QStringLiteral("heightField"));
    m_widthReturn = toolButton(QStringLiteral("level-down"), tr("Resize"), panel);
    m_heightReturn = toolButton(QStringLiteral("level-down"), tr("Resize"), panel);
    m_widthReturn->hide();
    m_heightReturn->hide();
    dims->addWidget(new QLabel(tr("Width:"), panel), 0, 0);
    dims->addWidget(m_width, 0, 1);
    dims->addWidget(m_widthReturn, 0, 2);
    dims->addWidget(new QLabel(tr("Height:"), panel), 1, 0);
    dims->addWidget(m_height, 1, 1);
    dims->addWidget(m_heightReturn, 1, 2);
    v->addLayout(dims);
    // Wires one dimension field. A visible return button marks an edit that is not committed yet,
    // and only the button beside the field typed in last is shown. The bool tells the model which
    // side the text belongs to.
    auto edited = [this](QLineEdit *field, QToolButton *mine, QToolButton *other, bool width) {
        // textEdited fires for typing but not for setText, so when refreshFields rewrites a field
        // the change is not taken for a new edit.
        connect(field, &QLineEdit::textEdited, this, [this, mine, other, width](const QString &text) {
            // While a field is empty, for instance between deleting the old number and typing a
            // new one, the model keeps its last value and the buttons stay as they are.
            if (text.isEmpty())
                return;
            if (width)
                m_model.widthFieldEdited(text);
            else
                m_model.heightFieldEdited(text);
            mine->show();
            other->hide();
        });
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            // editingFinished comes on Return and again on loss of focus. Requiring a visible
            // button means that merely tabbing through the fields commits nothing, and hiding both
            // buttons afterwards keeps the later loss of focus from committing a second time.
            if (!field->text().isEmpty() && (m_widthReturn->isVisible() || m_heightReturn->isVisible()))
                m_model.commitDimensions();
            m_widthReturn->hide();
            m_heightReturn->hide();
        });
        // A tool button does not take focus when clicked, so the field sends no editingFinished
        // and the click has to commit by itself.
        connect(mine, &QToolButton::clicked, this, [this] { m_model.commitDimensions(); });
    };
    edited(m_width, m_widthReturn, m_heightReturn, true);
    edited(m_height, m_heightReturn, m_widthReturn, false);

    m_qualityControls = new QWidget(panel);
    auto *quality = new QHBoxLayout(m_qualityControls);
    quality->setContentsMargins(0, 0, 0, 0);
    m_quality = new QSlider(Qt::Horizontal, m_qualityControls);
    m_quality->setObjectName(QStringLiteral("imgQualitySlider"));
    m_quality->setRange(0, 100);
    m_qualityLabel = new QLabel(m_qualityControls);
    quality->addWidget(new QLabel(tr("Quality:"), m_qualityControls));
    quality->addWidget(m_quality, 1);
    quality->addWidget(m_qualityLabel);
    v->addWidget(m_qualityControls);
    // The label follows each step, but the model hears of a value only when the handle is not
    // held, as with keys or the wheel. Dragging from 80 to 60 updates the label all the way and
    // sends the model a single 60, from the release handler below.
    connect(m_quality, &QSlider::valueChanged, this, [this](int value) {
        m_qualityLabel->setText(qualityText(qualityFromSlider(value)));
        if (!m_quality->isSliderDown())
            m_model.setImageQuality(value);
    });
    connect(m_quality, &QSlider::sliderReleased, this, [this] { m_model.setImageQuality(m_quality->value()); });

    m_sizeLabel = new QLabel(panel);
    m_sizeLabel->setObjectName(QStringLiteral("imgSizeLabel"));
    m_sizeAlert = new alertView(panel);
    m_sizeAlert->setObjectName(QStringLiteral("sizeAlert"));
    m_sizeAlert->label()->hide();
    m_sizeAlert->setFixedHeight(8);
    v->addWidget(m_sizeLabel);
    v->addWidget(m_sizeAlert);

    m_cropControls = new QWidget(panel);
    m_cropControls->setObjectName(QStringLiteral("cropControlContainer"));
    auto *crop = new QGridLayout(m_cropControls);
    crop->setContentsMargins(0, 0, 0, 0);
    crop->addWidget(title(tr("Crop"), m_cropControls), 0, 0, 1, 4);
    m_ratio = new QComboBox(m_cropControls);
    m_ratio->setObjectName(QStringLiteral("cropRatioModeBtn"));
    // Each entry carries a pair of strings, the mode number and the ratio text. Modes 0 and 1 need
    // no text; mode 2 takes its ratio from the second string. The handler below depends on this
    // layout.
    m_ratio->addItem(tr("Unconstrained"), QStringList{QStringLiteral("0"), QString()});
    m_ratio->addItem(tr("Original Ratio"), QStringList{QStringLiteral("1"), QString()});
    for (const char *ratio : {"1:1", "4:3", "3:2", "16:9", "2:1", "3:4", "2:3", "9:16"})
        m_ratio->addItem(QLatin1String(ratio), QStringList{QStringLiteral("2"), QLatin1String(ratio)});
    m_cropLock = new QLabel(m_cropControls);
    m_cropLock->setPixmap(appIcon(QStringLiteral("lock")).pixmap(14, 14));
    m_cropLock->setAccessibleName(tr("Locked ratio"));
    m_cropLock->hide();
    crop->addWidget(new QLabel(tr("Mode:"), m_cropControls), 1, 0);
    crop->addWidget(m_ratio, 1, 1, 1, 2);
    crop->addWidget(m_cropLock, 1, 3);
    auto field = [this](const QString &name) {
        auto *f = new QLineEdit(m_cropControls);
        // The crop fields only display: the frame is changed on the canvas, and refreshCropFields
        // writes the numbers here.
        f->setReadOnly(true);
        f->setObjectName(name);
        return f;
    };
    m_cropX = field(QStringLiteral("cropXField"));
    m_cropY = field(QStringLiteral("cropYField"));
    m_cropW = field(QStringLiteral("cropWidthField"));
    m_cropH = field(QStringLiteral("cropHeightField"));
    crop->addWidget(new QLabel(tr("X:"), m_cropControls), 2, 0);
    crop->addWidget(m_cropX, 2, 1);
    crop->addWidget(new QLabel(tr("Y:"), m_cropControls), 2, 2);
    crop->addWidget(m_cropY, 2, 3);
    crop->addWidget(new QLabel(tr("Width:"), m_cropControls), 3, 0);
    crop->addWidget(m_cropW, 3, 1);
    crop->addWidget(new QLabel(tr("Height:"), m_cropControls), 3, 2);
    crop->addWidget(m_cropH, 3, 3);
    m_cropControls->hide();
    v->addWidget(m_cropControls);
    // activated fires only for a choice by the user. Choosing "16:9" is index 5, whose data is
    // {"2", "16:9"}, so the model receives setRatioMode(2, "16:9").
    connect(m_ratio, &QComboBox::activated, this, [this](int index) {
        const QStringList data = m_ratio->itemData(index).toStringList();
        m_model.setRatioMode(data.value(0).toInt(), data.value(1));
        m_cropLock->setVisible(m_model.cropMode() && m_model.cropRatioMode() != 0);
    });

    v->addWidget(title(tr("Adjustments"), panel));
    m_table = new imageAdjustmentTable(m_model, panel);
    m_table->setMinimumHeight(180);
    v->addWidget(m_table, 1);
    auto *filterButtons = new QHBoxLayout;
    auto *add = toolButton(QStringLiteral("plus"), tr("Add Adjustment"), panel);
    add->setPopupMode(QToolButton::InstantPopup);
    m_filterMenu = new QMenu(add);
    const QList<AdjustmentCatalogueItem> &catalogue = adjustmentCatalogue();
    // The loop index is captured by value and handed to addFilter, so the menu entries must stay
    // in catalogue order, with none skipped.
    for (int i = 0; i < catalogue.size(); ++i)
        m_filterMenu->addAction(catalogue.at(i).title, this, [this, i] { m_model.addFilter(i); });
    add->setMenu(m_filterMenu);
    m_removeFilter = toolButton(QStringLiteral("minus"), tr("Remove Selected Adjustment"), panel);
    m_removeFilter->setObjectName(QStringLiteral("removeFilterBtn"));
    m_removeFilter->setEnabled(false);
    m_resetFilter = new QToolButton(panel);
    m_resetFilter->setText(tr("Reset"));
    m_resetFilter->setToolTip(tr("Removes all image adjustments."));
    m_resetFilter->setObjectName(QStringLiteral("resetFilterBtn"));
    m_resetFilter->setEnabled(false);
    m_master = toolButton(QStringLiteral("eye"), tr("Toggle visibility of all adjustments."), panel);
    m_master->setObjectName(QStringLiteral("masterFilterVisibility"));
    m_master->setCheckable(true);
    // Set before toggled is connected further down, so this starting state is not reported to the
    // model as a user action.
    m_master->setChecked(true);
    filterButtons->addWidget(add);
    filterButtons->addWidget(m_removeFilter);
    filterButtons->addStretch();
    filterButtons->addWidget(m_master);
    filterButtons->addWidget(m_resetFilter);
    v->addLayout(filterButtons);
    // A negative row means no selection. For a selected row the cursor goes straight to the end of
    // its value field, without selecting the text, so that the user can type at once; a cell
    // without such a field leaves the focus alone.
    connect(m_table, &imageAdjustmentTable::selectedRowChanged, this, [this](int row) {
        m_removeFilter->setEnabled(row >= 0);
        if (row < 0)
            return;
        if (QWidget *cell = m_table->cellWidget(row, 0))
            if (auto *f = cell->findChild<QLineEdit *>(QStringLiteral("image-filter-field"))) {
                f->setFocus();
                f->end(false);
            }
    });
    connect(m_removeFilter, &QToolButton::clicked, this, [this] {
        m_model.removeFilter(m_table->currentRow());
        // Stays disabled until the table reports a selected row again, so a second click cannot
        // remove another adjustment by accident.
        m_removeFilter->setEnabled(false);
    });
    connect(m_resetFilter, &QToolButton::clicked, this, [this] { m_model.resetFilter(); });
    connect(m_master, &QToolButton::toggled, this, [this](bool on) { m_model.toggleMasterFilterVisibility(on); });

    auto *name = new QHBoxLayout;
    m_fileName = new QLineEdit(panel);
    m_fileName->setObjectName(QStringLiteral("fileNameField"));
    name->addWidget(new QLabel(tr("File Name:"), panel));
    name->addWidget(m_fileName, 1);
    v->addLayout(name);
    connect(m_fileName, &QLineEdit::textChanged, this, [this](const QString &text) { m_model.setFileName(text); });
    m_multiRes = new QCheckBox(tr("Generate @1x and @2x copies"), panel);
    m_multiRes->setObjectName(QStringLiteral("multiResCheck"));
    m_multiRes->setToolTip(tr("Generate @1x and @2x resolution copies when the image is saved. The @1x image will be "
                              "half the size of the current image."));
    v->addWidget(m_multiRes);
    connect(m_multiRes, &QCheckBox::toggled, this, [this](bool on) { m_model.setMultiRes(on); });
    m_save = new QPushButton(tr("Save Image"), panel);
    m_save->setObjectName(QStringLiteral("saveBtn"));
    m_save->setToolTip(tr("Save Image (Ctrl+S)"));
    v->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] { m_model.processSaveEditedImage(); });
    return panel;
}

// Writes a field only when its text differs. setText moves the cursor to the end, so rewriting the
// same text during typing would throw the cursor out of the middle of a number.
void imageEditor::refreshFields()
{
    if (m_width->text() != m_model.widthText())
        m_width->setText(m_model.widthText());
    if (m_height->text() != m_model.heightText())
        m_height->setText(m_model.heightText());
}

void imageEditor::refreshCropFields()
{
    const QRect fields = m_model.cropFields();
    m_cropX->setText(QString::number(fields.x()));
    m_cropY->setText(QString::number(fields.y()));
    m_cropW->setText(QString::number(fields.width()));
    m_cropH->setText(QString::number(fields.height()));
}

void imageEditor::refreshEstimate()
{
    const SizeEstimate estimate = m_model.estimate();
    m_sizeLabel->setText(estimate.label);
    m_sizeAlert->setType(estimate.badge);
    m_save->setText(estimate.saveTitle);
}

// Blocks the slider because its valueChanged handler would otherwise send the rounded position
// back as a new quality. The blocked handler also sets the label, so that is done here, from the
// unrounded quality.
void imageEditor::refreshQuality()
{
    QSignalBlocker block(m_quality);
    // Rounds instead of truncating: 0.29 * 100 falls just below 29 in double arithmetic and would
    // otherwise put the slider at 28.
    m_quality->setValue(int(std::lround(m_model.quality() * 100)));
    m_qualityLabel->setText(qualityText(m_model.quality()));
}

// The unsaved-changes check runs while crop mode is still as the user left it. Since the call
// below is a toggle, the test is needed: without it, closing outside crop mode would switch the
// mode on.
void imageEditor::windowWillClose()
{
    m_model.checkForUnsavedChanges();
    if (m_model.cropMode())
        m_model.toggleCropMode();
}

// darkInterface is a plain field that triggers nothing when set, so the repaint has to be
// requested here.
void imageEditor::setDarkInterface(bool dark)
{
    m_canvas->darkInterface = dark;
    m_canvas->update();
}

} // namespace zunds
