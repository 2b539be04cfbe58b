#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class QFormLayout;

namespace zunds {

struct PresetMenu;

// Small building blocks of the text panels' rows.

// A pop-up filled from a preset menu: every item's data is its position in
// the menu; hidden items are left out.
QComboBox *presetComboBox(const QString &outlet, QWidget *parent);
// Shows the item at `index` of the preset menu; an index the pop-up does not
// have shows no item chosen.
void showPresetIndex(QComboBox *box, int index);
// The preset menu position of the chosen item, or -1.
int chosenPresetIndex(const QComboBox *box);

// A plain sidebar text field: every edit posts "sidebarFieldDataChange" with
// the field's attribute and its text.
QLineEdit *plainSidebarField(const QString &objectName, const QString &attribute, QWidget *parent);
// Posts "sidebarFieldDataChange" {attr, value}: the document window sends it
// to the canvas, or to the code page while one is shown.
void postSidebarFieldChange(const QString &attribute, const QString &value);
// Sets a field's text without posting.
void showFieldText(QLineEdit *field, const QString &text);

// Marks the collapsible section a panel sits in as holding values (or not).
void markSectionValues(QWidget *panel, bool hasValues);

// A measure field with its unit pop-up: typing, arrow keys and unit changes
// post "sidebarFieldDataChange" with the value and its unit.
class TextMeasureField : public QWidget
{
    Q_OBJECT
public:
    TextMeasureField(const QString &objectName, const QString &attribute, QWidget *parent = nullptr);

    void show(const QString &number, const QString &unit);
    QLineEdit *field() const { return m_field; }
    QComboBox *unitBox() const { return m_unit; }

signals:
    // The user typed, stepped or changed the unit, and the value was posted.
    void posted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged(const QString &text);
    void unitChanged();
    void post(const QString &text);

    QString m_attribute;
    QLineEdit *m_field;
    QComboBox *m_unit;
};

} // namespace zunds
