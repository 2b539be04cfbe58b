#pragma once

#include "colours/colour.h"
#include "colours/swatchcss.h"

#include <QFrame>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <optional>

class QLabel;

namespace zunds {

class ColourDocument;
class colorPickerWell;

// The small clear button of a colour well.
class clearColorWellBtn : public QToolButton
{
    Q_OBJECT
public:
    explicit clearColorWellBtn(colorPickerWell *well);
    colorPickerWell *parentColorWell() const { return m_well; }

private:
    colorPickerWell *m_well;
};

// The popover a well shows the shared picker in: a pop-up that closes on a
// click outside, kept open (as a tool window) while the picker samples the screen.
class ColourPopover : public QFrame
{
    Q_OBJECT
public:
    explicit ColourPopover(colorPickerWell *well);
    void setSemiTransient(bool keepOpen);

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    bool m_switching = false;
};

// A colour control that may be linked to a global swatch. A click opens the
// shared picker; every change the user makes through it (or by a drop) is
// reported with `action`. Owners read `color()` and `globalSwatchID`.
class colorPickerWell : public QWidget
{
    Q_OBJECT
public:
    explicit colorPickerWell(QWidget *parent = nullptr);

    QString globalSwatchID = kNotGlobalSwatch;
    QString undoActionTitle, classType, feskAttr, feskFunction, clearAction, clearID;
    bool actionOnMouseUpOnly = false;
    bool pushFieldChanges = false;
    bool hideGlobalSwatchControls = false;
    bool themePaletteMode = false;
    std::optional<int> initialTab;
    QPointer<QLabel> wellLabel;

    // Set-up for a well an owner lays out: drops, the clear button (when a
    // clear action is named) and the popover watch.
    void awakeFromNib();
    void addClearBtn();
    clearColorWellBtn *clearBtn() const { return m_clearBtn; }
    ColourPopover *popover() const { return m_popover; }
    void openPopover();
    void closePopover();

    Colour color() const { return m_colour; }
    // Sets the colour (no action): re-tints the clear button, lights the label.
    void setColor(const Colour &colour);
    // The CSS value the well stands for (a swatch variable when linked).
    QString cssValue() const;
    // `step`: one of the changes the picker sends while a slider is dragged,
    // before the one it commits at mouse-up. An owner with an undo history of
    // its own records the run as one step.
    void sendAction(bool step = false)
    {
        m_actionIsStep = step;
        Q_EMIT action(this);
        m_actionIsStep = false;
    }
    bool actionIsStep() const { return m_actionIsStep; }

    QSize sizeHint() const override { return {44, 22}; }

Q_SIGNALS:
    void action(colorPickerWell *well);
    // The clear button was pressed: the owner clears the value named clearID.
    void clearActionTriggered(colorPickerWell *well, const QString &clearAction, const QString &clearID);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The clear button keeps to the well's right end at any width.
    void resizeEvent(QResizeEvent *event) override;

private:
    QPoint popoverPosition(const QSize &size) const;
    void placeClearBtn();

    Colour m_colour = Colour::clear();
    QPointer<clearColorWellBtn> m_clearBtn;
    QPointer<ColourPopover> m_popover;
    bool m_actionIsStep = false;
};

// The inspector's colour box for the selection: shows the applied swatch,
// applies dropped swatches and colours, clears with its button, and opens the
// colour manager on a click.
class globalColorWellView : public QWidget
{
    Q_OBJECT
public:
    explicit globalColorWellView(ColourDocument *colours, QWidget *parent = nullptr);

    void setWellColour(const Colour &colour, const QString &swatchID, bool darkInterface = false);
    void setColorLabel();
    QString labelText() const;
    Colour activeColour() const { return m_activeColour; }
    QString activeSwatchID() const { return m_activeSwatchID; }
    QToolButton *clearBtn() const { return m_clearBtn; }
    QColor labelColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ColourDocument> m_colours;
    Colour m_activeColour = Colour::rgb(1, 1, 1);
    // The colour last given, before an empty well's theme fill replaced it.
    Colour m_givenColour = Colour::rgb(1, 1, 1);
    QString m_activeSwatchID;
    QLabel *m_label = nullptr;
    QToolButton *m_clearBtn = nullptr;
    bool m_dark = false;
};

// Accepting drops: a swatch drag text (copy allowed), else a colour.
bool dragCarriesSwatch(const QMimeData *mime);

} // namespace zunds
