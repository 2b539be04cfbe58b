/*
 * Draws and drives the chooser of the active breakpoint, along with a rounded backdrop and a row
 * of equal segments. In the chooser, setBreakpoint() turns a number into a title, and
 * setStringValue() derives the text, the icon's position and its picture from that title. A pick
 * in the drop-down list goes through selectBreakPoint(), which updates the field and then calls
 * the handler. Rows count from 0 and breakpoints from 1, so row 2 is breakpoint 3.
 */
#include "classes/ui/breakpointselector.h"

#include "classes/breakpointchooser.h"
#include "classes/classnames.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// The breakpoints' pictures among the program's images, LG first.
const char *const kBreakpointImages[] = {"visibility-desktop", "visibility-tablet", "visibility-mobile",
                                         "visibility-mobile-small"};

// A template picture in one colour.
QPixmap tintedImage(const char *name, const QColor &colour, int side)
{
    const QImage image = controlImage(QString::fromLatin1(name));
    if (image.isNull())
        return {};
    // Painted at twice the size for sharp display: a side of 22 gives 44 by 44 pixels, shown as 22
    // by 22 points.
    QPixmap out(side * 2, side * 2);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(out.rect(), image);
    // SourceIn keeps the alpha already painted and replaces the colour, so the fill lands only
    // where the picture has pixels.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), colour);
    p.end();
    // Set after painting. With the ratio set earlier the painter would scale by 2, and out.rect()
    // would reach far beyond the pixmap.
    out.setDevicePixelRatio(2);
    return out;
}

QColor secondaryLabelColour(const QWidget *w)
{
    QColor c = w->palette().color(QPalette::WindowText);
    c.setAlphaF(0.55);
    return c;
}

// A row of the breakpoint list: icon, title and shortcut on a faint rounded
// background, coloured for the appearance and the row's selection.
class BreakpointOptionRow : public QWidget
{
public:
    BreakpointOptionRow(int row, const BreakpointOption &option, QWidget *parent) : QWidget(parent), m_row(row)
    {
        setObjectName(QStringLiteral("MainCell"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 2, 6, 2);
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("imageView"));
        m_icon->setFixedSize(22, 22);
        m_title = new QLabel(option.title, this);
        m_title->setObjectName(QStringLiteral("textField"));
        m_shortcut = new QLabel(option.shortcut, this);
        m_shortcut->setObjectName(QStringLiteral("shortcutLabel"));
        layout->addWidget(m_icon);
        layout->addWidget(m_title, 1);
        layout->addWidget(m_shortcut);
    }

    void setTheme(bool selected)
    {
        const bool dark = appDarkMode();
        const QColor label = palette().color(QPalette::WindowText), white(Qt::white);
        QColor title, shortcut, tint;
        // In light mode all three parts turn white on selection. In dark mode the title keeps the
        // label colour and only the shortcut and the icon change.
        if (!dark) {
            title = selected ? white : QColor::fromRgbF(0.208f, 0.208f, 0.208f);
            shortcut = selected ? white : secondaryLabelColour(this);
            tint = selected ? white : label;
        } else {
            title = label;
            shortcut = selected ? white : secondaryLabelColour(this);
            tint = selected ? white : secondaryLabelColour(this);
        }
        auto colour = [](QLabel *l, const QColor &c) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        };
        colour(m_title, title);
        colour(m_shortcut, shortcut);
        // The colour is baked into the pixmap, so the icon is made anew at each change. m_row
        // indexes the four pictures and must stay within 0 to 3.
        m_icon->setPixmap(tintedImage(kBreakpointImages[m_row], tint, 22));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(appDarkMode() ? QColor::fromRgbF(1, 1, 1, 0.04f) : QColor::fromRgbF(0, 0, 0, 0.05f));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    int m_row;
    QLabel *m_icon = nullptr, *m_title = nullptr, *m_shortcut = nullptr;
};

} // namespace

BreakpointSelector::BreakpointSelector(QWidget *parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("breakpointSelector"));
    setFlat(true);
    QFont f = font();
    // One point smaller than the inherited font but at least 8: 13 becomes 12, and 8 stays 8. A
    // font sized in pixels reports -1 and also gets 8.
    f.setPointSize(qMax(8, f.pointSize() - 1));
    f.setWeight(QFont::DemiBold);
    setFont(f);
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("breakpointOptionsViewController"));
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(4, 4, 4, 4);
    m_list = new QListWidget(m_popup);
    m_list->setObjectName(QStringLiteral("breakpointTable"));
    const QList<BreakpointOption> &options = breakpointOptions();
    // The list position doubles as the picture index and, plus one, as the breakpoint number, so
    // the options must stay in that order.
    for (int i = 0; i < options.size(); ++i) {
        auto *item = new QListWidgetItem(m_list);
        item->setSizeHint(QSize(220, 30));
        m_list->setItemWidget(item, new BreakpointOptionRow(i, options.at(i), m_list));
    }
    // Four rows of 30 plus 6 to spare make 126.
    m_list->setFixedHeight(4 * 30 + 6);
    layout->addWidget(m_list);
    setMinimumHeight(28);
    // Bound to clicks, not to selection changes, because toggleOptions() selects a row itself and
    // that must not count as a pick.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { selectBreakPoint(m_list->row(item)); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &BreakpointSelector::setRowThemes);
    connect(this, &QPushButton::clicked, this, &BreakpointSelector::toggleOptions);
    // The rows and the field recolour with the appearance.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, [this] {
        setRowThemes();
        update();
    });
    setBreakpoint(1);
    setRowThemes();
}

void BreakpointSelector::setRowThemes()
{
    // The static cast holds because the constructor puts nothing but BreakpointOptionRow widgets
    // into the list.
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *row = static_cast<BreakpointOptionRow *>(m_list->itemWidget(m_list->item(i))))
            row->setTheme(m_list->item(i)->isSelected());
}

QRect BreakpointSelector::textRect() const
{
    const int inset = breakpointLabelInset(text());
    // Only the left edge moves, so the title is centred in the space after the inset. An inset of
    // 40 in a field 120 wide leaves 80 for the text.
    return rect().adjusted(inset, 0, 0, 0);
}

void BreakpointSelector::paintEvent(QPaintEvent *)
{
    // Paints the whole field itself without calling the base class, so no button frame appears.
    QPainter p(this);
    const bool dark = appDarkMode();
    // Two hairlines over the whole height, at both edges.
    const QColor line = dark ? QColor::fromRgbF(1, 1, 1, 0.2f) : QColor::fromRgbF(0, 0, 0, 0.1f);
    p.fillRect(QRectF(0, 0, 0.5, height()), line);
    p.fillRect(QRectF(width() - 1, 0, 0.5, height()), line);
    const QColor label = palette().color(QPalette::ButtonText);
    const QPixmap icon = tintedImage(kBreakpointImages[qBound(0, m_row, 3)], label, 22);
    if (!icon.isNull())
        p.drawPixmap(iconRect(), icon);
    p.setPen(label);
    p.setFont(font());
    p.drawText(textRect(), Qt::AlignCenter, text());
}

void BreakpointSelector::setBreakpoint(int breakpoint)
{
    // Out-of-range numbers are clamped, so 0 becomes 1 and 7 becomes 4. The handler is not called,
    // so syncing the field from outside does not report a change back.
    setStringValue(breakpointChooserTitle(qBound(1, breakpoint, 4)));
}

void BreakpointSelector::setStringValue(const QString &text)
{
    setText(text);
    m_iconX = breakpointIconX(text);
    // A title that matches no row still changes the text, but the icon keeps the last known
    // picture.
    if (const int row = breakpointRowForTitle(text); row >= 0)
        m_row = row;
    update();
}

bool BreakpointSelector::optionsShown() const
{
    return m_popup->isVisible();
}

void BreakpointSelector::toggleOptions()
{
    if (m_popup->isVisible()) {
        m_popup->hide();
        return;
    }
    // The current row is selected before the popup shows, and the selection change recolours the
    // rows.
    const int row = breakpointRowForTitle(text());
    if (row >= 0)
        m_list->setCurrentRow(row);
    // The popup is a window of its own, so it is placed in global coordinates, just below the
    // field.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
}

void BreakpointSelector::selectBreakPoint(int row)
{
    // The list closes first, even for a row outside 0 to 3, which then changes nothing. The field
    // is updated before the handler runs, and picking the current breakpoint again calls the
    // handler too.
    m_popup->hide();
    if (row < 0 || row > 3)
        return;
    setBreakpoint(row + 1);
    if (m_handler)
        m_handler(row + 1);
}

BreakpointSegControl::BreakpointSegControl(const QStringList &titles, QWidget *parent) : QWidget(parent)
{
    m_group = new QButtonGroup(this);
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setText(titles[i]);
        button->setCheckable(true);
        // The position serves as the button's id, and a button group is exclusive by default, so
        // one segment is checked at a time.
        m_group->addButton(button, i);
    }
    setMinimumHeight(24);
}

void BreakpointSegControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QList<QAbstractButton *> buttons = m_group->buttons();
    // Qt draws segments without a shared border, so the narrower variant fits.
    const int w = breakpointSegmentWidth(width(), int(buttons.size()), false);
    // No layout is involved, so segments are placed by hand: with a width of 90 they start at 0,
    // 90, 180.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(i * w, 0, w, height());
}

BreakpointControlView::BreakpointControlView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("breakpointControlView"));
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void BreakpointControlView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = appDarkMode();
    const QRectF bounds(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, 4, 4);
    p.fillPath(shape, dark ? QColor::fromRgbF(1, 1, 1, 0.3f) : QColor(Qt::white));
    if (!dark) {
        p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.1f), 1));
        p.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the inset of 0.5 keeps the whole border inside
        // the widget.
        p.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    // The inner highlight: the shape's top edge, half a point down.
    p.setClipPath(shape);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.16f), 0.5));
    // Starts and ends 4 in, past the rounded corners. The pen of 0.5 around y 0.75 covers 0.5 to
    // 1.
    p.drawLine(QPointF(bounds.left() + 4, 0.75), QPointF(bounds.right() - 4, 0.75));
}

} // namespace zunds
