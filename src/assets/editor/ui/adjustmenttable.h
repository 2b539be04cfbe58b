#pragma once

#include <QTableWidget>

namespace zunds {

class ImageEditorModel;
class appSliders;

// The image editor's adjustments: one row per entry with its title, a slider
// with its read-out, a percentage field and a visibility button. Rows are
// dragged into another order; the drag carries the row number under the
// private type "imgFilterTableDataType".
class imageAdjustmentTable : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr const char *rowMimeType = "imgFilterTableDataType";

    explicit imageAdjustmentTable(ImageEditorModel &model, QWidget *parent = nullptr);
    void reload();

Q_SIGNALS:
    void selectedRowChanged(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *makeRow(int row);
    // The step of a press on a row's slider, from the value the press found
    // to the one it left; the preview renders then.
    void commitSliderPress(appSliders *slider);
    int dropRow(const QPoint &position) const;

    ImageEditorModel &m_model;
};

} // namespace zunds
