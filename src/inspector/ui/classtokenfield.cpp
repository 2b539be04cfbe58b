/*
 * Draws an element's classes as a wrapping row of chips with a line edit after the last one, and
 * turns keys, clicks and clipboard actions on them into signals. The list of chips changes in one
 * place, setTokens: a removal, cut or paste is only announced, and the chips stay until the
 * receiver hands in a new list. Mouse and hover events of the chips reach the field through its
 * event filter, and the line edit offers it each key press before using it. Selection lives in the
 * chip records and is copied to the labels for drawing, so a change to a record has to be followed
 * by updateChipLook.
 */
#include "inspector/ui/classtokenfield.h"

#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/textfields.h"
#include "classes/classtokencolours.h"
#include "controls/appicons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>

namespace zunds {

namespace {
constexpr int kMargin = 4;
constexpr int kSpacing = 4;
// The line edit wraps to a new line before it gets narrower than this.
constexpr int kMinimumEditWidth = 60;
} // namespace

// One class as a pill: its title, the remove mark at the right end and, for a
// locked class, the lock mark before it; coloured by its state. A selected
// chip draws as selected only while its window is the active one.
class ClassTokenChip : public QLabel
{
public:
    // The key goes to QLabel as its text, but paintEvent draws the title itself and doesn't call
    // the base class.
    ClassTokenChip(const ClassToken &token, QWidget *parent) : QLabel(token.key, parent), m_token(token)
    {
        QFont chipFont = font();
        chipFont.setPixelSize(11);
        chipFont.setWeight(QFont::Medium);
        setFont(chipFont);
    }
    void setSelected(bool selected)
    {
        m_selected = selected;
        setProperty("tokenSelected", selected);
        update();
    }
    // Held down under the pointer: drawn highlighted until the button is let go.
    void setPressed(bool pressed)
    {
        if (m_pressed == pressed)
            return;
        m_pressed = pressed;
        update();
    }
    // An inactive window overrides both flags, and a selected chip stays in its selected look
    // while it is held down.
    ClassTokenMode mode() const
    {
        if (!window() || !window()->isActiveWindow())
            return ClassTokenMode::Plain;
        if (m_selected)
            return ClassTokenMode::Selected;
        return m_pressed ? ClassTokenMode::Highlighted : ClassTokenMode::Plain;
    }
    ClassTokenColours colours() const
    {
        return classTokenColours(mode(), m_token.isLocked, m_token.autoClass, appDarkMode());
    }
    // The width is the text plus one line height plus room for the marks. With a text 40 wide and
    // a line height of 14, a plain chip is 68 by 20 and a locked one 80 by 20. paintEvent then
    // leaves the title 68 - 9 - 18 = 41, so it isn't elided; change these numbers together with
    // the ones there.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        const int sw = metrics.horizontalAdvance(m_token.key);
        const int sh = metrics.height();
        return {sw + sh + (m_token.isLocked ? 26 : 14), sh + 6};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // mode() reads the window's active state while painting, so a chip has to repaint when that
    // state changes.
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::ActivationChange)
            update();
    }
    void paintEvent(QPaintEvent *) override
    {
        const ClassTokenColours c = colours();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Both ends are half circles, 4 points in from the chip's sides.
        const qreal h = height() - 4;
        const qreal r = h / 2;
        QPainterPath pill;
        pill.addRoundedRect(QRectF(4, 2, width() - 8, h), r, r);
        painter.setClipPath(pill);
        painter.fillPath(pill, c.fill);
        painter.setClipping(false);
        painter.setPen(c.title);
        painter.setFont(font());
        // Room kept free at the right end: 18 for the remove mark, 12 more when the lock stands
        // before it.
        const int marks = m_token.isLocked ? 30 : 18;
        const QRect titleRect(9, 1, std::max(0, width() - 9 - marks), height() - 2);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_token.key, Qt::ElideRight, titleRect.width()));
        // The mark is rendered at a whole multiple of its 12 points and scaled by the painter. At
        // a ratio of 1.5 this gives 2, a 24 pixel image still drawn 12 points wide.
        const int dpr = int(std::ceil(devicePixelRatioF()));
        auto drawMark = [&](const QString &glyph, int x) {
            QImage image = appIconImage(glyph, 12 * dpr, c.icon);
            if (image.isNull())
                return;
            image.setDevicePixelRatio(dpr);
            painter.drawImage(QPointF(x, (height() - 12) / 2.0), image);
        };
        drawMark(QStringLiteral("times-circle"), width() - 18);
        if (m_token.isLocked)
            drawMark(QStringLiteral("lock"), width() - 30);
    }

private:
    ClassToken m_token;
    bool m_selected = false;
    bool m_pressed = false;
};

// The line edit of the field: its keys go to the field first.
class TokenLineEdit : public QLineEdit
{
public:
    TokenLineEdit(ClassTokenField *field) : QLineEdit(field), m_field(field)
    {
        setFrame(false);
        setObjectName(QStringLiteral("classTokenLineEdit"));
    }

protected:
    // A true result from handleKey means the key is used up; anything else is ordinary editing.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_field->handleKey(event))
            QLineEdit::keyPressEvent(event);
    }
    bool focusNextPrevChild(bool next) override
    {
        Q_UNUSED(next);
        return false; // the field handles Tab itself (handleKey)
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        Q_EMIT m_field->focused();
    }

private:
    ClassTokenField *m_field;
};

ClassTokenField::ClassTokenField(QWidget *parent) : QWidget(parent), m_edit(new TokenLineEdit(this))
{
    setObjectName(QStringLiteral("classField"));
    setFocusProxy(m_edit);
    setCursor(Qt::ArrowCursor);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(600);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] {
        if (!m_hoverKey.isEmpty())
            Q_EMIT chipHovered(m_hoverKey);
    });
    m_edit->setPlaceholderText(tr("Add a class"));
    connect(m_edit, &QLineEdit::textEdited, this, &ClassTokenField::textEdited);
    // The colours are worked out at paint time, so asking each chip to repaint is enough to follow
    // a new appearance.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, [this] {
        for (const Chip &chip : std::as_const(m_chips))
            updateChipLook(chip.label);
    });
}

QLineEdit *ClassTokenField::lineEdit() const
{
    return m_edit;
}

QString ClassTokenField::typedText() const
{
    return m_edit->text();
}

// QLineEdit doesn't emit textEdited for a change made by code, so clearing isn't reported as
// typing.
void ClassTokenField::clearTypedText()
{
    m_edit->clear();
}

void ClassTokenField::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}

// Rebuilds all chips and carries the selection over by key; a selected key that is no longer in
// the list drops out. No signal is emitted. The old labels are deleted at once, so a label pointer
// taken before this call must not be used after it.
void ClassTokenField::setTokens(const QList<ClassToken> &tokens)
{
    const QStringList selected = selectedKeys();
    for (Chip &chip : m_chips)
        delete chip.label;
    m_chips.clear();
    for (const ClassToken &token : tokens) {
        auto *label = new ClassTokenChip(token, this);
        label->setObjectName(QStringLiteral("classToken"));
        label->setProperty("tokenKey", token.key);
        // Without the filter the field would see neither presses nor hovering on the chip, and Qt
        // sends the hover events because of the attribute set next.
        label->installEventFilter(this);
        label->setAttribute(Qt::WA_Hover);
        if (token.isLocked)
            label->setToolTip(tr("Locked class"));
        // A child created after its parent is already visible stays hidden until it is shown.
        label->show();
        // The record has to be in m_chips before updateChipLook runs, because that looks up the
        // selected flag there.
        m_chips << Chip{token, label, selected.contains(token.key)};
        updateChipLook(label);
    }
    // The chips are placed for the present width first; updateGeometry then tells the parent
    // layout that the height may have changed.
    relayout();
    updateGeometry();
}

QStringList ClassTokenField::keys() const
{
    QStringList out;
    for (const Chip &chip : m_chips)
        out << chip.token.key;
    return out;
}

QStringList ClassTokenField::selectedKeys() const
{
    QStringList out;
    for (const Chip &chip : m_chips)
        if (chip.selected)
            out << chip.token.key;
    return out;
}

// Replaces the whole selection: keys without a chip are ignored and an empty list clears it.
// Nothing is signalled.
void ClassTokenField::setSelectedKeys(const QStringList &keys)
{
    for (Chip &chip : m_chips) {
        chip.selected = keys.contains(chip.token.key);
        updateChipLook(chip.label);
    }
}

void ClassTokenField::updateChipLook(QLabel *label)
{
    // ClassTokenChip has no Q_OBJECT of its own, so qobject_cast can't tell it from a plain
    // QLabel.
    auto *chip = dynamic_cast<ClassTokenChip *>(label);
    if (!chip)
        return;
    for (const Chip &c : std::as_const(m_chips))
        if (c.label == label)
            chip->setSelected(c.selected);
    chip->adjustSize();
}

// Runs the same wrapping for measuring and for placing, so the height reported matches what
// relayout does. At width 200 with chips 80, 80 and 60 wide and 20 high, the third would end at
// 172 + 60 = 232, past 196, and wraps to y = 28. A line edit 22 high that needs 60 fits behind it
// at x = 68 and takes the remaining 128; the height is 28 + 22 + 4 = 54.
int ClassTokenField::layoutFor(int width, bool apply) const
{
    int x = kMargin;
    int y = kMargin;
    int lineHeight = 0;
    for (const Chip &chip : m_chips) {
        if (!chip.label)
            continue;
        const QSize size = chip.label->sizeHint();
        // The first test keeps a chip that is wider than the field at the start of its line
        // instead of leaving an empty line above it.
        if (x > kMargin && x + size.width() > width - kMargin) {
            x = kMargin;
            y += lineHeight + kSpacing;
            lineHeight = 0;
        }
        if (apply)
            chip.label->setGeometry(x, y, size.width(), size.height());
        x += size.width() + kSpacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    const int editHeight = m_edit->sizeHint().height();
    // The field goes on a line of its own rather than cut its hint.
    const int editWidth = std::max(kMinimumEditWidth, m_edit->text().isEmpty() ? placeholderFieldWidth(m_edit) : 0);
    if (x > kMargin && x + editWidth > width - kMargin) {
        x = kMargin;
        y += lineHeight + kSpacing;
        lineHeight = 0;
    }
    if (apply)
        m_edit->setGeometry(x, y, std::max(editWidth, width - kMargin - x), editHeight);
    lineHeight = std::max(lineHeight, editHeight);
    return y + lineHeight + kMargin;
}

void ClassTokenField::relayout()
{
    layoutFor(width(), true);
}

int ClassTokenField::heightForWidth(int width) const
{
    return layoutFor(width, false);
}

QSize ClassTokenField::sizeHint() const
{
    // While the field has no width yet, 200 stands in, since the height depends on where the chips
    // wrap.
    const int w = width() > 0 ? width() : 200;
    return {w, heightForWidth(w)};
}

QSize ClassTokenField::minimumSizeHint() const
{
    return {kMinimumEditWidth + 2 * kMargin, m_edit->sizeHint().height() + 2 * kMargin};
}

// There is no QLayout behind the chips, so a new width has to be applied by hand.
void ClassTokenField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ClassTokenField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A larger interface font may move the typed text to a line of its own:
    // the field grows to keep it in.
    if (event->type() == QEvent::FontChange) {
        relayout();
        // Taking the larger value keeps a minimum height that was already set higher.
        setMinimumHeight(std::max(minimumHeight(), heightForWidth(width())));
        updateGeometry();
    }
}

// A press beside the chips drops the selection and starts typing; eventFilter consumes a press on
// a chip before it can propagate to here.
void ClassTokenField::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    setSelectedKeys({});
    m_edit->setFocus();
}

bool ClassTokenField::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (auto *chip = dynamic_cast<ClassTokenChip *>(label);
            chip && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            chip->setPressed(true);
        chipPressed(label, static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        // Any button's release ends the highlight, and the event then goes on to the label.
        if (auto *chip = dynamic_cast<ClassTokenChip *>(label))
            chip->setPressed(false);
        break;
    case QEvent::HoverEnter:
        // Entering again while the wait runs starts no second wait.
        if (m_hoverKey != label->property("tokenKey").toString() || !m_hoverTimer.isActive()) {
            m_hoverKey = label->property("tokenKey").toString();
            m_hoverTimer.start();
        }
        break;
    case QEvent::HoverLeave:
        m_hoverTimer.stop();
        m_hoverKey.clear();
        // This is sent even if the wait had not run out, so a receiver must accept an end without
        // a chipHovered before it.
        Q_EMIT chipHoverEnded();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ClassTokenField::chipPressed(QLabel *label, QMouseEvent *event)
{
    m_hoverTimer.stop();
    m_hoverKey.clear();
    Q_EMIT chipHoverEnded();
    if (event->button() != Qt::LeftButton)
        return;
    const QString key = label->property("tokenKey").toString();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Modifiers are tested before the remove zone, so a modified click on the mark selects instead
    // of removing. Ctrl flips this chip, Shift alone can only add it, and the other chips keep
    // their state.
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier)) {
        for (Chip &chip : m_chips) {
            if (chip.label == label)
                chip.selected = (mods & Qt::ControlModifier) ? !chip.selected : true;
            updateChipLook(chip.label);
        }
        m_edit->setFocus();
        return;
    }
    // The zone covers the drawn mark: on a chip 68 wide it starts at x = 50. Only the chip under
    // the pointer is left out of the list, whatever else is selected.
    if (event->position().x() >= label->width() - kClassChipRemoveZone) {
        QStringList remaining;
        for (const Chip &chip : std::as_const(m_chips))
            if (chip.label != label)
                remaining << chip.token.key;
        Q_EMIT chipsRemoved(remaining);
        return;
    }
    setSelectedKeys({});
    m_edit->setFocus();
    // Emitted last, with the key copied beforehand, so nothing in this method uses the label once
    // a receiver has run.
    Q_EMIT chipClicked(key);
}

// A right click on a chip that is already selected keeps the whole selection, so the menu's copy
// entry covers all of it.
void ClassTokenField::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click on an unselected chip selects it first.
    for (Chip &chip : m_chips)
        if (chip.label && chip.label->geometry().contains(event->pos()) && !chip.selected)
            setSelectedKeys({chip.token.key});
    showClassMenu(event->globalPos());
}

void ClassTokenField::showClassMenu(const QPoint &globalPos)
{
    // exec returns when the menu closes, and the pointer then deletes it.
    std::unique_ptr<QMenu> menu(createClassMenu());
    menu->exec(globalPos);
}

QMenu *ClassTokenField::createClassMenu()
{
    auto *built = new QMenu(this);
    QMenu &menu = *built;
    menu.setObjectName(QStringLiteral("ClassMenu"));
    menu.setTitle(QStringLiteral("ClassMenu"));
    const QStringList selected = selectedKeys();
    if (!selected.isEmpty()) {
        connect(menu.addAction(tr("Copy Selected")), &QAction::triggered, this, &ClassTokenField::copySelected);
        // The key is captured now, so the link is for the class that was first when the menu was
        // built, even if the selection changes before the choice.
        const QString first = selected.first();
        connect(menu.addAction(tr("Copy Magic Class Link")), &QAction::triggered, this, [this, first] {
            if (!first.isEmpty())
                Q_EMIT magicLinkRequested(first);
        });
    }
    // Copying all goes through the selection and leaves every chip selected afterwards.
    if (!m_chips.isEmpty())
        connect(menu.addAction(tr("Copy All Classes")), &QAction::triggered, this, [this] {
            selectAllChips();
            copySelected();
        });
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // This only decides whether the entry appears; pasteChips reads the clipboard again when it is
    // chosen.
    if (mime && (mime->hasFormat(ClassTokenModel::mimeType()) || mime->hasText())) {
        menu.addSeparator();
        connect(menu.addAction(tr("Paste")), &QAction::triggered, this, [this] { pasteChips(); });
    }
    if (!m_chips.isEmpty()) {
        menu.addSeparator();
        connect(menu.addAction(tr("Remove All Classes")), &QAction::triggered, this,
                &ClassTokenField::removeAllRequested);
    }
    return built;
}

void ClassTokenField::selectAllChips()
{
    QStringList all;
    for (const Chip &chip : std::as_const(m_chips))
        all << chip.token.key;
    setSelectedKeys(all);
}

// Returns true when the key is used up and false to let the line edit have it.
bool ClassTokenField::handleKey(QKeyEvent *event)
{
    const QString text = m_edit->text();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Trimming serves the test alone, and the text is sent as typed. With nothing typed,
        // Return asks for the suggestion while the keypad's Enter is swallowed without effect.
        if (!text.trimmed().isEmpty())
            Q_EMIT commitRequested(text);
        else if (event->key() == Qt::Key_Return)
            Q_EMIT emptyReturn();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab makes a token of the typed text and leaves the field, forward
        // or (with Shift) back.
        Q_EMIT tabPressed();
        if (!text.trimmed().isEmpty())
            Q_EMIT commitRequested(text);
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        // This is the field's own focusNextPrevChild, not the line edit's, which returns false and
        // would hold the focus here.
        focusNextPrevChild(forward);
        return true;
    }
    case Qt::Key_Space:
        if (!text.trimmed().isEmpty())
            Q_EMIT commitRequested(text);
        // Consumed even with nothing typed, so a typed space doesn't enter the text.
        return true;
    case Qt::Key_Up:
        Q_EMIT navigate(QStringLiteral("up"));
        return true;
    case Qt::Key_Down:
        Q_EMIT navigate(QStringLiteral("down"));
        return true;
    case Qt::Key_Escape:
        setSelectedKeys({});
        Q_EMIT escapePressed();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        if (!text.isEmpty() && selectedKeys().isEmpty())
            return false; // ordinary editing of the typed text
        // With chips a, b and c and b selected, the signal carries a and c.
        QStringList remaining;
        bool removed = false;
        for (const Chip &chip : std::as_const(m_chips)) {
            if (chip.selected)
                removed = true;
            else
                remaining << chip.token.key;
        }
        // Delete doesn't mark a chip: with nothing selected and nothing typed it has no effect.
        if (!removed) {
            // The first Backspace marks the last chip; the next removes it.
            if (!m_chips.isEmpty() && event->key() == Qt::Key_Backspace)
                setSelectedKeys({m_chips.last().token.key});
            return true;
        }
        Q_EMIT chipsRemoved(remaining);
        return true;
    }
    default:
        break;
    }
    // With no chip selected, copy and cut fall through to the line edit and act on the typed text.
    if (event->matches(QKeySequence::Copy) && !selectedKeys().isEmpty()) {
        copySelected();
        return true;
    }
    if (event->matches(QKeySequence::Cut) && !selectedKeys().isEmpty()) {
        cutSelected();
        return true;
    }
    if (event->matches(QKeySequence::Paste) && pasteChips())
        return true;
    // A key that produces text means typing has resumed, so the chips are deselected; arrow keys
    // have no text and leave the selection alone.
    if (!event->text().isEmpty())
        setSelectedKeys({});
    return false;
}

// Its callers make sure chips are selected first, as an empty selection would still replace the
// clipboard's contents.
void ClassTokenField::copySelected()
{
    QList<ClassToken> tokens;
    for (const Chip &chip : std::as_const(m_chips))
        if (chip.selected)
            tokens << chip.token;
    auto *mime = new QMimeData;
    mime->setData(ClassTokenModel::mimeType(), ClassTokenModel::encodeTokens(tokens));
    // The names as lines too, for text editors and for pasting as text.
    QStringList names;
    for (const ClassToken &token : std::as_const(tokens))
        names << token.key;
    mime->setText(names.join(QLatin1Char('\n')));
    // The clipboard takes ownership of the data object.
    QApplication::clipboard()->setMimeData(mime);
}

// The keys are read and the clipboard filled before the signal, because a receiver may rebuild the
// chips in answer to it.
void ClassTokenField::cutSelected()
{
    const QStringList cut = selectedKeys();
    copySelected();
    Q_EMIT chipsCut(cut);
}

// The result says whether the clipboard held something this field handles, not whether a class
// came out of it: blank text returns true without a signal, which keeps it out of the line edit
// too.
bool ClassTokenField::pasteChips()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    // copySelected writes both formats, so the field's own is preferred and text is the fallback.
    if (!mime->hasFormat(ClassTokenModel::mimeType())) {
        if (!mime->hasText())
            return false;
        // Every line of a pasted text is a class: known ones join the
        // element, new ones are made.
        const QString text = mime->text();
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = line.trimmed();
        // Trimming also removes a carriage return, and blank lines go here: "btn", an empty line
        // and " nav " give btn and nav.
        lines.removeAll(QString());
        if (!lines.isEmpty())
            Q_EMIT linesPasted(lines);
        return true;
    }
    const QStringList names = ClassTokenModel::decodeTokens(mime->data(ClassTokenModel::mimeType()));
    if (!names.isEmpty())
        Q_EMIT chipsPasted(names);
    return true;
}

} // namespace zunds
