/*
 * Push buttons that open a window or menu of their own (zoom controls, site themes, fonts,
 * browsers), plus a section toggle and a pop-up button that lights up its label. The content comes
 * from functions kept in file-wide variables and set through static setters, so these belong
 * before the first opening. Popovers and font pickers are built on first use, held through
 * QPointer and shown again later, while the browser menu is built anew for each click. Font
 * choices go out through a delegate, browser choices and section toggles through signals.
 */
#include "controls/ui/popoverbuttons.h"

#include "controls/controlcolours.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/ui/labels.h"
#include "controls/ui/searchfields.h"
#include "platform/preferences.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zunds {

namespace {

// Shared by all buttons of a class and empty until set; the callers test them first, because
// calling an empty std::function throws.
std::function<QWidget *(QWidget *)> g_zoomFactory;
std::function<QWidget *(themeSelectorBtn *, int *)> g_themeFactory;
std::function<QWidget *(fontSelectionButton *)> g_pickerFactory;
std::function<QList<InstalledBrowser>()> g_browserProvider;
// One flag for all font buttons: a picker is open.
bool g_fontMenuOpen = false;

// A transient popup window holding `content`, shown below `anchor`.
QWidget *makePopover(QWidget *anchor, QWidget *content)
{
    // The anchor owns the popover, so it is deleted with the button; Qt::Popup still makes it a
    // window of its own that closes on a click outside.
    auto *popover = new QWidget(anchor, Qt::Popup);
    auto *layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    // Content may be null: both buttons create the popover first and add the factory's widget to
    // its layout afterwards.
    if (content)
        layout->addWidget(content);
    return popover;
}

void showBelow(QWidget *popover, QWidget *anchor)
{
    popover->adjustSize();
    popover->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popover->show();
}

} // namespace

QPoint popoverPositionOnScreen(const QWidget *anchor, QPoint at, QSize size)
{
    if (!anchor)
        return at;
    // The middle of the anchor decides when it straddles two screens. screenAt gives null for a
    // point on no screen, hence the fallback to the widget's own screen.
    const QScreen *where = QGuiApplication::screenAt(anchor->mapToGlobal(anchor->rect().center()));
    if (!where)
        where = anchor->screen();
    if (!where)
        return at;
    const QRect room = where->availableGeometry();
    // QRect::right() is the last pixel inside, so the + 1 gives the true edge: in a room from 0 to
    // 1919, a popover 300 wide wanted at 1800 moves to 1620. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp does not allow; a popover wider than the
    // room starts at its left edge.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    return at;
}

// --- zoomBtn --------------------------------------------------------------------

zoomBtn::zoomBtn(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &zoomBtn::openPopover);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void zoomBtn::setContentFactory(std::function<QWidget *(QWidget *popover)> factory)
{
    g_zoomFactory = std::move(factory);
}

void zoomBtn::openPopover()
{
    // The factory runs only when there is no popover yet, so one set later does not change a
    // popover that already exists. Without a factory the popover opens empty.
    if (!m_popover) {
        m_popover = makePopover(this, nullptr);
        if (g_zoomFactory)
            m_popover->layout()->addWidget(g_zoomFactory(m_popover));
    }
    showBelow(m_popover, this);
}

void zoomBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = appDarkMode();
    // Dark mode shows a translucent fill without outline, light mode an outline without fill.
    p.setPen(QPen(dark ? QColor(Qt::transparent) : greyColour(0, 0.15), 0.5));
    p.setBrush(dark ? greyColour(1, 0.15) : QColor(Qt::transparent));
    // The inset is half of the 0.5 pen, which keeps the whole stroke inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
    // The title keeps 3 points on the left and 10 fewer in width.
    p.setPen(systemLabelColour(dark));
    p.drawText(rect().adjusted(3, 0, -7, 0), Qt::AlignCenter, text());
}

// --- themeSelectorBtn -------------------------------------------------------------

themeSelectorBtn::themeSelectorBtn(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    connect(this, &QPushButton::clicked, this, &themeSelectorBtn::showThemeSelectorPopover);
}

void themeSelectorBtn::setContentFactory(std::function<QWidget *(themeSelectorBtn *, int *)> factory)
{
    g_themeFactory = std::move(factory);
}

double themeSelectorBtn::titleWidth(double buttonWidth)
{
    // A button 200 wide leaves 166 for the title; one narrower than 34 gives 0 instead of a
    // negative width.
    return std::max(0.0, buttonWidth - 34);
}

void themeSelectorBtn::showThemeSelectorPopover()
{
    // The same call closes an open popover, so the button works as a toggle.
    if (m_popover && m_popover->isVisible()) {
        m_popover->close();
        return;
    }
    int themes = 0;
    if (!m_popover) {
        m_popover = makePopover(this, nullptr);
        if (g_themeFactory)
            m_popover->layout()->addWidget(g_themeFactory(this, &themes));
        // The factory reports the count only while building. It is stored on the popover because
        // later openings start with themes at 0 and read it back from here.
        m_popover->setProperty("themeCount", themes);
    }
    themes = m_popover->property("themeCount").toInt();
    showBelow(m_popover, this);
    // This has to follow showBelow, whose adjustSize would replace the height. Three themes give 3
    // * 34 + 8 = 110.
    m_popover->resize(m_popover->width(), themes * 34 + 8);
}

void themeSelectorBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = systemLabelColour(appDarkMode());
    p.setPen(ink);
    // The text starts 6 points in and gives up the same 6 in width, so in a button 200 wide it
    // runs from 6 to 166.
    const QRectF title(6, 0, titleWidth(width()) - 6, height());
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, int(title.width())));
    // The chevron: 12 × 12, 4 points inside the trailing edge.
    p.setPen(QPen(systemSecondaryLabelColour(appDarkMode()), 1.5));
    // The centre of the 12-point box: its trailing inset of 4 plus half its width, so x is 190 in
    // a button 200 wide. The two strokes below mirror each other around cy, one pointing up and
    // one down.
    const double cx = width() - 4 - 6, cy = height() / 2.0;
    p.drawPolyline(QPolygonF{{cx - 3, cy - 1.5}, {cx, cy - 4.5}, {cx + 3, cy - 1.5}});
    p.drawPolyline(QPolygonF{{cx - 3, cy + 1.5}, {cx, cy + 4.5}, {cx + 3, cy + 1.5}});
}

// --- fontSelectionButton -------------------------------------------------------------

void fontSelectionButton::setControlLabel(appLabel *label)
{
    m_controlLabel = label;
}

fontSelectionButton::fontSelectionButton(QWidget *parent, bool useClearBtn)
    : QPushButton(parent), m_useClearBtn(useClearBtn)
{
    connect(this, &QPushButton::clicked, this, &fontSelectionButton::showFontMenu);
    // Does nothing when useClearBtn is false; m_clearBtn then stays null, which the other methods
    // test for.
    addClearBtn();
}

void fontSelectionButton::setPickerFactory(std::function<QWidget *(fontSelectionButton *)> factory)
{
    g_pickerFactory = std::move(factory);
}

bool fontSelectionButton::fontMenuOpen()
{
    return g_fontMenuOpen;
}

void fontSelectionButton::addClearBtn()
{
    if (!m_useClearBtn || m_clearBtn)
        return;
    m_clearBtn = new QToolButton(this);
    m_clearBtn->setAutoRaise(true);
    m_clearBtn->setIcon(QIcon::fromTheme(QStringLiteral("edit-clear")));
    m_clearBtn->setToolTip(QStringLiteral("Clear Font"));
    // The button's size can still change after construction, so setTitle places the clear button
    // again.
    m_clearBtn->setGeometry(int(float(width() - 27)), int(float((height() - 16) * 0.5 - 1)), 16, 16);
    m_clearBtn->hide();
    connect(m_clearBtn, &QToolButton::clicked, this, &fontSelectionButton::clearFont);
}

void fontSelectionButton::setTitle(const QString &title)
{
    // Font names may arrive quoted as in CSS; the quotes are dropped both for display and for the
    // comparison with the default names, which also ignores case.
    const QString clean = QString(title).remove(QLatin1Char('"'));
    setText(clean);
    const QString lower = clean.toLower();
    const bool isDefault = lower.isEmpty() || lower == QLatin1String("sans-serif") ||
                           lower == QLatin1String("sans serif") || lower == QLatin1String("inherited");
    // Without a clear button the button behaves as if one were showing.
    const bool showsClear = !m_clearBtn || !isDefault;
    if (m_clearBtn) {
        // 27 is the 16 of the button plus 11 free at the right edge; a height of 24 puts it at y =
        // 3.
        m_clearBtn->move(width() - 27, int((height() - 16) * 0.5 - 1));
        m_clearBtn->setVisible(!isDefault);
    }
    if (m_controlLabel)
        m_controlLabel->setActivated(showsClear);
    // A quoted "Open Sans" shows the clear button, activates the label and has no dropdown image;
    // "Sans-Serif" does the opposite. The flag records the state even if the image cannot be
    // loaded.
    m_dropdownImage = !showsClear;
    const QImage dropdown = controlImage(QStringLiteral("font-dropdown-icon"));
    setIcon(m_dropdownImage && !dropdown.isNull() ? QIcon(QPixmap::fromImage(dropdown)) : QIcon());
}

void fontSelectionButton::showFontMenu()
{
    // With the shared flag set, a click closes instead of opening: it resets the flag and hides
    // this button's picker, if it has one.
    if (g_fontMenuOpen) {
        g_fontMenuOpen = false;
        if (m_picker)
            m_picker->hide();
        return;
    }
    if (!m_picker && g_pickerFactory)
        m_picker = g_pickerFactory(this);
    if (m_picker) {
        showMenuWindowBelowView(this);
        // Refreshed at each opening, so the picker window carries the button it was last opened
        // from.
        m_picker->setProperty("parentButton", QVariant::fromValue<QObject *>(this));
    }
    g_fontMenuOpen = true;
}

void fontSelectionButton::showMenuWindowBelowView(QWidget *view)
{
    if (!m_picker || !view || !view->window())
        return;
    const QPoint bottomLeft = view->mapToGlobal(QPoint(0, view->height()));
    // A picker without this property gives 0. A larger offset moves the window up: with the
    // button's bottom at 300, offset 0 gives y = 303 and offset 20 gives 283.
    const int offset = m_picker->property("menuOffset").toInt();
    // 8 narrower and shifted by 4, the picker sits centred under the view: 192 wide for a view of
    // 200.
    m_picker->resize(view->width() - 8, 264);
    m_picker->move(bottomLeft.x() + 4, bottomLeft.y() - offset + 3);
    m_picker->show();
    m_picker->raise();
    m_picker->activateWindow();
}

void fontSelectionButton::fontSelected(const QString &name)
{
    // Only reports the choice; the button's own text changes when setTitle is called.
    if (m_delegate)
        m_delegate->fontSelectorDidSelectFont(this, name);
}

void fontSelectionButton::clearFont()
{
    // The clear button disappears at once, while text, label and icon keep their state until the
    // next setTitle.
    if (m_clearBtn)
        m_clearBtn->hide();
    if (m_delegate)
        m_delegate->fontSelectorClearSelection(this);
}

// --- previewControlBtn --------------------------------------------------------------------

previewControlBtn::previewControlBtn(QWidget *parent) : QPushButton(parent)
{
}

void previewControlBtn::setBrowserProvider(std::function<QList<InstalledBrowser>()> provider)
{
    g_browserProvider = std::move(provider);
}

QMenu *previewControlBtn::createPreviewMenu()
{
    auto *menu = new QMenu(QStringLiteral("Browsers"), this);
    // Each call makes a new menu, so it deletes itself on closing instead of piling up as a child
    // of the button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<InstalledBrowser> browsers =
        g_browserProvider ? g_browserProvider() : QList<InstalledBrowser>();
    for (const InstalledBrowser &browser : browsers) {
        QAction *item = menu->addAction(QIcon::fromTheme(browser.icon), browser.name);
        item->setData(browser.id);
        // The slot runs long after the list is gone, so it captures its own copy of the id.
        const QString id = browser.id;
        connect(item, &QAction::triggered, this, [this, id] { Q_EMIT previewInBrowser(id); });
    }
    // Sent once the browsers are listed and before mousePressEvent pops the menu up, so receivers
    // connected directly can still add items.
    Q_EMIT browserMenuRequested(menu);
    return menu;
}

void previewControlBtn::mousePressEvent(QMouseEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && control)) {
        // The base class does not see this press, so the button neither goes down nor emits
        // clicked.
        QMenu *menu = createPreviewMenu();
        menu->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

// --- sidebarCollapseBtn -----------------------------------------------------------------

sidebarCollapseBtn::sidebarCollapseBtn(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    connect(this, &QPushButton::clicked, this, &sidebarCollapseBtn::toggleCollapseSection);
}

void sidebarCollapseBtn::setOptionType(const QString &key)
{
    m_optionType = key;
    if (!key.isEmpty())
        setCollapseIcon();
}

QString sidebarCollapseBtn::collapseIconName() const
{
    return Preferences().boolValue(m_optionType) ? QStringLiteral("section-arrow-down")
                                                 : QStringLiteral("section-arrow-left");
}

void sidebarCollapseBtn::toggleCollapseSection()
{
    // The order matters to directly connected receivers: during this signal the stored flag still
    // has its old value, and by setSidebarData it is flipped. Without an option key both signals
    // are still sent but nothing is stored.
    Q_EMIT toggleSectionCollapse(this);
    if (!m_optionType.isEmpty()) {
        Preferences prefs;
        prefs.setNumber(m_optionType, prefs.boolValue(m_optionType) ? 0 : 1);
        setCollapseIcon();
    }
    Q_EMIT setSidebarData();
}

void sidebarCollapseBtn::setCollapseIcon()
{
    const QString name = collapseIconName();
    // Keeps the chosen name readable on the button even when its image is missing.
    setProperty("iconName", name);
    const QImage image = controlImage(name);
    setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

// --- appPopButton ---------------------------------------------------------------------------

void appPopButton::setControlLabel(appLabel *label)
{
    m_controlLabel = label;
}

appPopButton::appPopButton(QWidget *parent) : QPushButton(parent)
{
}

void appPopButton::setTitle(const QString &title)
{
    // The label follows titles set through this method; a plain setText leaves it as it is.
    if (m_controlLabel)
        m_controlLabel->setActivated(!title.isEmpty());
    setText(title);
}

} // namespace zunds
