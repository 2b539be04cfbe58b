/*
 * Turns a list of segment descriptions into a row of exclusive, checkable tool buttons, and paints
 * a rounded card and a modal background in the current theme. A new segment list replaces the
 * buttons and their titles, and a shared layout step then places them, as it also does after a
 * title change or a resize. The card keeps a ready style that theme, highlight and selection
 * changes rewrite, so painting only reads it.
 */
#include "controls/ui/settingsviews.h"

#include "controls/controlimages.h"
#include "controls/controltheme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace zunds {

// --- settingsSegControl -------------------------------------------------------

settingsSegControl::settingsSegControl(QWidget *parent) : QWidget(parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &settingsSegControl::segmentSelected);
}

// The shortcut compares data pointers, not contents: an equal list built separately still
// rebuilds. An empty list skips the shortcut, so passing one clears the control.
void settingsSegControl::setSegmentData(const QList<SettingsSegment> &segments)
{
    // The very list (shared data) already held: nothing to rebuild.
    if (!segments.isEmpty() && segments.constData() == m_segmentData.constData())
        return;
    m_segmentData = segments;
    ++m_rebuilds;
    // Deleted buttons leave the group by themselves, so ids can start from 0 again below; the
    // checked state goes with them.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Titles start empty after each rebuild, so they have to be set after the data.
    m_titles = QStringList(m_segmentData.size(), QString());
    for (int i = 0; i < m_segmentData.size(); ++i) {
        const SettingsSegment &data = m_segmentData.at(i);
        auto *button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(true);
        if (data.symbol) {
            // System symbol names come from the icon theme; a name the theme
            // does not know leaves the segment without an image.
            button->setIcon(QIcon::fromTheme(data.name));
            button->setAccessibleDescription(data.name);
        } else {
            const QImage image = controlImage(data.name);
            if (!image.isNull())
                button->setIcon(QIcon(QPixmap::fromImage(image)));
        }
        if (!data.value.isEmpty())
            button->setToolTip(data.value);
        // The id is the list position, which lets idClicked and checkedId serve directly as
        // segment indexes.
        m_group->addButton(button, i);
        m_buttons.append(button);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
    }
    layoutSegments();
}

void settingsSegControl::setSegmentTitle(int index, const QString &title)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    layoutSegments();
}

// Checking a button from code does not emit idClicked, so segmentSelected stays silent here.
void settingsSegControl::setSelectItem(const QString &value)
{
    if (m_segmentData.isEmpty())
        return;
    const std::optional<int> index = settingsSegmentIndexForValue(m_segmentData, value, segmentCount());
    if (index)
        m_buttons.at(*index)->setChecked(true);
}

int settingsSegControl::segmentCount() const
{
    return int(m_buttons.size());
}

// Gives -1 while no segment is checked.
int settingsSegControl::selectedSegment() const
{
    return m_group->checkedId();
}

// An index out of range gives nullptr.
QToolButton *settingsSegControl::segment(int index) const
{
    return m_buttons.value(index);
}

void settingsSegControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSegments();
}

void settingsSegControl::layoutSegments()
{
    const std::optional<int> width = settingsSegmentWidth(geometry().width(), segmentCount());
    if (!width)
        return;
    const int w = std::max(0, *width);
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *button = m_buttons.at(i);
        // The extra 1 leaves a one-pixel gap: with w = 49 the buttons start at 0, 50 and 100.
        button->setGeometry(i * (w + 1), 0, w, height());
        const QString title = m_titles.value(i);
        // Eliding starts from the stored title, so a wider control gets the full text back. With w
        // = 49 the text may take 41 pixels.
        if (!title.isEmpty())
            button->setText(w > 0 ? button->fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, w - 8)) : title);
    }
}

// --- settingsCollectionViewCard -------------------------------------------------

settingsCollectionViewCard::settingsCollectionViewCard(QWidget *parent) : QWidget(parent)
{
    setTheme();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this,
            &settingsCollectionViewCard::setTheme);
}

void settingsCollectionViewCard::setTheme()
{
    m_style = settingsCardTheme(appDarkMode(), m_highlight);
    update();
}

void settingsCollectionViewCard::setHighlight(bool highlight)
{
    m_highlight = highlight;
    setTheme();
}

void settingsCollectionViewCard::setSelected(bool selected)
{
    m_selected = selected;
    // Only the border values are taken over; the background chosen by setTheme stays.
    const SettingsCardStyle border =
        settingsCardSelection(selected, appDarkMode(), palette().color(QPalette::Highlight));
    m_style.border = border.border;
    m_style.borderWidth = border.borderWidth;
    update();
}

void settingsCollectionViewCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so half its width is kept free: a border of 2 insets the
    // box by 1 and stays inside the widget.
    const double inset = m_style.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(m_style.background);
    painter.setPen(QPen(m_style.border, m_style.borderWidth));
    painter.drawRoundedRect(box, 10, 10);
}

// --- settingsModalBG ----------------------------------------------------------

void settingsModalBG::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), settingsModalBackground(appDarkMode()));
}

} // namespace zunds
