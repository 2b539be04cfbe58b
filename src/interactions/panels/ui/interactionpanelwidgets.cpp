/*
 * Builds the sidebar's interaction panels and turns what the user does in them into editor calls.
 * Data comes in as a selection map or as a prepared fill relayed by InteractionPanelHub; the
 * handlers go the other way and send an EditorCall, except for the scroll number fields, which
 * post to the notification bus. The animation style, mode suffix and direction live in the hub
 * between handlers. Boxes and fields are wired to signals that Qt does not emit for
 * setCurrentIndex, setChecked or setText, so filling them sends no edit. Services may be unset and
 * are tested before each call.
 */
#include "interactions/panels/ui/interactionpanelwidgets.h"

#include "assets/ui/imagewell.h"
#include "canvas/notificationbus.h"
#include "controls/appicons.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/editorcall.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/sidebarmodel.h"
#include "inspector/ui/sidebar.h"
#include "interactions/panels/interactionpanels.h"
#include "interactions/panels/interactiontables.h"
#include "model/text/valuechecks.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zunds {

namespace {

// The argument must be the untranslated English text, since that is the key the translation is
// found by. Without a translation the same text comes back.
QString panelText(const char *text)
{
    return QCoreApplication::translate("interactionPanels", text);
}

// Kept as source text and translated when a button is made: this constant is set up before main()
// runs, too early for a translator to be installed.
const QString kReducedMotionTip = QStringLiteral(
    "Some animations are simplified or disabled to match your system settings. To preview full animations, you can "
    "turn off Reduced Motion in System Settings.");

// Rows follow the list's order, so a row number is also an index into animationList(), which the
// fills and animationItemIndex() depend on. Each row shows the translated title and carries the
// untranslated value as its data, and the handlers send that data.
QComboBox *listBox(const QString &menu, const char *outlet, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(outlet));
    for (const AnimationListEntry &entry : animationList(menu))
        box->addItem(panelText(entry.title.toUtf8().constData()), entry.value);
    return box;
}

// Selects a row without telling the box's listeners. An index out of range, such as the -1
// animationItemIndex() gives for a value the list lacks, leaves the earlier choice standing.
void selectIndex(QComboBox *box, int index)
{
    if (index < 0 || index >= box->count())
        return;
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

// Ties label i, tag i and class i together, so the labels must be passed in the order of the
// table's classes. A table shorter than the labels leaves the last segments with an empty class
// name. The first segment, None in each use here, starts selected.
appSegmentedControl *segments(const char *outlet, const QStringList &labels, const QStringList &classes, QWidget *parent)
{
    auto *seg = new appSegmentedControl(parent);
    seg->setObjectName(QString::fromLatin1(outlet));
    seg->setSegmentCount(int(labels.size()));
    for (int i = 0; i < labels.size(); ++i) {
        seg->setLabel(i, panelText(labels.at(i).toUtf8().constData()));
        seg->setTag(i, i);
        seg->setClassName(i, classes.value(i));
    }
    seg->setSelectedSegment(0);
    return seg;
}

// The button is visible only while the reduceMotion service exists and returns true. That is
// checked when the button is made and again each time the hub reports a change.
QToolButton *reducedMotionButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("reducedMotionBtn"));
    button->setIcon(appIcon(QStringLiteral("universal-access")));
    button->setToolTip(panelText(kReducedMotionTip.toUtf8().constData()));
    InteractionPanelServices &services = interactionPanelServices();
    button->setVisible(services.reduceMotion && services.reduceMotion());
    // The service is looked up at the click and not kept from now, so one that is set or replaced
    // later is the one that runs.
    QObject::connect(button, &QToolButton::clicked, button, [] {
        if (interactionPanelServices().reducedMotionAlert)
            interactionPanelServices().reducedMotionAlert();
    });
    // The button is also the connection's context object, so Qt drops the connection with it and
    // the longer-lived hub does not call into a deleted button.
    QObject::connect(&InteractionPanelHub::instance(), &InteractionPanelHub::reduceMotionChanged, button, [button] {
        InteractionPanelServices &s = interactionPanelServices();
        button->setVisible(s.reduceMotion && s.reduceMotion());
    });
    return button;
}

} // namespace

// --- Animation --------------------------------------------------------------

animControlsViewController::animControlsViewController(QWidget *parent) : InspectorPanel(parent)
{
    // From top to bottom come type and style, the direction, the lower controls with speed, delay
    // and loops, and the buttons. Direction and lower controls each have a container of their own,
    // so that a whole group can be hidden with its labels.
    setObjectName(QStringLiteral("animControlsViewController"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 4);
    auto *form = new QFormLayout;
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("animTypeBtn"));
    // The data 0 and 1 are the hub's animation modes. They equal the row numbers, which lets
    // showFill() use the mode directly as an index, so the two items must keep this order.
    m_type->addItem(panelText("Appear on Screen"), 0);
    m_type->addItem(panelText("Mouse Over"), 1);
    form->addRow(panelText("Type"), m_type);
    m_style = listBox(QStringLiteral("style"), "animStyleBtn", this);
    form->addRow(panelText("Style"), m_style);
    column->addLayout(form);
    m_directionView = new QWidget(this);
    m_directionView->setObjectName(QStringLiteral("animDirectionOptView"));
    auto *directionForm = new QFormLayout(m_directionView);
    directionForm->setContentsMargins(0, 0, 0, 0);
    // The labels must follow the order of animationDirections(), because a click turns the segment
    // number straight into that list's value.
    m_direction = segments("animDirectionSeg", {QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Down"),
                                                QStringLiteral("Right"), QStringLiteral("Up")},
                           animationDirections(), m_directionView);
    directionForm->addRow(panelText("Direction"), m_direction);
    column->addWidget(m_directionView);
    m_lower = new QWidget(this);
    m_lower->setObjectName(QStringLiteral("lowerAnimControls"));
    auto *lower = new QFormLayout(m_lower);
    lower->setContentsMargins(0, 0, 0, 0);
    m_speed = listBox(QStringLiteral("speed"), "animSpeedBtn", m_lower);
    m_delay = listBox(QStringLiteral("delay"), "animDelayBtn", m_lower);
    m_loops = listBox(QStringLiteral("loops"), "animLoopsBtn", m_lower);
    lower->addRow(panelText("Speed"), m_speed);
    // The German word for the delay is long: its label is set smaller.
    auto *delayTitle = new QLabel(panelText("Delay"), m_lower);
    delayTitle->setObjectName(QStringLiteral("animDelayTitle"));
    // The locale name reads like "de_AT", and the part before the underscore is the language, so
    // German matches whatever the country.
    if (QLocale().name().section(QLatin1Char('_'), 0, 0) == QLatin1String("de")) {
        QFont small = delayTitle->font();
        small.setPointSizeF(10);
        delayTitle->setFont(small);
    }
    lower->addRow(delayTitle, m_delay);
    lower->addRow(panelText("Loops"), m_loops);
    column->addWidget(m_lower);
    auto *buttons = new QHBoxLayout;
    m_clear = new QPushButton(panelText("Reset"), this);
    m_clear->setObjectName(QStringLiteral("clearStyleBtn"));
    m_clear->setToolTip(panelText("Reset Animation Settings"));
    m_reducedMotion = reducedMotionButton(this);
    buttons->addWidget(m_reducedMotion);
    buttons->addStretch(1);
    buttons->addWidget(m_clear);
    column->addLayout(buttons);
    // Nothing is known about a selection yet; showFill() or setAnimationType() brings back what
    // applies.
    m_directionView->hide();
    m_lower->hide();

    InteractionPanelHub &hub = InteractionPanelHub::instance();
    connect(&hub, &InteractionPanelHub::animationFilled, this, &animControlsViewController::showFill);
    connect(m_type, &QComboBox::activated, this, &animControlsViewController::setAnimationType);
    connect(m_style, &QComboBox::activated, this, &animControlsViewController::setAnimStyle);
    connect(m_direction, &appSegmentedControl::activated, this, [this](int segment) {
        InteractionPanelHub &h = InteractionPanelHub::instance();
        // The hub gets the new direction before the call is built from it. It also keeps it for
        // the next style change, which sends the direction along.
        h.currentAnimDirection = animationDirections().value(segment);
        send(EditorCall(QStringLiteral("setAnimDirection"))
                 .text(h.currentAnimStyle)
                 .text(h.currentAnimModeSuffix)
                 .text(h.currentAnimDirection));
    });
    // These three boxes differ only in the editor function they call, so one handler serves them:
    // it sends the mode suffix and the data of the chosen row.
    const std::pair<QComboBox *, const char *> settings[] = {
        {m_speed, "setAnimSpeed"}, {m_delay, "setAnimDelay"}, {m_loops, "setAnimLoops"}};
    for (const auto &[box, function] : settings) {
        const QString name = QString::fromLatin1(function);
        // A structured binding cannot be captured by its plain name before C++20, hence the copy
        // box = box. The name is copied as well, since it is gone once the loop's pass ends.
        connect(box, &QComboBox::activated, this, [this, box = box, name] {
            send(animSettingCall(name, InteractionPanelHub::instance().currentAnimModeSuffix, box->currentData().toString()));
        });
    }
    // The handler sets no control itself; the cleared state has to arrive through a later
    // showFill().
    connect(m_clear, &QPushButton::clicked, this, [this] { send(EditorCall(QStringLiteral("resetAnimationSettings"))); });
}

// Walks up all the parents, since other widgets may stand between the panel and its sidebar. A
// panel outside a sidebar gets null, which the callers test.
sidebar *animControlsViewController::hostSidebar() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *s = qobject_cast<sidebar *>(w))
            return s;
    return nullptr;
}

// Only keeps the raw selection, from which setAnimationType() and setAnimStyle() later read the
// stored styles. The controls are set by showFill().
void animControlsViewController::fill(const QVariantMap &selection)
{
    m_selection = selection;
}

// Takes the prepared state and not the raw selection. A missing key reads as false or 0, so an
// incomplete fill selects the first row instead of failing.
void animControlsViewController::showFill(const QVariantMap &fill)
{
    m_clear->setVisible(!fill.value(QStringLiteral("clearHidden")).toBool());
    markSectionValues(this, fill.value(QStringLiteral("hasValues")).toBool());
    // The Reset button and the section's mark are updated before this test, so they are right for
    // a collapsed section too. The controls below wait for a fill that reports the section
    // expanded.
    if (!fill.value(QStringLiteral("expanded")).toBool())
        return;
    const int mode = fill.value(QStringLiteral("mode")).toInt();
    selectIndex(m_type, mode);
    showStyleEntries(mode == 1);
    m_lower->setVisible(!fill.value(QStringLiteral("lowerControlsHidden")).toBool());
    m_directionView->setVisible(fill.value(QStringLiteral("directionShown")).toBool());
    selectIndex(m_style, fill.value(QStringLiteral("styleIndex")).toInt());
    // Speed, delay and loops are filled for Appear on Screen alone; in Mouse Over mode the boxes
    // keep what they last showed.
    if (mode == 0) {
        selectIndex(m_speed, fill.value(QStringLiteral("speedIndex")).toInt());
        selectIndex(m_delay, fill.value(QStringLiteral("delayIndex")).toInt());
        selectIndex(m_loops, fill.value(QStringLiteral("loopsIndex")).toInt());
    }
    // Without a direction to show, the segment keeps its old position, which its container, hidden
    // above, keeps out of sight.
    if (fill.value(QStringLiteral("directionShown")).toBool())
        m_direction->setSelectedSegment(fill.value(QStringLiteral("directionIndex")).toInt());
}

// Hides rows in the popup list and does not remove them, so the rows behind keep their numbers:
// with row 3 hidden, row 4 is still index 4 in animationList(). Outside hover mode the hidden rows
// are shown again. If the popup's view is not a QListView, nothing changes.
void animControlsViewController::showStyleEntries(bool hoverMode)
{
    auto *view = qobject_cast<QListView *>(m_style->view());
    const QList<AnimationListEntry> &styles = animationList(QStringLiteral("style"));
    for (int row = 0; view && row < styles.size(); ++row)
        view->setRowHidden(row, hoverMode && !styles.at(row).hover);
}

// Switches the panel to the other mode's stored style and sends no editor call. The kept selection
// holds both styles, under "style" and "hover", so the right one is found without waiting for a
// new fill.
void animControlsViewController::setAnimationType()
{
    InteractionPanelHub &hub = InteractionPanelHub::instance();
    const int mode = m_type->currentData().toInt();
    const QVariantMap animation = m_selection.value(QStringLiteral("animation")).toMap();
    const QString stored = checkForEmptyAnimValues(animation.value(mode == 1 ? QStringLiteral("hover")
                                                                             : QStringLiteral("style")).toString());
    // The hub must hold the new mode and suffix before setSidebarData() runs at the end, so that
    // whatever reads them from then on, the next edit included, gets the new mode.
    hub.animationMode = mode;
    hub.currentAnimModeSuffix = mode == 1 ? QStringLiteral("-hvr") : QString();
    // Mouse Over has neither the lower controls nor a direction, so both containers go. In mode 0
    // the direction shows only for a style that takes one.
    m_lower->setVisible(mode != 1);
    m_directionView->setVisible(mode == 0 && directionalAnimationStyles().contains(stored));
    showStyleEntries(mode == 1);
    selectIndex(m_style, animationItemIndex(QStringLiteral("style"), stored));
    if (sidebar *s = hostSidebar())
        s->setSidebarData();
}

// Records the style in the hub, tells the sidebar whether to skip the coming refill, and only then
// sends the call. Later direction changes build on the style recorded here.
void animControlsViewController::setAnimStyle()
{
    InteractionPanelHub &hub = InteractionPanelHub::instance();
    hub.currentAnimStyle = m_style->currentData().toString();
    // Without this, a direction picked for an earlier style would go out with one that takes none.
    // A directional style keeps the earlier direction.
    if (!directionalAnimationStyles().contains(hub.currentAnimStyle))
        hub.currentAnimDirection.clear();
    // A hover style chosen here: the refill its edit brings leaves the section
    // as it is. The one the element has already brings no refill to skip.
    const QString hover = checkForEmptyAnimValues(
        m_selection.value(QStringLiteral("animation")).toMap().value(QStringLiteral("hover")).toString());
    // Set before the send, since the refill can follow from that edit. The flag is written on each
    // choice, so false also cancels one left from before. With the suffix "-hvr", a stored style
    // "a" and a chosen "b" give true; choosing "a" again gives false.
    if (sidebar *s = hostSidebar())
        s->model().setSkipAnimRefill(hub.currentAnimModeSuffix == QLatin1String("-hvr") && hub.currentAnimStyle != hover);
    send(animStyleCall(hub.currentAnimStyle, hub.currentAnimModeSuffix, hub.currentAnimDirection));
}

// --- Scroll effects ----------------------------------------------------------

scrollFXControlsViewController::scrollFXControlsViewController(QWidget *parent) : InspectorPanel(parent)
{
    // The segments take their class names from the scroll-effect table by position, so moving a
    // label here means moving its class in the table as well.
    setObjectName(QStringLiteral("scrollFXControlsViewController"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 4);
    auto *form = new QFormLayout;
    auto *inTitle = new QLabel(panelText("Scroll In"), this);
    inTitle->setObjectName(QStringLiteral("scrollInTitle"));
    form->addRow(inTitle);
    m_in = segments("scrollInDirSeg", {QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Down"),
                                       QStringLiteral("Right"), QStringLiteral("Up")},
                    scrollFXSegments(QStringLiteral("in")), this);
    form->addRow(panelText("Direction"), m_in);
    m_fadeIn = new QCheckBox(panelText("Fade In"), this);
    m_fadeIn->setObjectName(QStringLiteral("scrollFXfadeInCheck"));
    form->addRow(QString(), m_fadeIn);
    m_rotateIn = segments("scrollInRotateSeg", {QStringLiteral("None"), QStringLiteral("Rotate"), QStringLiteral("Reverse")},
                          scrollFXSegments(QStringLiteral("rotateIn")), this);
    form->addRow(panelText("Rotate"), m_rotateIn);
    m_zoom = segments("scrollZoomSeg", {QStringLiteral("None"), QStringLiteral("Push"), QStringLiteral("Pull")},
                      scrollFXSegments(QStringLiteral("zoom")), this);
    form->addRow(panelText("Zoom"), m_zoom);
    auto *outTitle = new QLabel(panelText("Scroll Out"), this);
    outTitle->setObjectName(QStringLiteral("scrollOutTitle"));
    form->addRow(outTitle);
    // The leaving side lists its directions in another order than the entering side: segment 1 is
    // Right here and Left there. The classes under "out" have to follow this order.
    m_out = segments("scrollOutDirSeg", {QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Up"),
                                         QStringLiteral("Left"), QStringLiteral("Down")},
                     scrollFXSegments(QStringLiteral("out")), this);
    form->addRow(panelText("Direction"), m_out);
    m_fadeOut = new QCheckBox(panelText("Fade Out"), this);
    m_fadeOut->setObjectName(QStringLiteral("scrollFXfadeOutCheck"));
    form->addRow(QString(), m_fadeOut);
    m_rotateOut = segments("scrollOutRotateSeg", {QStringLiteral("None"), QStringLiteral("Rotate"), QStringLiteral("Reverse")},
                           scrollFXSegments(QStringLiteral("rotateOut")), this);
    form->addRow(panelText("Rotate"), m_rotateOut);
    m_continuous = new QCheckBox(panelText("Continuous"), this);
    m_continuous->setObjectName(QStringLiteral("scrollFXcontinuousCheck"));
    m_continuous->setToolTip(panelText("The scroll FX will not temporarily pause when the element reaches its original "
                                       "position on the screen."));
    // Continuous needs a direction on both sides, so the box stays disabled until
    // setScrollFXDirection() finds both or a fill enables it.
    m_continuous->setEnabled(false);
    form->addRow(QString(), m_continuous);
    // The attribute names come from the table, and scrollFXFieldValue() compares against the same
    // "resistance" entry to apply that field's lower limit.
    m_resistance = numberField("resistanceField", scrollFXName(QStringLiteral("resistance")));
    m_delayField = numberField("delayField", scrollFXName(QStringLiteral("delay")));
    m_lock = numberField("lockDistanceField", scrollFXName(QStringLiteral("lock")));
    form->addRow(panelText("Resistance"), m_resistance);
    form->addRow(panelText("Delay"), m_delayField);
    form->addRow(panelText("Lock Distance"), m_lock);
    column->addLayout(form);
    auto *buttons = new QHBoxLayout;
    m_clear = new QPushButton(panelText("Reset"), this);
    m_clear->setObjectName(QStringLiteral("clearStyleBtn"));
    m_clear->setToolTip(panelText("Reset Scroll FX Settings"));
    m_reducedMotion = reducedMotionButton(this);
    buttons->addWidget(m_reducedMotion);
    buttons->addStretch(1);
    buttons->addWidget(m_clear);
    column->addLayout(buttons);

    connect(&InteractionPanelHub::instance(), &InteractionPanelHub::scrollFXFilled, this,
            &scrollFXControlsViewController::showFill);
    // The direction and the fade box of a side share one handler, because both go into a single
    // class and a change of either has to send it anew.
    connect(m_in, &appSegmentedControl::activated, this, [this] { setScrollFXDirection(true); });
    connect(m_fadeIn, &QCheckBox::clicked, this, [this] { setScrollFXDirection(true); });
    connect(m_out, &appSegmentedControl::activated, this, [this] { setScrollFXDirection(false); });
    connect(m_fadeOut, &QCheckBox::clicked, this, [this] { setScrollFXDirection(false); });
    connect(m_zoom, &appSegmentedControl::activated, this, [this](int segment) {
        // The segment's class name is the value sent, so choosing None sends the class the table
        // holds for segment 0. The marker is refreshed afterwards from the new selection.
        send(EditorCall(QStringLiteral("setScrollFXZoom")).text(m_zoom->className(segment)));
        setHasValTitleMarker();
    });
    // Both rotate controls call the same editor function; nothing but the class name says which
    // side was changed.
    for (appSegmentedControl *rotate : {m_rotateIn, m_rotateOut})
        connect(rotate, &appSegmentedControl::activated, this, [this, rotate](int segment) {
            send(EditorCall(QStringLiteral("setScrollFXRotate")).text(rotate->className(segment)));
            setHasValTitleMarker();
        });
    // This box does not count towards the section's mark, so the marker needs no refresh here.
    connect(m_continuous, &QCheckBox::clicked, this, [this](bool on) {
        send(EditorCall(QStringLiteral("setScrollFXContinuous")).text(on ? QStringLiteral("1") : QStringLiteral("0")));
    });
    connect(m_clear, &QPushButton::clicked, this, [this] { send(EditorCall(QStringLiteral("resetScrollFXSettings"))); });
}

// Makes a field whose edits go over the notification bus and not out as an editor call. Each
// change the user types posts the attribute with a cleaned number: "12px" posts "12" and an
// emptied field posts "". The field keeps showing the text as typed; only the posted value is
// cleaned.
QLineEdit *scrollFXControlsViewController::numberField(const char *name, const QString &attribute)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setProperty("htmlAttribute", attribute);
    // The attribute is captured by value, as the caller's temporary string is gone by the time
    // someone types.
    connect(field, &QLineEdit::textEdited, this, [attribute](const QString &text) {
        NotificationBus::instance().post(QStringLiteral("sidebarFieldDataChange"),
                                         QVariantMap{{QStringLiteral("attr"), attribute},
                                                     {QStringLiteral("value"), scrollFXFieldValue(attribute, text)}});
    });
    return field;
}

// The raw selection is not used; this panel's state comes through the hub to showFill().
void scrollFXControlsViewController::fill(const QVariantMap &selection)
{
    Q_UNUSED(selection);
}

void scrollFXControlsViewController::showFill(const QVariantMap &fill)
{
    m_in->setSelectedSegment(fill.value(QStringLiteral("inIndex")).toInt());
    m_out->setSelectedSegment(fill.value(QStringLiteral("outIndex")).toInt());
    m_rotateIn->setSelectedSegment(fill.value(QStringLiteral("rotateInIndex")).toInt());
    m_rotateOut->setSelectedSegment(fill.value(QStringLiteral("rotateOutIndex")).toInt());
    m_zoom->setSelectedSegment(fill.value(QStringLiteral("zoomIndex")).toInt());
    // A field that is being typed in is left alone, as replacing its text would move the cursor
    // and lose an unfinished entry.
    for (const auto &[field, key] : {std::pair{m_delayField, "delay"}, {m_resistance, "resistance"}, {m_lock, "lock"}})
        if (!field->hasFocus())
            field->setText(fill.value(QLatin1String(key)).toString());
    m_fadeIn->setChecked(fill.value(QStringLiteral("fadeIn")).toBool());
    m_fadeOut->setChecked(fill.value(QStringLiteral("fadeOut")).toBool());
    m_continuous->setEnabled(fill.value(QStringLiteral("continuousEnabled")).toBool());
    m_continuous->setChecked(fill.value(QStringLiteral("continuousOn")).toBool());
    // Comes last because it judges by the controls that were just set.
    setHasValTitleMarker();
}

// Sends one side's class, worked out from its segment and its fade box. Entering with segment 1
// and the fade on, for example, sends segment 1's class with the fade suffix, while segment 0 with
// the fade on sends the separate fade class.
void scrollFXControlsViewController::setScrollFXDirection(bool entering)
{
    appSegmentedControl *side = entering ? m_in : m_out;
    QCheckBox *fade = entering ? m_fadeIn : m_fadeOut;
    // The index is raised to at least 0, so a control without a selection counts as None.
    const QString cls = scrollFXSideClass(entering, std::max(0, side->selectedSegment()), fade->isChecked());
    // A fade alone is no direction: with the entering side at Left (1) and the leaving side at
    // None (0) the result is false, whatever the fade boxes say.
    const bool continuous = m_in->selectedSegment() > 0 && m_out->selectedSegment() > 0;
    m_continuous->setEnabled(continuous);
    // The box must not stay ticked once it is disabled. The removal goes out before the side's new
    // class, and only if the box was on.
    if (!continuous && m_continuous->isChecked()) {
        m_continuous->setChecked(false);
        send(EditorCall(QStringLiteral("removeScrollFXContinuous")));
    }
    send(EditorCall(QStringLiteral("setScrollFX")).text(cls));
    setHasValTitleMarker();
}

// Reads the controls and not the element, so it has to run after they have changed. A direction,
// zoom, rotation or fade marks the section and shows Reset; the continuous box and the three
// number fields do not count.
void scrollFXControlsViewController::setHasValTitleMarker()
{
    const bool values = m_in->selectedSegment() > 0 || m_out->selectedSegment() > 0 || m_zoom->selectedSegment() > 0 ||
                        m_rotateIn->selectedSegment() > 0 || m_rotateOut->selectedSegment() > 0 ||
                        m_fadeIn->isChecked() || m_fadeOut->isChecked();
    markSectionValues(this, values);
    m_clear->setVisible(values);
}

// --- Buy buttons -------------------------------------------------------------

eCommerceInteractionVC::eCommerceInteractionVC(QWidget *parent) : QWidget(parent)
{
    // Builds one container per checkout type and leaves them hidden; populateOptionValues() shows
    // the one that fits the selected button. The checkout box and its warning stay above them for
    // each type.
    setObjectName(QStringLiteral("eCommerceInteractionVC"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(panelText("Checkout"), this);
    label->setObjectName(QStringLiteral("checkoutTypeField"));
    top->addWidget(label);
    m_checkout = new QComboBox(this);
    m_checkout->setObjectName(QStringLiteral("checkoutSelectBtn"));
    m_checkout->setToolTip(panelText("Select a payment gateway."));
    m_checkout->setPlaceholderText(panelText("Choose a Checkout"));
    // The names are left untranslated. Their lower-case form is the data, and it has to equal the
    // selection's "checkout-type" for a fill to find the row.
    for (const char *title : {"Stripe", "Paddle", "Gumroad", "Ecwid", "Snipcart"})
        m_checkout->addItem(QString::fromLatin1(title), QString::fromLatin1(title).toLower());
    top->addWidget(m_checkout, 1);
    m_warning = new QToolButton(this);
    m_warning->setObjectName(QStringLiteral("warningBtn"));
    m_warning->setIcon(appIcon(QStringLiteral("exclamation-triangle"), QColor(0xE0, 0x9B, 0x1F)));
    m_warning->setToolTip(panelText("Incomplete checkout setup - Click for more info."));
    m_warning->hide();
    top->addWidget(m_warning);
    column->addLayout(top);
    // The handler sends the type and updates the warning, but does not switch to that type's
    // fields; that happens in the next populateOptionValues().
    connect(m_checkout, &QComboBox::activated, this, [this] {
        const QString type = m_checkout->currentData().toString();
        send(EditorCall(QStringLiteral("setCheckoutTypeToSelection")).text(type));
        edited();
        toggleCheckoutWarningBtn(type);
    });
    connect(m_warning, &QToolButton::clicked, this, [this] {
        // A Qt::Popup window closes on a click outside it, and WA_DeleteOnClose then frees it, so
        // each click on the warning builds a new one with the current text.
        auto *popover = new QWidget(this, Qt::Popup);
        popover->setObjectName(QStringLiteral("warningPopover"));
        popover->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(popover);
        auto *info = new QLabel(m_warningText, popover);
        info->setObjectName(QStringLiteral("warningInfoLabel"));
        info->setWordWrap(true);
        layout->addWidget(info);
        auto *open = new QPushButton(panelText("Open Project Settings"), popover);
        open->setObjectName(QStringLiteral("openProjSettingsBtn"));
        layout->addWidget(open);
        // The popover is the context object, so this connection ends with it and leaves nothing
        // behind on the panel.
        connect(open, &QPushButton::clicked, popover, [this, popover] {
            openProjectSettings();
            popover->close();
        });
        popover->resize(240, popover->sizeHint().height());
        // A popup is a window of its own, so the button's top right corner is turned into screen
        // coordinates first.
        popover->move(m_warning->mapToGlobal(QPoint(m_warning->width(), 0)));
        popover->show();
    });
    // An account value can change while a buy button is selected, so the warning is worked out
    // again for the type on show.
    connect(&InteractionPanelHub::instance(), &InteractionPanelHub::checkoutAccountChanged, this,
            [this] { toggleCheckoutWarningBtn(m_checkout->currentData().toString()); });

    // Makes the hidden container of one checkout type. The form is installed on the view at once,
    // because attributeField() asks the form for its widget to give a new field its parent.
    auto typeView = [this, column](const char *name) {
        auto *view = new QWidget(this);
        view->setObjectName(QString::fromLatin1(name));
        view->hide();
        column->addWidget(view);
        auto *form = new QFormLayout(view);
        form->setContentsMargins(0, 0, 0, 0);
        return std::pair{view, form};
    };
    const QString stripe = QStringLiteral("stripe"), paddle = QStringLiteral("paddle"),
                  gumroad = QStringLiteral("gumroad"), snipcart = QStringLiteral("snipcart");

    auto [stripeView, stripeForm] = typeView("stripeOptView");
    m_stripe = stripeView;
    m_stripeType = new QComboBox(stripeView);
    m_stripeType->setObjectName(QStringLiteral("stripePaymentTypeBtn"));
    m_stripeType->setToolTip(panelText("Select the Stripe payment type, single payment or subscription."));
    m_stripeType->addItem(panelText("Payment"), QStringLiteral("payment"));
    m_stripeType->addItem(panelText("Subscription"), QStringLiteral("subscription"));
    stripeForm->addRow(panelText("Type"), m_stripeType);
    // The data "payment" or "subscription" is sent and not the translated title, so the element's
    // value does not depend on the user's language.
    connect(m_stripeType, &QComboBox::activated, this, [this] {
        send(EditorCall(QStringLiteral("setStripePaymentType")).text(m_stripeType->currentData().toString()));
        edited();
    });
    m_stripePrice = attributeField(stripeForm, "Price ID", "stripePriceIDField", shopAttribute(stripe, QStringLiteral("priceID")),
                                   "The Price ID (API ID) of the Stripe Product.");
    m_stripeQuantity = attributeField(stripeForm, "Quantity", "stripeQuantityField",
                                      shopAttribute(stripe, QStringLiteral("quantity")), "Set the item quantity at checkout.");
    // Both lists start empty and get their pages from the project when a fill shows the Stripe
    // fields.
    m_stripeSuccess = pageList("stripeSuccessPageBtn");
    m_stripeSuccess->setToolTip(panelText("The page to redirect to upon checkout completion."));
    m_stripeCancel = pageList("stripeCancelPageBtn");
    m_stripeCancel->setToolTip(panelText("The page to redirect to when checkout is cancelled."));
    stripeForm->addRow(panelText("Success"), m_stripeSuccess);
    stripeForm->addRow(panelText("Cancel"), m_stripeCancel);
    // One handler serves both lists and tells them apart by pointer: the box decides the attribute
    // and the text that goes with the page id.
    for (QComboBox *box : {m_stripeSuccess, m_stripeCancel})
        connect(box, &QComboBox::activated, this, [this, box] {
            const bool cancel = box == m_stripeCancel;
            send(EditorCall(QStringLiteral("setStripeRedirectPage"))
                     .text(shopAttribute(QStringLiteral("stripe"), cancel ? QStringLiteral("cancelURL") : QStringLiteral("successURL")))
                     .text(box->currentData().toString())
                     .text(cancel ? QStringLiteral("Set Cancel Page") : QStringLiteral("Set Success Page")));
        });

    auto [paddleView, paddleForm] = typeView("paddleOptView");
    m_paddle = paddleView;
    m_paddleProduct = attributeField(paddleForm, "Product ID", "paddleProductIDField", shopAttribute(paddle, QStringLiteral("productID")),
                                     "The ID of the Paddle Product, Subscription or Bundle this checkout is for.");
    m_paddleQuantity = attributeField(paddleForm, "Quantity", "paddleQuantityField", shopAttribute(paddle, QStringLiteral("quantity")),
                                      "Pre-fill the quantity selector on the checkout. Please note that free "
                                      "products/subscription plans are fixed to a quantity of 1.");
    m_paddleCoupon = attributeField(paddleForm, "Coupon", "paddleCouponField", shopAttribute(paddle, QStringLiteral("coupon")),
                                    "Pre-fill a coupon code on the checkout.");
    m_paddleSingle = new QCheckBox(panelText("Single Purchase Only"), paddleView);
    m_paddleSingle->setObjectName(QStringLiteral("paddleSinglePurchaseCheck"));
    m_paddleSingle->setToolTip(panelText("Disable the quantity selector on the checkout page."));
    paddleForm->addRow(QString(), m_paddleSingle);
    // The raw state of the box is passed on; paddleSinglePurchaseCall() does the inversion, so it
    // must not be done here as well.
    connect(m_paddleSingle, &QCheckBox::clicked, this, [this](bool on) {
        send(paddleSinglePurchaseCall(on));
        edited();
    });
    m_paddleSuccessType = new QComboBox(paddleView);
    m_paddleSuccessType->setObjectName(QStringLiteral("paddleSuccessTypeBtn"));
    m_paddleSuccessType->setToolTip(panelText("Select the success redirect type."));
    // The plain English word is the data. The element's "success-type" and paddleSuccessControls()
    // are compared with it, so only the title may be translated.
    for (const char *t : {"Default", "Page", "URL"})
        m_paddleSuccessType->addItem(panelText(t), QString::fromLatin1(t));
    paddleForm->addRow(panelText("Success"), m_paddleSuccessType);
    m_paddleTargetLabel = new QLabel(panelText("Page"), paddleView);
    m_paddleTargetLabel->setObjectName(QStringLiteral("paddleSuccesTypeLabel"));
    m_paddlePage = pageList("paddlePageSelectBtn");
    m_paddlePage->setToolTip(panelText("A page to redirect to upon checkout completion."));
    m_paddleURL = new QLineEdit(paddleView);
    m_paddleURL->setObjectName(QStringLiteral("paddleSuccessUrlField"));
    m_paddleURL->setToolTip(panelText("A URL to redirect to upon checkout completion."));
    m_paddleURL->setProperty("htmlAttribute", shopAttribute(paddle, QStringLiteral("success")));
    // This field is wired by hand because it shares a form row with the page list, while
    // attributeField() adds a row of its own.
    connect(m_paddleURL, &QLineEdit::textEdited, this, [this](const QString &text) {
        send(EditorCall(QStringLiteral("setEcommerceAttributeValue"))
                 .text(m_paddleURL->property("htmlAttribute").toString())
                 .text(shopFieldValue(text)));
        edited();
    });
    // The page list and the URL field sit under one label, and processPaddleSetSuccessType()
    // decides what is shown and what the label says.
    auto *target = new QWidget(paddleView);
    auto *targetRow = new QVBoxLayout(target);
    targetRow->setContentsMargins(0, 0, 0, 0);
    targetRow->addWidget(m_paddlePage);
    targetRow->addWidget(m_paddleURL);
    paddleForm->addRow(m_paddleTargetLabel, target);
    // The type is sent first, then the row is switched and the page list rebuilt. The earlier page
    // is not kept: the list starts at its first page, or at -1 when the project has none.
    connect(m_paddleSuccessType, &QComboBox::activated, this, [this] {
        const QString type = m_paddleSuccessType->currentData().toString();
        send(EditorCall(QStringLiteral("setPaddleSuccessType")).text(type));
        processPaddleSetSuccessType(type);
        populatePageMenu(m_paddlePage, false);
        m_paddlePage->setCurrentIndex(m_paddlePage->count() > 0 ? 0 : -1);
        edited();
    });
    connect(m_paddlePage, &QComboBox::activated, this, [this] {
        send(EditorCall(QStringLiteral("setPaddleSuccessPage")).text(m_paddlePage->currentData().toString()));
    });

    auto [gumroadView, gumroadForm] = typeView("gumroadOptView");
    m_gumroad = gumroadView;
    m_gumroadURL = attributeField(gumroadForm, "Product URL", "gumroadProductUrlField",
                                  shopAttribute(gumroad, QStringLiteral("productURL")), "Gumroad product URL.");
    m_gumroadSingle = new QCheckBox(panelText("Single Purchase Only"), gumroadView);
    m_gumroadSingle->setObjectName(QStringLiteral("gumroadSinglePurchaseCheck"));
    m_gumroadSingle->setToolTip(panelText("Allow single-product purchases only."));
    gumroadForm->addRow(QString(), m_gumroadSingle);
    connect(m_gumroadSingle, &QCheckBox::clicked, this, [this](bool on) {
        send(gumroadSinglePurchaseCall(on));
        edited();
    });

    auto [ecwidView, ecwidForm] = typeView("ecwidOptView");
    m_ecwid = ecwidView;
    m_ecwidProduct = attributeField(ecwidForm, "Product ID", "ecwidProductIDField",
                                    shopAttribute(QStringLiteral("ecwid"), QStringLiteral("productID")), "Ecwid product ID.");

    auto [snipcartView, snipcartForm] = typeView("snipcartOptView");
    m_snipcart = snipcartView;
    m_snipcartProduct = attributeField(snipcartForm, "Product ID", "snipcartProductIDField",
                                       shopAttribute(snipcart, QStringLiteral("productID")), "Snipcart unique product ID.");
    m_snipcartName = attributeField(snipcartForm, "Name", "snipcartNameField", shopAttribute(snipcart, QStringLiteral("name")),
                                    "The name of the Snipcart product.");
    m_snipcartPrice = attributeField(snipcartForm, "Price", "snipcartPriceField", shopAttribute(snipcart, QStringLiteral("price")),
                                     "Snipcart product price. You must use a . as decimal separator.");
    m_snipcartDescription = attributeField(snipcartForm, "Description", "snipcartDescriptionField",
                                           shopAttribute(snipcart, QStringLiteral("description")),
                                           "Snipcart product description.");
    m_snipcartPage = pageList("snipcartPageSelectBtn");
    m_snipcartPage->setToolTip(panelText("Product's page (URL), must be where the buy button is located. This will be "
                                         "used by our crawler when validating order integrity."));
    snipcartForm->addRow(panelText("Item Page"), m_snipcartPage);
    connect(m_snipcartPage, &QComboBox::activated, this, [this] {
        send(EditorCall(QStringLiteral("setSnipcartProductPage")).text(m_snipcartPage->currentData().toString()));
    });
    m_snipcartImage = new appImageWell(snipcartView);
    m_snipcartImage->setObjectName(QStringLiteral("snipcartImageView"));
    m_snipcartImage->notifactionToCall = QStringLiteral("selectSnipcartImg");
    m_snipcartImage->clearFunctionName = QStringLiteral("no-close-btn");
    m_snipcartImage->setFixedSize(96, 61);
    m_snipcartImage->setToolTip(panelText("Snipcart product image URL. Avoid linking to a large image; try to use an "
                                          "optimized one."));
    m_snipcartImage->awakeFromNib();
    {
        // The well reports through its host's post function. It is replaced so that
        // "selectSnipcartImg" becomes an editor call, while other names go on to the function that
        // was there before. That one has to be copied first, since the next statement overwrites
        // it.
        auto forward = m_snipcartImage->host().post;
        m_snipcartImage->host().post = [this, forward](const QString &name, const QVariant &object) {
            if (name == QLatin1String("selectSnipcartImg"))
                send(EditorCall(QStringLiteral("chooseSnipcartImage")));
            else if (forward)
                forward(name, object);
        };
    }
    m_snipcartImageName = new QLabel(snipcartView);
    m_snipcartImageName->setObjectName(QStringLiteral("snipcartImgNameLabel"));
    m_snipcartImageSize = new QLabel(snipcartView);
    m_snipcartImageSize->setObjectName(QStringLiteral("snipcartImgSizeLabel"));
    // The size and the clear button belong to a loaded picture, so they stay hidden until
    // setSnipcartImgWell() gets a path.
    m_snipcartImageSize->hide();
    m_snipcartClear = new QToolButton(snipcartView);
    m_snipcartClear->setObjectName(QStringLiteral("clearSnipcartImgBtn"));
    m_snipcartClear->setIcon(appIcon(QStringLiteral("times")));
    m_snipcartClear->hide();
    auto *imageRow = new QHBoxLayout;
    imageRow->addWidget(m_snipcartImage);
    auto *imageLabels = new QVBoxLayout;
    imageLabels->addWidget(m_snipcartImageName);
    imageLabels->addWidget(m_snipcartImageSize);
    imageRow->addLayout(imageLabels, 1);
    imageRow->addWidget(m_snipcartClear);
    snipcartForm->addRow(panelText("Item Image"), imageRow);
    connect(m_snipcartClear, &QToolButton::clicked, this, [this] {
        // The preview is emptied at once, without waiting for a refill. Both picture attributes
        // then go in a single call, their names joined by a comma.
        setSnipcartImgWell(QString());
        send(EditorCall(QStringLiteral("removeInteractionAttr"))
                 .text(shopAttribute(QStringLiteral("snipcart"), QStringLiteral("imageLive")) + QLatin1Char(',') +
                       shopAttribute(QStringLiteral("snipcart"), QStringLiteral("image")))
                 .text(QStringLiteral("Clear Snipcart Product Image")));
        edited();
    });
    // A picture path that arrives over the bus updates the preview and marks the project unsaved;
    // no editor call is sent from here.
    NotificationBus::instance().addObserver(QStringLiteral("setSnipcartProductImg"), this, [this](const QVariant &path) {
        setSnipcartImgWell(path.toString());
        edited();
    });

    // Labels whose words run long in some languages are set at 10 points.
    // (The rows are laid out by their form, so no label needs moving.)
    const auto smaller = [](QFormLayout *form, auto *field) {
        // labelForField() takes a widget or a layout, hence the generic parameter: the picture row
        // is a layout. A row whose label is missing or no QLabel is passed over.
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(field))) {
            QFont font = label->font();
            font.setPointSizeF(10);
            label->setFont(font);
        }
    };
    // The country part is dropped, so "fr_CA" is handled as "fr". Other languages keep the normal
    // size.
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("es")) {
        smaller(ecwidForm, m_ecwidProduct);
        smaller(paddleForm, m_paddleProduct);
        smaller(snipcartForm, m_snipcartProduct);
    } else if (language == QLatin1String("de")) {
        smaller(snipcartForm, m_snipcartDescription);
    } else if (language == QLatin1String("fr")) {
        smaller(paddleForm, m_paddleProduct);
        smaller(snipcartForm, m_snipcartProduct);
        smaller(snipcartForm, m_snipcartPage);
        smaller(snipcartForm, imageRow);
    }
}

// The one way out for this widget's calls. An invalid call is dropped here, so the handlers need
// no test of their own.
void eCommerceInteractionVC::send(const EditorCall &call)
{
    if (call.isValid())
        emit sendScript(call.script());
}

// Marks the project as unsaved. The handlers that send a call run this afterwards, so the edit
// goes out before the mark is set.
void eCommerceInteractionVC::edited()
{
    if (interactionPanelServices().setProjectStateUnsaved)
        interactionPanelServices().setProjectStateUnsaved();
}

// Adds a labelled field that sends its attribute each time the user changes the text. Label and
// tip are source texts and are translated here. The text passes through shopFieldValue() on its
// way out, so a typed double quote stays visible in the field but is not sent.
QLineEdit *eCommerceInteractionVC::attributeField(QFormLayout *form, const char *label, const char *outlet,
                                                  const QString &attribute, const char *tip)
{
    auto *field = new QLineEdit(form->parentWidget());
    field->setObjectName(QString::fromLatin1(outlet));
    field->setToolTip(panelText(tip));
    field->setProperty("htmlAttribute", attribute);
    form->addRow(panelText(label), field);
    connect(field, &QLineEdit::textEdited, this, [this, attribute](const QString &text) {
        send(EditorCall(QStringLiteral("setEcommerceAttributeValue")).text(attribute).text(shopFieldValue(text)));
        edited();
    });
    return field;
}

// Gives an empty list, to be filled by populatePageMenu(). The parent set here is temporary: Qt
// moves the box to the view whose layout it is added to.
QComboBox *eCommerceInteractionVC::pageList(const char *outlet)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(outlet));
    return box;
}

// Rebuilds the list from the project's pages, sorted by name without regard to case, with the page
// id as data. keepSelection restores the row number and not the page: after a page is added or
// renamed the same row can be another page, so the callers that keep it follow with selectPage(),
// which goes by id.
void eCommerceInteractionVC::populatePageMenu(QComboBox *box, bool keepSelection)
{
    // Read before clear(), which resets the index.
    const int kept = box->currentIndex();
    const QSignalBlocker blocker(box);
    box->clear();
    QVariantList pages = interactionPanelServices().pages ? interactionPanelServices().pages() : QVariantList();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort keeps pages whose names compare equal in the project's order, so their rows do
    // not swap from one fill to the next.
    std::stable_sort(pages.begin(), pages.end(), [&collator](const QVariant &a, const QVariant &b) {
        return collator.compare(a.toMap().value(QStringLiteral("name")).toString(),
                                b.toMap().value(QStringLiteral("name")).toString()) < 0;
    });
    for (const QVariant &page : pages)
        box->addItem(page.toMap().value(QStringLiteral("name")).toString(), page.toMap().value(QStringLiteral("pageId")));
    // With row 2 kept and five pages now, row 2 is selected again; with only two pages it is out
    // of range and is not restored.
    if (keepSelection && kept >= 0 && kept < box->count())
        box->setCurrentIndex(kept);
}

// An empty id leaves the box as it is. An id the list lacks falls back to the first row, or to -1
// when the list is empty. The fallback changes only what is shown, and no call is sent for it.
void eCommerceInteractionVC::selectPage(QComboBox *box, const QString &pageID)
{
    if (pageID.isEmpty())
        return;
    const QSignalBlocker blocker(box);
    const int index = box->findData(pageID);
    box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
}

// Applies paddleSuccessControls() to the target row. Both the user's choice and a fill go through
// here, so the row follows the same rules either way.
void eCommerceInteractionVC::processPaddleSetSuccessType(const QString &type)
{
    const PaddleSuccessControls controls = paddleSuccessControls(type);
    m_paddlePage->setVisible(controls.pageShown);
    m_paddleURL->setVisible(controls.urlShown);
    m_paddleTargetLabel->setVisible(controls.labelShown);
    m_paddleTargetLabel->setText(panelText(controls.label.toUtf8().constData()));
}

// Shows the values of the selected buy button. The five views are hidden first and at most one is
// shown again; an unknown or missing type leaves them hidden and the checkout box on its
// placeholder. Page lists are rebuilt before selectPage() is called, since it looks for the id
// among their rows.
void eCommerceInteractionVC::populateOptionValues(const QVariantMap &interaction)
{
    auto value = [&interaction](const char *key) {
        return checkForEmptyObjValues(interaction.value(QLatin1String(key)).toString());
    };
    const QString type = interaction.value(QStringLiteral("checkout-type")).toString();
    {
        const QSignalBlocker blocker(m_checkout);
        // A button without a checkout yet shows none chosen.
        m_checkout->setCurrentIndex(m_checkout->findData(type));
    }
    toggleCheckoutWarningBtn(type);
    for (QWidget *view : {m_stripe, m_paddle, m_gumroad, m_ecwid, m_snipcart})
        view->hide();
    // The field with the cursor is skipped, because the user's own typing can bring about a fill,
    // and setting the text then would disturb the entry.
    auto show = [](QLineEdit *field, const QString &text) {
        if (!field->hasFocus())
            field->setText(text);
    };
    if (type == QLatin1String("stripe")) {
        m_stripe->show();
        const QSignalBlocker blocker(m_stripeType);
        // A payment type the box does not know gives -1 and leaves the earlier choice standing.
        const int payment = m_stripeType->findData(value("payment-type"));
        if (payment >= 0)
            m_stripeType->setCurrentIndex(payment);
        show(m_stripePrice, value("price-id"));
        show(m_stripeQuantity, value("quantity"));
        populatePageMenu(m_stripeSuccess, true);
        populatePageMenu(m_stripeCancel, true);
        selectPage(m_stripeSuccess, value("success-url"));
        selectPage(m_stripeCancel, value("cancel-url"));
    } else if (type == QLatin1String("paddle")) {
        show(m_paddleProduct, value("product-id"));
        show(m_paddleQuantity, value("quantity"));
        show(m_paddleCoupon, value("coupon"));
        // The box shows the opposite of the stored flag: a missing value or "0" ticks it, "1" or
        // "true" clears it.
        m_paddleSingle->setChecked(!shopFlagValue(interaction.value(QStringLiteral("allow-quantity"))));
        // Cleared first, so the address of a button filled earlier does not stay behind when this
        // one redirects to a page or uses the default.
        m_paddleURL->clear();
        const QString success = value("success-type");
        {
            const QSignalBlocker blocker(m_paddleSuccessType);
            // A button without a success type is shown as Default. A type the box lacks gives -1
            // and leaves the box unchanged.
            const int index = m_paddleSuccessType->findData(success.isEmpty() ? QStringLiteral("Default") : success);
            if (index >= 0)
                m_paddleSuccessType->setCurrentIndex(index);
        }
        // The row follows what the box now shows and not the stored text, so the two agree even if
        // the stored type was not found.
        processPaddleSetSuccessType(m_paddleSuccessType->currentData().toString());
        // The "success-url" value is a page id for Page and an address for URL, so it is read
        // according to the type.
        if (success == QLatin1String("Page")) {
            populatePageMenu(m_paddlePage, true);
            selectPage(m_paddlePage, value("success-url"));
        } else if (success == QLatin1String("URL")) {
            m_paddleURL->setText(value("success-url"));
        }
        m_paddle->show();
    } else if (type == QLatin1String("gumroad")) {
        show(m_gumroadURL, value("product-url"));
        m_gumroadSingle->setChecked(shopFlagValue(interaction.value(QStringLiteral("single-product"))));
        m_gumroad->show();
    } else if (type == QLatin1String("ecwid")) {
        show(m_ecwidProduct, value("product-id"));
        m_ecwid->show();
    } else if (type == QLatin1String("snipcart")) {
        show(m_snipcartProduct, value("product-id"));
        show(m_snipcartName, value("product-name"));
        show(m_snipcartPrice, value("product-price"));
        show(m_snipcartDescription, value("product-description"));
        populatePageMenu(m_snipcartPage, true);
        selectPage(m_snipcartPage, value("product-url"));
        // The stored picture path is percent-encoded: "my%20cup.png" has to become "my cup.png"
        // before it can be used as a file path.
        setSnipcartImgWell(QUrl::fromPercentEncoding(value("product-image").toUtf8()));
        m_snipcart->show();
    }
}

// Works the warning out from the project's present values. Without the service the map is empty,
// so the required values count as missing.
void eCommerceInteractionVC::toggleCheckoutWarningBtn(const QString &type)
{
    const QVariantMap values =
        interactionPanelServices().projectValues ? interactionPanelServices().projectValues() : QVariantMap();
    const CheckoutWarning warning = checkoutWarning(type, values);
    // An empty message comes only with a hidden button, so the earlier text that is kept then is
    // not on offer to the user.
    if (!warning.message.isEmpty())
        m_warningText = warning.message;
    m_warning->setVisible(warning.shown);
}

// The values are read afresh and not taken from the last warning, so the tab fits what is missing
// at the moment of the click.
void eCommerceInteractionVC::openProjectSettings()
{
    const QVariantMap values =
        interactionPanelServices().projectValues ? interactionPanelServices().projectValues() : QVariantMap();
    if (interactionPanelServices().openProjectSettingTab)
        interactionPanelServices().openProjectSettingTab(checkoutSettingsTab(m_checkout->currentData().toString(), values));
}

// Updates the picture preview, its name, its size and the clear button together, and sends no
// call. An empty path puts all of them back to the state without a picture, so nothing of an
// earlier button's picture is left.
void eCommerceInteractionVC::setSnipcartImgWell(const QString &path)
{
    if (path.isEmpty()) {
        m_snipcartImage->currentImagePath.clear();
        m_snipcartImage->setImage(QImage());
        m_snipcartImageName->clear();
        m_snipcartImageName->hide();
        m_snipcartImageSize->hide();
        m_snipcartClear->hide();
        return;
    }
    const InteractionPanelServices &services = interactionPanelServices();
    // The resolved path is what gets loaded, while the name shown further down comes from the path
    // as given, so the file name of a working copy does not appear.
    const QString shown = services.resolvePath ? services.resolvePath(path) : path;
    m_snipcartImage->currentImagePath = shown;
    // One loader is made on first need and found again as a child on later calls; being a child,
    // it is deleted with this widget.
    auto *loader = findChild<WellImageLoader *>();
    if (!loader)
        loader = new WellImageLoader(this);
    // The size reads height by width; a picture that does not load, 0x0.
    m_snipcartImageSize->setText(QStringLiteral("0x0px"));
    // The text set above stands until the loader reports. A picture 300 high and 200 wide then
    // reads "300x200px", and a null image has 0 for both.
    loader->load(shown, [this](const QImage &image) {
        m_snipcartImage->setImage(image);
        m_snipcartImageSize->setText(QStringLiteral("%1x%2px").arg(image.height()).arg(image.width()));
    });
    m_snipcartImageName->setText(QFileInfo(path).fileName());
    m_snipcartImageName->show();
    m_snipcartImageSize->show();
    m_snipcartClear->show();
}

// --- Interaction triggers ----------------------------------------------------

customInteractionsVC::customInteractionsVC(bool inlineMode, QWidget *parent) : QWidget(parent), m_inline(inlineMode)
{
    setObjectName(QStringLiteral("customInteractionsVC"));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    // Both arrays must list the triggers in the order of triggerNames(), because from here on a
    // trigger is known only by its index: 0 click, 1 mouse over, 2 mouse leave.
    const char *outlets[] = {"clickInteractionBtn", "mouseEnterInteractionBtn", "mouseLeaveInteractionBtn"};
    const char *labels[] = {"Click", "Mouse Over", "Mouse Leave"};
    for (int i = 0; i < kTriggerCount; ++i) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(outlets[i]));
        form->addRow(panelText(labels[i]), box);
        // The index is captured by value, since the loop variable no longer exists when the user
        // makes a choice.
        connect(box, &QComboBox::activated, this, [this, i] { setCustomInteraction(i); });
        m_lists << box;
    }
    connect(&InteractionPanelHub::instance(), &InteractionPanelHub::interactionsChanged, this,
            &customInteractionsVC::refreshInteractions);
}

// Rebuilds the three lists for an entry that maps trigger names to interaction ids. The entry is
// kept as the panel's current state, and setCustomInteraction() updates it after a choice.
void customInteractionsVC::populateOptionValues(const QVariantMap &entry)
{
    m_active = entry;
    const QVariantList interactions =
        interactionPanelServices().interactions ? interactionPanelServices().interactions() : QVariantList();
    for (int i = 0; i < kTriggerCount; ++i) {
        QComboBox *box = m_lists.at(i);
        // Emptying and refilling the box changes its current index several times; the blocker
        // keeps those steps from its listeners.
        const QSignalBlocker blocker(box);
        box->clear();
        // None has to be row 0, the row that is fallen back to below. Its empty id is what the
        // trigger calls read as no interaction.
        box->addItem(panelText("None"), QString());
        for (const QVariant &item : interactions) {
            const QVariantMap record = item.toMap();
            box->addItem(record.value(QStringLiteral("name")).toString(), record.value(QStringLiteral("interaction-id")));
        }
        // The id is turned into a name and the name into a row. An id that no interaction has
        // gives an empty name and so row 0, None.
        const QString name = triggerInteractionName(interactions, entry.value(triggerNames().at(i)).toString());
        // The first entry of that name (two interactions may share one).
        const int index = name.isEmpty() ? 0 : box->findText(name);
        box->setCurrentIndex(index > 0 ? index : 0);
    }
}

// Sends the chosen interaction for one trigger by one of two ways. On a code page the script goes
// to that page through the services; otherwise it leaves through sendScript, together with the
// inline flag, for the owner to pass on.
void customInteractionsVC::setCustomInteraction(int trigger)
{
    QComboBox *box = m_lists.at(trigger);
    const QString id = box->currentData().toString();
    const QString name = triggerNames().at(trigger);
    // The kept entry is updated before anything is sent, so filling the lists from it again shows
    // the new choice and not the old one.
    m_active.insert(name, id);
    const InteractionPanelServices &services = interactionPanelServices();
    if (services.activePageIsCode && services.activePageIsCode()) {
        const EditorCall call = codePageTriggerCall(name, id);
        if (call.isValid() && services.executeCodePageJS)
            services.executeCodePageJS(call.script());
        // Leaves even when the call was refused or no service can run it, so a choice made on a
        // code page never takes the ordinary way below.
        return;
    }
    const EditorCall call = setCustomInteractionTypeCall(name, id, m_inline);
    if (call.isValid())
        emit sendScript(call.script());
}

// Wraps customInteractionsVC as a sidebar section. The inner panel is made in inline mode and does
// the work; its sendScript signal is joined straight to this panel's own.
customInteractionsSidebarController::customInteractionsSidebarController(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("customInteractionsSidebarController"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 4);
    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("controlContainer"));
    auto *inner = new QVBoxLayout(container);
    inner->setContentsMargins(0, 0, 0, 0);
    m_panel = new customInteractionsVC(true, container);
    inner->addWidget(m_panel);
    column->addWidget(container);
    connect(m_panel, &customInteractionsVC::sendScript, this, &InspectorPanel::sendScript);
}

// A selection without "customInteraction" gives an empty map, so the triggers all show None and
// the section is not marked.
void customInteractionsSidebarController::fill(const QVariantMap &selection)
{
    const QVariantMap entry = selection.value(QStringLiteral("customInteraction")).toMap();
    m_panel->populateOptionValues(entry);
    bool any = false;
    // A trigger counts only when its id belongs to a known interaction that has a name. A leftover
    // id therefore does not mark the section, in step with the list, which shows None for it.
    for (const QString &trigger : triggerNames())
        any = any || !triggerInteractionName(interactionPanelServices().interactions
                                                 ? interactionPanelServices().interactions()
                                                 : QVariantList(),
                                             entry.value(trigger).toString())
                           .isEmpty();
    markSectionValues(this, any);
}

// Each factory makes a new panel under the parent it is given. The model fill is registered
// separately and touches no panel; it only decides whether the triggers section is hidden.
void registerInteractionPanels(PanelRegistry &registry)
{
    registry.addSectionPanel(SidebarSection::Animation, [](QWidget *p) { return new animControlsViewController(p); });
    registry.addSectionPanel(SidebarSection::ScrollFX, [](QWidget *p) { return new scrollFXControlsViewController(p); });
    registry.addSectionPanel(SidebarSection::CustomInteraction,
                             [](QWidget *p) { return new customInteractionsSidebarController(p); });
    registry.addModelFills([](SidebarModel &model) {
        // The triggers section stands aside while the link interaction
        // section shows (which offers custom interactions itself). A
        // component keeps what its own data decided for the section.
        model.registerSectionFill(SidebarSection::CustomInteraction, [](SidebarModel &m) {
            // The other section's flag is read as it stands at this moment, so it has to be
            // settled before this fill runs. With the link section hidden the triggers are shown,
            // and the other way round.
            if (m.kind() != QLatin1String("Custom Fesk"))
                m.setHidden(SidebarSection::CustomInteraction, !m.isHidden(SidebarSection::Interactions));
        });
    });
}

} // namespace zunds
