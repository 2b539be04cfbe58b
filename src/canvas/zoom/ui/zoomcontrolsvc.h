#pragma once

#include "canvas/zoom/zoomcontrols.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace zunds {

// The list of zoom commands the zoom button opens in its popover: five rows
// (title and the key that also runs it); choosing one runs it on the
// canvas and closes the popover.
class zoomControlsVC : public QWidget
{
    Q_OBJECT
public:
    explicit zoomControlsVC(QWidget *parent = nullptr);

    // The key text of a main-menu command ("" when it has none).
    std::function<QString(const QString &command)> shortcutText;
    // Runs a command on the document window.
    std::function<void(ZoomCommand command)> runCommand;
    // The popover showing the list (closed after a choice).
    QPointer<QWidget> popover;

    int numberOfRowsInTableView() const { return int(zoomOptions().size()); }
    QWidget *rowView(int row) const { return m_rows.value(row); }
    // A row was chosen: rows 0 to 4 run their command; any row closes the list.
    void selectOption(int row);
    // Refreshes the shortcut texts (the menu may have changed).
    void reloadData();

private:
    QList<QWidget *> m_rows;
};

} // namespace zunds
