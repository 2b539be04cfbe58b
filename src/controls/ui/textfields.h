#pragma once

#include "controls/ui/labels.h"

#include <QLineEdit>

namespace zunds {

// The bezeled fields under the names their windows use: a plain field whose
// dark-theme border is solid grey, and a password field.
class appTextFieldNormal : public appTextField
{
    Q_OBJECT
public:
    explicit appTextFieldNormal(QWidget *parent = nullptr) : appTextField(parent, Kind::TextFieldNormal) {}
};

class appSecureTextFieldCell : public appTextField
{
    Q_OBJECT
public:
    explicit appSecureTextFieldCell(QWidget *parent = nullptr) : appTextField(parent, Kind::Secure) {}
};

// A field inside table rows. When the pointer enters it while another field
// is being edited, the row (the field's parent) takes the focus, which ends
// that editing; a field being edited itself is left alone.
class tableField : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // What entering does (the enter event calls it).
    void mouseEntered();

protected:
    void enterEvent(QEnterEvent *event) override;
};

// A field that shows at full opacity while enabled and at 0.3 while
// disabled, and offers no typing suggestions.
class appTextFieldContainer : public QLineEdit
{
    Q_OBJECT
public:
    explicit appTextFieldContainer(QWidget *parent = nullptr);
    double alphaValue() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateAlpha();
};

// Keeps `field` at least as wide as its placeholder needs, at whatever font
// it has, so a layout gives it that room (or wraps it) rather than cutting
// the hint. A placeholder that changes goes in through
// setFittingPlaceholder, which gives the new text its room.
void fitPlaceholder(QLineEdit *field);
// The width `field` needs to show its whole placeholder: the text, the
// field's own margins, the icons and buttons at its sides and its frame.
int placeholderFieldWidth(const QLineEdit *field);
void setFittingPlaceholder(QLineEdit *field, const QString &text);

} // namespace zunds
