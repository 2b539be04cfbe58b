#pragma once

#include "inspector/classtokens.h"

#include <QList>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace zunds {

class TokenLineEdit;

// The class token field: the element's classes as chips that wrap from line
// to line, followed by a line edit for a new class. Return (or Tab, or a
// space) commits the typed text; Backspace on an empty line selects the last
// chip, and a second Backspace (or Backspace with chips selected) removes
// the selected chips; Ctrl+C copies the selected chips and Ctrl+V pastes
// copied chips. The field only reports; the sidebar decides.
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
    // The pointer rests on a chip.
    void chipHovered(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TokenLineEdit;
    bool handleKey(QKeyEvent *event);
    void relayout();
    int layoutFor(int width, bool apply) const;
    void copySelected();
    bool pasteChips();
    void updateChipLook(QLabel *chip);

    struct Chip
    {
        ClassToken token;
        QPointer<QLabel> label;
        bool selected = false;
    };
    QList<Chip> m_chips;
    TokenLineEdit *m_edit = nullptr;
};

} // namespace zunds
