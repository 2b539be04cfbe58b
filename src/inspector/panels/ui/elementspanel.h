#pragma once

#include "inspector/panels/ui/inspectorpanel.h"

#include <QVariantMap>

#include <QHash>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QIcon;
class QFormLayout;
class QLineEdit;
class QPushButton;

namespace zunds {

class appSegmentedControl;
class colorPickerWell;
class PanelRegistry;

// The container, button, link, icon, list and card panels.
void registerElementsPanels(PanelRegistry &r);

// Gives the items of a preset pop-up (named by its outlet) their pictures in
// the current appearance; pop-ups whose items have none are left alone.
// Items of other pop-ups that name a picture under kMenuPictureRole get it
// drawn in the text colour of the appearance.
void showPresetPictures(QComboBox *popup);
inline constexpr int kMenuPictureRole = Qt::UserRole + 40;
// A picture of the program's images (16 points) in the text colour of the
// appearance; null when there is no such picture.
QIcon tintedPicture(const QString &name);

// What these panels share: a form of labelled rows and the small control
// builders. Controls report only what the user does (clicked, activated,
// edited), so filling them sends nothing.
class ElementsPanel : public InspectorPanel
{
    Q_OBJECT
public:
    explicit ElementsPanel(QWidget *parent = nullptr);


protected:
    static QVariantMap additionalOf(const QVariantMap &selection);

    // A labelled row; returns the widget.
    QWidget *row(const QString &label, QWidget *widget);
    // Shows or hides the row that holds `field`. A hidden row leaves the
    // form until it shows again, in its place: a form that wraps its long
    // rows lays the row above a hidden one out with no height at all.
    void showRow(QWidget *field, bool shown);
    QCheckBox *check(const QString &title);
    // The "Width" row of buttons and links: dynamic or filling the width.
    appSegmentedControl *widthSegments(const QString &objectName);
    // Segments titled `labels`, tagged 0.., holding `classes` under "class_<tag>".
    appSegmentedControl *segments(const QStringList &labels, const QStringList &classes = {});
    // A pop-up of a preset menu's items (titles translated; data: the item's position).
    QComboBox *presetPopup(const QString &outlet);
    QLineEdit *field(const QString &placeholder = QString());
    // A labelled count field with its "Set" button beside it, hidden until
    // the panel shows it; the widgets carry the given names.
    struct CountRow
    {
        QWidget *row = nullptr;
        QLineEdit *field = nullptr;
        QPushButton *set = nullptr;
    };
    CountRow countRow(const QString &label, const QString &fieldName, const QString &setName);
    colorPickerWell *colourWell(const QString &classType, const QString &side);

    // The class a segmented control holds for its selected segment.
    static QString selectedClass(const appSegmentedControl *control);
    // Shows a CSS colour in a well: its colour and the swatch it names.
    static void showColour(colorPickerWell *well, const QString &css);

    QFormLayout *m_form = nullptr;

    bool event(QEvent *event) override;

private:
    // The gap between a label and its field is the label's own right
    // margin, not the form's spacing: the form leaves its spacing out when
    // it decides whether a field still fits beside the labels, and would
    // lay a field out narrower than its smallest width instead of wrapping
    // it under its label.
    void spaceLabels();
    // A row out of the form: its label, if it has one.
    struct HiddenRow
    {
        QPointer<QWidget> label;
    };
    // Every row's field in the form's order, hidden rows included.
    void noteRowOrder();
    QList<QPointer<QWidget>> m_rowOrder;
    QHash<QWidget *, HiddenRow> m_hiddenRows;
};

} // namespace zunds
