/*
 * Builds the popover's list from zoomOptions(), one clickable row per option and in the same
 * order, so a row number indexes both lists. A click reaches selectOption(), which hands the
 * option's command to runCommand and then hides the popover. The key texts start empty:
 * reloadData() fills them, so it has to be called once shortcutText is set.
 */
#include "canvas/zoom/ui/zoomcontrolsvc.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zunds {

namespace {

// One row: the title at the left, the key at the right, on a faint
// rounded background.
class ZoomOptionRow : public QAbstractButton
{
public:
    explicit ZoomOptionRow(const QString &title, QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(26);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 0, 10, 0);
        // Plain labels ignore mouse presses, so a click on the text still reaches the button
        // underneath.
        m_title = new QLabel(title, this);
        m_shortcut = new QLabel(this);
        m_shortcut->setObjectName(QStringLiteral("shortcutLabel"));
        m_shortcut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(m_title, 1);
        layout->addWidget(m_shortcut);
        // The title lives in a label and the button's own text stays empty, so assistive tools
        // need the name set here.
        setAccessibleName(title);
    }
    void setShortcut(const QString &text) { m_shortcut->setText(text); }
    QString shortcut() const { return m_shortcut->text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Taken from the palette on each paint, so a change of appearance needs no extra state.
        const bool dark = palette().color(QPalette::Window).lightness() < 128;
        QColor fill = dark ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 10);
        // Hovering raises the alpha from 10 to 30.
        if (underMouse())
            fill.setAlpha(fill.alpha() * 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        // paintEvent() reads underMouse(), so entering and leaving must each ask for a repaint.
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    QLabel *m_title = nullptr;
    QLabel *m_shortcut = nullptr;
};

} // namespace

zoomControlsVC::zoomControlsVC(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zoomControlsVC"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    const QList<ZoomOption> &options = zoomOptions();
    for (int row = 0; row < options.size(); ++row) {
        auto *view = new ZoomOptionRow(tr(options.at(row).title.toUtf8().constData()), this);
        connect(view, &QAbstractButton::clicked, this, [this, row] { selectOption(row); });
        layout->addWidget(view);
        m_rows.append(view);
    }
    // Five rows of 26 with their spacing, and 12 for the margins.
    setFixedSize(200, (26 + 2) * 5 + 12);
}

void zoomControlsVC::reloadData()
{
    const QList<ZoomOption> &options = zoomOptions();
    for (int row = 0; row < m_rows.size(); ++row) {
        const QString command = options.at(row).menuCommand;
        // An unset hook or an option without a menu command, such as "Zoom to Fit", clears the
        // text.
        static_cast<ZoomOptionRow *>(m_rows.at(row))
            ->setShortcut(shortcutText && !command.isEmpty() ? shortcutText(command) : QString());
    }
}

void zoomControlsVC::selectOption(int row)
{
    const QList<ZoomOption> &options = zoomOptions();
    // A row out of range runs nothing, yet the popover still closes.
    if (row >= 0 && row < options.size() && runCommand)
        runCommand(options.at(row).command);
    if (popover)
        popover->hide();
}

} // namespace zunds
