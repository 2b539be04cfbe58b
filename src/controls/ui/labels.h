#pragma once

#include "controls/ui/hoverbuttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>

namespace zunds {

// Replaces a widget's font family by `typeFace`, keeping the point size.
void applyTypeFace(QWidget *widget, const QString &typeFace);

// The themed label: its colour follows the theme, it can light up (green)
// for an active value, shrink its font to fit, and let clicks through.
class appLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString typeFace MEMBER typeFace)
    Q_PROPERTY(QString isTitle MEMBER isTitle)
public:
    explicit appLabel(QWidget *parent = nullptr);
    explicit appLabel(const QString &text, QWidget *parent = nullptr);

    QString typeFace;
    QString isTitle; // read as a flag

    void setStringValue(const QString &text);
    QColor getLabelColor() const;
    void setTheme();
    // Only recolours; the label keeps no state of its own.
    void setActivated(bool activated);
    QColor textColour() const;

    void setPreventMouseEvents(bool prevent);
    void setScaleTextToFit(bool scale);
    void setMaxFontSize(double size) { m_maxFontSize = size; }
    void setMinFontSize(double size) { m_minFontSize = size; }
    void fitFontSize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setTextColour(const QColor &colour);
    bool m_scaleTextToFit = false;
    double m_maxFontSize = 0;
    double m_minFontSize = 8;
};

// Labels whose font is always replaced by their typeFace; the warning label
// is always #C75F5F.
class formLabel : public QLabel
{
    Q_OBJECT
public:
    explicit formLabel(const QString &typeFace = QString(), QWidget *parent = nullptr);
};
using appLabelNormal = formLabel;

class warningLabel : public QLabel
{
    Q_OBJECT
public:
    explicit warningLabel(const QString &typeFace = QString(), QWidget *parent = nullptr);
};

// A start-window label: its text and tool tip are localised.
class startLabel : public QLabel
{
    Q_OBJECT
public:
    explicit startLabel(const QString &text = QString(), QWidget *parent = nullptr);
};

// A label that shows as much of its text as fits, cut in the middle (file
// names keep their extension) or at the end, with the whole text in its
// tool tip. It never asks for more width than it has.
class ElidingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget *parent = nullptr, Qt::TextElideMode mode = Qt::ElideMiddle);
    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();
    QString m_full;
    Qt::TextElideMode m_mode;
};

// A side-bar section title: optional left padding and, while the section
// holds values, a small blue dot at its corner.
class sidebarTitleCell : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString PaddingLeft MEMBER PaddingLeft)
    Q_PROPERTY(QString markerColor MEMBER markerColor)
public:
    explicit sidebarTitleCell(const QString &text = QString(), QWidget *parent = nullptr);
    QString PaddingLeft, markerColor;
    void setHasValues(bool has);
    bool hasValues() const { return m_hasValues; }
    void applyPadding();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hasValues = false;
};

// A text view whose font takes its typeFace when one is given.
class appTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit appTextView(const QString &typeFace = QString(), QWidget *parent = nullptr);
};

// A field with a character limit (UTF-16 code units) and a live counter.
class limitedTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit limitedTextField(QWidget *parent = nullptr);
    void setCharacterLimit(qsizetype limit);
    qsizetype characterLimit() const { return m_limit; }
    void setCharacterCountLabel(QLabel *label);
    void setStringValue(const QString &text);

private:
    void enforceCharacterLimit();
    void updateCharacterCount();
    qsizetype m_limit = 0;
    QPointer<QLabel> m_counter;
};

// The program's bezeled field: a 3-point rounded border in the theme's
// colours (brighter while editing), optional left and right text padding,
// and the data the inspector reads (htmlAttribute, oldValue).
class appTextField : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString typeFace MEMBER typeFace)
    Q_PROPERTY(QString PaddingLeft MEMBER PaddingLeft)
    Q_PROPERTY(QString PaddingRight MEMBER PaddingRight)
    Q_PROPERTY(QString customRightPadding MEMBER customRightPadding)
    Q_PROPERTY(QString htmlAttribute MEMBER htmlAttribute)
    Q_PROPERTY(QString oldValue MEMBER oldValue)
public:
    enum class Kind
    {
        TextField,
        TextFieldNormal,
        Secure
    };
    explicit appTextField(QWidget *parent = nullptr, Kind kind = Kind::TextField);

    QString typeFace, PaddingLeft, PaddingRight, customRightPadding, htmlAttribute, oldValue;

    // Applies the paddings (call after setting them).
    void applyPadding();
    void setFaceColour(const QColor &colour)
    {
        m_fill = colour;
        update();
    }
    QColor borderColour() const;
    bool textFieldDidBecomeFirstResponder() const { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    Kind m_kind;
    QColor m_fill;
};

// The popover's field: takes its typeFace, and a faint white background in
// the dark theme.
class popoverTextField : public appTextField
{
    Q_OBJECT
public:
    explicit popoverTextField(const QString &typeFace = QString(), QWidget *parent = nullptr);
};

// A text view that shows the shared grey placeholder while empty and not
// focused.
class appPlaceholderTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit appPlaceholderTextView(QWidget *parent = nullptr);
    static QString placeholderText();
    bool showsPlaceholder() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// Accepts decimal digits only (the empty text too).
class appFieldFormatter : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// The coloured message banner: "success", "warning", "danger", "primary" or
// a plain one; an optional action button takes the border colour.
class alertView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType)
public:
    explicit alertView(QWidget *parent = nullptr);
    QString type() const { return m_type; }
    void setType(const QString &type);
    QLabel *label() const { return m_label; }
    void setActionBtn(appHoverBtn *button);
    appHoverBtn *actionBtn() const { return m_actionBtn; }
    void setTheme();
    QColor backgroundColour() const { return m_background; }
    QColor borderColour() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_type;
    QLabel *m_label = nullptr;
    QPointer<appHoverBtn> m_actionBtn;
    QColor m_background, m_border;
};

} // namespace zunds
