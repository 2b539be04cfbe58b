// The image editor's adjustment rows.
#include "assets/editor/ui/adjustmenttable.h"

#include "assets/editor/imageeditormodel.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/valuefields.h"

#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// The slider's value when the mouse went down on it, while the button is held.
constexpr const char *kAdjustmentSliderPressValue = "adjustmentPressedValue";
// The row a slider belongs to (rows are made again when the list changes shape).
constexpr const char *kAdjustmentSliderRow = "adjustmentRow";

} // namespace

// The table is a view of the model's adjustment list and keeps no copy of the values. Edits in a
// row go to the model, and its adjustmentsChanged signal leads back to reload, which shows the
// result. The model is held by reference, so it must outlive the table.
imageAdjustmentTable::imageAdjustmentTable(ImageEditorModel &model, QWidget *parent)
    : QTableWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("filterTable"));
    setColumnCount(1);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(58);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    setDragDropOverwriteMode(false);
    setShowGrid(false);
    setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    // With one column and single selection the first item names the row; an empty selection is
    // reported as -1.
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem *> items = selectedItems();
        Q_EMIT selectedRowChanged(items.isEmpty() ? -1 : items.first()->row());
    });
    connect(&m_model, &ImageEditorModel::adjustmentsChanged, this, &imageAdjustmentTable::reload);
    reload();
}

// Brings the rows in line with the model in one of two ways: widgets are kept and refreshed when
// the titles and types match position by position, otherwise all rows are built again.
void imageAdjustmentTable::reload()
{
    const QList<ImageAdjustment> &list = m_model.adjustments();
    const int count = int(list.size());
    // The same rows with new values are updated in place, so a field being
    // typed into stays.
    bool same = rowCount() == count;
    // A missing cell or a differing title or type at any position forces the rebuild. The row
    // numbers held by the kept widgets' connections stay right because a match means no position
    // has changed its kind.
    for (int row = 0; same && row < count; ++row) {
        QWidget *cell = cellWidget(row, 0);
        same = cell && cell->property("entryTitle").toString() == list.at(row).title &&
               cell->property("entryType").toString() == list.at(row).type;
    }
    if (same) {
        for (int row = 0; row < count; ++row) {
            QWidget *cell = cellWidget(row, 0);
            if (auto *visibility = cell->findChild<QToolButton *>(QStringLiteral("visibility"))) {
                // Without the blocker, setChecked would emit toggled, and the row would send the
                // model's own change back to it as a new toggle.
                QSignalBlocker block(visibility);
                visibility->setChecked(list.at(row).on);
                setAppIcon(visibility, list.at(row).on ? QStringLiteral("eye") : QStringLiteral("eye-slash"),
                           tr("Toggle Adjustment Visibility"));
            }
            if (auto *slider = cell->findChild<appSliders *>(QStringLiteral("filterSlider"))) {
                // A slider whose handle is held keeps its own value, so a reload cannot pull the
                // handle from under the mouse. The read-out below is refreshed either way.
                if (!slider->isSliderDown()) {
                    QSignalBlocker block(slider);
                    slider->setDoubleValue(list.at(row).value);
                }
                slider->setSliderLabelValue();
            }
        }
        return;
    }
    // The selection is remembered by row number, not by entry: after a reorder the same position
    // is selected, whichever adjustment is there now. A number past the new end is dropped.
    const int selected = currentRow();
    clearContents();
    setRowCount(count);
    for (int row = 0; row < count; ++row) {
        // The item under the cell widget has no text; it is what the table selects and drags, and
        // mimeData reads the row from it.
        auto *item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        setItem(row, 0, item);
        setCellWidget(row, 0, makeRow(row));
    }
    if (selected >= 0 && selected < count)
        selectRow(selected);
}

// Builds the widgets for one row and connects them with that row number fixed in the lambdas,
// which is why a change in the order of different entries needs new rows.
QWidget *imageAdjustmentTable::makeRow(int row)
{
    const ImageAdjustment entry = m_model.adjustments().at(row);
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("MainCell"));
    // These two properties are what reload compares with the model to decide whether this widget
    // can stay.
    cell->setProperty("entryTitle", entry.title);
    cell->setProperty("entryType", entry.type);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(2);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(entry.title, cell);
    // Presses on the title reach the table, so a row is dragged by it.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *visibility = new QToolButton(cell);
    visibility->setObjectName(QStringLiteral("visibility"));
    visibility->setCheckable(true);
    visibility->setChecked(entry.on);
    setAppIcon(visibility, entry.on ? QStringLiteral("eye") : QStringLiteral("eye-slash"),
               tr("Toggle Adjustment Visibility"));
    visibility->setToolTip(tr("Toggle Adjustment Visibility"));
    top->addWidget(title, 1);
    top->addWidget(visibility);
    layout->addLayout(top);
    // Connected after the button has its first state, so building a row toggles nothing in the
    // model.
    connect(visibility, &QToolButton::toggled, this, [this, row](bool on) { m_model.toggleFilterVisibility(row, on); });
    if (!entry.hasSlider())
        return cell;

    auto *bottom = new QHBoxLayout;
    auto *slider = new appSliders(cell);
    slider->setObjectName(QStringLiteral("filterSlider"));
    slider->filterType = entry.type;
    slider->filterProperty = entry.property;
    slider->setDoubleRange(entry.minimum(), entry.maximum());
    auto *readout = new QLabel(cell);
    readout->setMinimumWidth(32);
    slider->outputLabel = readout;
    auto *field = new appTextFieldSlider(cell);
    field->setObjectName(QStringLiteral("image-filter-field"));
    field->targetSlider = slider;
    field->setFixedWidth(48);
    field->setPlaceholderText(QStringLiteral("%"));
    {
        QSignalBlocker block(slider);
        slider->setDoubleValue(entry.value);
    }
    // valueChanged is not connected yet at this point, so the read-out has to be filled by hand.
    slider->setSliderLabelValue();
    bottom->addWidget(slider, 1);
    bottom->addWidget(readout);
    bottom->addWidget(field);
    layout->addLayout(bottom);

    // A press (on the handle or the track, which moves the handle there
    // first) until its release is one step, rendered on the release; the
    // value as the press found it is noted before the slider handles it.
    slider->setProperty(kAdjustmentSliderRow, row);
    slider->installEventFilter(this);
    connect(slider, &QSlider::sliderReleased, this, [this, slider] { commitSliderPress(slider); });
    // During a press only the read-out follows. The noted press value covers clicks on the track,
    // where isSliderDown can be false: going from 40 to 50 that way returns early here and is
    // committed on release.
    connect(slider, &QSlider::valueChanged, this, [this, row, slider, entry] {
        slider->setSliderLabelValue();
        if (slider->isSliderDown() || slider->property(kAdjustmentSliderPressValue).isValid())
            return;
        // Keys and the wheel change the value without a press: one step each.
        const double previous = m_model.adjustments().value(row).value;
        // The slider has already moved, but the model still holds the old value, which gives the
        // step its starting point.
        m_model.setFilterValue(row, previous, slider->doubleValue(), entry.property);
    });
    // textEdited reports typing only, not setText, so writing the model's answer back into the
    // field does not call this again.
    connect(field, &QLineEdit::textEdited, this, [this, row, field](const QString &text) {
        field->setText(m_model.updateFilterViaInputField(row, text));
    });
    return cell;
}

// Both sliderReleased and eventFilter can end a press. The first call takes the noted value away,
// so a second one finds nothing and one press makes one step.
void imageAdjustmentTable::commitSliderPress(appSliders *slider)
{
    const QVariant before = slider->property(kAdjustmentSliderPressValue);
    if (!before.isValid())
        return;
    // An invalid QVariant removes the dynamic property, which is the state that isValid tests for.
    slider->setProperty(kAdjustmentSliderPressValue, QVariant());
    m_model.setFilterValue(slider->property(kAdjustmentSliderRow).toInt(), before.toDouble(), slider->doubleValue(),
                           slider->filterProperty);
}

// Notes the value at a left press and ends presses that did not hold the handle. It runs before
// the slider sees the event, so on the release of a held handle isSliderDown is still true and the
// commit is left to sliderReleased.
bool imageAdjustmentTable::eventFilter(QObject *watched, QEvent *event)
{
    auto *slider = qobject_cast<appSliders *>(watched);
    if (slider && slider->isEnabled() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        slider->setProperty(kAdjustmentSliderPressValue, slider->doubleValue());
    } else if (slider && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !slider->isSliderDown()) {
        // A press that paged along the track rather than holding the handle:
        // the slider sends no release of its own.
        commitSliderPress(slider);
    }
    return QTableWidget::eventFilter(watched, event);
}

QStringList imageAdjustmentTable::mimeTypes() const
{
    return {QLatin1String(rowMimeType)};
}

// The payload is the row number as decimal text, "3" for row 3, which dropEvent parses again. A
// null result keeps the view from starting a drag.
QMimeData *imageAdjustmentTable::mimeData(const QList<QTableWidgetItem *> &items) const
{
    if (items.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QLatin1String(rowMimeType), QByteArray::number(items.first()->row()));
    return data;
}

// Gives the insertion index, from 0 to rowCount, counted with the dragged row still in place. With
// 58-pixel rows and no scrolling, row 1 spans 58 to 115 with its centre at 86: a drop at 80 gives
// 1, one at 90 gives 2. Below the last row it is rowCount.
int imageAdjustmentTable::dropRow(const QPoint &position) const
{
    const int row = rowAt(position.y());
    if (row < 0)
        return rowCount();
    const QRect rect = visualRect(model()->index(row, 0));
    return position.y() > rect.center().y() ? row + 1 : row;
}

// The source is checked as well as the type, because another table of this class offers the same
// type with row numbers that belong to its own model.
void imageAdjustmentTable::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(rowMimeType)) && event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void imageAdjustmentTable::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(rowMimeType)) && event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void imageAdjustmentTable::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(rowMimeType)) || event->source() != this) {
        event->ignore();
        return;
    }
    // A payload that is not a number moves nothing, though the drop is still accepted.
    bool ok = false;
    const int dragged = event->mimeData()->data(QLatin1String(rowMimeType)).toInt(&ok);
    if (ok)
        m_model.moveFilter(dragged, dropRow(event->position().toPoint()));
    // Reporting a move would make the base view remove the dragged row itself once the drag ends.
    event->setDropAction(Qt::IgnoreAction); // the model reloads the rows itself
    event->accept();
}

} // namespace zunds
