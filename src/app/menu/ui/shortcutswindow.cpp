#include "app/menu/ui/shortcutswindow.h"

#include "app/menu/shortcutsrows.h"
#include "app/menu/ui/mainmenu.h"
#include "controls/ui/backgrounds.h"
#include "controls/ui/labels.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace zunds {

namespace {

// True when more than one item of the menu bar has this title.
bool titleIsShared(const MainMenu &menu, const QString &title)
{
    int count = 0;
    std::function<void(const QMenu *)> walk = [&](const QMenu *m) {
        for (QAction *action : m->actions()) {
            if (action->menu())
                walk(action->menu());
            else if (action->text() == title)
                ++count;
        }
    };
    for (QMenu *top : menu.topLevelMenus())
        walk(top);
    return count > 1;
}

// The room the overlay leaves above and below itself in its window.
constexpr int kShortcutsWindowInset = 12;

QString keyText(const QKeySequence &keys)
{
    return keys.toString(QKeySequence::NativeText);
}

} // namespace

shortcutsWindow::shortcutsWindow(const MainMenu &menu, QWidget *parent) : QWidget(parent), m_menu(menu)
{
    setObjectName(QStringLiteral("shortcutsWindow"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new roundedFloatView(this);
    outer->addWidget(m_card);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(18, 14, 18, 18);

    auto *top = new QHBoxLayout;
    top->addStretch();
    m_close = new QPushButton(menu.translate(QStringLiteral("Close")), m_card);
    m_close->setObjectName(QStringLiteral("shortcutsCloseButton"));
    connect(m_close, &QPushButton::clicked, this, &shortcutsWindow::closeRequested);
    top->addWidget(m_close);
    cardLayout->addLayout(top);

    // The rows scroll where the window is too short to show them all.
    m_scroll = new QScrollArea(m_card);
    m_scroll->setObjectName(QStringLiteral("shortcutsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);
    cardLayout->addWidget(m_scroll);
    reloadShortcuts();
    setViewWidth(shortcutsWindowWidth(menu.handlers().languageCode));
}

QSize shortcutsWindow::sizeHint() const
{
    // The language's width, or wider where the texts need more (a larger
    // font); as tall as the rows, up to the window it shows over.
    const QMargins card = m_card->layout()->contentsMargins();
    const QSize rows = m_content->layout() ? m_content->layout()->minimumSize() : QSize();
    const int width = std::max(m_languageWidth, rows.width() + card.left() + card.right() +
                                                    m_scroll->verticalScrollBar()->sizeHint().width());
    int height = card.top() + card.bottom() + m_close->sizeHint().height() + m_card->layout()->spacing() +
                 rows.height();
    if (parentWidget())
        height = std::min(height, parentWidget()->height() - 2 * kShortcutsWindowInset);
    return QSize(width, height);
}

void shortcutsWindow::setViewWidth(int width)
{
    m_languageWidth = width;
    if (m_content->layout())
        m_content->layout()->invalidate();
    const QSize size = sizeHint();
    setFixedWidth(size.width());
    // Resized around the same centre while it shows.
    QRect shown(pos(), size);
    if (isVisible())
        shown.moveCenter(geometry().center());
    setGeometry(shown);
}

void shortcutsWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The labels take the new font first; measure them after.
    if (event->type() == QEvent::FontChange)
        QTimer::singleShot(0, this, [this] { setViewWidth(m_languageWidth); });
}

QLabel *shortcutsWindow::addSectionTitle(QGridLayout *grid, int column, int &row, const QString &text)
{
    auto *title = new appLabel(m_content);
    title->setText(text);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    grid->addWidget(title, row++, column * 2, 1, 2);
    return title;
}

void shortcutsWindow::addRow(QGridLayout *grid, int column, int &row, const QString &name,
                             const QString &text, const QKeySequence &keys)
{
    auto *label = new appLabel(m_content);
    label->setText(text);
    auto *keyLabel = new appLabel(m_content);
    keyLabel->setText(keyText(keys));
    keyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column * 2);
    grid->addWidget(keyLabel, row++, column * 2 + 1);
    m_texts.insert(name, label);
    m_keys.insert(name, keys);
    if (!keys.isEmpty())
        m_listed.append(keys);
}

void shortcutsWindow::reloadShortcuts()
{
    // Rebuilt from scratch: labels are cheap and the menu is the truth.
    delete m_content->layout();
    qDeleteAll(m_content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_texts.clear();
    m_keys.clear();
    m_listed.clear();

    auto *grid = new QGridLayout(m_content);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);

    // General fills the first column, the other sections the second.
    QSet<QString> shownCommands;
    int rows[2] = {0, 0};
    int column = 0;
    for (const ShortcutRow &entry : shortcutsWindowRows()) {
        const QString text = m_menu.translate(entry.text);
        if (entry.isTitle()) {
            if (entry.outlet != QLatin1String("generalTitle"))
                column = 1;
            if (rows[column] > 0)
                grid->setRowMinimumHeight(rows[column]++, 10);
            m_texts.insert(entry.outlet, addSectionTitle(grid, column, rows[column], text));
            continue;
        }
        QAction *action = m_menu.actionForCommand(entry.command);
        addRow(grid, column, rows[column], entry.outlet, text, action ? action->shortcut() : QKeySequence());
        shownCommands.insert(entry.command);
    }

    // Every other key equivalent of the menu (standard and added items),
    // below both columns, split over them. A title the bar uses more than
    // once ("New", "Duplicate") is named with its menu.
    struct Extra
    {
        QString name, text;
        QKeySequence keys;
    };
    QList<Extra> extras;
    const QList<QAction *> withKeys = m_menu.actionsWithShortcuts();
    for (QAction *action : withKeys) {
        const QString command = action->property("zundsCommand").toString();
        if (!command.isEmpty() && shownCommands.contains(command))
            continue;
        QString text = action->text();
        if (titleIsShared(m_menu, text))
            if (auto *parentMenu = qobject_cast<QMenu *>(action->associatedObjects().value(0)))
                text = parentMenu->title() + QStringLiteral(" \u203A ") + text;
        extras.append({QStringLiteral("menu:") + (command.isEmpty() ? action->text() : command), text,
                       action->shortcut()});
    }
    int row = std::max(rows[0], rows[1]);
    if (!extras.isEmpty()) {
        grid->setRowMinimumHeight(row++, 10);
        addSectionTitle(grid, 0, row, m_menu.translate(QStringLiteral("More Shortcuts")));
        const int half = int(extras.size() + 1) / 2;
        int extraRows[2] = {row, row};
        for (int i = 0; i < extras.size(); ++i) {
            const int col = i < half ? 0 : 1;
            addRow(grid, col, extraRows[col], extras.at(i).name, extras.at(i).text, extras.at(i).keys);
        }
        row = std::max(extraRows[0], extraRows[1]);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
}

QString shortcutsWindow::labelText(const QString &outlet) const
{
    const QLabel *label = m_texts.value(outlet);
    return label ? label->text() : QString();
}

QKeySequence shortcutsWindow::shortcutFor(const QString &outlet) const
{
    return m_keys.value(outlet);
}

QList<QKeySequence> shortcutsWindow::listedShortcuts() const
{
    return m_listed;
}

void shortcutsWindow::mousePressEvent(QMouseEvent *event)
{
    // Clicks on the overlay stay here instead of reaching the canvas behind.
    event->accept();
}

} // namespace zunds
