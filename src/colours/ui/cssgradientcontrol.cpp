/*
 * Edits a CSS gradient held in a GradientModel, with one draggable handle widget for each stop. A
 * handle stores no colour or position: its place in m_handles is the index of its stop, so adding,
 * removing and reordering must change both lists alike. User edits change the model first and then
 * reach gradientUpdated, which writes the whole gradient as CSS and emits it. While
 * populateGradient loads a value, m_loading keeps that report back. The colour well always works
 * on the active stop.
 */
#include "colours/ui/cssgradientcontrol.h"

#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "colours/ui/colorpicker.h"
#include "colours/ui/colorpickerwell.h"

#include <QComboBox>
#include <QDial>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>

namespace zunds {

// --- handle ---

cssGradientPointHandle::cssGradientPointHandle(cssGradientControl *control) : QWidget(control), m_control(control)
{
    // positionHandles and the 15 pixel margins of the bar rely on this size: half of 30 centres
    // the handle on its stop.
    resize(30, 30);
    setAcceptDrops(true);
    setCursor(Qt::SizeHorCursor);
}

void cssGradientPointHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = active ? QRectF(5, 5, 20, 20) : QRectF(7, 7, 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(circle.translated(0, 1.5));
    // The colour is looked up in the model at each paint, so a changed stop needs only an update()
    // on its handle. A handle that is not in the list would get the clear colour.
    p.setBrush(m_control->stopColour(m_control->indexOf(this)).toQColor());
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(circle);
}

// Pressing the active handle only arms the colour popover, which opens on release if no drag came
// between. Pressing another handle selects it, so its colour takes a second click.
void cssGradientPointHandle::mousePressEvent(QMouseEvent *)
{
    if (!isEnabled())
        return;
    m_dragged = false;
    const int index = m_control->indexOf(this);
    if (active) {
        m_showColourPopover = true;
        return;
    }
    m_control->setActiveHandle(index);
}

void cssGradientPointHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!isEnabled() || !(event->buttons() & Qt::LeftButton))
        return;
    m_dragged = true;
    m_showColourPopover = false;
    // The handle moves under the mouse during the drag, so the position is converted to the
    // control's coordinates, which dragHandle expects.
    m_control->dragHandle(this, int(mapToParent(event->position().toPoint()).x()));
}

void cssGradientPointHandle::mouseReleaseEvent(QMouseEvent *)
{
    if (!isEnabled())
        return;
    if (m_showColourPopover && !m_dragged && m_control->colorWell())
        m_control->colorWell()->openPopover();
    m_showColourPopover = false;
}

void cssGradientPointHandle::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const bool theme = m_control->colorWell() && m_control->colorWell()->themePaletteMode;
    const bool copy = event->possibleActions() & Qt::CopyAction;
    // Text takes precedence over colour: a drag with text must carry a swatch, and a plain colour
    // counts only when there is no text. dropEvent tests in the same order. A well in theme
    // palette mode or a drag that cannot copy is refused.
    if (!theme && copy && ((mime->hasText() && dragCarriesSwatch(mime)) || (!mime->hasText() && mime->hasColor())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void cssGradientPointHandle::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasText()) {
        const QString id = getDropSwatchID(mime->text());
        // The dropped ID must belong to a swatch that exists now. If none matches, the drop is
        // ignored, even if the data also holds a colour.
        for (const swatchObjectPtr &swatch : colorPicker::globalSwatches()) {
            if (isValidSwatchID(id) && swatch->swatchID() == id) {
                event->acceptProposedAction();
                m_control->applyDropColour(this, getGlobalSwatch(id, colorPicker::globalSwatches()), id);
                return;
            }
        }
        event->ignore();
        return;
    }
    if (mime->hasColor()) {
        event->acceptProposedAction();
        // A plain colour is stored with kNotGlobalSwatch, so the stop is not tied to a swatch.
        m_control->applyDropColour(this, Colour::fromQColor(qvariant_cast<QColor>(mime->colorData())), kNotGlobalSwatch);
    }
}

// --- control ---

cssGradientControl::cssGradientControl(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(280, 120);
    auto *grid = new QGridLayout(this);
    // The top margin of 46 keeps the widgets clear of the bar, which ends at 32, and of the
    // handles, which reach slightly below it.
    grid->setContentsMargins(15, 46, 15, 8);
    m_type = new QComboBox(this);
    // The item data is the CSS function name. It is what the model receives on a choice and what
    // populateGradient searches for.
    m_type->addItem(tr("Linear"), QStringLiteral("linear-gradient"));
    m_type->addItem(tr("Radial"), QStringLiteral("radial-gradient"));
    m_type->addItem(tr("Conic"), QStringLiteral("conic-gradient"));
    m_dial = new QDial(this);
    m_dial->setRange(-360, 360);
    m_dial->setFixedSize(36, 36);
    m_angle = new QSpinBox(this);
    m_angle->setRange(-360, 360);
    m_add = new QPushButton(tr("Add"), this);
    m_remove = new QPushButton(tr("Remove"), this);
    m_reset = new QPushButton(tr("Reset"), this);
    m_well = new colorPickerWell(this);
    m_well->awakeFromNib();
    grid->addWidget(m_type, 0, 0);
    grid->addWidget(m_dial, 0, 1);
    grid->addWidget(m_angle, 0, 2);
    grid->addWidget(m_well, 0, 3);
    grid->addWidget(m_add, 1, 0);
    grid->addWidget(m_remove, 1, 1);
    grid->addWidget(m_reset, 1, 2);
    m_bubble = new QLabel(this);
    m_bubble->setAlignment(Qt::AlignCenter);
    m_bubble->setFixedSize(44, 24);
    m_bubble->hide();

    connect(m_type, &QComboBox::activated, this, [this](int index) {
        m_model.setType(m_type->itemData(index).toString());
        gradientUpdated();
    });
    // Dial and spin box show the same angle, so a change in one is copied to the other. Signals
    // are blocked meanwhile; otherwise the copy would call this again and report the same edit
    // twice.
    auto angleEdited = [this](int value) {
        if (m_loading)
            return;
        m_dial->blockSignals(true);
        m_angle->blockSignals(true);
        m_dial->setValue(value);
        m_angle->setValue(value);
        m_dial->blockSignals(false);
        m_angle->blockSignals(false);
        m_model.setAngle(value);
        gradientUpdated();
    };
    connect(m_dial, &QDial::valueChanged, this, angleEdited);
    connect(m_angle, &QSpinBox::valueChanged, this, angleEdited);
    connect(m_add, &QPushButton::clicked, this, &cssGradientControl::addPoint);
    connect(m_remove, &QPushButton::clicked, this, &cssGradientControl::removePoint);
    connect(m_reset, &QPushButton::clicked, this, &cssGradientControl::resetGradient);
    connect(m_well, &colorPickerWell::action, this, &cssGradientControl::colourPickerValueChanged);
    // This has to come last, since loading fills the type, dial, angle, well and button widgets
    // created above.
    populateGradient(kDefaultGradient);
}

// The 15 pixels at each side let a handle at 0% or 100% stay inside the control. A control 280
// wide has a bar of 250; one narrower than 30 gets a bar of width 0.
QRect cssGradientControl::barRect() const
{
    return QRect(15, 8, std::max(0, width() - 30), 24);
}

Colour cssGradientControl::stopColour(int index) const
{
    return index >= 0 && index < m_model.stops().size() ? m_model.stops().at(index).colour : Colour::clear();
}

// m_loading is set because setValue on the dial and spin box emits valueChanged, which would
// otherwise be taken as an edit. The model is filled before the handles, which are made from its
// stops. A type missing from the menu leaves the menu as it was.
void cssGradientControl::populateGradient(const QString &css)
{
    m_loading = true;
    m_model.populate(css, colorPicker::globalSwatches());
    const int typeIndex = m_type->findData(m_model.type());
    if (typeIndex >= 0)
        m_type->setCurrentIndex(typeIndex);
    m_dial->setValue(m_model.angle());
    m_angle->setValue(m_model.angle());
    createPointHandles();
    m_reset->setHidden(css == kDefaultGradient);
    m_loading = false;
    update();
}

void cssGradientControl::createPointHandles()
{
    qDeleteAll(m_handles);
    m_handles.clear();
    m_active = -1;
    for (int i = 0; i < m_model.stops().size(); ++i) {
        auto *handle = new cssGradientPointHandle(this);
        handle->setEnabled(isEnabled());
        // Qt keeps a child hidden if it is added to a parent that is already visible, so each new
        // handle has to be shown.
        handle->show();
        m_handles.append(handle);
    }
    if (!m_handles.isEmpty())
        setActiveHandle(0);
    positionHandles();
}

// Needs a stop for every handle. With a bar 250 wide, a stop at 40% puts the left edge at 15 - 15
// + 100 = 100 and the centre at 115. Raising in index order leaves later stops on top where
// handles overlap.
void cssGradientControl::positionHandles()
{
    const QRect bar = barRect();
    for (int i = 0; i < m_handles.size(); ++i) {
        const int p = GradientModel::positionValue(m_model.stops().at(i).position);
        m_handles[i]->move(int(bar.x() - 15 + p * bar.width() / 100.0), bar.center().y() - 15);
        m_handles[i]->raise();
    }
}

// Marks one handle as active and loads its stop into the well, swatch ID included. An index
// outside the stops leaves no handle active and the well untouched. Removal is offered only above
// two stops.
void cssGradientControl::setActiveHandle(int index)
{
    m_active = index;
    for (int i = 0; i < m_handles.size(); ++i) {
        m_handles[i]->active = i == index;
        m_handles[i]->update();
    }
    if (index >= 0 && index < m_model.stops().size()) {
        const GradientStop &stop = m_model.stops().at(index);
        m_well->setColor(stop.colour);
        m_well->globalSwatchID = stop.globalSwatchID;
    }
    m_remove->setEnabled(m_handles.size() > 2);
}

void cssGradientControl::addPoint()
{
    // The model decides where the new stop goes, and the handle must be inserted at that same
    // index before it is activated.
    const int index = m_model.addPoint();
    auto *handle = new cssGradientPointHandle(this);
    handle->show();
    m_handles.insert(index, handle);
    setActiveHandle(index);
    positionHandles();
    update();
    gradientUpdated();
}

void cssGradientControl::removePoint()
{
    // The model is asked last, so it changes only if the other checks pass. If it refuses, the
    // handle stays too and both lists keep the same length.
    if (m_handles.size() <= 2 || m_active < 0 || !m_model.removePoint(m_active))
        return;
    delete m_handles.takeAt(m_active);
    setActiveHandle(0);
    positionHandles();
    gradientUpdated();
}

void cssGradientControl::resetGradient()
{
    populateGradient(kDefaultGradient);
}

void cssGradientControl::setGradientEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_type, m_well, m_dial, m_angle, m_add, m_remove})
        w->setEnabled(enabled);
    m_reset->setEnabled(width() > 275);
}

void cssGradientControl::dragHandle(cssGradientPointHandle *handle, int x)
{
    const QRect bar = barRect();
    // QRect::right() is one less than left plus width, so 1 is added to make 100% reachable. For a
    // bar from 15 with width 250 the limit is 265, giving 250 / 250; without it the result would
    // be 99 after truncation.
    const int clamped = std::clamp(x, bar.left(), bar.right() + 1);
    const int percent = bar.width() > 0 ? int(double(clamped - bar.left()) / bar.width() * 100.0) : 0;
    const int index = indexOf(handle);
    // A stop dragged past a neighbour changes its index. dragStop returns the new one, and the
    // handle list and m_active are moved to match before positions are set.
    const int now = m_model.dragStop(index, std::clamp(percent, 0, 100));
    if (now != index) {
        m_handles.move(index, now);
        if (m_active == index)
            m_active = now;
    }
    positionHandles();
    m_bubble->setText(QStringLiteral("%1%").arg(std::clamp(percent, 0, 100)));
    // 22 is half the bubble's fixed width, which centres it under the handle.
    m_bubble->move(handle->geometry().center().x() - 22, handle->geometry().bottom());
    m_bubble->show();
    gradientUpdated();
}

// The dropped-on stop is made active first, because colourPickerValueChanged writes to the active
// stop. That call also loads the stop's old colour and ID into the well, so the dropped ones must
// be set after it.
void cssGradientControl::applyDropColour(cssGradientPointHandle *handle, const Colour &colour, const QString &swatchID)
{
    setActiveHandle(indexOf(handle));
    m_well->globalSwatchID = swatchID;
    m_well->setColor(colour);
    m_well->sendAction();
}

void cssGradientControl::colourPickerValueChanged()
{
    if (m_active < 0 || m_active >= m_model.stops().size())
        return;
    m_model.setStopColour(m_active, m_well->color(), m_well->globalSwatchID, colorPicker::globalSwatches());
    m_handles[m_active]->update();
    gradientUpdated();
}

// Repaints in every case but reports only outside loading. Reset is hidden when the written text
// is exactly the default gradient, so editing back to it hides the button again.
void cssGradientControl::gradientUpdated()
{
    update();
    if (m_loading)
        return;
    const QString css = m_model.write();
    Q_EMIT gradientControlDidChange(css);
    m_reset->setHidden(css == kDefaultGradient);
}

void cssGradientControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = barRect();
    QPainterPath path;
    path.addRoundedRect(bar, 6, 6);
    if (m_model.stops().size() >= 2) {
        // The bar runs from left to right for every gradient type and angle, as it shows where the
        // stops lie and not the finished gradient.
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        for (const GradientStop &stop : m_model.stops()) {
            // QGradient accepts positions from 0 to 1 only, so a stop at 120% is drawn at the
            // right end.
            const double at = std::clamp(GradientModel::positionValue(stop.position) / 100.0, 0.0, 1.0);
            gradient.setColorAt(at, stop.colour.toQColor());
        }
        p.fillPath(path, gradient);
    }
    p.setPen(QPen(QColor::fromRgbF(0.788f, 0.788f, 0.788f), 1));
    p.drawPath(path);
}

void cssGradientControl::resizeEvent(QResizeEvent *)
{
    // Stops are stored as percentages but handles sit at pixel positions, so a new width means
    // placing them again.
    positionHandles();
    m_reset->setEnabled(width() > 275);
}

} // namespace zunds
