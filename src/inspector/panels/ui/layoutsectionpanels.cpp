// The section tab and the section's edge divider, container-tag and
// global-ID sections.
#include "inspector/panels/ui/layoutpanels.h"

#include "assets/assethooks.h"
#include "assets/ui/imagewell.h"
#include "canvas/notificationbus.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/appstyle.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/panels/mediavalues.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarlabels.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "model/fieldvalues.h"
#include "sections/sectionhooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace zunds {

namespace {

// Titles a preset pop-up with the item of `tag`; an unknown tag leaves the title.
void showPresetTag(QComboBox *popup, const QString &outlet, int tag)
{
    // Both a missing menu and a tag with no item fall through without touching the pop-up, so it
    // goes on showing its previous title.
    if (const PresetMenu *menu = presetMenu(outlet)) {
        const int index = presetIndexForTag(*menu, tag);
        if (index >= 0)
            popup->setCurrentIndex(index);
    }
}

// Gives an empty string in three cases: no menu for the outlet, an index outside its items, or an
// item that carries no value. The section tab sends the result as it stands, so an item without a
// value goes out as empty text.
QString presetValueAt(const QString &outlet, int index)
{
    const PresetMenu *menu = presetMenu(outlet);
    if (!menu || index < 0 || index >= menu->items.size())
        return QString();
    return menu->items.at(index).value.value_or(QString());
}

// Falls back to 0 when the outlet has no menu or the index is outside its items.
int presetTagAt(const QString &outlet, int index)
{
    const PresetMenu *menu = presetMenu(outlet);
    return menu && index >= 0 && index < menu->items.size() ? menu->items.at(index).tag : 0;
}

// A selection without this entry gives an empty map, so the lookups made on it yield invalid
// variants instead of failing.
QVariantMap sectionAdditional(const QVariantMap &selection)
{
    return selection.value(QStringLiteral("additional")).toMap();
}

// The shapes of the edge menu: title and identifier.
const QList<std::pair<const char *, const char *>> &edgeShapeItems()
{
    // The identifiers become the item data of the edge menu. They are what setZundEdgeType sends
    // and what showEdge searches for, so they must match the type strings held in EdgeValues. The
    // order here is the menu order, and "none" is the value that disables the other controls.
    static const QList<std::pair<const char *, const char *>> items = {
        {"None", "none"},           {"Slant", "slant"},       {"Slant Opacity", "slant-opacity"},
        {"Curve", "curve"},         {"Curve Left", "curve-left"}, {"Curve Right", "curve-right"},
        {"Zigzag", "zigzag"},       {"Arrow", "arrow"},       {"Fan", "fan"},
        {"Triangle Asymmetrical", "triangle"}, {"Clouds", "clouds"}, {"Waves", "waves"},
        {"Waves Opacity", "waves-opacity"}, {"Mountains", "mountains"}, {"Grass", "grass"},
        {"Paper", "paper"},         {"Straight", "straight"}};
    return items;
}

// Container tags: title and identifier.
const QList<std::pair<const char *, const char *>> &wrapperTagItems()
{
    // The identifiers work as in the edge menu: stored as item data, sent on a choice and searched
    // for in fill. "none" stands for a section without a container tag.
    static const QList<std::pair<const char *, const char *>> items = {
        {"None", "none"},       {"Section", "section"}, {"Header", "header"}, {"Footer", "footer"},
        {"Main", "main"},       {"Article", "article"}, {"Aside", "aside"},   {"Nav", "nav"}};
    return items;
}

} // namespace

LayoutEnvironment &layoutEnvironment()
{
    // One instance for the program, created on the first call and returned by reference so that
    // the wiring can assign into it. Its functions start out empty, so a reader has to test one
    // before calling it, as showVideo does.
    static LayoutEnvironment env;
    return env;
}

// --- the section tab ---

SectionPanel::SectionPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("zundObjView"));
    m_padding = presetPopup(QStringLiteral("zundPaddingBtn"));
    m_padding->setObjectName(QStringLiteral("zundPaddingBtn"));
    row(QStringLiteral("Padding"), m_padding);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so fill can set
    // the menu without sending an edit. The Alt key is read at the moment of the choice and
    // changes the call that zundPaddingCall builds.
    connect(m_padding, &QComboBox::activated, this, [this](int index) {
        const bool alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
        send(zundPaddingCall(presetValueAt(QStringLiteral("zundPaddingBtn"), index), alt));
    });

    m_width = segments({QStringLiteral("Contained"), QStringLiteral("Full Width")},
                       {QStringLiteral("none"), QStringLiteral("full-width-zund")});
    m_width->setObjectName(QStringLiteral("zundWidthSeg"));
    row(QStringLiteral("Width"), m_width);
    // The width goes out as the class name of the chosen segment, while fill selects the segment
    // by the tag that zundShapeTag derives from the reported width.
    connect(m_width, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("setZundWidth")).text(selectedClass(m_width))); });

    m_dividers = presetPopup(QStringLiteral("zundDividersBtn"));
    m_dividers->setObjectName(QStringLiteral("zundDividersBtn"));
    row(QStringLiteral("Dividers"), m_dividers);
    // This menu sends the item's tag as decimal text, not its value: an item with tag 3 is sent as
    // the string "3". fill reads the number back and finds the item by the same tag.
    connect(m_dividers, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setZundDivider"))
                 .text(QString::number(presetTagAt(QStringLiteral("zundDividersBtn"), index))));
    });

    auto *imageRow = new QWidget(this);
    auto *imageLayout = new QHBoxLayout(imageRow);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    // The background image's well: a click asks for an image, a drop sets it.
    m_imageWell = new appImageWell(imageRow);
    m_imageWell->setObjectName(QStringLiteral("zundBGImageView"));
    // The wrapped post handler below compares against this name to recognise a click, so the two
    // strings must stay equal.
    m_imageWell->notifactionToCall = QStringLiteral("setZundBGImage");
    m_imageWell->clearFunctionName = QStringLiteral("no-close-btn");
    m_imageWell->setFixedSize(96, 61);
    m_imageWell->awakeFromNib();
    {
        // A click on this well is this panel's own request.
        auto forward = m_imageWell->host().post;
        // forward holds a copy of the handler that was installed before, because this assignment
        // replaces it. Notifications with other names still reach the old handler, provided there
        // was one.
        m_imageWell->host().post = [this, forward](const QString &name, const QVariant &object) {
            if (name == QLatin1String("setZundBGImage"))
                send(EditorCall(QStringLiteral("chooseZundImage")));
            else if (forward)
                forward(name, object);
        };
    }
    m_imageLoader = new WellImageLoader(this);
    m_image = new QLabel(imageRow);
    m_image->setObjectName(QStringLiteral("zundBGImageName"));
    m_image->setMinimumHeight(22);
    // The well and the panel share this label; showImage also writes the file name into it
    // directly.
    m_imageWell->nameLabel = m_image;
    imageLayout->addWidget(m_imageWell);
    // Icon buttons beside the well: titled ones crowd it off the row.
    auto *choose = new QToolButton(imageRow);
    choose->setObjectName(QStringLiteral("zundImageBGBtn"));
    setAppIcon(choose, QStringLiteral("folder-open-o"), inspectorText(QStringLiteral("Choose")));
    choose->setToolTip(inspectorText(QStringLiteral("Choose")));
    choose->setAutoRaise(true);
    auto *clear = new QToolButton(imageRow);
    clear->setObjectName(QStringLiteral("zundImageClearBtn"));
    setAppIcon(clear, QStringLiteral("times-circle"), QStringLiteral("\u00d7"));
    clear->setToolTip(inspectorText(QStringLiteral("Clear")));
    clear->setAutoRaise(true);
    // The stretch gives the spare width to the name, so the two icon buttons keep their own size
    // at the end of the row.
    imageLayout->addWidget(m_image, 1);
    imageLayout->addWidget(choose);
    imageLayout->addWidget(clear);
    row(QStringLiteral("Image"), imageRow);
    connect(choose, &QToolButton::clicked, this,
            [this] { send(EditorCall(QStringLiteral("chooseZundImage"))); });
    connect(clear, &QToolButton::clicked, this,
            [this] { send(EditorCall(QStringLiteral("clearZundImage"))); });

    m_style = presetPopup(QStringLiteral("zundBgStyleBtn"));
    m_style->setObjectName(QStringLiteral("zundBgStyleBtn"));
    row(QStringLiteral("Style"), m_style);
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setZundBGStyle")).text(presetValueAt(QStringLiteral("zundBgStyleBtn"), index)));
    });
    m_texture = presetPopup(QStringLiteral("zundTextureBtn"));
    m_texture->setObjectName(QStringLiteral("zundTextureBtn"));
    row(QStringLiteral("Texture"), m_texture);
    connect(m_texture, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setZundTexture")).text(presetValueAt(QStringLiteral("zundTextureBtn"), index)));
    });

    // Builds a check box that sends 1 or 0 to the named editor function. It listens to clicked,
    // which setChecked does not emit, so fill sends nothing back. The function name is copied into
    // a QString that the connection keeps after the constructor has returned.
    auto checkRow = [this](const char *name, const char *title, const char *function) {
        QCheckBox *box = check(QString::fromLatin1(title));
        box->setObjectName(QString::fromLatin1(name));
        const QString fn = QString::fromLatin1(function);
        connect(box, &QCheckBox::clicked, this,
                [this, fn](bool on) { send(EditorCall(fn).integer(on ? 1 : 0)); });
        return box;
    };
    m_parallax = checkRow("zundParallaxCheck", "Parallax", "setZundParallax");
    m_video = checkRow("zundVideoCheck", "Video Background", "setZundVideoBG");
    m_sticky = checkRow("zundStickyCheck", "Sticky", "setZundSticky");
    row(QString(), m_parallax);
    row(QString(), m_video);
    row(QString(), m_sticky);

    // The box starts with just the cloud label in it. The preview view is moved in by showVideo
    // the first time a video has to be shown.
    m_videoBox = new QWidget(this);
    m_videoBox->setObjectName(QStringLiteral("videoBGContainer"));
    m_videoBox->setMinimumHeight(100);
    (void)new QHBoxLayout(m_videoBox);
    m_videoBox->layout()->setContentsMargins(0, 0, 0, 0);
    // A video served from the web says so beside its preview.
    m_videoCloud = new QLabel(m_videoBox);
    setAppIconLabel(m_videoCloud, QStringLiteral("cloud"), inspectorText(QStringLiteral("Web video")));
    m_videoCloud->setObjectName(QStringLiteral("zundVidBGCloudIcon"));
    m_videoCloud->setAlignment(Qt::AlignTop);
    m_videoCloud->hide();
    m_videoBox->layout()->addWidget(m_videoCloud);
    row(QString(), m_videoBox);

    m_fullScreen = new QWidget(this);
    m_fullScreen->setObjectName(QStringLiteral("fullScreenOptView"));
    auto *full = new QHBoxLayout(m_fullScreen);
    full->setContentsMargins(0, 0, 0, 0);
    m_topRow = check(QStringLiteral("Top Area"));
    m_topRow->setObjectName(QStringLiteral("zundTopRowCheck"));
    m_bottomRow = check(QStringLiteral("Bottom Area"));
    m_bottomRow->setObjectName(QStringLiteral("zundBottomRowCheck"));
    m_topRow->setParent(m_fullScreen);
    m_bottomRow->setParent(m_fullScreen);
    full->addWidget(m_topRow);
    full->addWidget(m_bottomRow);
    row(QStringLiteral("Extra Rows"), m_fullScreen);
    // One handler serves both boxes, and the captured side tells them apart. Ticking Top Area
    // sends toggleAdditionalZundContentArea with 1 and "top"; unticking Bottom Area sends it with
    // 0 and "bottom".
    for (auto [box, side] : {std::pair{m_topRow, "top"}, std::pair{m_bottomRow, "bottom"}}) {
        const QString where = QString::fromLatin1(side);
        connect(box, &QCheckBox::clicked, this, [this, where](bool on) {
            send(EditorCall(QStringLiteral("toggleAdditionalZundContentArea")).integer(on ? 1 : 0).text(where));
        });
    }

    // Moving the section to another page opens the section library's window in move mode.
    auto *move = new QPushButton(inspectorText(QStringLiteral("Move to Page…")), this);
    move->setObjectName(QStringLiteral("moveZundToAnotherPageBtn"));
    row(QString(), move);
    connect(move, &QPushButton::clicked, this, [] { sectionHooks().moveZundToAnotherPage(); });

    // A background chosen on the canvas: its video plays in the preview, an
    // image shows by name.
    NotificationBus::instance().addObserver(QStringLiteral("zundBackgroundAssetChanged"), this,
                                            [this](const QVariant &body) {
                                                const auto update = assetPreviewUpdate(body.toString());
                                                // A body that assetPreviewUpdate can't turn into an
                                                // update is ignored, and the panel keeps what it
                                                // shows.
                                                if (!update)
                                                    return;
                                                // Kind 1 is a video; every other kind is shown as an
                                                // image.
                                                if (update->kind == 1) {
                                                    showVideo(update->path);
                                                    return;
                                                }
                                                showImage(update->path);
                                            });
}

// Copies the section's reported state into the controls. The menus and check boxes are set through
// calls that don't emit activated or clicked, so selecting a section doesn't write its values back
// to the page.
void SectionPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = sectionAdditional(selection);
    // sectionFill decides whether the extra-rows and video rows are shown; the result is kept so
    // that lastFill can report it.
    m_fill = sectionFill(additional);
    showPresetTag(m_padding, QStringLiteral("zundPaddingBtn"), selectionInteger(additional.value(QStringLiteral("padding"))));
    m_width->selectSegmentWithTag(zundShapeTag(selectionText(additional.value(QStringLiteral("width")))));
    showPresetTag(m_dividers, QStringLiteral("zundDividersBtn"),
                  selectionInteger(additional.value(QStringLiteral("dividers"))));
    // Style and texture are reported as positions in their menus, unlike padding and dividers,
    // which are matched by tag. A position outside the menu leaves the previous choice: with four
    // items, 3 selects the last one and 4 is ignored.
    const int style = selectionInteger(additional.value(QStringLiteral("style")));
    if (style >= 0 && style < m_style->count())
        m_style->setCurrentIndex(style);
    const int texture = selectionInteger(additional.value(QStringLiteral("texture")));
    if (texture >= 0 && texture < m_texture->count())
        m_texture->setCurrentIndex(texture);
    const QString image = selectionText(additional.value(QStringLiteral("image")));
    showImage(image);
    m_parallax->setChecked(selectionFlag(additional.value(QStringLiteral("parallax"))));
    m_video->setChecked(selectionFlag(additional.value(QStringLiteral("videoBG"))));
    m_sticky->setChecked(selectionFlag(additional.value(QStringLiteral("sticky"))));
    m_topRow->setChecked(selectionFlag(additional.value(QStringLiteral("topRow"))));
    m_bottomRow->setChecked(selectionFlag(additional.value(QStringLiteral("bottomRow"))));
    showRow(m_fullScreen, m_fill.fullScreenShown);
    showRow(m_videoBox, m_fill.videoShown);
    // The video is loaded just when its row is shown. Otherwise showVideo isn't run from here, and
    // the preview isn't taken out of the tab for a section that doesn't need it.
    if (m_fill.videoShown)
        showVideo(selectionText(additional.value(QStringLiteral("video"))));
}

void SectionPanel::showImage(const QString &image)
{
    // Takes the part after the last slash: "images/bg/photo.jpg" shows as "photo.jpg", and a name
    // without a slash shows whole. The full path stays readable in the tooltip.
    m_image->setText(image.section(QLatin1Char('/'), -1));
    m_image->setToolTip(image);
    const MediaEnvironment &env = mediaEnvironment();
    // The path is translated only when the environment supplies tempPath and there is an image;
    // otherwise it is used unchanged. The label and tooltip keep the path as reported, while the
    // well and its loader get the translated one.
    const QString resolved = env.tempPath && !image.isEmpty() ? env.tempPath(image) : image;
    m_imageWell->currentImagePath = resolved;
    m_imageLoader->show(m_imageWell, resolved, {});
}

void SectionPanel::showVideo(const QString &video)
{
    // Matches "http" anywhere in the path, which covers https too. It comes before the preview
    // lookup, so the icon is right even when no preview is found and the method returns early.
    m_videoCloud->setVisible(video.contains(QLatin1String("http")));
    // m_preview is a QPointer and turns null if the view is destroyed, in which case the next call
    // searches again.
    if (!m_preview) {
        // The sidebar's section video preview, placed in this panel's box.
        QWidget *tab = parentWidget();
        // The view is looked up by object name among the descendants of this panel's parent, so
        // the panel must already sit in its tab. Without a parent or a match, the video is neither
        // highlighted in the asset manager nor sent to the preview.
        m_preview = tab ? tab->findChild<SidebarPreviewView *>(QStringLiteral("vidBGWebView")) : nullptr;
        if (!m_preview)
            return;
        m_preview->setParent(m_videoBox);
        // Position 0 puts the view before the cloud label, and the stretch gives it the free
        // width. The cast holds because the constructor gave this box a QHBoxLayout; changing that
        // layout's type means changing this line.
        static_cast<QHBoxLayout *>(m_videoBox->layout())->insertWidget(0, m_preview, 1);
        // Changing a widget's parent hides it, so it has to be shown again.
        m_preview->show();
    }
    // The asset manager highlights the section's video.
    assetHooks().selectActiveObjAsset(video);
    const LayoutEnvironment &env = layoutEnvironment();
    const QString url = env.videoPreviewURL ? env.videoPreviewURL(video) : QString();
    // The flag tells the script whether there is anything to play: an empty URL goes out as 0 with
    // empty text, any other as 1 with the URL.
    const EditorCall call = EditorCall(QStringLiteral("setVideoPreview")).integer(url.isEmpty() ? 0 : 1).text(url);
    if (call.isValid())
        m_preview->executeJS(call.script());
}

// --- the edge divider section ---

EdgePanel::EdgePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("zundsEdgeControlViewController"));
    m_edge = segments({QStringLiteral("Top"), QStringLiteral("Bottom")});
    m_edge->setObjectName(QStringLiteral("targetEdgeSeg"));
    row(QStringLiteral("Edge"), m_edge);
    connect(m_edge, &appSegmentedControl::activated, this, [this] {
        // Keeps the target at 0 for the top or 1 for the bottom. current() and shownValues()
        // choose the edge by it, and the edge calls send it as their last argument.
        m_target = m_edge->selectedTag() == 1 ? 1 : 0;
        showEdge();
    });

    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("edgeTypeBtn"));
    // Each identifier is stored as item data and also names the picture: "slant" gets
    // "edge-slant-menu-item", while "none" gets no picture.
    for (const auto &[title, id] : edgeShapeItems()) {
        m_type->addItem(inspectorText(QString::fromLatin1(title)), QString::fromLatin1(id));
        // Each shape shows as it sits on the edge, in the appearance's text colour.
        if (QLatin1String(id) != QLatin1String("none"))
            m_type->setItemData(m_type->count() - 1, QStringLiteral("edge-%1-menu-item").arg(QLatin1String(id)),
                                kMenuPictureRole);
    }
    showPresetPictures(m_type);
    row(QStringLiteral("Type"), m_type);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QString id = m_type->itemData(index).toString();
        send(EditorCall(QStringLiteral("setZundEdgeType")).text(id).integer(m_target));
        // The local copy has to follow each edit. Switching between Top and Bottom redraws from
        // m_edges without asking for a new selection, so a change left out here would appear to be
        // undone when the user comes back to this edge.
        current().type = id;
        enableControls(id != QLatin1String("none"));
        setHasValTitleMarker();
    });

    m_colour = colourWell(QStringLiteral("fill"), QStringLiteral("edge"));
    m_colour->setObjectName(QStringLiteral("edgeColorWell"));
    row(QStringLiteral("Colour"), m_colour);
    // As with the shape, the colour is both sent and kept for the current edge.
    connect(m_colour, &colorPickerWell::action, this, [this] {
        const QString css = m_colour->cssValue();
        send(EditorCall(QStringLiteral("setZundEdgeColor")).text(css).integer(m_target));
        current().color = css;
    });

    m_widthField = field();
    m_widthField->setObjectName(QStringLiteral("edgeWidthField"));
    m_heightField = field();
    m_heightField->setObjectName(QStringLiteral("edgeHeightField"));
    // Builds the same row twice: a field with a slider button beside it. The property string names
    // the button, as in "widthFieldSliderBtn", goes out as the attribute of the size calls, and
    // selects which stored size is updated.
    for (auto [sizeField, property] : {std::pair{m_widthField, "width"}, std::pair{m_heightField, "height"}}) {
        QLineEdit *edit = sizeField; // lambdas below capture it by name
        const QString prop = QString::fromLatin1(property);
        auto *box = new QWidget(this);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        edit->setParent(box);
        layout->addWidget(edit, 1);
        auto *sliderButton = new QPushButton(box);
        setAppIcon(sliderButton, QStringLiteral("arrows-v"), inspectorText(QStringLiteral("Slider")));
        sliderButton->setObjectName(prop + QStringLiteral("FieldSliderBtn"));
        sliderButton->setFixedWidth(26);
        layout->addWidget(sliderButton);
        row(prop == QLatin1String("width") ? QStringLiteral("Width") : QStringLiteral("Height"), box);
        // textEdited fires for typing and not for setText, so neither showEdge nor the slider
        // causes a second size call through this connection.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, prop] { sizeEdited(edit, prop); });
        edit->installEventFilter(this);
        connect(sliderButton, &QPushButton::clicked, this, [this, edit, prop] { showSlider(edit, prop); });
    }
    // One slider serves both size fields. m_sliderTarget and m_sliderProperty say which one it
    // writes to, and they stay unset until showSlider is first called.
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("fieldSlider"));
    m_slider->hide();
    m_form->addRow(m_slider);
    showRow(m_slider, false);
    // Pressing the handle sends this once for the whole drag; the valueChanged handler sends it
    // itself when the handle isn't held.
    connect(m_slider, &QSlider::sliderPressed, this,
            [this] { send(EditorCall(QStringLiteral("SCCCS")).text(QStringLiteral("Zund Edge Divider Size"))); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_sliderTarget)
            return;
        // A drag writes as it moves and takes its step on release; an arrow
        // key, a wheel turn or a click on the track is a whole step of its own.
        const bool dragging = m_slider->isSliderDown();
        if (!dragging)
            send(EditorCall(QStringLiteral("SCCCS")).text(QStringLiteral("Zund Edge Divider Size")));
        // The suffix comes from the text still in the field, so it must be read before setText
        // replaces that text.
        const QString text = QString::number(value) + getClassMeasureValue(m_sliderTarget->text());
        m_sliderTarget->setText(text);
        send(EditorCall(QStringLiteral("processDividerSize")).text(text).attribute(m_sliderProperty).integer(m_target));
        if (!dragging)
            endSliderEdit();
    });
    // During a drag the sizes go to the page but not into m_edges; the release stores the final
    // one through endSliderEdit.
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        if (m_sliderTarget)
            endSliderEdit();
    });

    auto *flips = new QWidget(this);
    auto *flipLayout = new QHBoxLayout(flips);
    flipLayout->setContentsMargins(0, 0, 0, 0);
    m_flipX = check(QStringLiteral("Flip X"));
    m_flipX->setObjectName(QStringLiteral("flipXBtn"));
    m_flipX->setProperty("classType", QStringLiteral("zund-divider-flip-x"));
    m_flipY = check(QStringLiteral("Flip Y"));
    m_flipY->setObjectName(QStringLiteral("flipYBtn"));
    m_flipY->setProperty("classType", QStringLiteral("zund-divider-flip-y"));
    for (QCheckBox *box : {m_flipX, m_flipY}) {
        box->setParent(flips);
        flipLayout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            // The class name is sent to the editor and also selects which flag of the current edge
            // is kept: flip-y writes flipY, and otherwise flipX is written.
            const QString type = box->property("classType").toString();
            send(EditorCall(QStringLiteral("toggleEdgeFlip")).text(type).integer(on ? 1 : 0).integer(m_target));
            (type == QLatin1String("zund-divider-flip-y") ? current().flipY : current().flipX) = on;
        });
    }
    row(QStringLiteral("Orientation"), flips);
    // Matches the initial m_target of 0, so the control and the target agree before the first
    // fill.
    m_edge->selectSegmentWithTag(0);
}


// Replaces both edges' values at once and then shows the edge that was being looked at, so a user
// working on Bottom stays on Bottom while going from section to section.
void EdgePanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = sectionAdditional(selection);
    const ElementsEnvironment &env = elementsEnvironment();
    const QVariantMap dividers = additional.value(QStringLiteral("edgeDividers")).toMap();
    // The style records are requested when at least one edge has a class other than ".undefined".
    // If both are ".undefined", sectionEdgeValues gets an empty list; if just the bottom one has a
    // class, the records are still passed.
    const bool lookUp = selectionText(dividers.value(QStringLiteral("top-class"))) != QLatin1String(".undefined") ||
                        selectionText(dividers.value(QStringLiteral("bottom-class"))) != QLatin1String(".undefined");
    m_edges = sectionEdgeValues(dividers, lookUp ? env.records() : QVariantList(), env.breakpoint());
    m_edge->selectSegmentWithTag(m_target);
    showEdge();
}

// Redraws the controls from m_edges for the current target. It runs after a new selection and
// after a switch of edge. setText, setChecked and setCurrentIndex don't emit the signals that the
// edit handlers listen to.
void EdgePanel::showEdge()
{
    const EdgeValues &edge = shownValues();
    m_widthField->setText(edge.width);
    m_heightField->setText(edge.height);
    m_flipX->setChecked(edge.flipX);
    m_flipY->setChecked(edge.flipY);
    // A shape that the menu doesn't list leaves the menu's title as it was, yet it still counts as
    // a shape for enabling the controls and marking the title.
    const int index = m_type->findData(edge.type);
    if (index >= 0)
        m_type->setCurrentIndex(index);
    showColour(m_colour, edge.color);
    enableControls(edge.type != QLatin1String("none"));
    if (m_sliderTarget && m_slider->isVisible()) {
        const QSignalBlocker quiet(m_slider); // showing a value is no edit
        m_slider->setValue(int(m_sliderTarget->text().toDouble()));
    }
    setHasValTitleMarker();
}

void EdgePanel::setHasValTitleMarker()
{
    // Either edge with a shape is a value of the section.
    markSectionValues(this, m_edges.top.type != QLatin1String("none") || m_edges.bottom.type != QLatin1String("none"));
}

bool EdgePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Tab on to the next field closes the size slider.
    if ((watched == m_widthField || watched == m_heightField) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab && !m_slider->isHidden())
        showRow(m_slider, false);
    // The key is passed on and not consumed here, so Tab still moves the focus. Shift+Tab arrives
    // in Qt as a different key, Key_Backtab, and doesn't close the slider.
    return ElementsPanel::eventFilter(watched, event);
}

// The shape menu is deliberately not in this list: with "none" chosen, it is the way to get a
// shape back and enable the rest.
void EdgePanel::enableControls(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_widthField, m_heightField, m_flipX, m_flipY, m_colour})
        w->setEnabled(enabled);
    // This reaches the two slider buttons, which aren't kept as members. The search is recursive,
    // so a push button added anywhere in this panel would be switched along with them.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setEnabled(enabled);
}

// Runs on every keystroke. The value from typedSizeValue is sent and stored, while the field keeps
// the text as typed; the stored form appears when the edge is next shown.
void EdgePanel::sizeEdited(QLineEdit *edit, const QString &property)
{
    const QString value = typedSizeValue(edit->text());
    send(EditorCall(QStringLiteral("setDividerSize")).text(value).attribute(property).integer(m_target));
    (property == QLatin1String("height") ? current().height : current().width) = value;
}

// Needs m_sliderTarget to be set, which both callers check first. A drag through 41, 42 and 43
// sends SCCCS once, processDividerSize three times and this closing call once; a single arrow-key
// step sends each of them once.
void EdgePanel::endSliderEdit()
{
    (m_sliderProperty == QLatin1String("height") ? current().height : current().width) = m_sliderTarget->text();
    send(EditorCall(QStringLiteral("processDividerSliderEditEnd")).text(QStringLiteral("Zund Edge Divider Size")));
}

void EdgePanel::showSlider(QLineEdit *edit, const QString &property)
{
    // Must be worked out before the target changes. A second click on the same field's button
    // closes the slider, while a click on the other field's button keeps it open and points it at
    // that field.
    const bool shown = m_slider->isVisible() && m_sliderTarget == edit;
    m_sliderTarget = edit;
    m_sliderProperty = property;
    {
        const QSignalBlocker quiet(m_slider); // pointing the slider at a field is no edit
        // The range has to be set before the value, because a slider limits its value to its
        // range: with an old maximum of 100, a size of 300 would end up at 100.
        m_slider->setRange(0, edgeSliderMaximum(edit->text()));
        // The slider holds whole numbers, so 12.7 puts it at 12. The field keeps its 12.7 until
        // the slider is actually moved.
        m_slider->setValue(int(getFloatValues(edit->text()).toDouble()));
    }
    showRow(m_slider, !shown);
    // Puts the focus back from the button to the field, where a following Tab is seen by
    // eventFilter and closes the slider.
    edit->setFocus();
}

// --- the container tag section ---

WrapperTagPanel::WrapperTagPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("wrapperTagControlViewController"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("wrapperTypeBtn"));
    for (const auto &[title, id] : wrapperTagItems())
        m_type->addItem(inspectorText(QString::fromLatin1(title)), QString::fromLatin1(id));
    row(QStringLiteral("Type"), m_type);
    // The title's marker is updated along with the edit, so it doesn't have to wait for the next
    // fill.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QString tag = m_type->itemData(index).toString();
        send(EditorCall(QStringLiteral("setZundWrapperTagType")).text(tag));
        markSectionValues(this, tag != QLatin1String("none"));
    });
}

void WrapperTagPanel::fill(const QVariantMap &selection)
{
    const QString tag = selectionText(sectionAdditional(selection).value(QStringLiteral("zundWrapper")));
    // A tag that the menu doesn't list leaves the menu unchanged, but the section is still marked
    // as having a value.
    const int index = m_type->findData(tag);
    if (index >= 0)
        m_type->setCurrentIndex(index);
    // A section without a wrapper reports no tag or "none".
    markSectionValues(this, !tag.isEmpty() && tag != QLatin1String("none"));
}

// --- the global ID section ---

GlobalIDPanel::GlobalIDPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("globalControlsViewController"));
    auto *box = new QWidget(this);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_field = new QLineEdit(box);
    m_field->setObjectName(QStringLiteral("globalIDField"));
    m_returnIcon = new QLabel(box);
    setAppIconLabel(m_returnIcon, QStringLiteral("reply"), inspectorText(QStringLiteral("Press return")));
    m_returnIcon->setObjectName(QStringLiteral("globalIDReturnIcon"));
    m_returnIcon->hide();
    layout->addWidget(m_field, 1);
    layout->addWidget(m_returnIcon);
    row(QStringLiteral("ID"), box);
    // Typing sends nothing; the icon shows that the text still has to be applied. A placeholder is
    // visible just in an empty field, so the hint is set when the user deletes the last character
    // and removed again with the first one typed.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_returnIcon->show();
        m_field->setPlaceholderText(text.isEmpty() ? inspectorText(QStringLiteral("Press return")) : QString());
    });
    // This is the one place where the identifier is sent. An empty field is sent as well, as empty
    // text.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        send(EditorCall(QStringLiteral("assignGlobalID")).text(m_field->text()));
        m_returnIcon->hide();
        m_field->setPlaceholderText(QString());
    });
}

// Text typed but not applied with Return is replaced by the selection's identifier. setText
// doesn't emit textEdited, so the icon stays hidden afterwards. A selection without a global
// component gives an empty map here and no identifier to look up.
void GlobalIDPanel::fill(const QVariantMap &selection)
{
    m_field->setText(selectionText(selection.value(QStringLiteral("global-component")).toMap().value(QStringLiteral("id"))));
    m_returnIcon->hide();
}

} // namespace zunds
