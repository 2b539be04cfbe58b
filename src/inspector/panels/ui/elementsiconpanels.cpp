/*
 * Runs the inspector panels for font icons and SVG icons, with a picture well that takes clicks
 * and drops. Style changes go to the editor through send(), while opening the icon manager,
 * marking the active icon and placing a dropped library icon are posted on the NotificationBus.
 * The well only sorts out drags and emits signals; SvgIconPanel decides what follows. Its fill()
 * resolves the style values of the selection's auto class, looks up the icon's record, reads its
 * file from the support folder and shows it, with a built-in picture when there is none.
 */
#include "inspector/panels/ui/elementsiconpanels.h"

#include "canvas/notificationbus.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "fonts/fonthooks.h"
#include "fonts/icons/ui/icondropwell.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/panels/layoutvalues.h"
#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Listed in the order of the Frame segments in IconPanel, so a new frame needs its title and its
// class at the same position.
const QStringList kFrameClasses = {QStringLiteral("none"),         QStringLiteral("icon-round"),
                                   QStringLiteral("icon-square"),  QStringLiteral("icon-rounded"),
                                   QStringLiteral("icon-semi-rounded-a"), QStringLiteral("icon-semi-rounded-b")};

// Follows the order of the Size segments; the tooltips in IconPanel are a third list in that
// order.
const QStringList kIconSizeClasses = {QStringLiteral("none"), QStringLiteral("icon-sm"), QStringLiteral("icon-md"),
                                      QStringLiteral("icon-lg"), QStringLiteral("icon-xl")};

// Pictures for an icon the library does not hold.
const char kStarSvg[] = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='M12 2l3 7h7l-5.5 "
                        "4.5 2 7.5L12 17l-6.5 4 2-7.5L2 9h7z'/></svg>";
// This picture brings its own fill colours and is drawn as multi-colour. The star has none and
// takes the label colour.
const char kWarningSvg[] = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path fill='#FEBB2E' "
                           "d='M12 2L1 21h22z'/><path fill='#fff' d='M11 9h2v6h-2zm0 8h2v2h-2z'/></svg>";

// A name from the library's records: one path component, nothing else.
bool isPlainFileName(const QString &name)
{
    // The name is appended to an icon folder in SvgIconPanel::fill(), so a separator or ".." would
    // lead out of that folder. "star.svg" passes, while "a/star.svg" and ".." do not. The
    // backslash is refused on every platform.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

// --- the font icon ---

IconPanel::IconPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("iconObjView"));
    // The sidebar's icon preview shows the glyph here once it is handed over.
    m_previewHolder = new QWidget(this);
    m_previewHolder->setObjectName(QStringLiteral("iconPreviewHolder"));
    m_previewHolder->setFixedSize(72, 72);
    // useSidebarWidget() adds the preview to this layout, so the holder needs it from the start.
    auto *holderLayout = new QVBoxLayout(m_previewHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    row(QStringLiteral("Icon"), m_previewHolder);
    m_size = segments({QStringLiteral("Inherit"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"),
                       QStringLiteral("XL")},
                      kIconSizeClasses);
    // Indexed by segment, so the array, the loop bound and the segment titles must all stay at
    // five entries.
    const char *sizeTitles[] = {"Inherited", "Small - 18px", "Medium - 30px", "Large - 60px", "XL - 100px"};
    for (int i = 0; i < 5; ++i)
        m_size->setSegmentToolTip(i, inspectorText(QString::fromLatin1(sizeTitles[i])));
    m_size->setObjectName(QStringLiteral("iconSizeSeg"));
    row(QStringLiteral("Size"), m_size);
    connect(m_size, &appSegmentedControl::activated, this, [this] { send(objectSizeCall(selectedClass(m_size))); });
    m_style = presetPopup(QStringLiteral("iconStyleBtn"));
    m_style->setObjectName(QStringLiteral("iconStyleBtn"));
    row(QStringLiteral("Effect"), m_style);
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        // The row is used directly as an index into the preset's items, so the popup must keep one
        // row per item in the same order. An item without a value sends an empty string.
        const PresetMenu *menu = presetMenu(QStringLiteral("iconStyleBtn"));
        if (menu && index >= 0 && index < menu->items.size())
            send(EditorCall(QStringLiteral("setIconFontStyle")).text(menu->items.at(index).value.value_or(QString())));
    });
    m_frame = segments({QStringLiteral("None"), QStringLiteral("Round"), QStringLiteral("Square"),
                        QStringLiteral("Rounded"), QStringLiteral("Semi A"), QStringLiteral("Semi B")},
                       kFrameClasses);
    m_frame->setObjectName(QStringLiteral("iconframeSeg"));
    row(QStringLiteral("Frame"), m_frame);
    // The segments send their class as it stands; only a menu's "none" means no frame.
    connect(m_frame, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("setIconFontFrame")).text(selectedClass(m_frame))); });
}

// Accepts the first SidebarPreviewView it is offered; other widgets and later previews are
// ignored. The preview becomes a child of the holder and is from then on deleted with it.
void IconPanel::useSidebarWidget(QWidget *widget)
{
    auto *view = qobject_cast<SidebarPreviewView *>(widget);
    if (!view || m_preview)
        return;
    m_preview = view;
    // setParent() leaves a widget invisible, which is why fill() calls show() on the preview.
    m_preview->setParent(m_previewHolder);
    m_previewHolder->layout()->addWidget(m_preview);
}

void IconPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    if (m_preview)
        m_preview->show();
    m_size->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("size"))));
    const PresetMenu *menu = presetMenu(QStringLiteral("iconStyleBtn"));
    // The selection gives the style as a tag, not as a row, so it is translated through the
    // preset. Without the preset, -1 leaves the box with no choice.
    m_style->setCurrentIndex(menu ? presetIndexForTag(*menu, selectionInteger(additional.value(QStringLiteral("style"))))
                                  : -1);
    m_frame->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("frame"))));
    // An open icon font manager marks the icon this element shows (its
    // glyph classes, as the manager's tiles carry them).
    NotificationBus::instance().post(QStringLiteral("setActiveIcon"), selectionText(additional.value(QStringLiteral("icon"))));
}

// --- the SVG icon's picture ---

SvgIconWell::SvgIconWell(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("iconImageView"));
    setAcceptDrops(true);
    setFixedSize(64, 64);
    setAlignment(Qt::AlignCenter);
    m_warning = icons::makeDropWarning(this);
}

// Draws the SVG in real device pixels so that it stays sharp: with a pixel ratio of 2 the image is
// 96 by 96 pixels and is shown at 48 by 48. Data that is no valid SVG gives an empty, transparent
// picture.
void SvgIconWell::showSvg(const QByteArray &svg, bool multiColour)
{
    QSvgRenderer renderer(svg);
    const qreal ratio = devicePixelRatioF();
    QImage image(QSize(48, 48) * ratio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the tinting below depends on correct alpha, so it
    // has to be cleared first.
    image.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
        if (!multiColour) {
            // A template picture takes the label colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            // SourceIn keeps the alpha of what was drawn and replaces its colour, so the shape
            // survives and any colours in the file are lost.
            painter.fillRect(image.rect(), palette().color(QPalette::WindowText));
        }
    }
    // Set after painting, because image.rect() counts real pixels and the painter must work in the
    // same units until then.
    image.setDevicePixelRatio(ratio);
    setPixmap(QPixmap::fromImage(image));
}

// The private type an icon manager tile carries beside its text.
const char kLibraryIconMime[] = "application/x-zunds-icon-id";

void SvgIconWell::dragEnterEvent(QDragEnterEvent *event)
{
    // Icon tiles count only when they come from this program (a drag source here).
    if (event->source() && event->mimeData()->hasFormat(QLatin1String(kLibraryIconMime))) {
        event->acceptProposedAction();
        return;
    }
    m_refusing = false;
    // The notice is handed in with the data, and whether it is showing afterwards decides between
    // the two refusals below.
    if (icons::svgFileEntering(event->mimeData(), m_warning)) {
        event->acceptProposedAction();
    } else if (!m_warning->isHidden()) {
        // Other files: the drag is kept, refused, so that leaving hides the notice.
        m_refusing = true;
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    } else {
        // No notice is up, so no leave event is needed and the drag may go on to the parent
        // widget.
        event->ignore();
    }
}

void SvgIconWell::dragMoveEvent(QDragMoveEvent *event)
{
    // The enter event was accepted to keep the drag here, so the refusal has to be repeated on
    // each move.
    if (m_refusing)
        return event->ignore();
    QLabel::dragMoveEvent(event);
}

void SvgIconWell::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_warning->hide();
    QLabel::dragLeaveEvent(event);
}

void SvgIconWell::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the notice has to be hidden here as well.
    m_warning->hide();
    // Tested before files, in the same order as on entering. The data is the icon's id in UTF-8.
    if (event->source() && event->mimeData()->hasFormat(QLatin1String(kLibraryIconMime))) {
        event->acceptProposedAction();
        emit libraryIconDropped(QString::fromUtf8(event->mimeData()->data(QLatin1String(kLibraryIconMime))));
        return;
    }
    // Links are resolved first: a link named ".svg" to another kind of file is refused.
    const QString path = icons::droppedSvgFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    // Accepted before the signal goes out, because the connected importDroppedFile() stops to ask
    // the user a question.
    event->acceptProposedAction();
    emit fileDropped(path);
}

void SvgIconWell::mousePressEvent(QMouseEvent *event)
{
    // An accepted press makes Qt deliver the matching release to this widget. QLabel would let the
    // press pass to the parent, and clicked() would then not be emitted.
    if (event->button() == Qt::LeftButton)
        return event->accept(); // the release decides
    QLabel::mousePressEvent(event);
}

void SvgIconWell::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the picture cancels the click, as it does on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

// --- the SVG icon panel ---

std::function<Prompter *()> &SvgIconPanel::prompter()
{
    // One provider shared by all panels, set through the returned reference. Until it is set,
    // dropped files are not imported.
    static std::function<Prompter *()> provider;
    return provider;
}

SvgIconPanel::SvgIconPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("svgIconControls"));
    m_picture = new SvgIconWell(this);
    row(QString(), m_picture);
    connect(m_picture, &SvgIconWell::fileDropped, this, &SvgIconPanel::importDroppedFile);
    // A click on the picture opens the icon chooser (the icon manager).
    connect(m_picture, &SvgIconWell::clicked, this,
            [] { NotificationBus::instance().post(QStringLiteral("toggleIconManager")); });
    // The stored file of a dropped tile is read again by its id.
    connect(m_picture, &SvgIconWell::libraryIconDropped, this, [](const QString &iconID) {
        NotificationBus::instance().post(QStringLiteral("setLibraryIcon"), iconID);
    });
    m_picture->setToolTip(inspectorText(QStringLiteral("Choose Icon")));
    m_picture->setCursor(Qt::PointingHandCursor);

    // Each row points at the member to fill in, so one loop can build all three fields. The CSS
    // property is stored on the widget, where sendField() and fill() read it again.
    struct Field
    {
        QLineEdit **edit;
        const char *label, *property, *name;
    };
    for (const Field &f : {Field{&m_width, "Width", "width", "widthField"}, Field{&m_height, "Height", "height", "heightField"},
                           Field{&m_strokeWidth, "Stroke Width", "stroke-width", "strokeWidthField"}}) {
        QLineEdit *edit = field();
        edit->setObjectName(QLatin1String(f.name));
        edit->setProperty("fieldClassRuleData", QLatin1String(f.property));
        edit->installEventFilter(this);
        // Sends on each keystroke. setText() does not raise this signal, so filling the field
        // sends nothing, and the arrow keys have to call sendField() themselves.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { sendField(edit); });
        row(QLatin1String(f.label), edit);
        *f.edit = edit;
    }
    struct Well
    {
        colorPickerWell **well;
        const char *label, *property, *name;
    };
    // The same pattern as for the fields: the loop creates the well and stores it through the
    // member's address. The three wells share one handler, which takes the property from the
    // sender.
    for (const Well &w : {Well{&m_fill, "Fill", "fill", "fillColorWell"}, Well{&m_stroke, "Stroke", "stroke", "strokeColorWell"},
                          Well{&m_background, "Background", "background-color", "backgroundColorWell"}}) {
        colorPickerWell *well = colourWell(QLatin1String(w.property), QString());
        well->setObjectName(QLatin1String(w.name));
        connect(well, &colorPickerWell::action, this,
                [this](colorPickerWell *sender) { sendStyle(sender->cssValue(), sender->classType); });
        row(QLatin1String(w.label), well);
        *w.well = well;
    }
    m_lineCap = new QComboBox(this);
    m_lineCap->setObjectName(QStringLiteral("svgStrokeLineCapPopBtn"));
    // Not translated, because the text itself becomes the CSS value: "Round" is sent as "round",
    // and fill() capitalises the stored value to find the row again.
    m_lineCap->addItems({QStringLiteral("Butt"), QStringLiteral("Round"), QStringLiteral("Square")});
    row(QStringLiteral("Line Cap"), m_lineCap);
    connect(m_lineCap, &QComboBox::activated, this,
            [this](int index) { sendStyle(m_lineCap->itemText(index).toLower(), QStringLiteral("stroke-linecap")); });
    m_fillRule = segments({QStringLiteral("Non Zero"), QStringLiteral("Even Odd")});
    m_fillRule->setObjectName(QStringLiteral("svgFillTypeControl"));
    row(QStringLiteral("Fill Rule"), m_fillRule);
    connect(m_fillRule, &appSegmentedControl::activated, this, [this] {
        // Non Zero sends an empty value and not a keyword. It is the initial value of fill-rule in
        // CSS, so no declaration is needed for it.
        sendStyle(m_fillRule->selectedTag() == 1 ? QStringLiteral("evenodd") : QString(), QStringLiteral("fill-rule"));
    });
}

void SvgIconPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    const ElementsEnvironment &env = elementsEnvironment();
    // The text "undefined" is treated as no class at all and not as a class of that name.
    QString autoClass = selectionText(additional.value(QStringLiteral("auto-class")));
    if (autoClass == QLatin1String("undefined"))
        autoClass.clear();
    const QVariantMap values = svgIconValues(env.records(), autoClass, env.breakpoint());

    const QString iconID = selectionText(additional.value(QStringLiteral("icon-id")));
    QByteArray svg;
    bool multiColour = false;
    // Looks for the first record with this id and stops there. If its name is refused or its file
    // cannot be read, the data stays empty and the fallback below takes over.
    for (const QVariant &entry : fontHooks().iconLibraryRecords()) {
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("id")).toString() != iconID)
            continue;
        const QString name = record.value(QStringLiteral("icon-name")).toString();
        const bool core = selectionFlag(record.value(QStringLiteral("core-icon")));
        multiColour = selectionFlag(record.value(QStringLiteral("multi-color")));
        if (isPlainFileName(name)) {
            // The record's core flag picks the folder. A missing file has size 0 and passes the
            // size test, but then fails to open. The limit is 4,194,304 bytes, checked before
            // anything is read.
            QFile file(QDir(supportFolderPath())
                           .filePath((core ? QStringLiteral("icon-library-core/") : QStringLiteral("icon-library/")) + name));
            // Pictures are small; a larger file is not one of ours.
            if (file.size() <= 4 * 1024 * 1024 && file.open(QIODevice::ReadOnly))
                svg = file.readAll();
        }
        break;
    }
    // Covers an unknown id, a refused name and a missing, oversized or empty file alike.
    // "stock-icon" gets the tinted star and the usual tooltip; other ids get the warning picture
    // and "Missing Icon".
    if (svg.isEmpty()) {
        const bool stock = iconID == QLatin1String("stock-icon");
        svg = QByteArray(stock ? kStarSvg : kWarningSvg);
        // Replaces the flag from the record, which described the file that could not be shown.
        multiColour = !stock;
        m_picture->setToolTip(inspectorText(stock ? QStringLiteral("Choose Icon") : QStringLiteral("Missing Icon")));
    } else {
        m_picture->setToolTip(inspectorText(QStringLiteral("Choose Icon")));
    }
    m_picture->showSvg(svg, multiColour);

    for (QLineEdit *edit : {m_width, m_height, m_strokeWidth}) {
        // Typing sends on each keystroke, so a fill can arrive while the user is still in the
        // field. Writing to it then would replace the text and move the cursor.
        if (edit->hasFocus())
            continue;
        const QString key = edit == m_strokeWidth ? QStringLiteral("stroke-width") : edit->property("fieldClassRuleData").toString();
        edit->setText(values.value(key).toString());
    }
    // The keys of these values are not all CSS property names: the background is "background", and
    // further down the line cap is "linecap" and the fill rule "filltype".
    showColour(m_fill, values.value(QStringLiteral("fill")).toString());
    showColour(m_stroke, values.value(QStringLiteral("stroke")).toString());
    showColour(m_background, values.value(QStringLiteral("background")).toString());
    const QString cap = values.value(QStringLiteral("linecap")).toString().trimmed();
    // Restores the menu's spelling, so "round" and "ROUND" both find "Round". An empty or unlisted
    // value gives -1 and clears the box.
    m_lineCap->setCurrentIndex(m_lineCap->findText(cap.left(1).toUpper() + cap.mid(1).toLower()));
    // Any value other than "evenodd", including none, selects Non Zero, the counterpart of the
    // empty value sent by the control.
    m_fillRule->selectSegmentWithTag(values.value(QStringLiteral("filltype")).toString().trimmed() ==
                                             QLatin1String("evenodd")
                                         ? 1
                                         : 0);
}

// Fields, wells, line cap and fill rule all send through here, with the value first and the CSS
// property as the attribute after it.
void SvgIconPanel::sendStyle(const QString &value, const QString &property)
{
    send(EditorCall(QStringLiteral("setSVGIconCSSStyle")).text(value).attribute(property));
}

void SvgIconPanel::sendField(QLineEdit *edit)
{
    QString value = edit->text().trimmed();
    // Width and height get a unit, so "24" is sent as "24px", while the stroke width goes out as
    // typed. An emptied field stays empty and does not become a bare "px".
    if ((edit == m_width || edit == m_height) && !value.isEmpty())
        value += QStringLiteral("px");
    sendStyle(value, edit->property("fieldClassRuleData").toString());
}

// Lets Up and Down step the number in the three fields, with Shift handed to steppedValue() as a
// flag. Other keys and events go on to the base class.
bool SvgIconPanel::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            const auto stepped =
                steppedValue(edit->text(), key->key() == Qt::Key_Up, key->modifiers().testFlag(Qt::ShiftModifier));
            if (stepped) {
                // Changing the text from code raises no textEdited, so the new value is sent
                // explicitly below.
                edit->setText(*stepped);
                edit->end(false);
                sendField(edit);
            }
            // The key is consumed even when the text could not be stepped, so the arrows do
            // nothing else in these fields.
            return true;
        }
    }
    return ElementsPanel::eventFilter(watched, event);
}

void SvgIconPanel::importDroppedFile(const QString &path)
{
    // Both the provider and the prompter it returns may be missing. The import needs the user's
    // consent, so without a prompter nothing happens.
    Prompter *ask = prompter() ? prompter()() : nullptr;
    if (!ask || !QFileInfo(path).isFile())
        return;
    if (!ask->question(inspectorText(QStringLiteral(
                           "Are you sure you would like to import this SVG file into your Zunds icon library?")),
                       inspectorText(QStringLiteral("Add Icon")), inspectorText(QStringLiteral("Yes, Import")),
                       inspectorText(QStringLiteral("Cancel"))))
        return;
    // importIconFile() gets this string to explain a failure, which is then shown. Success ends
    // silently and leaves the selected element as it was.
    QString notice;
    if (!fontHooks().importIconFile(path, &notice))
        ask->basicAlert(inspectorText(QStringLiteral("Add Icon")), notice);
}

} // namespace zunds
