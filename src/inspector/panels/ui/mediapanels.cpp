/*
 * Builds the sidebar panels that show and edit image, image mask, carousel, video, audio and
 * device elements, plus a small chooser that turns a multiple image drop-in into a gallery or a
 * carousel. Data runs two ways: fill() takes the selection map and writes it into the controls,
 * while the controls' own signals turn into EditorCall commands for the page. Pictures reach the
 * wells through WellImageLoader, which discards a download once a newer load has begun. Image
 * changes made elsewhere arrive over NotificationBus, and the active slide index is shared through
 * mediaEnvironment(), so a picked picture lands on the slide last shown.
 */
#include "inspector/panels/ui/mediapanels.h"

#include "assets/assetdownload.h"
#include "assets/assethooks.h"
#include "model/text/escaping.h"
#include "assets/assetnames.h"
#include "assets/codecs/imagedecoder.h"
#include "assets/ondevicenaming.h"
#include "assets/ui/imagewell.h"
#include "canvas/notificationbus.h"
#include "cms/wordpressdatafeed.h"
#include "controls/ui/aibutton.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/labels.h"
#include "inspector/editorcall.h"
#include "inspector/inspectorlog.h"
#include "inspector/fieldediting.h"
#include "inspector/panels/layoutvalues.h"
#include "inspector/panels/textdatafeed.h"
#include "inspector/panels/ui/customdatafeedmenu.h"
#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarlabels.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "inspector/ui/sidebarviews.h"
#include "model/text/valuechecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

// Nothing is built here: the registry receives factories and creates a panel when it calls one
// with a parent. The mask panel is registered under a section and the others under tab keys, so it
// exists separately from ImagePanel, which has to look it up in the window to update it.
void registerMediaPanels(PanelRegistry &r)
{
    r.addModelFills([](SidebarModel &model) { registerMediaKindFills(model); });
    r.addTabPanel(QStringLiteral("8"), [](QWidget *p) { return new ImagePanel(p); });
    r.addSectionPanel(SidebarSection::ImageMask, [](QWidget *p) { return new ImageMaskPanel(p); });
    r.addTabPanel(QStringLiteral("10"), [](QWidget *p) { return new CarouselPanel(p); });
    r.addTabPanel(QStringLiteral("14"), [](QWidget *p) { return new VideoPanel(p); });
    r.addTabPanel(QStringLiteral("31"), [](QWidget *p) { return new AudioPanel(p); });
    r.addTabPanel(QStringLiteral("15"), [](QWidget *p) { return new DevicePanel(p); });
}

namespace {

// Fills go through here so that listeners to textChanged stay quiet. textEdited, which carries
// typing to the page, is not emitted by setText in any case.
void setFieldText(QLineEdit *edit, const QString &text)
{
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

// A field that edits an attribute of the selected element as the user types.
void bindMediaField(ElementsPanel *panel, QLineEdit *edit, std::function<QString()> attribute, FieldRole role,
                    std::function<void(const EditorCall &)> send)
{
    // The attribute is asked for at each edit rather than once at binding, because the image URL
    // field changes its target between urlPath1, urlPath2 and urlPath3 as the resolution changes.
    // The panel is the context object, so the connection ends with it.
    QObject::connect(edit, &QLineEdit::textEdited, panel, [edit, attribute, role, send] {
        FieldInput input;
        input.role = role;
        input.attribute = attribute();
        input.text = edit->text();
        // The field rules may correct what was typed. The correction is written back just when it
        // differs, because setText moves the cursor to the end and would disturb typing in the
        // middle of the text.
        const FieldChange change = fieldTextChanged(input);
        if (change.writeBack && *change.writeBack != edit->text())
            setFieldText(edit, *change.writeBack);
        // A value posted by the rules takes precedence. Otherwise the field is read again, after
        // the write-back, so the page gets the corrected text and not the raw input.
        const QString value = change.post ? change.post->value : edit->text();
        send(EditorCall(QStringLiteral("sidebarFieldDataChanged"))
                 .attribute(input.attribute)
                 .text(cleanFieldValueForPage(input.attribute, value)));
    });
}

// The translated title is what the user sees and the type is stored as item data. The handlers and
// selectByData work on the data, so a translation can change without affecting what is sent or
// matched.
QComboBox *popupOf(QWidget *parent, const QList<CarouselPreset> &items)
{
    auto *box = new QComboBox(parent);
    for (const CarouselPreset &item : items)
        box->addItem(inspectorText(item.title), item.type);
    return box;
}

// Shows the item whose data is `value`; none leaves the pop-up as it is.
void selectByData(QComboBox *box, const QVariant &value)
{
    // findData gives -1 for an unknown value and the old choice then stays visible. A caller that
    // must show "nothing matches" has to reset the index itself, as VideoPanel::fill does.
    const int index = box->findData(value);
    if (index >= 0) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(index);
    }
}

// Selects the preset item with this tag; a tag no item has leaves the title empty.
void selectPresetTag(QComboBox *box, const QString &outlet, int tag)
{
    // A tag is an identifier and not a position, so it is translated to an index through the
    // preset list. Without a menu for the outlet the index is -1, which shows no selection.
    const PresetMenu *menu = presetMenu(outlet);
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(menu ? presetIndexForTag(*menu, tag) : -1);
}

QToolButton *mediaToolButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

// Shows the replace picture beside a button's title while the pointer is
// over it, and takes it away when the pointer leaves.
class HoverPicture : public QObject
{
public:
    // The button is the parent, so the filter is deleted together with it. That is why the caller
    // can create one with new and keep no pointer.
    HoverPicture(QToolButton *button, QString picture) : QObject(button), m_picture(std::move(picture))
    {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because the constructor installs this filter on one object, the tool
        // button.
        auto *button = static_cast<QToolButton *>(watched);
        if (event->type() == QEvent::Enter)
            button->setIcon(tintedPicture(m_picture));
        else if (event->type() == QEvent::Leave)
            button->setIcon(QIcon());
        // Returning false lets the button handle its own enter and leave events as well, which it
        // needs for its hover look.
        return false;
    }

private:
    QString m_picture;
};

// The two labels are created and laid out by the caller; the well just points at them.
// awakeFromNib comes last, when the name, notification, labels and size are already in place.
appImageWell *wellOf(QWidget *parent, const QString &name, const QString &notification, QLabel *nameLabel,
                     QLabel *sizeLabel)
{
    auto *well = new appImageWell(parent);
    well->setObjectName(name);
    well->notifactionToCall = notification;
    well->clearFunctionName = QStringLiteral("no-close-btn");
    well->nameLabel = nameLabel;
    well->sizeLabel = sizeLabel;
    well->setFixedSize(96, 61);
    well->awakeFromNib();
    return well;
}

// `setSidebarImage:withPath:`: a well's image with its name and size labels.
void setSidebarImage(WellImageLoader &loader, appImageWell *well, const QString &path)
{
    const MediaEnvironment &env = mediaEnvironment();
    // The resolved path is the one loaded and stored in the well, while the name label below is
    // made from the path as given, so the user sees the project's file name. Without a tempPath
    // hook the two are the same.
    const QString resolved = env.tempPath ? env.tempPath(path) : path;
    well->currentImagePath = resolved;
    if (well->nameLabel) {
        well->nameLabel->setText(getFullImgFileName(path));
        well->nameLabel->setToolTip(well->nameLabel->text());
    }
    // A web picture arrives later, when the panel may be gone, so the callback holds a guarded
    // pointer and tests it before touching the size label.
    QPointer<appImageWell> target(well);
    loader.show(well, resolved, [target](const QString &size) {
        if (target && target->sizeLabel)
            target->sizeLabel->setText(size);
    });
    assetHooks().selectActiveObjAsset(assetPathToHighlight(path, resolved));
}

} // namespace

// --- wells ---

void WellImageLoader::show(QLabel *well, const QString &path, std::function<void(const QString &)> sized,
                           std::function<void(const QImage &)> loaded)
{
    // The callback below can run twice for a web address: first at once with a null image, which
    // empties the well, then with the downloaded picture. The guarded pointer covers a well
    // deleted between the two.
    QPointer<QLabel> target(well);
    load(path, [target, sized, loaded](const QImage &image) {
        if (!target)
            return;
        // The caller gets the image at its full size, before the scaling below, so it can be used
        // for more than the thumbnail.
        if (loaded)
            loaded(image);
        // An appImageWell takes the image whole, null included. A plain label is cleared for a
        // null image and otherwise gets a copy scaled to fit its own size, capped at 256 x 256,
        // with the proportions kept.
        if (auto *app = qobject_cast<appImageWell *>(target.data()))
            app->setImage(image);
        else if (image.isNull())
            target->clear();
        else
            target->setPixmap(QPixmap::fromImage(
                image.scaled(target->size().boundedTo(QSize(256, 256)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // The dimensions come from the source image and not from the scaled thumbnail: a 1200 by
        // 800 picture reads "1200x800px" even in a 96 pixel well. A failed or empty load reads
        // "0x0px".
        if (sized)
            sized(image.isNull() ? QStringLiteral("0x0px")
                                 : QStringLiteral("%1x%2px").arg(image.width()).arg(image.height()));
    });
}

// Empty paths and local files call done before this returns; a web address calls it once right
// away with a null image and, if the download is still wanted, again when it ends. Callers must
// set up their state before calling, since the answer may come inside the call.
void WellImageLoader::load(const QString &path, std::function<void(const QImage &)> done)
{
    // Counted up for each request, including empty and local ones, so that starting any new load
    // makes an unfinished download stale. The count belongs to the loader, so wells sharing one
    // loader also share this rule.
    const quint64 generation = ++m_generation;
    if (path.isEmpty()) {
        done(QImage());
        return;
    }
    const QUrl url(path);
    // A prefix test, so it covers both http and https addresses.
    if (path.startsWith(QLatin1String("http"))) {
        // Empties the well first, so the previous picture is not left standing beside the new
        // address while the download runs or after the address is refused.
        done(QImage());
        if (!isDownloadableAddress(url, false))
            return;
        DownloadLimits limits;
        limits.maxBytes = kWebImageByteLimit;
        limits.timeoutMs = 15000;
        downloadAssetData(url, limits, this, [this, generation, done, path](DownloadResult result) {
            // If two addresses are typed in quick succession, the first takes generation 1 and the
            // second 2; when the first answer arrives, 1 no longer equals m_generation and it is
            // dropped. Without this a slow early answer could replace a later picture.
            if (generation != m_generation)
                return;
            std::optional<DecodedImage> decoded;
            // The decoder is given the bare file name. Taking the path part of the URL first
            // leaves the query out, so "photo.png?w=300" is passed as "photo.png".
            if (result.data)
                decoded = decodeImageData(*result.data, QFileInfo(QUrl(path).path()).fileName());
            done(decoded ? decoded->image : QImage());
        });
        return;
    }
    // A path that is not an existing regular file yields no image and goes down the same road as a
    // file that cannot be decoded: done gets a null image.
    const std::optional<DecodedImage> decoded = QFileInfo(path).isFile() ? decodeImageFile(path) : std::nullopt;
    done(decoded ? decoded->image : QImage());
}

// --- image ---

ImagePanel::ImagePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("imageObjView"));
    auto *wellRow = new QWidget(this);
    wellRow->setObjectName(QStringLiteral("basicImgOptView"));
    auto *wellLayout = new QHBoxLayout(wellRow);
    wellLayout->setContentsMargins(0, 0, 0, 0);
    m_thumb = new sidebarImgFeskWell(wellRow);
    m_thumb->setObjectName(QStringLiteral("imageThumb"));
    m_thumb->notifactionToCall = QStringLiteral("selectImageMultiRes");
    m_thumb->targetRes = QStringLiteral("1");
    m_thumb->setFixedSize(96, 72);
    m_thumb->setAlignment(Qt::AlignCenter);
    wellLayout->addWidget(m_thumb);
    auto *labels = new QVBoxLayout;
    m_thumbLabel = new QLabel(QStringLiteral("@1x"), wellRow);
    m_thumbLabel->setObjectName(QStringLiteral("imageThumbLabel"));
    m_nameLabel = new ElidingLabel(wellRow);
    m_nameLabel->setObjectName(QStringLiteral("imageNameLabel"));
    m_infoLabel = new ElidingLabel(wellRow, Qt::ElideRight);
    m_infoLabel->setFullText(QStringLiteral("0x0px"));
    m_infoLabel->setObjectName(QStringLiteral("imageInfoLabel"));
    m_resInfo = new QLabel(wellRow);
    m_resInfo->setObjectName(QStringLiteral("resInfoMarker"));
    m_cloud = new QLabel(wellRow);
    setAppIconLabel(m_cloud, QStringLiteral("cloud"), inspectorText(QStringLiteral("Web image")));
    m_cloud->setObjectName(QStringLiteral("imgCloudIcon"));
    m_cloud->hide();
    m_clear = mediaToolButton(wellRow, QStringLiteral("clearImgBtn"), inspectorText(QStringLiteral("Clear")));
    for (QWidget *w : std::initializer_list<QWidget *>{m_thumbLabel, m_nameLabel, m_infoLabel, m_resInfo, m_cloud, m_clear})
        labels->addWidget(w);
    wellLayout->addLayout(labels, 1);
    row(QString(), wellRow);

    m_resSeg = segments({QStringLiteral("@1x"), QStringLiteral("@2x"), QStringLiteral("@3x")});
    m_resSeg->setObjectName(QStringLiteral("imageResSelectSeg"));
    // Segment positions start at 0 but the tags start at 1, so that a tag is directly the slot
    // number used by slotPath, the clear button and the urlPath attributes.
    for (int i = 0; i < 3; ++i)
        m_resSeg->setTag(i, i + 1);
    row(QStringLiteral("Resolution"), m_resSeg);
    connect(m_resSeg, &appSegmentedControl::activated, this, [this] { selectTargetImageRes(m_resSeg->selectedTag()); });

    m_source = presetPopup(QStringLiteral("imageSourceBtn"));
    m_source->setObjectName(QStringLiteral("imageSourceBtn"));
    row(QStringLiteral("Source"), m_source);
    // The WordPress image entries follow the fixed ones, each with its tag.
    m_source->insertSeparator(m_source->count());
    // These entries keep their tag as item data because they have no counterpart in the preset
    // list. The activated handler and fill() both fall back to that data for them.
    for (const WordpressDataFeedEntry &entry : wordpressDataFeedImageEntries())
        m_source->addItem(inspectorText(entry.title), entry.tag);
    connect(m_source, &QComboBox::activated, this, [this](int index) {
        // Custom fields are sent by their visible title through their own command, so they are
        // sorted out before the lookup by tag.
        if (isCustomDataFeedItem(m_source, index)) {
            send(customFieldCall(m_source->itemText(index), CustomFieldGroup::Image));
            return;
        }
        // Positions within the preset list are used directly as indexes into it, so the preset
        // items must stay first in the pop-up and in the same order. Later positions take the tag
        // from the item data. A separator has neither, the tag stays -1 and nothing is sent.
        const PresetMenu *menu = presetMenu(QStringLiteral("imageSourceBtn"));
        int tag = -1;
        if (menu && index >= 0 && index < menu->items.size())
            tag = menu->items.at(index).tag;
        else if (m_source->itemData(index).isValid())
            tag = m_source->itemData(index).toInt();
        if (tag >= 0)
            send(EditorCall(QStringLiteral("setImageDataFeed")).text(QString::number(tag)));
    });
    m_url = field(QStringLiteral("https://"));
    m_url->setObjectName(QStringLiteral("imageURLField"));
    // This property names the attribute that typing in the field changes. fill() sets it back to
    // urlPath1 and selectTargetImageRes() moves it to the chosen slot.
    m_url->setProperty("htmlAttribute", QStringLiteral("urlPath1"));
    row(QStringLiteral("URL"), m_url);
    auto sender = [this](const EditorCall &call) { send(call); };
    // bindMediaField is a free function, so it receives the panel's send wrapped in a callable.
    // This connection is made before the preview one below, and Qt runs slots in connection order,
    // so the page is told of the text before the thumbnail reacts.
    bindMediaField(this, m_url, [this] { return m_url->property("htmlAttribute").toString(); }, FieldRole::Plain, sender);
    // Half-typed addresses are held back from the thumbnail, which would otherwise start a load at
    // each keystroke.
    connect(m_url, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (isPreviewableImageAddress(text))
            imageThumbChanged(text);
    });

    m_width = field();
    m_width->setObjectName(QStringLiteral("imageWidthField"));
    m_height = field();
    m_height->setObjectName(QStringLiteral("imageHeightField"));
    m_alt = field(QStringLiteral("Describe the image"));
    m_alt->setObjectName(QStringLiteral("imageAltField"));
    row(QStringLiteral("Width"), m_width);
    row(QStringLiteral("Height"), m_height);
    auto *altRow = new QWidget(this);
    auto *altLayout = new QHBoxLayout(altRow);
    altLayout->setContentsMargins(0, 0, 0, 0);
    altLayout->setSpacing(4);
    m_alt->setParent(altRow);
    altLayout->addWidget(m_alt, 1);
    m_generateAlt = new aiButton(altRow);
    m_generateAlt->setObjectName(QStringLiteral("generateImgAltBtn"));
    // Stays hidden until fill() finds the AI features available and the panel state asks for the
    // button.
    m_generateAlt->hide();
    altLayout->addWidget(m_generateAlt);
    row(QStringLiteral("Alt Text"), altRow);
    connect(m_generateAlt, &QToolButton::clicked, this, &ImagePanel::generateAltText);
    bindMediaField(this, m_width, [] { return QStringLiteral("width"); }, FieldRole::Plain, sender);
    bindMediaField(this, m_height, [] { return QStringLiteral("height"); }, FieldRole::Plain, sender);
    bindMediaField(this, m_alt, [] { return QStringLiteral("alt"); }, FieldRole::AltText, sender);

    m_style = presetPopup(QStringLiteral("imageStyleBtn"));
    m_style->setObjectName(QStringLiteral("imageStyleBtn"));
    row(QStringLiteral("Style"), m_style);
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        const PresetMenu *menu = presetMenu(QStringLiteral("imageStyleBtn"));
        if (!menu || index < 0 || index >= menu->items.size())
            return;
        // An entry with no value and the entry "none" both send an empty style.
        const QString value = menu->items.at(index).value.value_or(QString());
        send(EditorCall(QStringLiteral("setImageStyle")).text(value == QLatin1String("none") ? QString() : value));
    });
    m_scale = new QComboBox(this);
    m_scale->setObjectName(QStringLiteral("imgScaleBtn"));
    const std::pair<const char *, const char *> scales[] = {{"Fill", "img-scale-fill"},
                                                            {"Contain", "img-scale-contain"},
                                                            {"Cover", "img-scale-cover"},
                                                            {"None", "img-scale-none"}};
    for (const auto &[title, cls] : scales)
        m_scale->addItem(inspectorText(QString::fromLatin1(title)), QString::fromLatin1(cls));
    row(QStringLiteral("Scaling"), m_scale);
    connect(m_scale, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setImgScalingType")).text(m_scale->itemData(index).toString()));
    });

    m_protect = check(QStringLiteral("Right-Click Protection"));
    m_protect->setObjectName(QStringLiteral("imgProtectionCheck"));
    row(QString(), m_protect);
    connect(m_protect, &QCheckBox::clicked, this, [this](bool on) {
        // While the project protects every image, the box stays on and nothing is sent.
        if (mediaProjectValues().protectAllImages) {
            // clicked arrives after the box has already flipped, so the tick must be put back by
            // hand. setChecked does not emit clicked, so this handler is not entered again, and
            // fill() can set the box without sending a command.
            m_protect->setChecked(true);
            if (mediaEnvironment().errorAlert)
                mediaEnvironment().errorAlert(imageProtectionAlertText());
            return;
        }
        send(EditorCall(QStringLiteral("toggleImageProtection")).text(imageProtectionValue(on)));
    });
    m_lazy = check(QStringLiteral("Disable Lazy Loading"));
    m_lazy->setObjectName(QStringLiteral("imgDisableLazyLoadCheck"));
    row(QString(), m_lazy);
    connect(m_lazy, &QCheckBox::clicked, this,
            [this](bool on) { send(EditorCall(QStringLiteral("toggleDisableLazyLoad")).integer(on ? 1 : 0)); });

    connect(m_clear, &QToolButton::clicked, this, [this] {
        // The slot is read at click time from the button's property, which fill() and
        // selectTargetImageRes() keep current. For slots 2 and 3 the notification also empties
        // this panel through its own clearImage observer below; for slot 1 this handler does no
        // more than send the command.
        const int slot = m_clear->property("slot").toInt();
        send(EditorCall(QStringLiteral("resetImageFeskPath")).text(QString::number(slot)));
        if (slot == 2 || slot == 3)
            NotificationBus::instance().post(QStringLiteral("clearImage"));
    });
    m_clear->setProperty("slot", 1);

    NotificationBus &bus = NotificationBus::instance();
    // A picture chosen elsewhere comes back through this notification with its path. It goes into
    // whichever slot is selected at that moment.
    bus.addObserver(QStringLiteral("updateImageThumb"), this,
                    [this](const QVariant &path) { imageThumbChanged(path.toString()); });
    bus.addObserver(QStringLiteral("clearImage"), this, [this](const QVariant &) { clearImageThumbNail(); });
}

// Returns a reference, so callers both read and assign through it. The three paths live in the
// thumbnail widget and not in the panel. A slot other than 2 or 3 means the first path.
QString &ImagePanel::slotPath(int slot)
{
    if (slot == 2)
        return m_thumb->imagePath2;
    if (slot == 3)
        return m_thumb->imagePath3;
    return m_thumb->imagePath1;
}

// Runs for a new selection and must leave no trace of the previous one: slot, paths, source,
// fields and visibility are all set again here. The paths are stored before showSlotPath and
// setImgResInfo, which depend on them.
void ImagePanel::fill(const QVariantMap &selection)
{
    const QVariantMap a = additionalOf(selection);
    MediaProjectValues project = mediaProjectValues();
    // A selection map without a usable count still describes one element, so zero and negative
    // values become 1 before the state is worked out.
    project.selectionCount = selectionInteger(selection.value(QStringLiteral("selection-count")));
    if (project.selectionCount <= 0)
        project.selectionCount = 1;
    const ImagePanelState s = imagePanelState(a, project);

    // A new selection starts at the 1x slot. The slot is recorded in several places: m_slot, the
    // segment, the label, the URL field's attribute, the clear button and the well's target. They
    // must change together, or the picture shown and the one edited would differ.
    m_slot = 1;
    m_resSeg->selectSegmentWithTag(1);
    m_thumbLabel->setText(QStringLiteral("@1x"));
    m_url->setProperty("htmlAttribute", QStringLiteral("urlPath1"));
    m_clear->setProperty("slot", 1);
    m_thumb->targetRes = QStringLiteral("1");
    // Kept as text and compared with "1" in several methods. With that source the URL field
    // mirrors the slot's path; with other sources those methods leave the field alone.
    m_thumb->dataSource = QString::number(s.sourceTag);
    m_thumb->imagePath1 = s.paths[0];
    m_thumb->imagePath2 = s.paths[1];
    m_thumb->imagePath3 = s.paths[2];

    {
        const QSignalBlocker blocker(m_source);
        const PresetMenu *menu = presetMenu(QStringLiteral("imageSourceBtn"));
        // The custom entries are refreshed for the current project first, since the searches by
        // title and tag below run over the finished menu.
        refreshWPCustomDataMenu(m_source, CustomFieldGroup::Image, project.customFieldNames, project.customizerNames);
        const int customIndex = s.customSourceTitle.isEmpty() ? -1 : m_source->findText(s.customSourceTitle);
        // A custom source whose title is missing from the menu, or matches just an ordinary entry,
        // is shown as placeholder text with no item selected. The user still sees the name the
        // element carries, and no wrong entry appears chosen.
        if (!s.customSourceTitle.isEmpty() && !isCustomDataFeedItem(m_source, customIndex)) {
            m_source->setCurrentIndex(-1);
            m_source->setPlaceholderText(s.customSourceTitle);
        } else if (customIndex >= 0) {
            // The placeholder is emptied in this branch and the next, so the title of an earlier
            // element cannot reappear when the index is -1.
            m_source->setPlaceholderText(QString());
            m_source->setCurrentIndex(customIndex);
        } else {
            m_source->setPlaceholderText(QString());
            // The preset list is tried first. A tag of 3 or more that it does not have is then
            // searched among the item data, where the WordPress entries keep theirs. If both fail
            // the index is -1 and the pop-up shows no choice.
            int index = menu ? presetIndexForTag(*menu, s.sourceTag) : -1;
            if (index < 0 && s.sourceTag >= 3)
                index = m_source->findData(s.sourceTag);
            m_source->setCurrentIndex(index);
        }
        m_source->setEnabled(s.sourceEnabled);
    }
    showSlotPath(s.paths[0]);
    setFieldText(m_height, s.height);
    setFieldText(m_width, s.width);
    setFieldText(m_alt, s.alt);
    // Identifies the element by page and element, for example "p1/e7". generateAltText compares it
    // when its answer arrives, to tell whether the same element is still shown.
    m_shownElement = selectionText(selection, "pageID") + QLatin1Char('/') + selectionText(selection, "elementID");
    if (project.aiFeaturesAvailable)
        m_generateAlt->setVisible(s.altButtonShown);
    selectPresetTag(m_style, QStringLiteral("imageStyleBtn"), s.styleTag);
    {
        const QSignalBlocker blocker(m_scale);
        // The scale tag is used directly as a position in the four scaling items; a value outside
        // 0 to 3 shows no selection.
        m_scale->setCurrentIndex(s.scaleTag >= 0 && s.scaleTag < m_scale->count() ? s.scaleTag : -1);
    }
    m_protect->setChecked(s.protectedOn);
    m_lazy->setChecked(s.lazyOn);
    showRow(m_lazy, s.lazyShown);
    showRow(m_resSeg, true);
    showRow(m_url, s.urlShown);
    setFieldText(m_url, s.urlText);
    showRow(m_style, s.styleShown);
    showRow(m_scale, s.styleShown);
    m_clear->setVisible(!s.clearHidden);
    m_basicHeight = s.basicHeight;
    // Built from the three paths stored above, so it has to come after them.
    setImgResInfo();
    // The mask section shows this image's mask.
    if (auto *mask = window()->findChild<ImageMaskPanel *>())
        mask->populateUIValues({{QStringLiteral("type"), s.mask}});
}

void ImagePanel::showSlotPath(const QString &path)
{
    m_nameLabel->setFullText(getFullImgFileName(path));
    // Unlike the loader, this looks for "http" anywhere in the path and not just at its start.
    m_cloud->setVisible(path.contains(QLatin1String("http")));
    // The size goes in as the label's whole text, which it elides again at every resize.
    QPointer<ElidingLabel> info(m_infoLabel);
    const MediaEnvironment &env = mediaEnvironment();
    // An empty path is not passed to the hook, so an empty slot stays empty and the loader clears
    // the thumbnail.
    const QString resolved = env.tempPath && !path.isEmpty() ? env.tempPath(path) : path;
    // Reset before the load starts, because a local file calls back inside show(). Resetting
    // afterwards would wipe the new picture, and not resetting would leave the previous one for
    // the alt text request.
    m_thumbImage = QImage();
    m_loader.show(
        m_thumb, resolved,
        [info](const QString &size) {
            if (info)
                info->setFullText(size);
        },
        [this](const QImage &image) { m_thumbImage = image; });
    // The asset manager highlights the image shown.
    assetHooks().selectActiveObjAsset(assetPathToHighlight(path, resolved));
}

// Moves the panel to one resolution without storing a new path. For slot 2 the label becomes
// "@2x", the URL field edits urlPath2 and the clear button resets slot 2. A number outside 1 to 3
// falls back to slot 1.
void ImagePanel::selectTargetImageRes(int slot)
{
    if (slot < 1 || slot > 3)
        slot = 1;
    m_slot = slot;
    const QString path = slotPath(slot);
    m_clear->setVisible(!imageClearHidden(path, mediaProjectValues().resourceRoot));
    showSlotPath(path);
    if (m_thumb->dataSource == QLatin1String("1")) {
        // Uses setFieldText, so switching the slot fills the field without sending the path back
        // to the page as if it had been typed.
        setFieldText(m_url, checkURLForLocalAsset(path));
        showRow(m_url, true);
    }
    const QString code = imageSlotCode(slot);
    m_thumb->targetRes = code;
    m_thumbLabel->setText(QStringLiteral("@%1x").arg(slot));
    m_url->setProperty("htmlAttribute", QStringLiteral("urlPath%1").arg(slot));
    m_clear->setProperty("slot", slot);
    // Sent last, when the panel already stands on the new slot, so an observer that answers with a
    // path gets it stored in the right place.
    NotificationBus::instance().post(QStringLiteral("updateImageResTarget"), code);
}

// Reached both from the updateImageThumb notification and from typing in the URL field. The path
// is normalised against the resource root, stored in the current slot, and then shown.
void ImagePanel::imageThumbChanged(const QString &rawPath)
{
    const QString path = checkImagePath(rawPath, mediaProjectValues().resourceRoot);
    slotPath(m_slot) = path;
    // While the user types the address, the field has the focus and is left alone; rewriting it
    // would move the cursor and replace unfinished text.
    if (m_thumb->dataSource == QLatin1String("1") && !m_url->hasFocus())
        setFieldText(m_url, checkURLForLocalAsset(path));
    showSlotPath(path);
    // Comes after the slot path is stored, because the marker text is worked out from the stored
    // paths.
    setImgResInfo();
    m_clear->setVisible(!path.isEmpty());
}

void ImagePanel::generateAltText()
{
    // Both values are copied now, since the answer may come after the user has selected something
    // else. They are compared with the panel's state at that time.
    const QString element = m_shownElement;
    const QString image = m_thumb->imagePath1;
    const QPointer<ImagePanel> self(this);
    describeImage(m_thumbImage, 6, false, [self, element, image](std::optional<QString> text) {
        // The panel may be deleted while the request runs; the guarded pointer is then null and
        // the answer is dropped.
        if (!self)
            return;
        // Another element or picture is shown now: its alt text stays its own.
        if (!self->isVisible() || self->m_shownElement != element || self->m_thumb->imagePath1 != image) {
            self->m_generateAlt->setTaskState(false);
            return;
        }
        if (!text) {
            self->m_generateAlt->taskFailed();
            return;
        }
        // setText alone does not emit textEdited, so the signal is raised by hand afterwards. It
        // then goes through the field binding with the alt text role, including its corrections.
        self->m_alt->setText(*text);
        self->m_generateAlt->setTaskState(false);
        // The same road as typing it: the page gets the text.
        Q_EMIT self->m_alt->textEdited(*text);
    });
}

void ImagePanel::clearImageThumbNail()
{
    m_thumbImage = QImage();
    // Loading an empty path clears the well and also makes a running download stale, so a late
    // answer cannot bring the removed picture back. No callbacks are passed, which is why the
    // stored image and the size label are reset by hand here.
    m_loader.show(m_thumb, QString(), {});
    m_nameLabel->setFullText(inspectorText(QStringLiteral("No Image")));
    m_nameLabel->setToolTip(QString());
    m_infoLabel->setFullText(QStringLiteral("0x0px"));
    m_clear->hide();
    // Clears the current slot and leaves the other two, and must come before setImgResInfo, which
    // reads all three.
    slotPath(m_slot).clear();
    if (m_thumb->dataSource == QLatin1String("1"))
        setFieldText(m_url, QString());
    setImgResInfo();
}

void ImagePanel::setImgResInfo()
{
    // Holds no state of its own: whoever changes a slot path calls this afterwards to bring the
    // marker up to date.
    m_resInfo->setText(imageResInfo(m_thumb->imagePath1, m_thumb->imagePath2, m_thumb->imagePath3));
}

// --- image mask ---

ImageMaskPanel::ImageMaskPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("imageMaskControlsView"));
    m_mask = new QComboBox(this);
    m_mask->setObjectName(QStringLiteral("maskTypeBtn"));
    for (const QString &type : imageMaskTypes())
        m_mask->addItem(inspectorText(imageMaskTitle(type)), type);
    row(QStringLiteral("Mask"), m_mask);
    connect(m_mask, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("setImageMask")).text(m_mask->itemData(index).toString()));
    });
}

void ImageMaskPanel::fill(const QVariantMap &selection)
{
    // Wraps the mask in the same one-entry map that ImagePanel::fill passes, so both ways of
    // updating this panel end in populateUIValues.
    populateUIValues({{QStringLiteral("type"), selectionText(additionalOf(selection), "mask")}});
}

void ImageMaskPanel::populateUIValues(const QVariantMap &values)
{
    // A type that is not among the items leaves the shown mask unchanged, as selectByData does
    // nothing for unknown data.
    selectByData(m_mask, values.value(QStringLiteral("type")).toString());
}

// --- carousel ---

CarouselPanel::CarouselPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("carouselObjView"));
    m_slides = new QComboBox(this);
    m_slides->setObjectName(QStringLiteral("carouselSlideBtn"));
    row(QStringLiteral("Slide"), m_slides);
    connect(m_slides, &QComboBox::activated, this, [this](int index) {
        // Slide items carry their zero-based index as data and the closing "Add New Slide" item
        // carries -1, so the sign separates choosing a slide from adding one.
        const int tag = m_slides->itemData(index).toInt();
        if (tag < 0)
            addNewSlide();
        else
            changeActiveSlide(tag);
    });

    auto *wellRow = new QWidget(this);
    auto *wellLayout = new QHBoxLayout(wellRow);
    wellLayout->setContentsMargins(0, 0, 0, 0);
    m_thumbName = new QLabel(wellRow);
    m_thumbName->setObjectName(QStringLiteral("carouselSlideNameLabel"));
    m_thumbSize = new QLabel(QStringLiteral("0x0px"), wellRow);
    m_thumbSize->setObjectName(QStringLiteral("carouselSlideSizeLabel"));
    m_thumb = wellOf(wellRow, QStringLiteral("carouselSlideThumbView"), QStringLiteral("selectCarouselImage"),
                     m_thumbName, m_thumbSize);
    wellLayout->addWidget(m_thumb);
    auto *labels = new QVBoxLayout;
    labels->addWidget(m_thumbName);
    labels->addWidget(m_thumbSize);
    m_remove = mediaToolButton(wellRow, QStringLiteral("clearCarouselSlideBtn"), inspectorText(QStringLiteral("Remove Slide")));
    labels->addWidget(m_remove);
    wellLayout->addLayout(labels, 1);
    row(QString(), wellRow);
    connect(m_remove, &QToolButton::clicked, this, [this] { send(EditorCall(QStringLiteral("RCS"))); });

    m_alt = field(QStringLiteral("Describe the image"));
    m_alt->setObjectName(QStringLiteral("carouselSlideAltField"));
    row(QStringLiteral("Alt Text"), m_alt);
    auto sender = [this](const EditorCall &call) { send(call); };
    bindMediaField(this, m_alt, [] { return QStringLiteral("data-slide-alt"); }, FieldRole::AltText, sender);

    // Where the carousel sits in its container: the element alignment the
    // canvas reports, tags 1 to 3.
    m_align = segments({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    for (int i = 0; i < 3; ++i)
        m_align->setTag(i, i + 1);
    m_align->setObjectName(QStringLiteral("carouselAlignSeg"));
    row(QStringLiteral("Alignment"), m_align);
    connect(m_align, &appSegmentedControl::activated, this, [this] {
        static const char *const values[] = {"left", "center", "right"};
        // The tags run from 1 to 3 and the array from 0 to 2: tag 2 reads values[1], "center". The
        // range test keeps a state without a selected segment from reading outside the array.
        const int tag = m_align->selectedTag();
        if (tag >= 1 && tag <= 3)
            send(alignmentCall(QString::fromLatin1(values[tag - 1]), false));
    });

    m_caption = segments({QStringLiteral("Bottom"), QStringLiteral("Center"), QStringLiteral("Top")},
                         carouselCaptionClasses());
    m_caption->setObjectName(QStringLiteral("carouselCapAlignSeg"));
    row(QStringLiteral("Caption"), m_caption);
    connect(m_caption, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("SCCA")).text(selectedClass(m_caption))); });

    // Describes one preset pop-up. The double pointer refers to the panel's member, so the loop
    // below can create the widget and store it in the right field.
    struct PresetRow
    {
        QComboBox **box;
        const char *outlet, *label, *function;
    };
    const PresetRow presets[] = {
        {&m_transition, "carouselTransBtn", "Transition", "setCarouselTransition"},
        {&m_controls, "carouselControlStyleBtn", "Controls", "setCarouselNavigationStyle"},
        {&m_indicators, "carouselIndicatorShapeBtn", "Indicators", "setCarouselIndicatorShape"},
        {&m_progress, "carouselProgressTypeBtn", "Progress", "setCarouselProgressBarType"},
    };
    for (const PresetRow &p : presets) {
        QComboBox *box = popupOf(this, carouselPresets(QString::fromLatin1(p.outlet)));
        box->setObjectName(QString::fromLatin1(p.outlet));
        *p.box = box;
        row(QString::fromLatin1(p.label), box);
        const QString function = QString::fromLatin1(p.function);
        // Tested after the member has been assigned, so it is true for the indicators row. That
        // row's type is converted before sending, while the other three send the type as it
        // stands.
        const bool indicator = box == m_indicators;
        connect(box, &QComboBox::activated, this, [this, box, function, indicator](int index) {
            const QString type = box->itemData(index).toString();
            send(EditorCall(function).text(indicator ? carouselIndicatorValue(type) : type));
        });
    }

    m_autoPlay = check(QStringLiteral("Auto Play"));
    m_autoPlay->setObjectName(QStringLiteral("carouselAutoPlayCheck"));
    row(QString(), m_autoPlay);
    m_duration = field();
    m_duration->setObjectName(QStringLiteral("carouselDurationField"));
    row(QStringLiteral("Duration"), m_duration);
    bindMediaField(this, m_duration, [] { return QStringLiteral("data-bs-interval"); }, FieldRole::CarouselDuration,
                   sender);
    // Turning auto play on shows 5000 and opens the field; turning it off shows 0 and locks it.
    // setFieldText keeps this local, so the page learns of the change through the command alone
    // and not through a second message for the field.
    connect(m_autoPlay, &QCheckBox::clicked, this, [this](bool on) {
        send(EditorCall(QStringLiteral("SCSDT")).text(carouselAutoPlayValue(on)));
        setFieldText(m_duration, on ? QStringLiteral("5000") : QStringLiteral("0"));
        m_duration->setEnabled(on);
    });
    m_pause = check(QStringLiteral("Pause On Hover"));
    m_pause->setObjectName(QStringLiteral("carouselPauseOnHoverCheck"));
    row(QString(), m_pause);
    connect(m_pause, &QCheckBox::clicked, this, [this](bool on) {
        send(EditorCall(QStringLiteral("toggleCarouselPauseOnHover")).integer(on ? 1 : 0));
    });
    m_shadows = check(QStringLiteral("Shadows"));
    m_shadows->setObjectName(QStringLiteral("carouselShadowsCheck"));
    row(QString(), m_shadows);
    connect(m_shadows, &QCheckBox::clicked, this,
            [this](bool on) { send(EditorCall(QStringLiteral("SCAROS")).text(QString::number(on ? 1 : 0))); });

    // The notification brings a path and no slide number; carouselImageChanged takes the slide
    // from the shared active index.
    NotificationBus::instance().addObserver(QStringLiteral("carouselImgChanged"), this,
                                            [this](const QVariant &path) { carouselImageChanged(path.toString()); });
}

void CarouselPanel::fill(const QVariantMap &selection)
{
    const QVariantMap a = additionalOf(selection);
    m_align->selectSegmentWithTag(selectionInteger(selection.value(QStringLiteral("alignment"))));
    m_caption->selectSegmentWithTag(selectionInteger(a.value(QStringLiteral("capAlignment"))));
    // Must be read before populateSlideMenu, which creates one item for each path and shows the
    // active slide from this list.
    m_paths = carouselSlidePaths(selectionText(a, "paths"));
    setFieldText(m_alt, checkForEmptyObjValues(selectionText(a, "slideAlt")));
    selectByData(m_transition, selectionText(a, "transition"));
    populateSlideMenu(selectionInteger(a.value(QStringLiteral("activeIndex"))));
    // Counts the items in the slide pop-up, so it has to follow populateSlideMenu.
    updateRemoveButton();
    const CarouselAutoPlay play = carouselAutoPlay(selectionText(a, "duration"));
    m_autoPlay->setChecked(play.on);
    m_duration->setEnabled(play.on);
    setFieldText(m_duration, play.duration);
    m_pause->setChecked(selectionFlag(a.value(QStringLiteral("hoverPause"))));
    m_shadows->setChecked(selectionFlag(a.value(QStringLiteral("shadows"))));
    selectByData(m_controls, selectionText(a, "controlStyle"));
    selectByData(m_indicators, selectionText(a, "indicatorShape"));
    selectByData(m_progress, selectionText(a, "progressType"));
}

void CarouselPanel::populateSlideMenu(qint64 index)
{
    // Clearing and refilling a combo box changes its current index along the way; the blocker
    // keeps those in-between states from reaching listeners.
    const QSignalBlocker blocker(m_slides);
    m_slides->clear();
    const int shown = carouselShownIndex(index, m_paths.size());
    // Published for code outside the panel and read back by carouselImageChanged, so it must match
    // the slide shown in the thumbnail.
    mediaEnvironment().activeSlideIndex = shown;
    for (int i = 0; i < m_paths.size(); ++i) {
        qCDebug(lcInspector).noquote() << "Slide Path" << m_paths.at(i);
        m_slides->addItem(carouselSlideTitle(i), i);
    }
    // Stays the last item, so that a slide's position in the pop-up equals its index in m_paths.
    m_slides->addItem(QIcon::fromTheme(QStringLiteral("list-add")), inspectorText(QStringLiteral("Add New Slide")), -1);
    m_slides->setCurrentIndex(shown);
    showSlide(shown);
    // value() gives an empty string for an index outside the list, so this does not fail on an
    // empty carousel. A slide marked "No Image" has its alt field locked.
    m_alt->setEnabled(m_paths.value(shown) != QLatin1String("No Image"));
}

void CarouselPanel::showSlide(int index)
{
    // The list keeps the paths as they were delivered; they are normalised here, at display time.
    const QString path = checkImagePath(m_paths.value(index), mediaProjectValues().resourceRoot);
    setSidebarImage(m_loader, m_thumb, path);
}

void CarouselPanel::updateRemoveButton()
{
    // The pop-up holds the slides plus the add item. One slide gives a count of 2 and hides the
    // button, so a sole slide is not offered for removal; three slides give 4 and show it.
    m_remove->setVisible(m_slides->count() != 2);
}

// The thumbnail, the shared index, the pop-up and the page are all given the same mapped index, so
// they cannot drift apart when the requested one does not fit the list.
void CarouselPanel::changeActiveSlide(int index)
{
    const int shown = carouselShownIndex(index, m_paths.size());
    showSlide(shown);
    mediaEnvironment().activeSlideIndex = shown;
    {
        const QSignalBlocker blocker(m_slides);
        m_slides->setCurrentIndex(shown);
    }
    send(EditorCall(QStringLiteral("changeCarouselSlideTarget")).integer(shown));
    updateRemoveButton();
}

// The new slide's index equals the old number of slides. With three slides n is 3: the new item
// goes in at position 3 and "Add New Slide" moves on to 4.
void CarouselPanel::addNewSlide()
{
    const int n = int(m_paths.size());
    mediaEnvironment().activeSlideIndex = n;
    {
        const QSignalBlocker blocker(m_slides);
        m_slides->insertItem(n, carouselSlideTitle(n), n);
        // Choosing the add item left it as the current one, so the selection is moved to the new
        // slide.
        m_slides->setCurrentIndex(n);
    }
    // Has to be appended before showSlide(n), which reads the path from this list; until a picture
    // is chosen the slide shows the placeholder.
    m_paths.append(QStringLiteral("img/placeholder-image-wide.png"));
    showSlide(n);
    send(EditorCall(QStringLiteral("addCarouselSlide")).integer(n));
    m_remove->show();
}

void CarouselPanel::carouselImageChanged(const QString &path)
{
    // The index is shared with code outside this panel, so it is checked against this carousel's
    // own list before being used.
    const int index = mediaEnvironment().activeSlideIndex;
    if (index < 0 || index >= m_paths.size())
        return;
    // The stored path is replaced too, so that returning to this slide later shows the new picture
    // and not the one from the last fill.
    m_paths[index] = path;
    showSlide(index);
}

// --- video ---

VideoPanel::VideoPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("videoObjView"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("videoTypeBtn"));
    for (const auto &[tag, title] : videoTypes())
        m_type->addItem(inspectorText(title), tag);
    row(QStringLiteral("Type"), m_type);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        send(EditorCall(QStringLiteral("SAVT")).text(QString::number(m_type->itemData(index).toInt())));
    });

    m_ratio = segments(videoRatioTitles());
    m_ratio->setObjectName(QStringLiteral("videoAspectRatioSeg"));
    row(QStringLiteral("Ratio"), m_ratio);
    connect(m_ratio, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("SVAR")).text(QString::number(m_ratio->selectedTag()))); });

    m_snippet = new QPlainTextEdit(this);
    m_snippet->setObjectName(QStringLiteral("videoSnippetTextView"));
    m_snippet->setFixedHeight(72);
    // QPlainTextEdit has no signal for the end of editing, so the panel watches for the loss of
    // focus in eventFilter.
    m_snippet->installEventFilter(this);
    m_snippetRow = row(QStringLiteral("Embed"), m_snippet);
    // While the embed code is being typed, a symbol says that leaving the
    // field applies it.
    m_snippetReturn = new QLabel(m_snippet);
    setAppIconLabel(m_snippetReturn, QStringLiteral("reply"), inspectorText(QStringLiteral("Leave the field to apply")));
    m_snippetReturn->setObjectName(QStringLiteral("videoSnippetReturnSymbol"));
    m_snippetReturn->hide();
    connect(m_snippet, &QPlainTextEdit::textChanged, this, [this] {
        // The symbol is a child laid over the editor and outside its layout, so its size and
        // corner position, 4 pixels from the edges, are worked out again at each text change. An
        // empty field hides it.
        m_snippetReturn->setVisible(!m_snippet->toPlainText().isEmpty());
        m_snippetReturn->adjustSize();
        m_snippetReturn->move(m_snippet->width() - m_snippetReturn->width() - 4,
                              m_snippet->height() - m_snippetReturn->height() - 4);
    });

    m_replace = mediaToolButton(this, QStringLiteral("replaceVidBtn"), inspectorText(QStringLiteral("Replace Video")));
    new HoverPicture(m_replace, QStringLiteral("video-replace-btn"));
    row(QString(), m_replace);
    connect(m_replace, &QToolButton::clicked, this, [this] { send(EditorCall(QStringLiteral("chooseVideo"))); });

    m_previewHolder = new QWidget(this);
    m_previewHolder->setObjectName(QStringLiteral("localVidControlView"));
    auto *previewLayout = new QVBoxLayout(m_previewHolder);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_cloud = new QLabel(m_previewHolder);
    setAppIconLabel(m_cloud, QStringLiteral("cloud"), inspectorText(QStringLiteral("Web video")));
    m_cloud->setObjectName(QStringLiteral("vidCloudIcon"));
    m_cloud->hide();
    previewLayout->addWidget(m_cloud);
    row(QStringLiteral("Preview"), m_previewHolder);

    // The titles, the object names, videoPlayerAttributes() and the flags in the panel state are
    // matched by position. A change in the order of one has to be made in the others too.
    const QStringList titles = {QStringLiteral("Auto Play"),    QStringLiteral("Loop"),
                                QStringLiteral("Muted"),        QStringLiteral("Plays Inline"),
                                QStringLiteral("Controls"),     QStringLiteral("Preload")};
    const QStringList names = {QStringLiteral("videoAutoPlayCheck"),    QStringLiteral("videoLoopCheck"),
                               QStringLiteral("videoMutedCheck"),       QStringLiteral("videoPlaysInlineCheck"),
                               QStringLiteral("videoControlsCheck"),    QStringLiteral("videoPreloadCheck")};
    for (int i = 0; i < titles.size(); ++i) {
        QCheckBox *box = check(titles.at(i));
        box->setObjectName(names.at(i));
        box->setProperty("targetType", videoPlayerAttributes().at(i));
        m_flags << box;
        row(QString(), box);
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            // Auto play and muted have commands of their own; the remaining attributes share one
            // command that names the attribute. The box carries its attribute as a property, so a
            // single handler serves the whole row.
            const QString attribute = box->property("targetType").toString();
            if (attribute == QLatin1String("autoplay"))
                send(EditorCall(QStringLiteral("setVideoAutoPlay")).text(QString::number(on ? 1 : 0)));
            else if (attribute == QLatin1String("muted"))
                send(EditorCall(QStringLiteral("setVidMuted")).text(QString::number(on ? 1 : 0)));
            else
                send(EditorCall(QStringLiteral("setVideoPlayerAttribute")).integer(on ? 1 : 0).attribute(attribute));
        });
    }

    auto *posterRow = new QWidget(this);
    auto *posterLayout = new QHBoxLayout(posterRow);
    posterLayout->setContentsMargins(0, 0, 0, 0);
    m_posterName = new QLabel(posterRow);
    m_posterName->setObjectName(QStringLiteral("videoPosterNameLabel"));
    m_posterSize = new QLabel(QStringLiteral("0x0px"), posterRow);
    m_posterSize->setObjectName(QStringLiteral("videoPosterSizeLabel"));
    m_poster = wellOf(posterRow, QStringLiteral("videoPosterThumb"), QStringLiteral("vidPosterThumb"), m_posterName,
                      m_posterSize);
    posterLayout->addWidget(m_poster);
    auto *posterLabels = new QVBoxLayout;
    posterLabels->addWidget(m_posterName);
    posterLabels->addWidget(m_posterSize);
    QToolButton *clearPoster =
        mediaToolButton(posterRow, QStringLiteral("clearVideoPosterBtn"), inspectorText(QStringLiteral("Clear")));
    posterLabels->addWidget(clearPoster);
    posterLayout->addLayout(posterLabels, 1);
    row(QStringLiteral("Poster"), posterRow);
    connect(clearPoster, &QToolButton::clicked, this, [this] {
        send(EditorCall(QStringLiteral("clearPosterImage")));
        // Empties the poster well right away, without waiting for the page to report the change.
        setSidebarImage(m_loader, m_poster, QString());
    });

    NotificationBus::instance().addObserver(QStringLiteral("updateVidPreview"), this,
                                            [this](const QVariant &body) { vidPreviewChanged(body.toString()); });
}

bool VideoPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The embed code is sent when its editing ends.
    if (watched == m_snippet && event->type() == QEvent::FocusOut) {
        m_snippetReturn->hide();
        const QString text = m_snippet->toPlainText();
        // Compared with the text last sent or last filled in, so moving the focus through the
        // field without a change sends nothing.
        if (text != m_lastSnippet) {
            m_lastSnippet = text;
            send(EditorCall(QStringLiteral("sidebarFieldDataChanged"))
                     .attribute(QStringLiteral("data-video-embed"))
                     .text(text));
            // The body "0" makes the preview follow the embed code now in the field, and leaves
            // the web video icon as it is.
            vidPreviewChanged(QStringLiteral("0"));
        }
    }
    // The event is passed on, so the editor still processes its own loss of focus.
    return ElementsPanel::eventFilter(watched, event);
}

void VideoPanel::useSidebarWidget(QWidget *widget)
{
    // The sidebar made the preview view for this tab; it shows in this panel.
    if (auto *view = qobject_cast<SidebarPreviewView *>(widget); view && !m_preview)
        m_pendingPreview = view;
}

void VideoPanel::placePreview()
{
    // The view is moved once. Before it has been handed over, or after it has been placed, there
    // is nothing to do, so this can be called ahead of each preview.
    if (m_preview || !m_pendingPreview)
        return;
    m_preview = m_pendingPreview;
    m_preview->setParent(m_previewHolder);
    // 220 x 124 where the panel has the room, smaller rather than cut where it has not.
    m_preview->setMinimumSize(0, 0);
    m_preview->setMaximumSize(220, 124);
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_previewHolder->layout()->addWidget(m_preview);
    // Giving a widget a new parent hides it in Qt, so it has to be shown again explicitly.
    m_preview->show();
}

// Kind 1 carries a path that needs a preview address, and kind 2 carries a value passed on
// unchanged; for other kinds an empty text is sent. Without a preview view the call ends quietly.
void VideoPanel::runPreview(int kind, const QString &value)
{
    placePreview();
    if (!m_preview)
        return;
    QString address;
    if (kind == 1) {
        const MediaEnvironment &env = mediaEnvironment();
        // Without the hook, or when it has no address for this path, the kind drops to 0 and the
        // preview is sent an empty text in place of an unusable address.
        address = env.previewURL ? env.previewURL(value) : QString();
        if (address.isEmpty())
            kind = 0;
    }
    m_preview->executeJS(
        EditorCall(QStringLiteral("setVideoPreview")).integer(kind).text(kind == 1 ? address : kind == 2 ? value : QString()).script());
}

void VideoPanel::fill(const QVariantMap &selection)
{
    const QVariantMap a = additionalOf(selection);
    const VideoPanelState s =
        videoPanelState(selectionText(selection.value(QStringLiteral("type"))), a, mediaProjectValues().resourceRoot);
    selectByData(m_type, s.typeTag);
    // selectByData leaves the pop-up alone for an unknown tag, which would keep the type of the
    // previous element on view, so that case is cleared here.
    if (m_type->findData(s.typeTag) < 0) {
        const QSignalBlocker blocker(m_type);
        m_type->setCurrentIndex(-1);
    }
    m_ratio->selectSegmentWithTag(s.ratioTag);
    // A locked ratio keeps only its own segment.
    for (int i = 0; i < m_ratio->segmentCount(); ++i)
        m_ratio->setEnabledSegment(i, !s.ratioLocked || m_ratio->tagForSegment(i) == s.ratioTag);
    {
        // Blocks textChanged, so the reply symbol does not appear for code that came from the page
        // and was not typed.
        const QSignalBlocker blocker(m_snippet);
        m_snippet->setPlainText(s.embed);
        // Recorded along with the text, so leaving the field untouched afterwards does not send
        // the same code back.
        m_lastSnippet = s.embed;
    }
    for (int i = 0; i < m_flags.size(); ++i)
        m_flags.at(i)->setChecked(s.flags[i]);
    setSidebarImage(m_loader, m_poster, s.poster);
    m_local = s.local;
    showRow(m_snippet, !s.local);
    showRow(m_replace, s.local);
    m_cloud->setVisible(s.local && s.cloudShown);
    runPreview(s.previewKind, s.previewValue);
}

void VideoPanel::vidPreviewChanged(const QString &body)
{
    const VideoPanelState s = videoPreviewUpdate(body, m_snippet->toPlainText());
    // A negative kind marks an update of the poster and not of the video: the poster well is
    // refreshed and the running preview is left alone.
    if (s.previewKind < 0) {
        setSidebarImage(m_loader, m_poster, checkImagePath(s.poster, mediaProjectValues().resourceRoot));
        return;
    }
    if (body != QLatin1String("0"))
        m_cloud->setVisible(s.cloudShown);
    runPreview(s.previewKind, s.previewValue);
}

// --- audio ---

AudioPanel::AudioPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("audioObjView"));
    m_file = new QComboBox(this);
    m_file->setObjectName(QStringLiteral("audioFileBtn"));
    row(QStringLiteral("File"), m_file);
    connect(m_file, &QComboBox::activated, this, [this](int index) {
        const QString path = m_file->itemData(index).toString();
        // The order of the two texts matters: first the bare file name, then the full path.
        send(EditorCall(QStringLiteral("setAudioFile")).text(QFileInfo(path).fileName()).text(path));
    });
    m_noFile = new QLabel(inspectorText(QStringLiteral("Add an .mp3 file to the assets to use it here.")), this);
    m_noFile->setObjectName(QStringLiteral("noAudioFileBtn"));
    m_noFile->setWordWrap(true);
    row(QString(), m_noFile);
    // These titles, the names below, audioPlayerAttributes() and the state's flags belong together
    // by position, as with the video boxes.
    const QStringList titles = {QStringLiteral("Auto Play"), QStringLiteral("Loop"), QStringLiteral("Controls"),
                                QStringLiteral("Preload")};
    const QStringList names = {QStringLiteral("audioAutoPlayCheck"), QStringLiteral("audioLoopCheck"),
                               QStringLiteral("audioControlsCheck"), QStringLiteral("audioPreloadCheck")};
    for (int i = 0; i < titles.size(); ++i) {
        QCheckBox *box = check(titles.at(i));
        box->setObjectName(names.at(i));
        box->setProperty("identifier", audioPlayerAttributes().at(i));
        m_flags << box;
        row(QString(), box);
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            send(EditorCall(QStringLiteral("setAudioAttr"))
                     .attribute(box->property("identifier").toString())
                     .integer(on ? 1 : 0));
        });
    }
}

void AudioPanel::populateAudioDropdownMenu()
{
    const MediaEnvironment &env = mediaEnvironment();
    // Read before clear() empties the box. A file that is not in the list is shown as placeholder
    // text, so that text counts as the choice when no item is selected.
    const QString title = m_file->currentIndex() >= 0 ? m_file->currentText() : m_file->placeholderText();
    const QSignalBlocker blocker(m_file);
    m_file->clear();
    const QList<FileMenuItem> items =
        fileMenuItems(env.assetPaths ? env.assetPaths() : QStringList(), kAudioSuffixes, QStringLiteral("No Audio"),
                      env.tempPath);
    // The first entry is the fixed "No Audio" text and is translated; the others are file names
    // and stay as they are.
    for (int i = 0; i < items.size(); ++i)
        m_file->addItem(i == 0 ? inspectorText(items.at(i).title) : items.at(i).title, items.at(i).value);
    // If the earlier choice has gone from the list, findText gives -1 and the first entry is
    // chosen instead.
    m_file->setCurrentIndex(std::max(0, m_file->findText(title)));
    // A single entry means that the list holds just "No Audio", so the hint to add a file is
    // shown.
    showRow(m_noFile, items.size() <= 1);
}

void AudioPanel::fill(const QVariantMap &selection)
{
    // Refreshed at each fill, so assets added or removed since then are taken into account. It
    // must run before the search for the element's title below.
    populateAudioDropdownMenu();
    const AudioPanelState s = audioPanelState(additionalOf(selection));
    // The menu shows the translated "No Audio", so the state's fixed text is translated in the
    // same way before it is searched for; otherwise the two would not match in another language.
    const QString title = s.title == QLatin1String("No Audio") ? inspectorText(s.title) : s.title;
    const QSignalBlocker blocker(m_file);
    const int index = m_file->findText(title);
    // A file that is not among the project's audio assets still shows its name.
    m_file->setPlaceholderText(index < 0 ? title : QString());
    m_file->setCurrentIndex(index);
    for (int i = 0; i < m_flags.size(); ++i)
        m_flags.at(i)->setChecked(s.flags[i]);
    // The asset manager highlights the player's file.
    assetHooks().selectActiveObjAsset(safeUnEscapeString(s.path));
}

// --- device ---

DevicePanel::DevicePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("deviceScreenView"));
    m_screen = presetPopup(QStringLiteral("deviceScreenTypeBtn"));
    m_screen->setObjectName(QStringLiteral("deviceScreenTypeBtn"));
    row(QStringLiteral("Screen"), m_screen);
    connect(m_screen, &QComboBox::activated, this, [this](int index) {
        const PresetMenu *menu = presetMenu(QStringLiteral("deviceScreenTypeBtn"));
        // The menu entry's tag is sent and not its position. Without a menu entry for the index,
        // the index itself stands in as the tag.
        const int tag = menu && index >= 0 && index < menu->items.size() ? menu->items.at(index).tag : index;
        send(EditorCall(QStringLiteral("setDeviceScreenType")).integer(tag));
    });
}

void DevicePanel::fill(const QVariantMap &selection)
{
    const QVariantMap a = additionalOf(selection);
    // The button is handed over by the sidebar through useSidebarWidget, so a fill before that
    // leaves the title out.
    if (m_deviceButton)
        m_deviceButton->setText(deviceTitle(selectionText(a, "type")));
    selectPresetTag(m_screen, QStringLiteral("deviceScreenTypeBtn"), selectionInteger(a.value(QStringLiteral("screenType"))));
}

void DevicePanel::useSidebarWidget(QWidget *widget)
{
    // The button is remembered and not moved into this panel. Widgets of other kinds are ignored,
    // and a later tool button replaces an earlier one.
    if (auto *button = qobject_cast<QToolButton *>(widget))
        m_deviceButton = button;
}

// --- the multi-image choice ---

multiAssetFeskSelectView::multiAssetFeskSelectView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("multiAssetFeskSelectView"));
    setFixedSize(336, 168);
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    // Builds one of the two choices. The click handler copies the type, because it runs long after
    // this constructor and its local helper have ended.
    auto choice = [this, layout](const QString &name, const QString &title, const QString &type, const QString &icon) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(inspectorText(title));
        button->setIcon(QIcon::fromTheme(icon));
        button->setIconSize(QSize(64, 64));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setProperty("type", type);
        button->setMinimumSize(140, 120);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, type] {
            const EditorCall call = EditorCall(QStringLiteral("addMultiImageFesk")).text(type);
            // The command is sent before the view goes away. deleteLater waits for the event loop,
            // since this runs inside the click signal of a button the view owns, and deleting it
            // at once would destroy that button in the middle of its own signal. The view serves
            // one choice, so its owner must not use it afterwards.
            Q_EMIT sendScript(call.script());
            hide();
            deleteLater();
        });
        return button;
    };
    galleryBtn = choice(QStringLiteral("galleryBtn"), QStringLiteral("Gallery"), kMultiImageGallery,
                        QStringLiteral("view-grid"));
    carouselBtn = choice(QStringLiteral("carouselBtn"), QStringLiteral("Carousel"), kMultiImageCarousel,
                         QStringLiteral("view-presentation"));
}

} // namespace zunds
