/*
 * Search and address fields built on QLineEdit, and a menu item that hosts one. The menu item
 * passes edits, Return and Escape to a delegate together with the menu it belongs to. The recents
 * field keeps its list in the preferences and rebuilds its menu from there after each change, so
 * the stored list is the only copy. The address field switches between a short idle text and the
 * full one, with m_editing deciding which is shown. Much of the code relies on setText and clear
 * not emitting textEdited, which reports user edits only.
 */
#include "controls/ui/searchfields.h"

#include "controls/appicons.h"
#include "controls/controlcolours.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/labels.h"
#include "platform/preferences.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

namespace zunds {

static QPointer<QMenu> &mainMenu()
{
    // The QPointer turns null when the menu is destroyed, so resolvedMenu cannot hand out a dead
    // pointer.
    static QPointer<QMenu> menu;
    return menu;
}

// --- searchMenuItem ---------------------------------------------------------

searchMenuItem::searchMenuItem(QObject *parent)
    : QWidgetAction(parent), m_placeholder(QStringLiteral("Search…"))
{
    // The setters use m_view and m_field without a test, so both have to exist from construction
    // on.
    buildView();
}

searchMenuItem *searchMenuItem::searchItem(QObject *parent)
{
    // Without a parent the caller owns the item.
    return new searchMenuItem(parent);
}

void searchMenuItem::buildView()
{
    m_view = new QWidget;
    m_view->resize(int(m_fieldWidth), 45);
    auto *layout = new QHBoxLayout(m_view);
    // The margins add up with the field: 5 + 30 + 10 is the view's height of 45, and 15 on each
    // side is the 30 that setFieldWidth subtracts.
    layout->setContentsMargins(15, 5, 15, 10);
    m_field = new QLineEdit(m_view);
    m_field->setPlaceholderText(m_placeholder);
    m_field->setClearButtonEnabled(true);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setFixedHeight(30);
    // Lets eventFilter see Return and Escape before the field does.
    m_field->installEventFilter(this);
    layout->addWidget(m_field);
    m_view->setFixedWidth(int(m_fieldWidth));
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Stored before the report, because notifyDidChange sends m_searchText and not the field's
        // own text.
        m_searchText = text;
        notifyDidChange();
    });
    // The action takes ownership of the view, which was created without a parent.
    setDefaultWidget(m_view);
}

void searchMenuItem::setPlaceholderString(const QString &text)
{
    m_placeholder = text;
    m_field->setPlaceholderText(text);
}

void searchMenuItem::setFieldWidth(double width)
{
    m_fieldWidth = width;
    m_view->setFixedWidth(int(width));
    m_view->resize(int(width), m_view->height());
    // A width of 240 leaves 210 for the field between the side margins.
    m_field->setFixedWidth(int(width) - 30);
}

void searchMenuItem::setMainMenu(QMenu *menu)
{
    mainMenu() = menu;
}

QMenu *searchMenuItem::resolvedMenu() const
{
    // The first menu the action was added to wins. The fallback can be null, so delegates have to
    // expect a null menu.
    for (QObject *owner : associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(owner))
            return menu;
    }
    return mainMenu();
}

void searchMenuItem::notifyDidChange()
{
    if (m_delegate)
        m_delegate->searchMenuItemDidChangeSearch(this, m_searchText, resolvedMenu());
}

void searchMenuItem::submit()
{
    if (m_delegate)
        m_delegate->searchMenuItemDidSubmitSearch(this, m_searchText, resolvedMenu());
}

void searchMenuItem::cancel()
{
    // Field and stored text are emptied first, so the delegate already finds an empty search in
    // both reports: the cancel, then a change with empty text. That change is sent by hand because
    // clear() does not emit textEdited.
    m_field->clear();
    m_searchText.clear();
    if (m_delegate)
        m_delegate->searchMenuItemDidCancel(this, resolvedMenu());
    notifyDidChange();
}

bool searchMenuItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad. Returning true stops the
        // key press here, so neither the field nor the menu around it acts on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            submit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    return QWidgetAction::eventFilter(watched, event);
}

// --- appSearchField -----------------------------------------------------------

appSearchField::appSearchField(QWidget *parent) : QLineEdit(parent)
{
    setClearButtonEnabled(true);
    // Only Return records a search; typing alone leaves the recents as they are.
    connect(this, &QLineEdit::returnPressed, this, [this] { addRecentSearch(text()); });
}

void appSearchField::setRecentsAutosaveName(const QString &name)
{
    m_autosaveName = name;
    rebuildMenu();
}

static QString recentsKey(const QString &name)
{
    // The name "fonts" is stored under "recentSearches_fonts".
    return QStringLiteral("recentSearches_%1").arg(name);
}

QStringList appSearchField::recentSearches() const
{
    if (m_autosaveName.isEmpty())
        return {};
    QStringList list;
    for (const QVariant &value : Preferences().arrayValue(recentsKey(m_autosaveName)))
        list << value.toString();
    return list;
}

void appSearchField::addRecentSearch(const QString &text)
{
    // Trimming serves only to detect blank input; the text is stored with its spaces.
    if (m_autosaveName.isEmpty() || text.trimmed().isEmpty())
        return;
    QStringList list = recentSearches();
    // Removing before prepending moves a repeated search to the front instead of listing it twice:
    // adding c to a, b, c gives c, a, b. The comparison is exact, so a different case counts as
    // another entry.
    list.removeAll(text);
    list.prepend(text);
    // At most ten are kept, and the oldest drop off the end.
    while (list.size() > 10)
        list.removeLast();
    QVariantList stored;
    for (const QString &entry : list)
        stored << entry;
    Preferences().setArray(recentsKey(m_autosaveName), stored);
    rebuildMenu();
}

void appSearchField::clearRecentSearches()
{
    if (m_autosaveName.isEmpty())
        return;
    Preferences().remove(recentsKey(m_autosaveName));
    rebuildMenu();
}

void appSearchField::rebuildMenu()
{
    // Without a name the recents feature is taken down: the menu goes, and so does the magnifier
    // action, whose slot needs m_menu.
    if (m_autosaveName.isEmpty()) {
        delete m_menu;
        m_menu = nullptr;
        for (QAction *action : actions())
            removeAction(action);
        return;
    }
    // The menu and its magnifier are made once and later calls only refill the menu; otherwise
    // each rebuild would add another button to the field.
    if (!m_menu) {
        m_menu = new QMenu(QStringLiteral("Context Menu"), this);
        // The program's own magnifier: the desktop's icon theme may have none.
        QIcon magnifier = appIcon(QStringLiteral("search"));
        if (magnifier.isNull())
            magnifier = QIcon::fromTheme(QStringLiteral("edit-find"));
        QAction *open = addAction(magnifier, QLineEdit::LeadingPosition);
        open->setObjectName(QStringLiteral("recentSearchesButton"));
        open->setToolTip(localizedText(QStringLiteral("Recent Searches")));
        connect(open, &QAction::triggered, this, [this] { m_menu->popup(mapToGlobal(rect().bottomLeft())); });
    }
    m_menu->clear();
    const QStringList recents = recentSearches();
    QAction *title = m_menu->addAction(localizedText(QStringLiteral("Recent Searches")));
    title->setEnabled(false);
    // The data numbers mark the kind of item: 1000 the title, 1001 every recent entry, 1002 the
    // clear command and 1003 the empty notice.
    title->setData(1000);
    title->setVisible(!recents.isEmpty());
    for (const QString &entry : recents) {
        QAction *item = m_menu->addAction(entry);
        item->setData(1001);
        // The entry is copied because the list is local to this call. setText does not emit
        // textEdited, so it is sent by hand and listeners react as if the text had been typed.
        connect(item, &QAction::triggered, this, [this, entry] {
            setText(entry);
            Q_EMIT textEdited(entry);
        });
    }
    m_menu->addSeparator();
    QAction *clearAction = m_menu->addAction(localizedText(QStringLiteral("Clear Menu")));
    clearAction->setData(1002);
    clearAction->setVisible(!recents.isEmpty());
    connect(clearAction, &QAction::triggered, this, &appSearchField::clearRecentSearches);
    QAction *none = m_menu->addAction(localizedText(QStringLiteral("No Recent Searches")));
    none->setData(1003);
    none->setEnabled(false);
    // The notice shows exactly when the title and the clear command are hidden.
    none->setVisible(recents.isEmpty());
}

// --- appMiniSearchField -----------------------------------------------------------

appMiniSearchField::appMiniSearchField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(6, 0, 6, 0);
    // The field draws its own face; the line edit only draws the text.
    QPalette p = palette();
    // The base colour has to be read before the next line makes it transparent. The fill is chosen
    // once, at construction.
    m_fill = appDarkMode() ? greyColour(0.185, 1) : p.color(QPalette::Base);
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
}

void appMiniSearchField::setPlaceholderText(const QString &text)
{
    // This hides the base method, which is not virtual: a call through a QLineEdit pointer sets
    // the text without this colour.
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, appDarkMode() ? greyColour(1, 0.6) : greyColour(0, 0.4));
    setPalette(p);
    QLineEdit::setPlaceholderText(text);
}

QColor appMiniSearchField::outlineColour() const
{
    return miniSearchOutline(appDarkMode(), hasFocus());
}

void appMiniSearchField::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class opens its own, as a widget can
        // have only one active painter.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 6, 6);
        p.setClipPath(clip);
        p.fillPath(clip, m_fill);
        // The pen is centred on the path and the clip removes its outer half, so 1 of the 2 points
        // shows.
        p.strokePath(clip, QPen(outlineColour(), 2));
    }
    QLineEdit::paintEvent(event);
}

void appMiniSearchField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The outline colour depends on the focus, so each focus change needs a repaint.
    update();
}

void appMiniSearchField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

// --- webAddressSearchField ---------------------------------------------------------

webAddressSearchField::webAddressSearchField(QWidget *parent) : QLineEdit(parent)
{
    m_pageMenu = new QMenu(QStringLiteral("Pages"), this);
    QLineEdit::setPlaceholderText(localizedText(QStringLiteral("Enter Website Address")));
    setAlignment(Qt::AlignCenter);
    setClearButtonEnabled(true);

    m_pageSelectBtn = new QToolButton(this);
    m_pageSelectBtn->setFixedSize(24, 24);
    m_pageSelectBtn->setAutoRaise(true);
    setAppIcon(m_pageSelectBtn, QStringLiteral("sort"), QStringLiteral("Select"));
    m_pageSelectBtn->setToolTip(QStringLiteral("Select"));
    // Clicking the button must not take the focus from the field, since losing it ends the
    // editing.
    m_pageSelectBtn->setFocusPolicy(Qt::NoFocus);
    m_pageSelectBtn->setMenu(m_pageMenu);
    m_pageSelectBtn->setPopupMode(QToolButton::InstantPopup);

    m_activateBtn = new QToolButton(this);
    m_activateBtn->setAutoRaise(true);
    m_activateBtn->setFocusPolicy(Qt::NoFocus);
    m_activateBtn->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    connect(m_activateBtn, &QToolButton::clicked, this, &webAddressSearchField::activateField);
    // Connected first, so slots added to editingFinished later find the clean address in the
    // field. The typed text is still there during returnPressed, which comes earlier.
    connect(this, &QLineEdit::editingFinished, this, &webAddressSearchField::endEditing);
}

void webAddressSearchField::setAddress(const QString &clean, const QString &original)
{
    cleanAddress = clean;
    originalString = original;
    // While the user is typing only the stored strings change; the new clean address appears when
    // editing ends.
    if (!m_editing)
        setText(cleanAddress);
}

void webAddressSearchField::activateField()
{
    setFocus(Qt::MouseFocusReason);
    // After Return the field can still have the focus without being edited; setFocus then causes
    // no focusInEvent, so the switch is made here.
    if (!m_editing) {
        m_editing = true;
        setText(originalString);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void webAddressSearchField::endEditing()
{
    m_editing = false;
    // Whatever was typed is replaced, and calling this twice does no harm.
    setText(cleanAddress);
    setAlignment(Qt::AlignCenter);
}

void webAddressSearchField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // If activateField has already started the editing, the text must not be reset again.
    if (!m_editing) {
        m_editing = true;
        setText(originalString);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void webAddressSearchField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The base call may have emitted editingFinished and so ended the editing already; this covers
    // the cases where it did not.
    if (m_editing)
        endEditing();
}

void webAddressSearchField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Ends editing without going anywhere.
        endEditing();
        clearFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void webAddressSearchField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // 24 wide and 4 from the edge, the button starts at 272 in a field of 300. The text margins
    // match: 28 at the right for it, 30 at the left for the activate button.
    m_pageSelectBtn->move(width() - 24 - 4, (height() - 24) / 2);
    m_activateBtn->setGeometry(0, 0, 30, height());
    setTextMargins(30, 0, 28, 0);
}

} // namespace zunds
