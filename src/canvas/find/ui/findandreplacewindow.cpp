/*
 * Lays out the find and replace fields and connects them to a FindAndReplace object, which holds
 * all the search state. Edits and clicks go to that object, and its stateChanged signal brings
 * control back to showState(), which refreshes the widgets. An event filter does two further jobs:
 * it takes undo and redo away from the two fields, and it starts or resets the search as the
 * attached window gains or loses activation.
 */
#include "canvas/find/ui/findandreplacewindow.h"

#include "canvas/find/findandreplace.h"
#include "controls/ui/appstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>

namespace zunds {

// The find object is kept by reference and used by the handlers, so it must outlive this widget.
findAndReplaceWindow::findAndReplaceWindow(FindAndReplace &find, QWidget *parent)
    : QWidget(parent), m_find(find)
{
    setObjectName(QStringLiteral("findAndReplaceWindow"));
    setWindowTitle(tr("Find & Replace"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(tr("Find"));
    m_search->setClearButtonEnabled(true);
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replaceField"));
    m_replace->setPlaceholderText(tr("Replace"));
    m_replaceBtn = new QPushButton(tr("Replace"), this);
    m_replaceBtn->setObjectName(QStringLiteral("replaceBtn"));
    m_case = new QCheckBox(tr("Case Sensitive"), this);
    m_type = new QComboBox(this);
    m_type->addItem(tr("Replace Current"), 0);
    m_type->addItem(tr("Replace All"), 1);
    // Set before the signal is connected below, so taking over the current mode does not call
    // setReplaceAll() and start a search.
    m_type->setCurrentIndex(find.replaceAll() ? 1 : 0);
    m_results = new QLabel(this);
    m_results->setObjectName(QStringLiteral("resultsLabel"));
    m_previous = new QToolButton(this);
    setAppIcon(m_previous, QStringLiteral("chevron-left"), tr("Previous Match"));
    m_previous->setToolTip(tr("Previous Match"));
    m_next = new QToolButton(this);
    setAppIcon(m_next, QStringLiteral("chevron-right"), tr("Next Match"));
    m_next->setToolTip(tr("Next Match"));

    auto *nav = new QHBoxLayout;
    nav->setSpacing(0);
    nav->addWidget(m_previous);
    nav->addWidget(m_next);
    grid->addWidget(m_search, 0, 0);
    grid->addLayout(nav, 0, 1);
    grid->addWidget(m_replace, 1, 0);
    grid->addWidget(m_replaceBtn, 1, 1);
    grid->addWidget(m_case, 2, 0);
    grid->addWidget(m_type, 2, 1);
    grid->addWidget(m_results, 3, 0, 1, 2);

    connect(m_search, &QLineEdit::textChanged, &m_find, &FindAndReplace::searchTextChanged);
    connect(m_replace, &QLineEdit::textChanged, &m_find, &FindAndReplace::replaceTextChanged);
    connect(m_case, &QCheckBox::toggled, &m_find, &FindAndReplace::setCaseSensitive);
    // The item data carries the mode, 0 for the current match and 1 for all, so the handler does
    // not depend on the order of the entries.
    connect(m_type, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_find.setReplaceAll(m_type->itemData(index).toInt() != 0); });
    connect(m_replaceBtn, &QPushButton::clicked, &m_find, &FindAndReplace::replace);
    connect(m_previous, &QToolButton::clicked, this, [this] { m_find.navigateMatches(false); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_find.navigateMatches(true); });
    connect(&m_find, &FindAndReplace::stateChanged, this, &findAndReplaceWindow::showState);
    connect(&m_find, &FindAndReplace::searchTextSet, this, [this](const QString &text) {
        // Without the blocker, setText() would emit textChanged, and searchTextChanged() would
        // start the timer for a second search of the same text.
        const QSignalBlocker blocker(m_search);
        m_search->setText(text);
        m_search->selectAll();
    });

    // Only while this window is the active one.
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    next->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, [this] { m_find.navigateMatches(true); });
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), this);
    previous->setContext(Qt::WindowShortcut);
    connect(previous, &QShortcut::activated, this, [this] { m_find.navigateMatches(false); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &findAndReplaceWindow::closeRequested);
    // Undo and Redo in the fields undo the page's replacements, not the
    // fields' typing: the window answers the page's history.
    m_search->installEventFilter(this);
    m_replace->installEventFilter(this);
    // No stateChanged has arrived yet, so the first state is read here, once all the widgets it
    // touches exist.
    showState();
}

// Reads everything afresh from the find object and keeps no copy, so it can be called at any time
// after construction.
void findAndReplaceWindow::showState()
{
    m_results->setVisible(m_find.resultsVisible());
    m_results->setText(m_find.resultsText());
    m_replaceBtn->setText(m_find.replaceButtonTitle());
    m_replaceBtn->setEnabled(m_find.replaceEnabled());
    m_previous->setEnabled(m_find.navigationEnabled());
    m_next->setEnabled(m_find.navigationEnabled());
}

void findAndReplaceWindow::attachToWindow(QWidget *window)
{
    // Only one window is watched at a time. The old one is released first, or its activation
    // events would go on driving the search. Passing null just detaches.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool findAndReplaceWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key arrive as an ordinary KeyPress instead of triggering, say, a menu's Undo.
    if ((watched == m_search || watched == m_replace)
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo);
        if (undo || redo) {
            event->accept();
            // One keystroke can bring both events, so the request goes out on KeyPress alone. The
            // argument is true for redo and false for undo. Returning true keeps the field from
            // undoing its own typing.
            if (event->type() == QEvent::KeyPress)
                Q_EMIT pageUndoRequested(redo);
            return true;
        }
    }
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            m_find.windowActivated();
            break;
        case QEvent::WindowDeactivate:
        // Hiding counts as losing activation. If both events arrive for one close, the second call
        // only repeats the reset.
        case QEvent::Hide:
            m_find.windowDeactivated();
            break;
        default:
            break;
        }
    }
    // Window events are observed, not consumed, so the watched window still handles them itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
