#pragma once

#include "inspector/classtokens.h"

#include <QList>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QMenu;

namespace zunds {

class TokenLineEdit;

// The class token field: the element's classes as chips that wrap from line
// to line, followed by a line edit for a new class. Return (or Tab, or a
// space) commits the typed text; Backspace on an empty line selects the last
// chip, and a second Backspace (or Backspace with chips selected) removes
// the selected chips; Ctrl+C copies the selected chips, Ctrl+X cuts them and
// Ctrl+V pastes copied chips or lines of text. A click on a chip's remove
// mark removes it, a click elsewhere on it opens the class, a Shift-click
// selects it; resting the pointer on a chip for 0.6 s asks for its info.
// The field only reports; the sidebar decides.
class ClassTokenField : public QWidget
{
    Q_OBJECT
public:
    explicit ClassTokenField(QWidget *parent = nullptr);

    void setTokens(const QList<ClassToken> &tokens);
    QStringList keys() const;
    QStringList selectedKeys() const;
    void setSelectedKeys(const QStringList &keys);
    QLineEdit *lineEdit() const;
    QString typedText() const;
    void clearTypedText();
    void setEditable(bool editable);

    // The field's context menu as it stands now (the caller owns it).
    QMenu *createClassMenu();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Typed text finished as a token.
    void commitRequested(const QString &text);
    // Chips removed with Backspace: the keys that are left, in field order.
    void chipsRemoved(const QStringList &remainingKeys);
    // Copied chips were pasted (their names).
    void chipsPasted(const QStringList &names);
    // The typed text changed.
    void textEdited(const QString &text);
    // Up/down in the typed text: the autocomplete list moves.
    void navigate(const QString &direction);
    void escapePressed();
    void tabPressed();
    // The field took the keyboard focus.
    void focused();
    // The pointer rested on a chip for 0.6 s.
    void chipHovered(const QString &key);
    // The pointer left the chip, or the chip was pressed: its info goes.
    void chipHoverEnded();
    // A chip was clicked outside its remove mark.
    void chipClicked(const QString &key);
    // Return with nothing typed: the highlighted suggestion is wanted.
    void emptyReturn();
    // Plain text was pasted: its lines, in order.
    void linesPasted(const QStringList &lines);
    // Chips were cut: their keys, in field order.
    void chipsCut(const QStringList &keys);
    // "Remove All Classes" from the context menu.
    void removeAllRequested();
    // "Copy Magic Class Link" from the context menu: the first selected class.
    void magicLinkRequested(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TokenLineEdit;
    bool handleKey(QKeyEvent *event);
    void relayout();
    int layoutFor(int width, bool apply) const;
    void copySelected();
    bool pasteChips();
    void cutSelected();
    void selectAllChips();
    void chipPressed(QLabel *label, QMouseEvent *event);
    void showClassMenu(const QPoint &globalPos);
    void updateChipLook(QLabel *chip);

    struct Chip
    {
        ClassToken token;
        QPointer<QLabel> label;
        bool selected = false;
    };
    QList<Chip> m_chips;
    TokenLineEdit *m_edit = nullptr;
    QTimer m_hoverTimer;
    QString m_hoverKey;
};

// The width of a chip's remove mark, measured from its right edge.
constexpr int kClassChipRemoveZone = 18;

} // namespace zunds
