// The image editor's adjustment list and crop mode, each change an undo step
// where the editor's rules say so.
#include "assets/editor/imageeditormodel.h"

namespace zunds {

// --- adjustments ---

void ImageEditorModel::setAdjustments(const QList<ImageAdjustment> &list)
{
    // The row edits below, with their undo and redo, come through here. The whole list is
    // replaced, listeners are told, and then a render is queued with the new list.
    m_adjustments = list;
    Q_EMIT adjustmentsChanged();
    applyFilters();
}

void ImageEditorModel::applyFilters()
{
    // Without an image the list still changes and is announced, but there is nothing to render.
    if (hasImage())
        startRender(RenderKind::Adjustments);
}

void ImageEditorModel::addFilter(int catalogueIndex)
{
    const QList<AdjustmentCatalogueItem> &catalogue = adjustmentCatalogue();
    if (catalogueIndex < 0 || catalogueIndex >= catalogue.size())
        return;
    // The entry is built once and captured by value, so redo puts back this same entry and does
    // not consult the catalogue again.
    const ImageAdjustment entry = makeAdjustment(catalogue.at(catalogueIndex));
    const int index = int(m_adjustments.size());
    auto insert = [this, entry, index] {
        QList<ImageAdjustment> list = m_adjustments;
        // The position is clamped because the list may be shorter when redo runs, and
        // QList::insert needs an index no greater than the size. With index 3 and one entry left,
        // the filter goes in at 1.
        list.insert(std::min<qsizetype>(index, list.size()), entry);
        setAdjustments(list);
    };
    auto remove = [this, index] {
        QList<ImageAdjustment> list = m_adjustments;
        if (index < list.size())
            list.removeAt(index);
        setAdjustments(list);
    };
    // The step runs before it is pushed, because EditorCommand skips the redo that comes with the
    // push.
    insert();
    pushStep(tr("Add Filter"), insert, remove);
}

void ImageEditorModel::removeFilter(int row)
{
    if (row < 0 || row >= m_adjustments.size())
        return;
    // Copied before the removal, so undo brings the row back with its value and its on state.
    const ImageAdjustment entry = m_adjustments.at(row);
    auto remove = [this, row] {
        QList<ImageAdjustment> list = m_adjustments;
        if (row < list.size())
            list.removeAt(row);
        setAdjustments(list);
    };
    auto insert = [this, entry, row] {
        QList<ImageAdjustment> list = m_adjustments;
        list.insert(std::min<qsizetype>(row, list.size()), entry);
        setAdjustments(list);
    };
    remove();
    pushStep(tr("Remove Filter"), remove, insert);
}

void ImageEditorModel::resetFilter()
{
    // An empty list leaves nothing to clear, so no step is recorded.
    if (m_adjustments.isEmpty())
        return;
    const QList<ImageAdjustment> entries = m_adjustments;
    auto clear = [this] { setAdjustments({}); };
    auto restore = [this, entries] { setAdjustments(entries); };
    clear();
    pushStep(tr("Reset Filter"), clear, restore);
}

void ImageEditorModel::toggleFilterVisibility(int row, bool on)
{
    if (row < 0 || row >= m_adjustments.size())
        return;
    // The row is checked again on every undo and redo, since the list may have become shorter
    // after the step was recorded.
    auto set = [this, row](bool state) {
        if (row >= m_adjustments.size())
            return;
        QList<ImageAdjustment> list = m_adjustments;
        list[row].on = state;
        setAdjustments(list);
    };
    set(on);
    // Undo sets the opposite of `on` and not a remembered state, so the step reverses correctly
    // when `on` was a real change for the row.
    pushStep(tr("Toggle Adjustment Visibility"), [set, on] { set(on); }, [set, on] { set(!on); });
}

void ImageEditorModel::toggleMasterFilterVisibility(bool on)
{
    // The master switch leaves the rows and their own on states alone and records no undo step.
    m_masterOn = on;
    Q_EMIT adjustmentsChanged();
    applyFilters();
}

void ImageEditorModel::setFilterValue(int row, double before, double value, const QString &sliderIdentifier)
{
    if (row < 0 || row >= m_adjustments.size())
        return;
    auto set = [this, row](double v) {
        if (row >= m_adjustments.size())
            return;
        QList<ImageAdjustment> list = m_adjustments;
        list[row].value = v;
        setAdjustments(list);
    };
    set(value);
    // Undo goes back to `before` as the caller gave it, not to the value the row held when this
    // was called. The slider's identifier becomes the step's text.
    pushStep(sliderIdentifier, [set, value] { set(value); }, [set, before] { set(before); });
}

QString ImageEditorModel::updateFilterViaInputField(int row, const QString &text)
{
    if (row < 0 || row >= m_adjustments.size())
        return text;
    const AdjustmentPercentage result = adjustmentValueFromPercentage(m_adjustments.at(row), text);
    QList<ImageAdjustment> list = m_adjustments;
    list[row].value = result.value;
    setAdjustments(list);
    return result.fieldText;
}

void ImageEditorModel::moveFilter(int dragRow, int targetRow)
{
    const int count = int(m_adjustments.size());
    // Taking the dragged row out shifts the rows below it up by one. Row 0 dropped above row 3
    // therefore ends at 2, while row 3 dropped above row 1 ends at 1.
    const int to = dragRow < targetRow ? targetRow - 1 : targetRow;
    // Dropping row 1 above itself or above row 2 gives 1 both times: nothing moves and no step is
    // recorded. A target equal to the count is valid for a downward drag and means the end.
    if (dragRow < 0 || dragRow >= count || to < 0 || to >= count || to == dragRow)
        return;
    auto move = [this](int from, int into) {
        if (from >= m_adjustments.size() || into >= m_adjustments.size())
            return;
        QList<ImageAdjustment> list = m_adjustments;
        list.move(from, into);
        setAdjustments(list);
    };
    move(dragRow, to);
    pushStep(tr("Filter Ordering"), [move, dragRow, to] { move(dragRow, to); },
             [move, dragRow, to] { move(to, dragRow); });
}

// --- crop ---

void ImageEditorModel::setViewBounds(const QSizeF &bounds)
{
    // Written as "not greater than zero" so that a NaN side is refused along with zero and
    // negative ones.
    if (bounds == m_bounds || !(bounds.width() > 0) || !(bounds.height() > 0))
        return;
    // Kept even without an image, because the next load computes its frame from these bounds.
    m_bounds = bounds;
    if (!hasImage())
        return;
    const QRectF frame = frameFor(m_workingSize);
    // This has to run while m_frame still holds the old frame. A crop of the whole picture takes
    // the new frame exactly, so later comparisons with the frame still match.
    m_crop = m_crop == m_frame ? frame : scaleCropRect(m_crop, m_frame, frame);
    m_frame = frame;
    Q_EMIT cropChanged();
}

void ImageEditorModel::setCropAndFrame(const QRectF &crop, const QRectF &frame)
{
    // A crop recorded against another frame (the window was resized since)
    // is refitted to the current one.
    m_crop = frame == m_frame ? crop : scaleCropRect(crop, frame, m_frame);
    m_edited = true;
    Q_EMIT cropChanged();
}

void ImageEditorModel::toggleCropMode()
{
    if (!m_cropMode) {
        // Taken on entry from the width field and the crop of that moment. Both change before crop
        // mode ends, and the output size is then computed with this kept scale.
        m_cropScale = cropScaleFactor(m_workingSize.width(), m_frame, m_crop, m_widthText.toDouble());
        m_cropMode = true;
        m_shown = m_working;
        Q_EMIT cropModeChanged(true);
        Q_EMIT shownImageChanged();
        Q_EMIT statusMarker(tr("Crop Mode"));
        return;
    }
    m_cropMode = false;
    Q_EMIT cropModeChanged(false);
    if (!hasImage())
        return;
    // The output size is known before the render: the crop in source pixels
    // at the scale that held when crop mode was entered.
    const QSize output = croppedOutputSize(cropPixelRect(m_crop, m_frame, m_workingSize, m_scale), m_cropScale);
    // This also resets the stored proportions, so typing into a field afterwards follows the
    // cropped shape.
    setFields(output.width(), output.height());
    startRender(RenderKind::Crop);
}

void ImageEditorModel::setRatioMode(int mode, const QString &ratio)
{
    m_ratioMode = mode;
    // The crop changes at once, without an undo step or a render. A nonzero mode is also passed on
    // to every later handle drag.
    m_crop = cropForRatio(mode, ratio, m_crop, m_frame);
    m_edited = true;
    Q_EMIT cropChanged();
}

void ImageEditorModel::beginCropDrag()
{
    m_dragStart = m_crop;
    // The frame is kept with the crop, so that undo can refit the old crop if the view has been
    // resized since.
    m_dragStartFrame = m_frame;
    m_edited = true;
}

void ImageEditorModel::dragCropHandle(CropHandle handle, const QPointF &pointer, const QPointF &pressOffset,
                                      const QSizeF &handleSize)
{
    // The qualifier is needed: inside this method the plain name finds the member, not the free
    // function.
    m_crop = zunds::dragCropHandle(handle, m_crop, m_frame, pointer, pressOffset, handleSize, m_ratioMode != 0);
    Q_EMIT cropChanged();
}

void ImageEditorModel::endCropDrag()
{
    // Copied into locals for the lambdas, because the next drag overwrites the members. The drag
    // has already changed m_crop, so nothing is applied here.
    const QRectF before = m_dragStart, beforeFrame = m_dragStartFrame;
    const QRectF after = m_crop, afterFrame = m_frame;
    pushStep(tr("Edit Crop Mask"), [this, after, afterFrame] { setCropAndFrame(after, afterFrame); },
             [this, before, beforeFrame] { setCropAndFrame(before, beforeFrame); });
}

void ImageEditorModel::setCropModeRect(const QRectF &rect)
{
    m_crop = rect.intersected(m_frame);
    Q_EMIT cropChanged();
}

QRect ImageEditorModel::cropFields() const
{
    return cropFieldValues(m_crop, m_frame, QSizeF(m_workingSize), m_scale);
}

} // namespace zunds
