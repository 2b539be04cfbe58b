/*
 * Provides the program's text widgets: labels, single-line and multi-line fields, a field
 * validator and a message banner. Colours are chosen from the dark flag, then either written into
 * the widget's palette or kept for its paintEvent, and several widgets listen to ControlTheme to
 * refresh them. Font fitting, length limits and padding are worked out by free functions; the
 * widgets call these when text, size or settings change and apply the result. Widgets that draw
 * their own face let the Qt base class draw the text over it.
 */
#include "controls/ui/labels.h"

#include "controls/controlcolours.h"
#include "controls/controlgeometry.h"
#include "controls/controltheme.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/valuecontrols.h"
#include "platform/preferences.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zunds {

// Replaces only the family, so size and weight stay. A null widget or an empty name changes
// nothing, which lets constructors pass their argument on unchecked.
void applyTypeFace(QWidget *widget, const QString &typeFace)
{
    if (!widget || typeFace.isEmpty())
        return;
    QFont font = widget->font();
    font.setFamily(typeFace);
    widget->setFont(font);
}

// Changes one role in a copy of the current palette, so the other roles keep their colours.
static void setForeground(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// --- appLabel ---------------------------------------------------------------

appLabel::appLabel(QWidget *parent) : appLabel(QString(), parent)
{
}

appLabel::appLabel(const QString &text, QWidget *parent) : QLabel(localizedText(text), parent)
{
    setTextColour(getLabelColor());
    // The size at construction is the ceiling for fitting. Every fit starts from it and not from
    // the current size, so shrunk text can grow back when there is room.
    m_maxFontSize = font().pointSizeF();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &appLabel::setTheme);
}

QColor appLabel::getLabelColor() const
{
    // isTitle is text read as a flag ("YES", "true", "1" …).
    return appLabelColour(appDarkMode(), prefFlagValue(QVariant(isTitle)));
}

void appLabel::setTheme()
{
    setTextColour(getLabelColor());
}

// Only the colour changes; the state itself is not stored, and the next setTheme returns to the
// normal label colour.
void appLabel::setActivated(bool activated)
{
    setTextColour(activated ? activatedLabelColour(appDarkMode()) : getLabelColor());
}

QColor appLabel::textColour() const
{
    return palette().color(QPalette::WindowText);
}

void appLabel::setTextColour(const QColor &colour)
{
    setForeground(this, QPalette::WindowText, colour);
}

// Use this instead of setText when the text should be fitted, as setText alone does not refit.
// Unlike the constructor, it shows the text as given, without localizing it.
void appLabel::setStringValue(const QString &text)
{
    setText(text);
    fitFontSize();
}

void appLabel::setPreventMouseEvents(bool prevent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, prevent);
}

// Turning this off keeps the font size of the last fit, because fitFontSize then returns before
// touching the font.
void appLabel::setScaleTextToFit(bool scale)
{
    m_scaleTextToFit = scale;
    fitFontSize();
}

void appLabel::fitFontSize()
{
    if (!m_scaleTextToFit)
        return;
    QFont f = font();
    const QString value = text();
    // The zunds:: prefix is needed because the member of the same name hides the free function.
    // The callback measures the text at a trial size on a copy of the font, so the label does not
    // change during the search.
    const double size = zunds::fitFontSize(m_maxFontSize, m_minFontSize, width(), [&f, &value](double s) {
        QFont probe = f;
        probe.setPointSizeF(s);
        return QFontMetricsF(probe).horizontalAdvance(value);
    });
    f.setPointSizeF(size);
    setFont(f);
}

void appLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitFontSize();
}

// --- formLabel, warningLabel -------------------------------------------------

formLabel::formLabel(const QString &typeFace, QWidget *parent) : QLabel(parent)
{
    applyTypeFace(this, typeFace);
}

warningLabel::warningLabel(const QString &typeFace, QWidget *parent) : QLabel(parent)
{
    applyTypeFace(this, typeFace);
    setForeground(this, QPalette::WindowText, warningLabelColour());
}

// --- startLabel, sidebarTitleCell, appTextView ------------------------------------

startLabel::startLabel(const QString &text, QWidget *parent) : QLabel(localizedText(text), parent)
{
}

sidebarTitleCell::sidebarTitleCell(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void sidebarTitleCell::setHasValues(bool has)
{
    m_hasValues = has;
    update();
}

// Run this after changing PaddingLeft. Exactly "true" gives an indent of 22; other text gives -1,
// QLabel's default.
void sidebarTitleCell::applyPadding()
{
    setIndent(PaddingLeft == QLatin1String("true") ? 22 : -1);
}

void sidebarTitleCell::paintEvent(QPaintEvent *event)
{
    if (m_hasValues) {
        // The painter ends with this block, before QLabel::paintEvent opens its own on the same
        // widget.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(rgbColour(0.057, 0.468, 0.936));
        p.drawEllipse(QRectF(0, 0, 4, 4));
    }
    QLabel::paintEvent(event);
}

appTextView::appTextView(const QString &typeFace, QWidget *parent) : QPlainTextEdit(parent)
{
    applyTypeFace(this, typeFace);
}

// --- limitedTextField ---------------------------------------------------------

limitedTextField::limitedTextField(QWidget *parent) : QLineEdit(parent)
{
    // Cutting comes before counting, so the counter shows the length that remains.
    connect(this, &QLineEdit::textChanged, this, [this] {
        enforceCharacterLimit();
        updateCharacterCount();
    });
    updateCharacterCount();
}

// Limits below 1 are stored as 0. The present text is cut and counted again at once, not at the
// next keystroke.
void limitedTextField::setCharacterLimit(qsizetype limit)
{
    m_limit = limit < 1 ? 0 : limit;
    enforceCharacterLimit();
    updateCharacterCount();
}

void limitedTextField::setCharacterCountLabel(QLabel *label)
{
    m_counter = label;
    updateCharacterCount();
}

void limitedTextField::setStringValue(const QString &text)
{
    setText(text); // textChanged enforces and counts
    // setText emits textChanged only if the text differs, so these two calls cover the case where
    // it does not.
    enforceCharacterLimit();
    updateCharacterCount();
}

void limitedTextField::enforceCharacterLimit()
{
    const LimitedText limited = zunds::enforceCharacterLimit(text(), m_limit, cursorPosition());
    if (!limited.cut)
        return;
    // Without the blocker, setText would emit textChanged and re-enter this method. The counter is
    // not told either, so callers run updateCharacterCount afterwards.
    const QSignalBlocker block(this);
    setText(limited.text);
    // setText leaves the cursor at the end; this puts it where the free function placed it for the
    // cut text.
    setCursorPosition(int(limited.caret));
}

void limitedTextField::updateCharacterCount()
{
    if (!m_counter)
        return;
    // QString counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as 2.
    const qsizetype length = text().size();
    m_counter->setText(characterCountText(length, m_limit));
    setForeground(m_counter, QPalette::WindowText,
                  characterCountAtLimit(length, m_limit) ? systemRedColour()
                                                         : systemSecondaryLabelColour(appDarkMode()));
}

// --- appTextField -------------------------------------------------------------

appTextField::appTextField(QWidget *parent, Kind kind) : QLineEdit(parent), m_kind(kind)
{
    setFrame(false);
    if (kind == Kind::Secure)
        setEchoMode(QLineEdit::Password);
    // The field draws its own face; the line edit only draws the text.
    QPalette p = palette();
    // The fill has to be read before Base is made transparent below, or paintEvent would have no
    // colour to draw. In dark mode it is transparent for each kind but TextField.
    m_fill = p.color(QPalette::Base);
    if (appDarkMode() && kind != Kind::TextField) {
        m_fill = Qt::transparent;
        if (kind == Kind::Secure)
            p.setColor(QPalette::Text, Qt::white);
    }
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    // Must follow setPalette: p was copied earlier and would overwrite this role.
    setForeground(this, QPalette::PlaceholderText, systemSecondaryLabelColour(appDarkMode()));
    setTextMargins(4, 0, 4, 0);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void appTextField::applyPadding()
{
    // Padding is measured on a sample rectangle and turned into margins. If the padded one ran
    // from 20 to 990, the margins would be 4 + 20 = 24 and 4 + 10 = 14.
    const QRectF full(0, 0, 1000, 20);
    const QRectF padded = paddedTextRect(full, PaddingLeft, PaddingRight, customRightPadding);
    setTextMargins(4 + int(padded.left()), 0, 4 + int(full.right() - padded.right()), 0);
}

QColor appTextField::borderColour() const
{
    const FieldCellKind kind = m_kind == Kind::TextField         ? FieldCellKind::TextField
                               : m_kind == Kind::TextFieldNormal ? FieldCellKind::TextFieldNormal
                                                                 : FieldCellKind::SecureTextField;
    return fieldBorderColour(kind, appDarkMode(), hasFocus());
}

void appTextField::paintEvent(QPaintEvent *event)
{
    {
        // The block ends this painter before QLineEdit paints the text. The stroke is 2 wide but
        // centred on the clip's edge, so only its inner half, 1 wide, is seen.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 3, 3);
        p.fillPath(clip, m_fill);
        p.setClipPath(clip);
        p.strokePath(clip, QPen(borderColour(), 2));
    }
    QLineEdit::paintEvent(event);
}

void appTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The border colour depends on hasFocus(), so the field is repainted on gaining and on losing
    // focus.
    update();
}

void appTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

popoverTextField::popoverTextField(const QString &face, QWidget *parent) : appTextField(parent)
{
    typeFace = face;
    applyTypeFace(this, face); // nothing for an empty name
    if (appDarkMode())
        setFaceColour(greyColour(1, 0.03));
}

// --- appPlaceholderTextView ---------------------------------------------------

appPlaceholderTextView::appPlaceholderTextView(QWidget *parent) : QPlainTextEdit(parent)
{
}

// Localized once, on the first call, and shared by all instances; a language change after that
// does not alter it.
QString appPlaceholderTextView::placeholderText()
{
    static const QString text = localizedText(QStringLiteral("Please include steps to reproduce the issue."));
    return text;
}

bool appPlaceholderTextView::showsPlaceholder() const
{
    return toPlainText().isEmpty() && !hasFocus();
}

void appPlaceholderTextView::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (!showsPlaceholder())
        return;
    // The text area is the viewport, so the painter opens there and not on the widget. drawText
    // takes a baseline, hence the ascent: with a margin of 4 and an ascent of 12, the text starts
    // at 7, 15.
    QPainter p(viewport());
    p.setPen(greyColour(0.701, 1));
    p.drawText(QPointF(3 + document()->documentMargin(), 3 + QFontMetricsF(font()).ascent()),
               placeholderText());
}

void appPlaceholderTextView::focusInEvent(QFocusEvent *event)
{
    // update() only schedules the paint, so it runs after the focus change and showsPlaceholder
    // sees the new state.
    viewport()->update();
    QPlainTextEdit::focusInEvent(event);
}

void appPlaceholderTextView::focusOutEvent(QFocusEvent *event)
{
    viewport()->update();
    QPlainTextEdit::focusOutEvent(event);
}

// --- appFieldFormatter ----------------------------------------------------------

QValidator::State appFieldFormatter::validate(QString &input, int &) const
{
    // Returning Invalid and not Intermediate makes a line edit refuse the keystroke outright, so
    // no partly valid input can be typed.
    return fieldFormatterAccepts(input) ? Acceptable : Invalid;
}

// --- alertView ----------------------------------------------------------------

alertView::alertView(QWidget *parent) : QWidget(parent)
{
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(m_label, 1);
    setTheme();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &alertView::setTheme);
}

void alertView::setType(const QString &type)
{
    m_type = type;
    setTheme();
}

// Adding the button to the layout makes this view its parent. The closing setTheme gives it the
// banner's colours; null leaves no button to style.
void alertView::setActionBtn(appHoverBtn *button)
{
    m_actionBtn = button;
    if (button) {
        layout()->addWidget(button);
        button->setCustomScaleFactor(1.1);
    }
    setTheme();
}

void alertView::setTheme()
{
    const BannerColours colours = alertViewColours(m_type, appDarkMode());
    m_background = colours.background;
    m_border = colours.border;
    if (m_actionBtn) {
        // The first arg fills both %1 places, with the alpha kept by HexArgb. The radius is half
        // the button's height at this moment, in whole pixels: 25 gives 12.
        m_actionBtn->setStyleSheet(
            QStringLiteral("background-color: %1; border: 0.5px solid %1; border-radius: %2px;")
                .arg(m_border.name(QColor::HexArgb))
                .arg(m_actionBtn->height() / 2));
    }
    update();
}

void alertView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_border, 1));
    p.setBrush(m_background);
    // The half-pixel inset puts the 1-wide border on whole pixels, so the straight edges stay
    // crisp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

ElidingLabel::ElidingLabel(QWidget *parent, Qt::TextElideMode mode) : QLabel(parent), m_mode(mode)
{
    // Together with the zero minimum width below, this lets a layout make the label narrower than
    // its text; otherwise it would hold the width its text asks for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// Set the text through here: the next elide() replaces anything given to setText directly. The
// tooltip keeps the whole text readable.
void ElidingLabel::setFullText(const QString &text)
{
    m_full = text;
    setToolTip(text);
    elide();
}

QSize ElidingLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidingLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

// Shortens from the stored full text each time, so cut words return when the label widens. A width
// of 120 with a margin of 2 leaves 116. With no room yet, the full text is set.
void ElidingLabel::elide()
{
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = room > 0 ? fontMetrics().elidedText(m_full, m_mode, room) : m_full;
    // Skipping an unchanged text avoids asking for another layout pass in the middle of a resize.
    if (shown != text())
        setText(shown);
}

} // namespace zunds
