/*
 * Provides the parts the sidebar is put together from: themed labels, collapsible sections, a
 * tinted background and the pages of the panel tab. Sections and pages begin as shells and get
 * their content through setPanel(), which deletes what was there before. A section places its
 * title, arrow and body by hand whenever it is resized, and takes the height of its rows from
 * expandedHeight(). The painted parts pick their colour at each paint, whereas the labels store
 * theirs in the palette and set it again when the theme changes.
 */
#include "inspector/ui/sidebarviews.h"

#include "controls/controltheme.h"
#include "controls/ui/labels.h"
#include "controls/ui/popoverbuttons.h"
#include "inspector/sidebarlabels.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace zunds {

namespace {
constexpr int kTitleHeight = 38;

// The level runs from 0 for black to 1 for white, so grey(1, 0.8) is white at 80 percent opacity.
QColor grey(double level, double alpha)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}
} // namespace

// --- sidebarTitle -------------------------------------------------------------

sidebarTitle::sidebarTitle(const QString &text, bool isTitle, QWidget *parent)
    : QLabel(text, parent), m_isTitle(isTitle)
{
    setTheme();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &sidebarTitle::setTheme);
}

void sidebarTitle::setTheme()
{
    // Starts from the label's own palette so that its other colour roles survive. A title's colour
    // is read from the application instead, because the label's own text colour is the one set
    // here the time before.
    QPalette p = palette();
    const QColor colour = m_isTitle ? QApplication::palette().color(QPalette::WindowText)
                                    : (appDarkMode() ? grey(1, 0.8) : grey(0, 0.8));
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

// --- collapseSectionView ------------------------------------------------------

collapseSectionView::collapseSectionView(const SectionRow &row, QWidget *parent)
    : QWidget(parent), m_section(row.section)
{
    setObjectName(row.outlet);
    m_title = new sidebarTitleCell(inspectorText(row.title), this);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    // Without a collapse key the section has no arrow and m_minimize stays null, so code that uses
    // the pointer has to test it, as resizeEvent() does.
    if (!row.collapseKey.isEmpty()) {
        m_minimize = new sidebarCollapseBtn(this);
        m_minimize->setObjectName(QStringLiteral("minimizeBtn"));
        m_minimize->parentView = this;
        m_minimize->sectionHeight = QString::number(row.expandedHeight);
        m_minimize->setOptionType(row.collapseKey);
        m_minimize->setToolTip(tr("Show or hide this section"));
    }
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("sectionBody"));
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(12, 0, 12, 8);
    // The body stays empty until the section's panel is set.
}

// takeAt() frees neither the layout item nor its widget, so both are deleted here. The panel
// passed in must therefore not be the one already in the body. The body owns the new panel from
// then on.
void collapseSectionView::setPanel(QWidget *panel)
{
    QLayout *layout = m_body->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(panel);
    m_hasPanel = true;
}

int collapseSectionView::expandedHeight() const
{
    // Asked right after a fill showed or hid rows: the panel's layout counts
    // them again now rather than when its next layout pass comes.
    QLayout *body = m_body->layout();
    QWidget *panel = body && body->count() == 1 ? body->itemAt(0)->widget() : nullptr;
    QLayout *layout = panel && panel->layout() ? panel->layout() : body;
    if (!layout)
        return kTitleHeight;
    layout->invalidate();
    // When the body's own layout is measured, its margins are already part of the result, so they
    // are not added again. With a panel they are: rows of 100 give 38 + 0 + 100 + 8 = 146,
    // measured at a width that is 24 less than the section's.
    const QMargins around = layout == body ? QMargins() : body->contentsMargins();
    const int width = std::max(0, this->width() - around.left() - around.right());
    const int rows = layout->hasHeightForWidth() && width > 0 ? layout->totalHeightForWidth(width)
                                                              : layout->totalSizeHint().height();
    return kTitleHeight + around.top() + std::max(0, rows) + around.bottom();
}

void collapseSectionView::setHasValues(bool hasValues)
{
    m_title->setHasValues(hasValues);
}

void collapseSectionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int button = m_minimize ? 24 : 0;
    // At a width of 300 the title gets 252 with an arrow and 276 without one.
    m_title->setGeometry(12, 8, std::max(0, width() - 24 - button), kTitleHeight - 12);
    if (m_minimize)
        m_minimize->setGeometry(width() - 12 - button, 7, button, button);
    // While the section opens or closes, its rows keep their own height and
    // slide under the sections below instead of being squeezed together;
    // closed, nothing of them reaches past the title.
    const int rows = height() <= kTitleHeight ? 0 : std::max(height(), expandedHeight()) - kTitleHeight;
    // With an expanded height of 146, a section that is 90 high on its way open has a body of 108,
    // which is cut off at the section's lower edge. At 38 the body has no height.
    m_body->setGeometry(0, kTitleHeight, width(), rows);
}

void collapseSectionView::paintEvent(QPaintEvent *)
{
    // The hairline along the top edge.
    QPainter p(this);
    p.fillRect(QRectF(0, 0.5, width(), 0.5), appDarkMode() ? grey(1, 0.15) : grey(0, 0.25));
}

// --- switchContainerView ------------------------------------------------------

switchContainerView::switchContainerView(QWidget *parent) : QWidget(parent)
{
    // The brush is chosen while painting, so a repaint is enough to follow the theme. qOverload
    // picks the form of update() that takes no arguments.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void switchContainerView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(appDarkMode() ? grey(1, 0.1) : grey(0, 0.05));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

// --- sideBarOptionTabs --------------------------------------------------------

sideBarOptionTabs::sideBarOptionTabs(const QString &identifier, const QString &title, const TabHeights &tabHeights,
                                     QWidget *parent)
    : QWidget(parent), heights(tabHeights), m_identifier(identifier)
{
    setObjectName(QStringLiteral("tab_") + identifier);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    if (!title.isEmpty()) {
        auto *heading = new sidebarTitle(inspectorText(title), true, this);
        heading->setObjectName(QStringLiteral("tabPlaceholder"));
        QFont font = heading->font();
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        layout->addWidget(heading);
    }
    // Keeps the heading at the top of the page instead of letting it spread over the full height.
    layout->addStretch(1);
}

void sideBarOptionTabs::setPanel(QWidget *panel)
{
    QLayout *layout = this->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The placeholder's margins go with it, so the panel reaches the edges of the page and has to
    // bring its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    m_hasPanel = true;
}

} // namespace zunds
