// The layout walk: every visible label, button, segment and placeholder of a
// window is checked for text wider than the room it is drawn in, every
// control for being squeezed below a line of its text, every button and
// label for a text symbol where an icon belongs, and every visible child
// for poking out of its parent.
#pragma once

#include "controls/appicons.h"
#include "controls/ui/appsegmentedcontrol.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace zunds::test {

// A readable name for a widget in a finding: its object names up to the window.
inline QString walkWidgetPath(const QWidget *widget)
{
    QStringList parts;
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        parts.prepend(name);
    }
    return parts.join(QLatin1Char('/'));
}

inline QString walkPlainText(QString text)
{
    // A mnemonic ampersand draws nothing.
    text.replace(QLatin1String("&&"), QStringLiteral("\u0001"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\u0001"), QLatin1String("&"));
    return text;
}

inline int walkTextWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// True for a child whose parent shows only part of it on purpose: the
// content of a scroll area, pages that slide, and workspaces that place
// canvases larger than themselves.
inline bool walkParentMayClip(const QWidget *parent)
{
    if (!parent)
        return true;
    if (parent->property("clipsChildren").toBool())
        return true;
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
        return area->viewport() == parent;
    return false;
}

inline void walkCheckLabel(const QLabel *label, QStringList &findings)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (label->wordWrap() || rich) {
        // Wrapped or rich text: it must fit the label's height at its width.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 2)
            findings << QStringLiteral("%1: \"%2\" needs %3 px of height, has %4")
                            .arg(walkWidgetPath(label), label->text().left(40))
                            .arg(needed)
                            .arg(label->height());
        return;
    }
    const int needed =
        walkTextWidth(label->fontMetrics(), label->text()) + label->indent() * (label->indent() > 0);
    if (needed > room.width() + 1)
        findings << QStringLiteral("%1: \"%2\" is %3 px wide in %4 px")
                        .arg(walkWidgetPath(label), label->text())
                        .arg(needed)
                        .arg(room.width());
}

inline void walkCheckButton(const QAbstractButton *button, QStringList &findings)
{
    const QString text = walkPlainText(button->text());
    if (text.isEmpty())
        return;
    const QFontMetrics metrics = button->fontMetrics();
    const int textWidth = walkTextWidth(metrics, text);
    int room = button->width();
    int needed = textWidth;
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
        if (!push->icon().isNull())
            needed += push->iconSize().width() + 4;
    } else if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<const QCheckBox *>(button);
        room = button->style()
                   ->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                    &option, button)
                   .width();
    } else if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return;
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            needed += tool->iconSize().width() + 4;
        room = tool->width() - 4;
        if (tool->popupMode() == QToolButton::MenuButtonPopup)
            room -= 14;
    }
    if (needed > room + 1)
        findings << QStringLiteral(
                        "%1: \"%2\" is %3 px wide in %4 px (the button is %5 px of its parent's %6)")
                        .arg(walkWidgetPath(button), text)
                        .arg(needed)
                        .arg(room)
                        .arg(button->width())
                        .arg(button->parentWidget() ? button->parentWidget()->width() : 0);
}

inline void walkCheckSegments(const appSegmentedControl *control, QStringList &findings)
{
    for (int i = 0; i < control->segmentCount(); ++i) {
        const QString label = control->label(i);
        if (label.isEmpty() || !control->segmentImage(i).isNull())
            continue;
        const int needed = control->fontMetrics().horizontalAdvance(label);
        const int room = control->segmentTextRect(i).width();
        if (needed > room)
            findings << QStringLiteral("%1: segment \"%2\" is %3 px wide in %4 px")
                            .arg(walkWidgetPath(control), label)
                            .arg(needed)
                            .arg(room);
    }
}

// A scroll area that cannot scroll sideways must hold its content's width.
inline void walkCheckScrollArea(const QScrollArea *area, QStringList &findings)
{
    const QWidget *content = area->widget();
    if (!content || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return;
    if (content->width() <= area->viewport()->width() + 1)
        return;
    // Name the deepest visible child that reaches past the view: it is what
    // holds the content wide.
    QString culprit;
    int widest = 0;
    for (const QWidget *child : content->findChildren<QWidget *>()) {
        const int minimum = child->minimumSizeHint().width();
        if (child->isVisible() && minimum >= widest - 12 &&
            child->mapTo(content, QPoint(child->width(), 0)).x() > area->viewport()->width() + 1) {
            widest = std::max(widest, minimum);
            culprit = QStringLiteral("%1 needs %2 px").arg(walkWidgetPath(child)).arg(minimum);
        }
    }
    findings << QStringLiteral("%1: content %2 px wide in a %3 px view that cannot scroll sideways (%4)")
                    .arg(walkWidgetPath(area))
                    .arg(content->width())
                    .arg(area->viewport()->width())
                    .arg(culprit);
}

inline void walkCheckPlacement(const QWidget *widget, QStringList &findings)
{
    const QWidget *parent = widget->parentWidget();
    if (widget->isWindow() || walkParentMayClip(parent) || qobject_cast<const QStackedWidget *>(parent))
        return;
    const QRect inside = parent->rect().adjusted(-1, -1, 1, 1);
    if (!inside.contains(widget->geometry()))
        findings << QStringLiteral("%1: %2x%3+%4+%5 pokes out of its parent's %6x%7")
                        .arg(walkWidgetPath(widget))
                        .arg(widget->width())
                        .arg(widget->height())
                        .arg(widget->x())
                        .arg(widget->y())
                        .arg(parent->width())
                        .arg(parent->height());
}

// A control laid out lower than a line of its text draws it cut, over its
// neighbours or not at all: a row squeezed by a panel too short for it.
inline void walkCheckSqueezed(const QWidget *widget, QStringList &findings)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->pixmap().isNull() ? label->text() : QString();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        text = combo->currentText().isEmpty() ? QStringLiteral("x") : combo->currentText();
    else if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const appSegmentedControl *>(widget))
        text = QStringLiteral("x");
    if (text.isEmpty() || !widget->parentWidget() || walkParentMayClip(widget->parentWidget()))
        return;
    const int line = widget->fontMetrics().height();
    if (widget->height() < std::min(line, widget->maximumHeight()))
        findings << QStringLiteral("%1: squeezed to %2 px high, a line of its text needs %3")
                        .arg(walkWidgetPath(widget))
                        .arg(widget->height())
                        .arg(line);
}

// A button or label whose whole text is a symbol ("\u2715", "+", "\u2630")
// stands where the program draws an icon from its icon font.
inline void walkCheckSymbolText(const QWidget *widget, const QString &text, QStringList &findings)
{
    const QString shown = walkPlainText(text).trimmed();
    if (shown.isEmpty() || shown.size() > 3 || widget->font().family() == appIconFontFamily())
        return;
    for (const QChar c : shown)
        if (c.isLetterOrNumber())
            return;
    findings << QStringLiteral("%1: draws \"%2\" as text where an icon belongs")
                    .arg(walkWidgetPath(widget), shown);
}

// A line edit's placeholder must fit the room its text has.
inline void walkCheckPlaceholder(const QLineEdit *edit, QStringList &findings)
{
    const QString placeholder = edit->placeholderText();
    if (placeholder.isEmpty() || !edit->text().isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    // Icons and clear buttons the field shows take their side of it.
    for (const QWidget *side : edit->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!side->isVisible() || side->width() <= 0)
            continue;
        if (side->geometry().center().x() < edit->width() / 2)
            room.setLeft(std::max(room.left(), side->geometry().right() + 1));
        else
            room.setRight(std::min(room.right(), side->geometry().left() - 1));
    }
    const int needed = edit->fontMetrics().horizontalAdvance(placeholder) + 4; // the field's own text margins
    if (needed > room.width() + 1)
        findings << QStringLiteral("%1: placeholder \"%2\" is %3 px wide in %4 px")
                        .arg(walkWidgetPath(edit), placeholder)
                        .arg(needed)
                        .arg(room.width());
}

// True when an ancestor below `root` is collapsed to nothing (a closed
// section being animated shut): nothing of it shows.
inline bool walkInsideCollapsed(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget->parentWidget(); w && w != root; w = w->parentWidget()) {
        if (w->width() <= 0 || w->height() <= 0)
            return true;
    }
    return false;
}

// Everything the walk finds wrong in `root` and its visible children.
inline QStringList clippedTextFindings(QWidget *root)
{
    QStringList findings;
    if (!root || !root->isVisible())
        return findings;
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible())
            continue;
        // Windows of their own (menus, pop-ups) are walked when they show.
        if (widget != root && (widget->isWindow() || walkInsideCollapsed(widget, root)))
            continue;
        if (widget != root)
            walkCheckSqueezed(widget, findings);
        if (widget->width() <= 0 || widget->height() <= 0)
            continue;
        if (widget != root)
            walkCheckPlacement(widget, findings);
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            walkCheckLabel(label, findings);
            if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()))
                walkCheckSymbolText(label, label->text(), findings);
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            walkCheckButton(button, findings);
            walkCheckSymbolText(button, button->text(), findings);
        } else if (const auto *segments = qobject_cast<const appSegmentedControl *>(widget))
            walkCheckSegments(segments, findings);
        else if (const auto *area = qobject_cast<const QScrollArea *>(widget))
            walkCheckScrollArea(area, findings);
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            walkCheckPlaceholder(edit, findings);
    }
    findings.removeDuplicates();
    return findings;
}

// Lets queued layout requests and resizes settle.
inline void settleLayouts()
{
    // Rows rebuilt on a queued call are laid out on the next rounds; rows
    // they replaced are gone once their deferred deletion has run.
    for (int i = 0; i < 10; ++i) {
        QApplication::sendPostedEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Sets the application font to `scale` times `base` and lets every open
// window lay itself out again.
inline void applyFontScale(const QFont &base, double scale)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * scale);
    QApplication::setFont(font);
    settleLayouts();
}

} // namespace zunds::test
