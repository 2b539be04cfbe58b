/*
 * Builds a sidebar panel of controls for the selected component and keeps the two in step. A plan
 * made elsewhere lists the pieces; makePiece turns a piece into a direct child of m_view and hangs
 * its attribute name, function and tag on it as dynamic properties, by which later code finds it
 * again. User edits pass through storeAndCall, which stores the value and then calls the
 * component, while messages from the component arrive over the notification bus and are matched by
 * attribute name. The same makers serve a preview mode, in which m_preview stops storing and
 * calling. Pieces must be made in plan order, because steppers, image resets and image labels look
 * back for the control made before them.
 */
#include "inspector/fesk/ui/feskpanel.h"

#include "inspector/ui/sidebarpagemenu.h"

#include "assets/assethooks.h"
#include "assets/assetnames.h"
#include "canvas/notificationbus.h"
#include "colours/colour.h"
#include "colours/colourhooks.h"
#include "colours/swatchcss.h"
#include "colours/ui/colorpickerwell.h"
#include "components/componenthooks.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "fonts/fonthooks.h"
#include "fonts/ui/webfontmenu.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/editorcall.h"
#include "inspector/fesk/feskfill.h"
#include "inspector/fieldediting.h"
#include "inspector/fesk/feskmessages.h"
#include "inspector/inspectorlog.h"
#include "inspector/panels/mediavalues.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/sidebarlabels.h"
#include "model/text/escaping.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolButton>

#include <cmath>

namespace zunds {

namespace {

// A row's number and string sit under roles of their own, so a choice is matched by these and not
// by its title.
constexpr int kFeskTagRole = Qt::UserRole + 1;
constexpr int kFeskObjectRole = Qt::UserRole + 2;

// These three read what makePiece sets after a maker has returned. A property that was not set
// reads as an empty string or as 0.
QString feskAttrOf(const QObject *o) { return o->property("feskAttr").toString(); }
QString feskFunctionOf(const QObject *o) { return o->property("feskFunction").toString(); }
int feskTagOf(const QObject *o) { return o->property("tag").toInt(); }

// An untagged field reads as tag 0 and so counts as a text field too.
bool isFeskTextField(const QObject *o)
{
    return (qobject_cast<const QLineEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o)) && feskTagOf(o) <= 199;
}

QString feskFieldText(const QObject *o)
{
    if (auto *line = qobject_cast<const QLineEdit *>(o))
        return line->text();
    if (auto *area = qobject_cast<const QPlainTextEdit *>(o))
        return area->toPlainText();
    return QString();
}

// Writes a text without it coming back as an edit. The blocker matters for the text area, whose
// textChanged also fires on setPlainText; the line edit is watched through textEdited, which
// setText does not emit.
void setFeskFieldText(QObject *o, const QString &text)
{
    const QSignalBlocker blocker(o);
    if (auto *line = qobject_cast<QLineEdit *>(o))
        line->setText(text);
    else if (auto *area = qobject_cast<QPlainTextEdit *>(o))
        area->setPlainText(text);
}

// Null for a field that makeStepper has not linked to a stepper.
customFeskStepper *feskStepperOf(const QObject *field)
{
    return qobject_cast<customFeskStepper *>(field->property("stepper").value<QObject *>());
}

// Replaces the rows of a menu. A separator takes up a row as well but carries no tag or object, so
// row numbers count separators: with A, a separator and B, B is row 2.
void fillFeskMenu(QComboBox *popup, const QList<FeskMenuItem> &items)
{
    const QSignalBlocker blocker(popup);
    popup->clear();
    for (const FeskMenuItem &item : items) {
        if (item.separator) {
            popup->insertSeparator(popup->count());
            continue;
        }
        popup->addItem(item.title);
        const int row = popup->count() - 1;
        popup->setItemData(row, item.tag, kFeskTagRole);
        popup->setItemData(row, item.representedObject, kFeskObjectRole);
        popup->setItemData(row, item.identifier, Qt::AccessibleDescriptionRole);
    }
    // The first row is the starting choice; callers that know a better one set it afterwards. An
    // empty menu has no current row, which is -1.
    popup->setCurrentIndex(popup->count() ? 0 : -1);
}

// Finds a row by its stored string. Separators have no title and read as an empty object, so
// without the title test a search for an empty string could land on one.
int feskIndexWithObject(const QComboBox *popup, const QString &object)
{
    for (int i = 0; i < popup->count(); ++i)
        if (popup->itemData(i, kFeskObjectRole).toString() == object && !popup->itemText(i).isEmpty())
            return i;
    return -1;
}

// A component's image value made usable as a path (escapes, built-in
// pictures, time stamps), as every image well of the sidebar reads it.
QString feskImagePath(const QString &value)
{
    return checkImagePath(value, mediaProjectValues().resourceRoot);
}

bool feskPathShowsReset(const QString &path)
{
    // An empty path or the placeholder picture leaves nothing to reset. The test looks at the file
    // name alone, so the folder the placeholder lies in does not matter.
    return !path.isEmpty() && QFileInfo(path).fileName() != QLatin1String("placeholder-image.png");
}

} // namespace

// --- stepper ---

customFeskStepper::customFeskStepper(QWidget *parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("stepUp"));
    m_down->setObjectName(QStringLiteral("stepDown"));
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRaise(true);
        // Clicking an arrow leaves the keyboard focus where it was, so a field being typed in
        // keeps its caret.
        b->setFocusPolicy(Qt::NoFocus);
    }
    // Asks for the keys held at the moment of the click. Qt reports the Command key as
    // ControlModifier on macOS.
    auto command = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
    connect(m_up, &QToolButton::clicked, this, [this, command] { step(1, command()); });
    connect(m_down, &QToolButton::clicked, this, [this, command] { step(-1, command()); });
}

// Moves the value by one, or by ten with the modifier, and keeps it inside the limits: at 95 with
// a maximum of 100, a step of ten reaches 105 and becomes 100. The signal goes out even when the
// value stays at its limit. The minimum must not exceed the maximum, as qBound requires.
void customFeskStepper::step(int direction, bool command)
{
    // Computed in 64 bits, so a step from the largest int cannot overflow before it is bounded.
    const qint64 next = qint64(value) + direction * (command ? 10 : 1);
    value = int(qBound(qint64(minimum), next, qint64(maximum)));
    Q_EMIT stepperChanged(this);
}

// --- image well ---

customFeskImageWell::customFeskImageWell(QWidget *parent)
    : QWidget(parent), m_loader(new WellImageLoader(this))
{
    setCursor(Qt::PointingHandCursor);
}

// Any number other than 2 or 3 reads the first path, whereas setPath ignores numbers outside 1 to
// 3.
QString customFeskImageWell::path(int resolution) const
{
    return resolution == 3 ? imagePath3 : resolution == 2 ? imagePath2 : imagePath1;
}

void customFeskImageWell::setPath(int resolution, const QString &path)
{
    if (resolution == 1)
        imagePath1 = path;
    else if (resolution == 2)
        imagePath2 = path;
    else if (resolution == 3)
        imagePath3 = path;
}

// Starts loading a picture and returns; the members that hold the picture and its size change when
// the loader calls back. An empty or failed result clears both, so hasImage and imageSize should
// be read after the callback.
void customFeskImageWell::showImage(const QString &path)
{
    // Recorded before the picture arrives, so that the handler of imageShown can name the path it
    // belongs to.
    m_shownPath = path;
    const bool web = path.startsWith(QLatin1String("http"));
    // The callback can outlive the well, which clearView may have deleted in the meantime; the
    // guarded pointer then reads null.
    QPointer<customFeskImageWell> self(this);
    // Files and web images go through the shared bounded decoder.
    m_loader->load(path, [self, web](const QImage &image) {
        if (!self)
            return;
        // The size of the picture as loaded is kept for the labels, since the copy made next may
        // be smaller.
        self->m_size = image.isNull() ? QSize() : image.size();
        // Reduces a large picture for drawing but does not enlarge a small one: 400 by 300 becomes
        // 192 by 144, while 100 by 50 stays as it is because the box is first cut down to the
        // picture's own size.
        self->m_image = image.isNull() ? QImage()
                                       : image.scaled(QSize(192, 192).boundedTo(image.size()), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation);
        self->update();
        // The labels of a web picture may have been written before it came, so the signal has them
        // written again. A failed load sends nothing.
        if (web && !image.isNull())
            Q_EMIT self->imageShown(self);
    });
}

void customFeskImageWell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::Mid));
    // The dark interface's well is filled in its own dark grey.
    p.setBrush(appDarkMode() ? QColor::fromRgbF(0.121f, 0.126f, 0.129f) : palette().color(QPalette::Base));
    // The one-pixel outline is drawn on the right and bottom edges of the rectangle, so it is
    // drawn in by one to stay within the widget.
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
    if (!m_image.isNull()) {
        // Fits the picture into the well less a margin of 3 on each side, then centres it. In a
        // well of 100 by 60 a square picture gets 54 by 54 and is drawn at x 23, y 3: the margin
        // of 3 plus half of the 40 left over in width.
        const QRect target = QRect(QPoint(), m_image.size().scaled(size() - QSize(6, 6), Qt::KeepAspectRatio))
                                 .translated(3, 3);
        p.drawImage(target.translated((width() - 6 - target.width()) / 2, (height() - 6 - target.height()) / 2),
                    m_image);
    }
}

void customFeskImageWell::mouseReleaseEvent(QMouseEvent *event)
{
    // The click counts on release, so pressing and then dragging out of the well cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        Q_EMIT clicked(this);
}

// --- the panel ---

FeskPanel::FeskPanel(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("customFeskPanel"));
    // Holds the controls as direct children. The panel itself stays free of them, so clearing this
    // one widget's children empties the panel.
    m_view = new QWidget(this);
    m_view->setObjectName(QStringLiteral("customFeskView"));
    // A preview panel is subscribed like a live one and hears the same messages, which is why each
    // handler tests m_preview before it touches the controls.
    NotificationBus &bus = NotificationBus::instance();
    bus.addObserver(QStringLiteral("customFeskSetSideBarUI"), this,
                    [this](const QVariant &v) { if (!m_preview) setSidebarUIItemValueForCustomFesk(v); });
    // The shown component's page pop-ups follow the project's pages.
    bus.addObserver(QStringLiteral("populateInteractionPageMenu"), this,
                    [this](const QVariant &) { if (!m_preview) refreshCustomFeskPageMenus(); });
    bus.addObserver(QStringLiteral("customFeskUpdateImageThumb"), this,
                    [this](const QVariant &v) { if (!m_preview) setSidebarUIItemValueForCustomFesk(v); });
    bus.addObserver(QStringLiteral("customFeskEnableSideBarUI"), this,
                    [this](const QVariant &v) { if (!m_preview) setSideBarUIitemState(v); });
    bus.addObserver(QStringLiteral("customFeskEditableSideBarUI"), this,
                    [this](const QVariant &v) { if (!m_preview) setSideBarUIitemEditable(v); });
    bus.addObserver(QStringLiteral("customFeskHiddenSideBarUI"), this,
                    [this](const QVariant &v) { if (!m_preview) setSideBarUIitemHidden(v); });
    bus.addObserver(QStringLiteral("customFeskPopulateSidebarMenu"), this,
                    [this](const QVariant &v) { if (!m_preview) populateCustomFeskDropdownMenu(v); });
    // Slider labels are updated through the bus as well: setSidebarUIItemValueForCustomFesk posts
    // this after moving a slider with its signals blocked.
    bus.addObserver(QStringLiteral("updateCustomFeskSliderLabel"), this,
                    [this](const QVariant &v) { if (!m_preview) sliderValueChanged(v.toMap()); });
    // The font menu's choice for a component font selector.
    bus.addObserver(QStringLiteral("selectNewWebFontCustomFesk"), this,
                    [this](const QVariant &v) { if (!m_preview) applyFontToCustomFesk(v.toString()); });
}

// Finishes what a click on a font button began. The message carries a font name and no target, so
// the button is the one remembered in m_fontTarget when its menu opened.
void FeskPanel::applyFontToCustomFesk(const QString &font)
{
    QPushButton *button = m_fontTarget;
    // clearView takes controls out of m_view, so a button from an earlier build no longer has it
    // as parent and the late choice is dropped.
    if (!button || button->parent() != m_view)
        return;
    // Font names may come quoted as in CSS; the button, the stored value and the component get the
    // bare name.
    const QString name = QString(font).remove(QLatin1Char('"'));
    button->setText(name);
    storeAndCall(button, name, {name, feskAttrOf(button)});
    Q_EMIT refreshPageThumb();
}

void FeskPanel::fill(const QVariantMap &selection)
{
    // The passed map is not read, because build takes what it needs from currentFeskSelection.
    Q_UNUSED(selection)
    build();
}

// Lays out a list of control records as a preview at the given width. It uses the same planner and
// makers as build, but a piece also carries the index of its record and is watched by eventFilter,
// which turns a press into previewEntryClicked.
void FeskPanel::showPreview(const QVariantList &uiArray, const QString &resourcesFolder, int width)
{
    // Must be set before the makers run, since makeImageInfoLabel, makePiece and showWellImage
    // read it.
    m_preview = true;
    // An answer still awaited from the store belongs to the earlier generation and will be
    // dropped.
    ++m_generation;
    m_cursor = 0;
    clearView();
    QStringList attrNames;
    const QVariantMap values = feskPreviewValues(uiArray, resourcesFolder, &attrNames);
    // Set before the resize at the end, so that resizeEvent finds no difference and does not shift
    // pieces already laid out for this width.
    m_layoutWidth = width;
    m_view->setGeometry(0, 0, width, m_view->height());
    m_previewPlan = planFeskPanel(uiArray, values, attrNames, width);
    for (const FeskPieceSpec &spec : m_previewPlan.pieces) {
        QWidget *w = makePiece(spec);
        if (!w)
            continue;
        w->setProperty("feskEntry", spec.entry);
        // A press selects the control's record. Fields, check boxes, menus,
        // segments, steppers, sliders, buttons, image and colour wells then
        // act on themselves as in the inspector, with no handlers: nothing is
        // stored, called or sent. The font button and the image reset, whose
        // actions reach out, take no presses or keys.
        const bool acts = previewPieceActs(spec.piece);
        w->setProperty("feskPreviewActs", acts);
        // The inner widgets are watched too, because a press on a stepper's arrow or a text area's
        // viewport goes to that child and not to the piece itself.
        QList<QWidget *> parts = w->findChildren<QWidget *>();
        parts << w;
        for (QWidget *part : parts) {
            if (!acts)
                part->setFocusPolicy(Qt::NoFocus);
            part->installEventFilter(this);
        }
        w->show();
    }
    // Keeps a height of at least 15 for a list that yields few or no pieces.
    m_cursor = qMax(15, m_previewPlan.cursor);
    m_view->setGeometry(0, 0, width, m_cursor);
    setMinimumHeight(m_cursor);
    resize(width, m_cursor);
}

// The pieces in the order they were made. Inner parts, such as a text area's expand button or the
// label of an attachments row, are not direct children and so are left out; the look-back searches
// rely on both points.
QList<QWidget *> FeskPanel::controls() const
{
    return m_view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

// Removing the parent takes a control out of controls() at once, so new pieces do not find old
// ones. Deletion waits for the event loop, because a clear may be set off from a signal of one of
// these very controls.
void FeskPanel::clearView()
{
    // Last one first.
    QList<QWidget *> children = controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->hide();
        (*it)->setParent(nullptr);
        (*it)->deleteLater();
    }
}

// Sets the height of the content and reports it to whoever sizes the tab. A negative height is
// taken as 0 for the widgets, while the signal carries the number as given. The width falls back
// to 280 while the panel has none.
void FeskPanel::setTabHeight(int height)
{
    m_tabHeight = height;
    m_view->setGeometry(0, 0, width() > 0 ? width() : 280, qMax(height, 0));
    setMinimumHeight(qMax(height, 0));
    Q_EMIT tabHeightChanged(height);
}

// Rebuilds the panel for the current selection. With controls at hand they are planned and made at
// once; without them a busy indicator is shown and the store is asked, and
// handleMissingFeskResults then fills the panel.
void FeskPanel::build()
{
    // Counts the builds, so that an answer can be told from one meant for an earlier selection.
    ++m_generation;
    m_cursor = 0;
    clearView();
    const FeskInstanceSelection &current = currentFeskSelection();
    if (!current.hasControls()) {
        // Not installed: ask the store.
        const QString storeID = feskStoreSearchID(current.targetID);
        showCustomFeskWorkingUI();
        QPointer<FeskPanel> self(this);
        const quint64 generation = m_generation;
        // The search may answer after the panel is gone or has been rebuilt. If it began in
        // generation 4 and a second fill has moved on to 5, the first answer is ignored.
        componentHooks().searchStoreForMissingFesk(storeID, [self, generation](const QVariantMap &answer) {
            if (self && self->m_generation == generation)
                self->handleMissingFeskResults(answer);
        });
        return;
    }
    const int W = width() > 0 ? width() : 280;
    // The pieces are planned for this width, and resizeEvent later measures its change from it.
    m_layoutWidth = W;
    m_view->setGeometry(0, 0, W, m_view->height());
    const FeskPanelPlan plan = planFeskPanel(current.controls(), current.additional, current.attrNames, W,
                                             current.attachments);
    for (const FeskPieceSpec &spec : plan.pieces)
        if (QWidget *w = makePiece(spec))
            w->show();
    m_cursor = plan.cursor;
    m_tabHeight = plan.tabHeight;
    // The content is as tall as the larger of the two heights, so a tab height below the last
    // piece does not cut it off.
    m_view->setGeometry(0, 0, W, qMax(plan.tabHeight, plan.cursor));
    setMinimumHeight(m_view->height());
    // An identifier menu is made with a single row for no selection; processPopIDDropdown puts the
    // real list in.
    if (plan.hasIDSelector)
        send(EditorCall(QStringLiteral("getAvailableObjIDArray")));
}

// A label of the piece's text at a point size, light or regular.
QLabel *FeskPanel::feskLabel(const FeskPieceSpec &spec, int pointSize, bool light)
{
    auto *l = new QLabel(spec.text, m_view);
    QFont font = l->font();
    font.setPointSize(pointSize);
    font.setWeight(light ? QFont::Light : QFont::Normal);
    l->setFont(font);
    return l;
}

QWidget *FeskPanel::makeTitleLabel(const FeskPieceSpec &spec)
{
    QLabel *l = feskLabel(spec, 12, false);
    l->setProperty("isTitle", QStringLiteral("1"));
    return l;
}

QWidget *FeskPanel::makeSmallLabel(const FeskPieceSpec &spec)
{
    QLabel *l = feskLabel(spec, 11, true);
    // This one text goes through inspectorText; other small labels show the plan's text unchanged.
    l->setText(spec.text == QLatin1String("Resolution") ? inspectorText(spec.text) : spec.text);
    l->setProperty("isTitle", QStringLiteral("0"));
    return l;
}

QWidget *FeskPanel::makeMultiLineLabel(const FeskPieceSpec &spec)
{
    QLabel *l = feskLabel(spec, 11, true);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setProperty("isTitle", QStringLiteral("1"));
    return l;
}

QWidget *FeskPanel::makeImageInfoLabel(const FeskPieceSpec &spec)
{
    const bool size = spec.titleType == QLatin1String("size");
    // The builder's preview shows what a well starts with: the placeholder
    // picture's name and size, whatever picture it shows.
    QLabel *l = feskLabel(spec, 10, m_preview ? !size : size);
    if (m_preview)
        l->setText(size ? tr("Placeholder Image") : QStringLiteral("400x400"));
    l->setProperty("titleType", spec.titleType);
    return l;
}

QWidget *FeskPanel::makeSliderLabel(const FeskPieceSpec &spec)
{
    QLabel *l = feskLabel(spec, 10, true);
    // The mark by which sliderValueChanged picks out the labels to rewrite; the decimals flag
    // below tells it how to write the number.
    l->setProperty("isInfoLabel", true);
    l->setProperty("showDecimalPlace", spec.decimals);
    return l;
}

QWidget *FeskPanel::makeTextField(const FeskPieceSpec &spec)
{
    auto *field = new QLineEdit(spec.text, m_view);
    field->setObjectName(QStringLiteral("customFeskTextField"));
    // Every keystroke reaches the instance and the component.
    connect(field, &QLineEdit::textEdited, this, [this, field] { componentFieldChanged(field); });
    return field;
}

// Makes a text area with its own pop-up editor. Text flows from the area to the editor when the
// pop-up opens, and from the editor back to the area at every change, so the area's textChanged is
// the one place from which the component is told.
QWidget *FeskPanel::makeTextArea(const FeskPieceSpec &spec)
{
    auto *area = new QPlainTextEdit(spec.text, m_view);
    area->setObjectName(QStringLiteral("customFeskTextField"));
    area->setProperty("allowExpand", true);
    // Lets eventFilter see the area's resizes and keep the expand button in its corner.
    area->installEventFilter(this);
    // Typed here or in the expanded editor: each change reaches the component.
    connect(area, &QPlainTextEdit::textChanged, this, [this, area] { componentFieldChanged(area); });

    // The expand button in the bottom right corner opens a large editor of
    // the same text; each keystroke there reaches the area and its component.
    auto *expand = new QToolButton(area);
    expand->setObjectName(QStringLiteral("expandBtn"));
    expand->setAutoRaise(true);
    expand->setText(QStringLiteral("\u2922"));
    expand->setToolTip(inspectorText(QStringLiteral("Expand")));
    expand->setGeometry(spec.frame.width() - 20, spec.frame.height() - 20, 15, 15);
    expand->setProperty("feskAttr", spec.attr);
    expand->installEventFilter(this);
    auto *popover = new QFrame(area, Qt::Popup);
    popover->setObjectName(QStringLiteral("expandPopover"));
    // A press outside closes the pop-up. Without this attribute, Qt could replay that press to the
    // expand button, which would open the pop-up again.
    popover->setAttribute(Qt::WA_NoMouseReplay);
    popover->resize(550, 550);
    auto *editor = new QPlainTextEdit(popover);
    editor->setObjectName(QStringLiteral("expandTextView"));
    editor->setGeometry(5, 5, 540, 540);
    editor->setFrameShape(QFrame::NoFrame);
    QFont font = editor->font();
    font.setPointSize(16);
    editor->setFont(font);
    connect(expand, &QToolButton::clicked, this, [area, expand, popover, editor] {
        if (popover->isVisible()) {
            popover->hide();
            return;
        }
        // Loading the text must not count as typing, or opening the editor would write the area's
        // text back and send it to the component.
        const QSignalBlocker block(editor);
        editor->setPlainText(area->toPlainText());
        popover->move(expand->mapToGlobal(QPoint(0, expand->height())));
        popover->show();
        editor->setFocus();
    });
    // setPlainText fires the area's own textChanged, which carries the change on to
    // componentFieldChanged. It also replaces the area's whole document, so its caret and undo
    // history start afresh.
    connect(editor, &QPlainTextEdit::textChanged, this, [area, editor] { area->setPlainText(editor->toPlainText()); });
    return area;
}

QWidget *FeskPanel::makeStepper(const FeskPieceSpec &spec)
{
    auto *stepper = new customFeskStepper(m_view);
    stepper->minimum = spec.stepper.min;
    stepper->maximum = spec.stepper.max;
    stepper->value = spec.stepper.value;
    // The field is the piece made just before.
    const QList<QWidget *> made = controls();
    // The stepper is already the last child here but is no line edit, so the search passes over
    // it. The link goes both ways: the arrows need the field to write to, and typing needs the
    // stepper for its limits and value.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (qobject_cast<QLineEdit *>(*it)) {
            stepper->primaryField = *it;
            (*it)->setProperty("stepper", QVariant::fromValue<QObject *>(stepper));
            break;
        }
    // An arrow writes the number silently and then takes the same path as typing, so both ways
    // store the same form of value.
    connect(stepper, &customFeskStepper::stepperChanged, this, [this](customFeskStepper *s) {
        if (!s->primaryField)
            return;
        setFeskFieldText(s->primaryField, QString::number(s->value));
        componentFieldChanged(s->primaryField);
    });
    return stepper;
}

QWidget *FeskPanel::makeCheckBox(const FeskPieceSpec &spec)
{
    auto *box = new QCheckBox(spec.text, m_view);
    box->setChecked(spec.selected != 0);
    // clicked is not emitted by setChecked, so a state set by a message does not come back as a
    // user action.
    connect(box, &QCheckBox::clicked, this, [this, box] { checkBoxAction(box); });
    return box;
}

// Makes one of four kinds of menu. A plain drop-down is filled from the plan and chosen by tag;
// the others hold strings, keep their value in currentValue and are filled from the project, the
// identifier menu being filled later.
QWidget *FeskPanel::makePopup(const FeskPieceSpec &spec)
{
    auto *popup = new QComboBox(m_view);
    popup->setObjectName(QStringLiteral("customFeskDropdownMenu"));
    popup->setProperty("type", spec.popupType);
    if (spec.piece == FeskPiece::DropDown) {
        fillFeskMenu(popup, spec.items);
        // The saved choice is a tag and not a row number. If no row has it, the first row set by
        // fillFeskMenu stays.
        for (int i = 0; i < popup->count(); ++i)
            if (!popup->itemText(i).isEmpty() && popup->itemData(i, kFeskTagRole).toInt() == spec.selected) {
                popup->setCurrentIndex(i);
                break;
            }
    } else if (spec.piece == FeskPiece::IDSelector) {
        const QString none = inspectorText(QStringLiteral("No Selection"));
        // Kept although the one row made here may not match it, so that processPopIDDropdown can
        // select the value once the list is in.
        popup->setProperty("currentValue", spec.text.isEmpty() ? none : spec.text);
        fillFeskMenu(popup, {FeskMenuItem{none, false, -1, none, QString()}});
    } else {
        QString value = spec.text;
        // A page menu without a saved value starts at the home page, if the environment supplies
        // one. This sets what is shown and stores nothing.
        if (spec.piece == FeskPiece::PageSelector && value.isEmpty() && feskEnvironment().homePageID)
            value = feskEnvironment().homePageID();
        popup->setProperty("currentValue", value);
        if (spec.piece == FeskPiece::PageSelector)
            populatePageMenu(popup, false);
        else
            populateHypeMenu(popup, false);
        const int index = feskIndexWithObject(popup, value);
        // A value that is no longer in the menu shows the first row, or none when the menu is
        // empty.
        popup->setCurrentIndex(index >= 0 ? index : (popup->count() ? 0 : -1));
    }
    // activated fires on a user's choice and not on setCurrentIndex, so filling or updating a menu
    // by code stores nothing.
    connect(popup, &QComboBox::activated, this, [this, popup](int index) {
        const QString title = popup->itemText(index);
        // A plain menu stores its tag: a row titled Large with tag 3 stores "3" and calls the
        // function with "3", "Large" and the attribute name. The other kinds store the row's
        // string and pass the row number as a fourth argument.
        if (popup->property("type").toString() == QLatin1String("normal")) {
            const int tag = popup->itemData(index, kFeskTagRole).toInt();
            storeAndCall(popup, QString::number(tag), {QString::number(tag), title, feskAttrOf(popup)});
        } else {
            const QString object = popup->itemData(index, kFeskObjectRole).toString();
            // Updated so that a later refill of the identifier menu selects this choice again.
            popup->setProperty("currentValue", object);
            storeAndCall(popup, object, {object, title, feskAttrOf(popup), index});
        }
    });
    return popup;
}

QWidget *FeskPanel::makeButton(const FeskPieceSpec &spec)
{
    auto *button = new QPushButton(spec.text, m_view);
    button->setObjectName(QStringLiteral("customFeskButton"));
    if (spec.piece == FeskPiece::Button) {
        connect(button, &QPushButton::clicked, this, [this, button] {
            // A button has no state of its own; a press stores and sends "1".
            storeAndCall(button, QStringLiteral("1"), {QStringLiteral("1"), feskAttrOf(button)});
        });
    } else {
        // The font menu opens below the button; its choice comes back
        // through applyFontToCustomFesk.
        button->setText(fontHooks().getCustomFeskFontName(spec.text));
        button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
        connect(button, &QPushButton::clicked, this, [this, button] {
            // Several font buttons can share the panel, and the choice comes back as a bare name,
            // so the button that opened the menu is remembered.
            m_fontTarget = button;
            webFontMenu::showSidebarFontMenu(button, 999);
        });
    }
    return button;
}

QWidget *FeskPanel::makeSegments(const FeskPieceSpec &spec)
{
    auto *seg = new appSegmentedControl(m_view);
    seg->setSegmentCount(int(spec.icons.size()));
    // A resolution control's tags are 1, 2, 3 and so on, to match the numbers that path and
    // setPath take. Other segments are tagged from 0.
    for (int i = 0; i < spec.icons.size(); ++i)
        seg->setTag(i, spec.piece == FeskPiece::ResolutionControl ? i + 1 : i);
    seg->setIconNames(spec.icons);
    if (spec.piece == FeskPiece::ResolutionControl) {
        seg->setSelectedSegment(0);
        connect(seg, &appSegmentedControl::activated, this, [this, seg] { setImageRes(seg); });
    } else {
        // A saved index outside the segments selects none: with three icons, 3 becomes -1.
        seg->setSelectedSegment(spec.selected >= 0 && spec.selected < spec.icons.size() ? spec.selected : -1);
        connect(seg, &appSegmentedControl::activated, this, [this, seg] { segmentAction(seg); });
    }
    return seg;
}

QWidget *FeskPanel::makeImageWell(const FeskPieceSpec &spec)
{
    auto *well = new customFeskImageWell(m_view);
    // Set here but loaded in makePiece, after the well has received its attribute name. The paths
    // for resolutions 2 and 3 come later with a message.
    well->imagePath1 = feskImagePath(spec.text);
    well->setProperty("notifactionToCall", QStringLiteral("setCustomFeskImg"));
    connect(well, &customFeskImageWell::clicked, this, &FeskPanel::imageWellChosen);
    // A web image's name and size labels follow when it has arrived.
    connect(well, &customFeskImageWell::imageShown, this,
            [this](customFeskImageWell *shown) { setImgInfoLabels(shown, shown->shownPath()); });
    return well;
}

QWidget *FeskPanel::makeImageReset(const FeskPieceSpec &spec)
{
    auto *reset = new QToolButton(m_view);
    reset->setObjectName(QStringLiteral("customFeskImageReset"));
    setAppIcon(reset, QStringLiteral("times"), inspectorText(spec.tooltip));
    reset->setAutoRaise(true);
    reset->setToolTip(inspectorText(spec.tooltip));
    const QList<QWidget *> made = controls();
    // The nearest well made before this button is its target, so the plan must put the well first.
    // The well keeps the button in turn, to show or hide it as its picture changes.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (auto *well = qobject_cast<customFeskImageWell *>(*it)) {
            reset->setProperty("targetImgView", QVariant::fromValue<QObject *>(well));
            well->clearBtn = reset;
            break;
        }
    connect(reset, &QToolButton::clicked, this, [this, reset] { resetImage(reset); });
    return reset;
}

// QSlider holds whole numbers, so positions are kept in hundredths: 0.25 is 25. The limits are
// also kept as properties, because sliderAction stores them unrounded.
QWidget *FeskPanel::makeSlider(const FeskPieceSpec &spec)
{
    auto *slider = new QSlider(Qt::Horizontal, m_view);
    slider->setProperty("feskMin", spec.slider.min);
    slider->setProperty("feskMax", spec.slider.max);
    slider->setProperty("showDecimalPlace", spec.decimals);
    // Rounded and not cut off, since 0.29 times 100 falls just below 29 in floating point and
    // would otherwise become 28.
    slider->setRange(int(std::lround(spec.slider.min * 100)), int(std::lround(spec.slider.max * 100)));
    // Set before the signals are connected, so building the slider stores nothing.
    slider->setValue(int(std::lround(spec.slider.position * 100)));
    connect(slider, &QSlider::valueChanged, this, [this, slider] {
        sliderValueChanged(QVariantMap{{QStringLiteral("value"), QString::number(slider->value() / 100.0)},
                                       {QStringLiteral("attr"), feskAttrOf(slider)}});
        // While the handle is dragged just the label follows, and sliderReleased stores the end
        // position once. A change without a drag, such as by key or wheel, has no release and is
        // stored here.
        if (!slider->isSliderDown())
            sliderAction(slider);
    });
    connect(slider, &QSlider::sliderReleased, this, [this, slider] { sliderAction(slider); });
    return slider;
}

QWidget *FeskPanel::makeColourWell(const FeskPieceSpec &spec)
{
    auto *well = new colorPickerWell(m_view);
    well->feskAttr = spec.attr;
    well->feskFunction = spec.function;
    well->hideGlobalSwatchControls = spec.hideGlobalSwatches;
    // Limits the well's action to the end of a drag, so that storing and calling do not run for
    // every shade passed over.
    well->actionOnMouseUpOnly = true;
    well->awakeFromNib();
    const QColor colour = colourHooks().colourFromCSSValue(spec.text);
    well->globalSwatchID = getGlobalSwatchID(spec.text);
    // A text that gives no valid colour is shown as clear.
    well->setColor(colour.isValid() ? Colour::fromQColor(colour) : Colour::clear());
    connect(well, &colorPickerWell::action, this, [this](colorPickerWell *source) {
        const QString value = source->cssValue();
        storeAndCall(source, value, {value, feskAttrOf(source)});
    });
    return well;
}

QWidget *FeskPanel::makeDivider(const FeskPieceSpec &spec)
{
    auto *line = new QFrame(m_view);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("sidebarDivider"));
    // Grey, or white at 0.1 in the dark interface, set as it is made.
    line->setStyleSheet(QStringLiteral("QFrame#sidebarDivider { border: none; background: %1; }")
                            .arg(appDarkMode() ? QStringLiteral("rgba(255, 255, 255, 0.1)")
                                               : QStringLiteral("rgb(179, 178, 179)")));
    line->setFixedHeight(1);
    return line;
}

QWidget *FeskPanel::makeAttachments(const FeskPieceSpec &spec)
{
    auto *row = new QFrame(m_view);
    row->setObjectName(QStringLiteral("customFeskAttachmentsView"));
    row->setProperty("isMissingMode", spec.isMissingMode);
    row->setProperty("isProjectAttachment", spec.isProjectAttachment);
    // Green for attached includes, red for missing ones.
    const QString colour = spec.isMissingMode ? QStringLiteral("252, 70, 70") : QStringLiteral("38, 199, 49");
    // The colour triple goes in at %1 and the two opacities at %2 and %3. A missing row thus gets
    // a background of rgba(252, 70, 70, 0.3) and a border of rgba(252, 70, 70, 1).
    row->setStyleSheet(QStringLiteral("QFrame#customFeskAttachmentsView { background: rgba(%1, %2);"
                                      " border: 0.5px solid rgba(%1, %3); border-radius: 7px; }"
                                      "QPushButton#feskAttachmentsButton { background: rgba(%1, %3); border: none;"
                                      " border-radius: 5px; font-size: 10pt; font-weight: bold; }")
                           .arg(colour, spec.isMissingMode ? QStringLiteral("0.3") : QStringLiteral("0.2"),
                                spec.isMissingMode ? QStringLiteral("1") : QStringLiteral("0.7")));
    auto *label = new QLabel(spec.text, row);
    label->setObjectName(QStringLiteral("feskAttachmentsLabel"));
    // Black at 0.6, or white at 0.8 in the dark interface; existing rows
    // follow a change of the interface theme.
    auto recolour = [label] {
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, appDarkMode() ? QColor(255, 255, 255, 204) : QColor(0, 0, 0, 153));
        label->setPalette(text);
    };
    recolour();
    // The label is the context object, so the connection ends when the label is deleted and the
    // lambda does not touch a dead one.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, label, recolour);
    QFont font = label->font();
    font.setPointSize(11);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    auto *button = new QPushButton(spec.isMissingMode ? inspectorText(QStringLiteral("Fix"))
                                                      : inspectorText(QStringLiteral("View")),
                                   row);
    button->setObjectName(QStringLiteral("feskAttachmentsButton"));
    button->setFixedSize(80, 24);
    // The button keeps to the right edge as the row stretches.
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(7, 3, 3, 3);
    layout->addWidget(label, 1);
    layout->addWidget(button);
    const bool missing = spec.isMissingMode, project = spec.isProjectAttachment;
    connect(button, &QPushButton::clicked, this, [this, missing, project] {
        if (!m_preview)
            Q_EMIT attachmentsAction(missing, project);
    });
    return row;
}

// The preview's pieces that act on themselves when used.
bool FeskPanel::previewPieceActs(FeskPiece piece)
{
    switch (piece) {
    case FeskPiece::TextField:
    case FeskPiece::TextArea:
    case FeskPiece::Stepper:
    case FeskPiece::CheckBox:
    case FeskPiece::DropDown:
    case FeskPiece::PageSelector:
    case FeskPiece::IDSelector:
    case FeskPiece::HypeSelector:
    case FeskPiece::Segments:
    case FeskPiece::ResolutionControl:
    case FeskPiece::Slider:
    case FeskPiece::Button:
    case FeskPiece::ImageWell:
    case FeskPiece::ColourWell:
        return true;
    // Labels, dividers, the font button, the image reset and the attachments row end up here: a
    // press on them selects their record and goes no further.
    default:
        return false;
    }
}

// One control of the component's panel: the piece's own maker, then what
// every piece carries (frame, marks, tool tip) and the image well's labels.
QWidget *FeskPanel::makePiece(const FeskPieceSpec &spec)
{
    // Stays null for a piece without a case, and callers that run through a plan skip it.
    QWidget *w = nullptr;
    switch (spec.piece) {
    case FeskPiece::TitleLabel:
        w = makeTitleLabel(spec);
        break;
    case FeskPiece::SmallLabel:
        w = makeSmallLabel(spec);
        break;
    case FeskPiece::MultiLineLabel:
        w = makeMultiLineLabel(spec);
        break;
    case FeskPiece::ImageInfoLabel:
        w = makeImageInfoLabel(spec);
        break;
    case FeskPiece::SliderLabel:
        w = makeSliderLabel(spec);
        break;
    case FeskPiece::TextField:
        w = makeTextField(spec);
        break;
    case FeskPiece::TextArea:
        w = makeTextArea(spec);
        break;
    case FeskPiece::Stepper:
        w = makeStepper(spec);
        break;
    case FeskPiece::CheckBox:
        w = makeCheckBox(spec);
        break;
    case FeskPiece::DropDown:
    case FeskPiece::PageSelector:
    case FeskPiece::IDSelector:
    case FeskPiece::HypeSelector:
        w = makePopup(spec);
        break;
    case FeskPiece::Button:
    case FeskPiece::FontSelector:
        w = makeButton(spec);
        break;
    case FeskPiece::Segments:
    case FeskPiece::ResolutionControl:
        w = makeSegments(spec);
        break;
    case FeskPiece::ImageWell:
        w = makeImageWell(spec);
        break;
    case FeskPiece::ImageReset:
        w = makeImageReset(spec);
        break;
    case FeskPiece::Slider:
        w = makeSlider(spec);
        break;
    case FeskPiece::ColourWell:
        w = makeColourWell(spec);
        break;
    case FeskPiece::Divider:
        w = makeDivider(spec);
        break;
    case FeskPiece::Attachments:
        w = makeAttachments(spec);
        break;
    }
    if (!w)
        return nullptr;
    w->setGeometry(spec.frame);
    // Set once the maker has returned, so a maker cannot read these back from its own widget. The
    // handlers it connects read them when they fire, by which time they are in place.
    w->setProperty("feskAttr", spec.attr);
    if (!spec.function.isEmpty())
        w->setProperty("feskFunction", spec.function);
    w->setProperty("tag", spec.tag);
    // The hiding of rows reads the advance, and resizeEvent reads the two marks that follow.
    w->setProperty("feskRowAdvance", spec.rowAdvance);
    w->setProperty("feskStretches", spec.stretches);
    w->setProperty("feskPinnedRight", spec.pinnedRight);
    if (!spec.tooltip.isEmpty() && spec.piece != FeskPiece::ImageReset)
        w->setToolTip(spec.tooltip);
    if (auto *well = qobject_cast<customFeskImageWell *>(w)) {
        // Loading waits until the attribute name is set, because setImgInfoLabels finds a
        // picture's labels by it.
        showWellImage(well, well->imagePath1);
    } else if (spec.piece == FeskPiece::ImageReset) {
        if (auto *well = qobject_cast<customFeskImageWell *>(w->property("targetImgView").value<QObject *>()))
            w->setVisible(feskPathShowsReset(well->imagePath1));
    } else if (spec.piece == FeskPiece::ImageInfoLabel && !m_preview) {
        const QList<QWidget *> made = controls();
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (auto *well = qobject_cast<customFeskImageWell *>(*it)) {
                if (feskAttrOf(well) == spec.attr) {
                    auto *l = static_cast<QLabel *>(w);
                    l->setText(spec.titleType == QLatin1String("name")
                                   ? QFileInfo(well->imagePath1).fileName()
                                   : (well->hasImage() ? QStringLiteral("%1x%2px")
                                                             .arg(well->imageSize().width())
                                                             .arg(well->imageSize().height())
                                                       : QString()));
                    l->setToolTip(l->text());
                }
                break;
            }
    }
    return w;
}

// In preview, decides which mouse and key events reach a piece. Outside it, the one event dealt
// with here is the resize of a text area.
bool FeskPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (m_preview) {
        QWidget *piece = nullptr;
        // Climbs from the inner widget that got the event to the piece that is a direct child of
        // m_view, since the record index and the flag are stored on the piece.
        for (auto *w = qobject_cast<QWidget *>(watched); w && w != m_view; w = w->parentWidget())
            if (w->parentWidget() == m_view) {
                piece = w;
                break;
            }
        // Read before the press is reported, because a receiver of that signal may rebuild the
        // view.
        const bool acts = piece && piece->property("feskPreviewActs").toBool();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (piece) {
                const int entry = piece->property("feskEntry").toInt();
                // A negative index stands for a piece without a record, and its press is not
                // reported.
                if (entry >= 0)
                    Q_EMIT previewEntryClicked(entry);
            }
            // Returning true swallows the press, so a piece that does not act gets neither this
            // nor the release below.
            return !acts;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            if (acts)
                break;
            return true;
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::Resize) {
        // A text area's expand button keeps to its bottom right corner.
        if (auto *area = qobject_cast<QPlainTextEdit *>(watched))
            if (auto *expand = area->findChild<QToolButton *>(QStringLiteral("expandBtn"), Qt::FindDirectChildrenOnly))
                expand->move(area->width() - 20, area->height() - 20);
    }
    return InspectorPanel::eventFilter(watched, event);
}

// Follows a new width without planning again. Laid out at 280 and now 320 wide, a stretching
// control grows by 40 and a pinned one moves right by 40, while the rest stay. A control with both
// marks just moves.
void FeskPanel::resizeEvent(QResizeEvent *event)
{
    InspectorPanel::resizeEvent(event);
    const int delta = width() - m_layoutWidth;
    if (width() <= 0 || delta == 0)
        return;
    // Stretching controls keep their margins; pinned ones keep the right one.
    for (QWidget *w : controls()) {
        if (w->property("feskPinnedRight").toBool())
            w->move(w->x() + delta, w->y());
        else if (w->property("feskStretches").toBool())
            w->resize(w->width() + delta, w->height());
    }
    // Without this the next resize would count the same difference again.
    m_layoutWidth = width();
    m_view->resize(width(), m_view->height());
}

// --- actions ---

void FeskPanel::storeAndCall(QWidget *control, const QString &stored, const QVariantList &arguments)
{
    if (m_preview)
        return; // the builder's preview stands for no instance
    const QString attr = feskAttrOf(control);
    if (!attr.isEmpty())
        send(feskStoreValueCall(attr, stored));
    const QString function = feskFunctionOf(control);
    if (function.isEmpty())
        return;
    const EditorCall call = feskFunctionCall(function, arguments);
    if (call.isValid())
        Q_EMIT sendComponentScript(call.script());
    else
        qCWarning(lcInspector) << "component call dropped:" << call.error();
}

// Handles any change of a field's text, typed, stepped or set with sync. fieldTextChanged judges
// the text, with the stepper's limits where there is one, and its answer says what to write back,
// what the stepper becomes and whether to go on.
void FeskPanel::componentFieldChanged(QWidget *field)
{
    if (!field)
        return;
    FieldInput input{FieldRole::Component, feskAttrOf(field), feskFieldText(field)};
    customFeskStepper *stepper = feskStepperOf(field);
    if (stepper) {
        input.hasStepper = true;
        input.stepperMin = stepper->minimum;
        input.stepperMax = stepper->maximum;
    }
    const FieldChange change = fieldTextChanged(input);
    // Must come before textFieldChanged, which reads the text from the field again and so sends
    // the corrected one.
    if (change.writeBack)
        setFeskFieldText(field, *change.writeBack);
    // The stepper follows the typed number, so the next click on an arrow starts from it. The
    // number is bounded, as a typed one may lie outside the limits.
    if (stepper && change.stepperValue)
        stepper->value = qBound(stepper->minimum, *change.stepperValue, stepper->maximum);
    if (change.postComponentField)
        textFieldChanged(field);
}

void FeskPanel::textFieldChanged(QWidget *field)
{
    const QString text = feskFieldText(field);
    QString stored = escapeCustomFeskAttr(text);
    // A field with a stepper is stored together with its limits: 0 to 100 with the text 42 gives
    // "0,100,42". A plain field stores its escaped text. In both cases the function gets the text
    // as it stands in the field.
    if (customFeskStepper *stepper = feskStepperOf(field))
        stored = QStringLiteral("%1,%2,%3").arg(stepper->minimum).arg(stepper->maximum).arg(text);
    storeAndCall(field, stored, {text, feskAttrOf(field)});
}

void FeskPanel::checkBoxAction(QWidget *box)
{
    const QString state = QString::number(static_cast<QCheckBox *>(box)->isChecked() ? 1 : 0);
    storeAndCall(box, state, {state, feskAttrOf(box)});
}

void FeskPanel::segmentAction(QWidget *control)
{
    // The number is the segment's position counted from 0, the same form in which makeSegments
    // takes the saved one.
    const QString segment = QString::number(static_cast<appSegmentedControl *>(control)->selectedSegment());
    storeAndCall(control, segment, {segment, feskAttrOf(control)});
}

void FeskPanel::sliderAction(QWidget *control)
{
    auto *slider = static_cast<QSlider *>(control);
    const double min = slider->property("feskMin").toDouble();
    const double max = slider->property("feskMax").toDouble();
    const double position = slider->value() / 100.0;
    // Stores limits and position in one string: a slider from 0 to 1 at 0.25 gives
    // "0.000000,1.000000,0.25". The component's function gets just "0.25".
    const QString stored = QString::asprintf("%f,%f,%.02f", min, max, position);
    storeAndCall(slider, stored, {QString::asprintf("%.02f", position), feskAttrOf(slider)});
}

void FeskPanel::imageWellChosen(customFeskImageWell *well)
{
    if (m_preview)
        return; // the builder's preview stands for no instance
    // Sends a request and changes nothing here. targetRes tells which resolution the picture is
    // for, as last chosen in setImageRes.
    send(feskImageChooseCall(feskAttrOf(well), feskFunctionOf(well), well->targetRes));
}

void FeskPanel::resetImage(QWidget *button)
{
    auto *well = qobject_cast<customFeskImageWell *>(button->property("targetImgView").value<QObject *>());
    // Like choosing a picture, this sends a request; the well keeps its present picture until it
    // is told of another.
    if (well && !m_preview)
        send(feskImageResetCall(feskAttrOf(well), feskFunctionOf(well), well->targetRes));
}

// Shows a picture and tells the asset list which entry to mark. An existing file or a web address
// is passed on as it is, and a path that is neither is passed as an empty string. A preview leaves
// the asset list alone.
void FeskPanel::showWellImage(customFeskImageWell *well, const QString &path)
{
    well->showImage(path);
    if (m_preview)
        return;
    if (QFileInfo(path).isFile())
        assetHooks().selectActiveObjAsset(path);
    else if (!path.contains(QLatin1String("http")))
        assetHooks().selectActiveObjAsset(QString());
    else
        assetHooks().selectActiveObjAsset(path);
}

// Rewrites the name and size labels that share the well's attribute. It is called when a path
// changes and again when a web picture has arrived, as the size is unknown before that. An empty
// path leaves the labels as they were.
void FeskPanel::setImgInfoLabels(customFeskImageWell *well, const QString &path)
{
    if (path.isEmpty() || m_preview)
        return;
    const QString attr = feskAttrOf(well);
    for (QWidget *w : controls()) {
        auto *label = qobject_cast<QLabel *>(w);
        if (!label || feskTagOf(w) != 200 || feskAttrOf(w) != attr)
            continue;
        const QString type = w->property("titleType").toString();
        if (type == QLatin1String("name"))
            label->setText(QFileInfo(path).fileName());
        else if (type == QLatin1String("size"))
            label->setText(well->hasImage()
                               ? QStringLiteral("%1x%2px").arg(well->imageSize().width()).arg(well->imageSize().height())
                               : QString());
    }
}

// Switches the wells that share the control's attribute to another resolution. The choice is kept
// in targetRes, so later choose and reset requests concern that resolution, and the picture, reset
// button and labels then follow its path.
void FeskPanel::setImageRes(QWidget *control)
{
    auto *seg = static_cast<appSegmentedControl *>(control);
    const int resolution = seg->selectedTag();
    for (QWidget *w : controls()) {
        auto *well = qobject_cast<customFeskImageWell *>(w);
        if (!well || feskAttrOf(well) != feskAttrOf(control))
            continue;
        well->targetRes = QString::number(resolution);
        const QString path = well->path(resolution);
        if (!m_preview)
            NotificationBus::instance().post(QStringLiteral("customFeskImgResTargetChanged"), resolution);
        showWellImage(well, path);
        if (well->clearBtn)
            well->clearBtn->setVisible(feskPathShowsReset(path));
        setImgInfoLabels(well, path);
    }
}

void FeskPanel::resetSegmentedResControl(const QString &attr)
{
    // Tag 0 picks out the resolution control, while a value message acts on segments with tag 1.
    // Segment tag 1 is the first resolution, as makeSegments numbers them.
    for (QWidget *w : controls())
        if (auto *seg = qobject_cast<appSegmentedControl *>(w); seg && feskTagOf(w) == 0 && feskAttrOf(w) == attr)
            seg->selectSegmentWithTag(1);
    NotificationBus::instance().post(QStringLiteral("customFeskImgResTargetChanged"), QStringLiteral("1"));
}

// --- the component's messages ---

void FeskPanel::setSidebarUIItemValueForCustomFesk(const QVariant &body)
{
    const QJsonObject message = parseFeskMessage(body);
    const QStringList names = feskMessageAttrs(message);
    if (names.isEmpty())
        return;
    const QString value = feskMessageText(message, "value");
    const bool sync = feskMessageFlag(message, "sync");
    qCDebug(lcInspector).noquote() << "SET Value" << value << "Bool" << sync;
    for (QWidget *w : controls()) {
        if (!names.contains(feskAttrOf(w)))
            continue;
        if (isFeskTextField(w)) {
            setFeskFieldText(w, value);
            // Taken over without bounding; the next step brings the value back inside the limits.
            if (customFeskStepper *stepper = feskStepperOf(w))
                stepper->value = feskInteger(value);
            if (sync)
                componentFieldChanged(w);
        } else if (auto *popup = qobject_cast<QComboBox *>(w)) {
            // The value is a row number here and not a tag, with separators counted. One outside
            // the menu is ignored.
            const int index = feskInteger(value);
            if (index >= 0 && index < popup->count()) {
                const QSignalBlocker blocker(popup);
                popup->setCurrentIndex(index);
            }
        } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
            box->setChecked(feskMessageFlag(message, "value"));
            if (sync)
                checkBoxAction(box);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (feskTagOf(w) <= 299)
                button->setText(value);
        } else if (auto *seg = qobject_cast<appSegmentedControl *>(w)) {
            if (feskTagOf(w) != 1)
                continue;
            seg->setSelectedSegment(feskInteger(value));
            if (sync)
                segmentAction(seg);
        } else if (auto *slider = qobject_cast<QSlider *>(w)) {
            // The value brings new limits as well as the position, so the properties, the range
            // and the handle are all renewed. With signals blocked nothing is stored, but the
            // slider's label is not updated either, hence the message posted below.
            const FeskSliderValue s = parseFeskSlider(value, false);
            const QSignalBlocker blocker(slider);
            slider->setProperty("feskMin", s.min);
            slider->setProperty("feskMax", s.max);
            slider->setRange(int(std::lround(s.min * 100)), int(std::lround(s.max * 100)));
            slider->setValue(int(std::lround(s.position * 100)));
            NotificationBus::instance().post(
                QStringLiteral("updateCustomFeskSliderLabel"),
                QVariantMap{{QStringLiteral("value"), QString::number(s.position)},
                            {QStringLiteral("attr"), feskAttrOf(w)}});
        } else if (auto *well = qobject_cast<colorPickerWell *>(w)) {
            const QColor colour = colourHooks().colourFromCSSValue(value);
            well->setColor(colour.isValid() ? Colour::fromQColor(colour) : Colour::clear());
        } else if (auto *image = qobject_cast<customFeskImageWell *>(w)) {
            const QString path = feskImagePath(value);
            const int resolution = feskInteger(feskMessageText(message, "imageRes"));
            // The extra paths are taken over first, so that for the resolution named in imageRes
            // the main value, set further down, wins.
            if (message.contains(QStringLiteral("image2x")))
                image->imagePath2 = feskImagePath(feskMessageText(message, "image2x"));
            if (message.contains(QStringLiteral("image3x")))
                image->imagePath3 = feskImagePath(feskMessageText(message, "image3x"));
            // The first resolution's picture is about to be shown, so the control must not go on
            // marking another one.
            if (resolution == 1)
                resetSegmentedResControl(feskAttrOf(w));
            image->setPath(resolution, path);
            if (image->clearBtn)
                image->clearBtn->setVisible(feskPathShowsReset(path));
            showWellImage(image, path);
            setImgInfoLabels(image, path);
        }
    }
}

void FeskPanel::setSideBarUIitemState(const QVariant &body)
{
    const QJsonObject message = parseFeskMessage(body);
    const QStringList names = feskMessageAttrs(message);
    const bool enable = feskMessageFlag(message, "enable");
    for (QWidget *w : controls()) {
        if (!names.contains(feskAttrOf(w)))
            continue;
        // Check boxes and reset buttons are covered as buttons. Labels and sliders keep their
        // state whatever the message says.
        if (isFeskTextField(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<customFeskImageWell *>(w))
            w->setEnabled(enable);
    }
}

void FeskPanel::setSideBarUIitemEditable(const QVariant &body)
{
    const QJsonObject message = parseFeskMessage(body);
    const QStringList names = feskMessageAttrs(message);
    const bool editable = feskMessageFlag(message, "editable");
    for (QWidget *w : controls()) {
        if (!names.contains(feskAttrOf(w)) || !isFeskTextField(w))
            continue;
        // Read-only and not disabled, so the text can still be selected and copied. The stepper
        // has to be disabled with it, or its arrows would go on changing the field.
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setReadOnly(!editable);
        else if (auto *area = qobject_cast<QPlainTextEdit *>(w))
            area->setReadOnly(!editable);
        if (customFeskStepper *stepper = feskStepperOf(w))
            stepper->setEnabled(editable);
        if (!editable && w->hasFocus())
            w->clearFocus();
    }
}

// Hides or shows the named rows and closes or opens the gap. Positions are copied into marks,
// applyFeskHidden works on those, and the results go back by index, so marks and views must keep
// the same order.
void FeskPanel::setSideBarUIitemHidden(const QVariant &body)
{
    const QJsonObject message = parseFeskMessage(body);
    const QStringList names = feskMessageAttrs(message);
    if (names.isEmpty())
        return;
    const bool hidden = feskMessageFlag(message, "hidden");
    const QList<QWidget *> views = controls();
    QList<FeskLayoutMark> marks;
    // isHidden tells whether the control itself was hidden, while isVisible would also be false
    // for every control when the panel is not on screen.
    for (QWidget *w : views)
        marks << FeskLayoutMark{feskAttrOf(w), w->isHidden(), w->y(), w->property("feskRowAdvance").toInt()};
    const int shift = applyFeskHidden(marks, names, hidden);
    for (int i = 0; i < views.size(); ++i) {
        QWidget *w = views.at(i);
        w->move(w->x(), marks.at(i).y);
        if (w->isHidden() != marks.at(i).hidden)
            w->setVisible(!marks.at(i).hidden);
    }
    // The content's height changes by the same amount: a shift of -30 takes a tab height of 400 to
    // 370. Without a shift no height is reported.
    if (shift != 0) {
        m_cursor += shift;
        setTabHeight(m_tabHeight + shift);
    }
}

void FeskPanel::populateCustomFeskDropdownMenu(const QVariant &body)
{
    const QJsonObject message = parseFeskMessage(body);
    const QStringList names = feskMessageAttrs(message);
    const QList<FeskMenuItem> items = feskMenuItems(feskMessageText(message, "items"));
    const int index = feskInteger(feskMessageText(message, "value"));
    for (QWidget *w : controls()) {
        auto *popup = qobject_cast<QComboBox *>(w);
        if (!popup || !names.contains(feskAttrOf(w)))
            continue;
        fillFeskMenu(popup, items);
        const QSignalBlocker blocker(popup);
        // A separator's row has no title and cannot be chosen. With A, a separator and B, 2
        // selects B, while 1 leaves the first row selected.
        if (index >= 0 && index < popup->count() && !popup->itemText(index).isEmpty())
            popup->setCurrentIndex(index);
    }
}

// Writes a slider's number into its label. It is called directly while the user moves the slider
// and through the bus otherwise. A text that is not a number counts as 0.
void FeskPanel::sliderValueChanged(const QVariantMap &value)
{
    const QString attr = value.value(QStringLiteral("attr")).toString();
    bool ok = false;
    const double number = value.value(QStringLiteral("value")).toString().toDouble(&ok);
    for (QWidget *w : controls()) {
        auto *label = qobject_cast<QLabel *>(w);
        if (!label || !w->property("isInfoLabel").toBool() || feskAttrOf(w) != attr)
            continue;
        label->setText(feskSliderLabelText(ok ? number : 0, w->property("showDecimalPlace").toBool()));
    }
}

void FeskPanel::processPopIDDropdown(const QStringList &elements)
{
    const QList<FeskMenuItem> items = feskIDMenuItems(elements, inspectorText(QStringLiteral("No Selection")));
    for (QWidget *w : controls()) {
        auto *popup = qobject_cast<QComboBox *>(w);
        if (!popup || popup->property("type").toString() != QLatin1String("idSelector"))
            continue;
        fillFeskMenu(popup, items);
        // currentValue is read and not changed, so a value absent from this list is selected again
        // when a later list has it.
        const int index = feskIndexWithObject(popup, popup->property("currentValue").toString());
        const QSignalBlocker blocker(popup);
        // A match in the first two rows counts like no match and shows the first row.
        popup->setCurrentIndex(index >= 2 ? index : 0);
    }
}

void FeskPanel::populatePageMenu(QWidget *target, bool keep)
{
    // The namespace is spelled out because the member function of the same name would otherwise
    // hide the free one.
    zunds::populatePageMenu(static_cast<QComboBox *>(target), keep, kFeskObjectRole);
}

void FeskPanel::populateHypeMenu(QWidget *target, bool keep)
{
    auto *popup = static_cast<QComboBox *>(target);
    const int previous = popup->currentIndex();
    const QVariantList attachments =
        feskEnvironment().projectAttachments ? feskEnvironment().projectAttachments() : QVariantList();
    fillFeskMenu(popup, feskHypeMenuItems(attachments));
    // Keeps the choice by row number and not by name. Row 2 stays chosen if the new menu has at
    // least three rows; otherwise the first row is shown.
    if (keep && previous >= 0 && previous < popup->count()) {
        const QSignalBlocker blocker(popup);
        popup->setCurrentIndex(previous);
    }
}

void FeskPanel::refreshCustomFeskPageMenus()
{
    for (QWidget *w : controls())
        if (qobject_cast<QComboBox *>(w) && w->property("type").toString() == QLatin1String("pageSelector"))
            populatePageMenu(w, true);
}

void FeskPanel::refreshCustomFeskHypeMenus()
{
    for (QWidget *w : controls())
        if (qobject_cast<QComboBox *>(w) && w->property("type").toString() == QLatin1String("hypeSelector"))
            populateHypeMenu(w, true);
}

// --- missing component ---

void FeskPanel::showCustomFeskWorkingUI()
{
    clearView();
    const int W = width() > 0 ? width() : 280;
    m_layoutWidth = W;
    const int H = qMax(m_view->height(), kFeskWorkingTabHeight);
    m_view->setGeometry(0, 0, W, H);
    auto *spinner = new QProgressBar(m_view);
    spinner->setObjectName(QStringLiteral("customFeskWorkingIndicator"));
    // A range of 0 to 0 makes Qt show a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setGeometry(feskWorkingIndicatorFrame(W, H));
    spinner->show();
}

bool FeskPanel::showsWorkingIndicator() const
{
    // clearView takes the indicator out of the view at once, so this is false as soon as an answer
    // is being shown.
    return m_view->findChild<QProgressBar *>(QStringLiteral("customFeskWorkingIndicator"), Qt::FindDirectChildrenOnly)
           != nullptr;
}

// Replaces the busy indicator with a title, a message and one button, stacked by m_cursor. The
// button either asks for an install or opens an address, depending on the answer.
void FeskPanel::handleMissingFeskResults(const QVariantMap &answer)
{
    // Kept so that installFinished can show the same choice again.
    m_lastAnswer = answer;
    m_cursor = 0;
    clearView();
    const int W = width() > 0 ? width() : 280;
    m_layoutWidth = W;
    const FeskMissingTexts texts =
        feskMissingTexts(answer, feskEnvironment().storeHome ? feskEnvironment().storeHome() : QString());
    m_storeTitle = answer.value(QStringLiteral("title")).toString();
    // Each label as tall as its text wraps to at the panel's width, so a
    // long name or a larger font never cuts it.
    auto addLabel = [this, W](FeskPiece piece, const QString &text, int gapAfter) {
        FeskPieceSpec spec;
        spec.piece = piece;
        spec.text = text;
        spec.frame = QRect(15, m_cursor, W - 29, 18);
        spec.tag = piece == FeskPiece::TitleLabel ? 600 : 200;
        QWidget *made = makePiece(spec);
        if (auto *label = qobject_cast<QLabel *>(made)) {
            // Needed before heightForWidth is asked, which gives no wrapped height for a label
            // without word wrap.
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // At a width of 280 the label is 251 wide. If its text then needs 40 in height and the
            // gap is 14, the next piece starts 54 further down.
            const int height = std::max(18, label->heightForWidth(W - 29));
            label->setGeometry(15, m_cursor, W - 29, height);
            m_cursor += height + gapAfter;
        }
        made->show();
    };
    addLabel(FeskPiece::TitleLabel, texts.title, 14);
    addLabel(FeskPiece::MultiLineLabel, inspectorText(texts.message), 14);
    auto *button = new QPushButton(inspectorText(texts.button), m_view);
    button->setObjectName(QStringLiteral("missingCustomFeskButton"));
    button->setProperty("feskAttr", texts.address);
    button->setGeometry(10, m_cursor, W - 24, std::max(24, button->sizeHint().height()));
    button->show();
    const bool install = texts.install;
    connect(button, &QPushButton::clicked, this, [this, button, install] {
        // Read when clicked and checked by kind: an install needs both the offer and a package
        // address, and anything else must be a web address to be opened. An address that is
        // neither is only logged.
        const QUrl address(feskAttrOf(button));
        if (install && isFeskPackageAddress(address))
            Q_EMIT installRequested(address, m_storeTitle);
        else if (isFeskWebAddress(address))
            Q_EMIT openAddress(address);
        else
            qCWarning(lcInspector).noquote() << "Not a web address:" << address.toString();
    });
    m_cursor += button->height() + 14;
    setTabHeight(m_cursor);
}

// After a failed install the last answer is shown again, so the user can retry. A successful one
// changes nothing here, and neither does a failure before any answer came.
void FeskPanel::installFinished(bool installed)
{
    if (!installed && !m_lastAnswer.isEmpty())
        handleMissingFeskResults(m_lastAnswer);
}

// Makes the panel known to the sidebar: a factory for its tab, whose panels belong to the given
// parent, and the fill that feskfill adds to the model.
void registerFeskPanels(PanelRegistry &r)
{
    r.addTabPanel(kFeskTab, [](QWidget *parent) { return new FeskPanel(parent); });
    r.addModelFills([](SidebarModel &model) { registerFeskKindFill(model); });
}

} // namespace zunds
