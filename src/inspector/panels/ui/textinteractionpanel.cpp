/*
 * Builds the sidebar section that gives the selected element a link or other interaction, and
 * keeps it in step with the selection. The constructor makes the type menu and one hidden host
 * widget for each view, registered in m_views. A fill turns the selection's "interaction" map into
 * m_fill, shows the hosts that apply and loads their controls. Edits travel the other way: menus,
 * checks and buttons make an editor call and pass it to send, while the shop and custom sub-panels
 * emit finished scripts through sendScript. Two bus notifications refresh the page menu and the
 * lightbox preview between fills.
 */
#include "inspector/panels/ui/textinteractionpanel.h"

#include "inspector/panels/mediavalues.h"

#include "assets/assethooks.h"
#include "assets/ui/imagewell.h"
#include "canvas/notificationbus.h"
#include "controls/ui/appstyle.h"
#include "inspector/editorcall.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/presetmenus.h"
#include "inspector/sidebarlabels.h"
#include "inspector/sidebarmodel.h"
#include "inspector/ui/sidebarpagemenu.h"
#include "inspector/ui/sidebarpreviewview.h"
#include "interactions/panels/ui/interactionpanelwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zunds {

namespace {

using V = InteractionView;

// Looks the outlet up in the interactionFields() table, which supplies the attribute the field
// edits. The name must match the table exactly: an outlet not listed there still gets a line edit,
// so callers never hold a null pointer, but one without an attribute or object name. The panel
// makes no signal connections of its own for these fields.
QLineEdit *fieldFor(const char *outlet, QWidget *parent)
{
    for (const InteractionField &field : interactionFields())
        if (qstrcmp(field.outlet, outlet) == 0)
            return plainSidebarField(QString::fromLatin1(field.outlet), QString::fromLatin1(field.attribute), parent);
    return new QLineEdit(parent);
}

// Replaces the whole menu, so the earlier choice is lost and callers set the current row again
// afterwards. With `translate` false the titles are shown as they come, which suits file names and
// ids that must not pass through the label table.
void fillMenu(QComboBox *box, const QList<InteractionMenuItem> &items, bool translate)
{
    const QSignalBlocker blocker(box);
    box->clear();
    for (const InteractionMenuItem &item : items)
        box->addItem(translate ? inspectorText(item.title) : item.title, item.value);
}

// Shows the item carrying `value`, or none when no item does.
void selectValue(QComboBox *box, const QString &value)
{
    // The menus of this panel send on activated, which Qt emits for the user's choices only. The
    // blocker also keeps currentIndexChanged quiet while a fill sets the box.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(box->findData(value));
}

} // namespace

TextInteractionPanel::TextInteractionPanel(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("interactionsPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(4);
    auto *top = new QFormLayout;
    m_type = presetComboBox(QStringLiteral("interactionTypeBtn"), this);
    // The tag is taken from the preset item, not from the row, because rows can be added and
    // removed during a fill. Tag 99 is the "Mixed" entry: it only describes the selection, so
    // picking it sends nothing, and neither does a negative index.
    connect(m_type, &QComboBox::activated, this, [this] {
        const PresetMenu *menu = presetMenu(QStringLiteral("interactionTypeBtn"));
        const int index = chosenPresetIndex(m_type);
        if (menu && index >= 0 && menu->items.at(index).tag != 99)
            send(interactionTypeCall(menu->items.at(index).tag));
    });
    top->addRow(inspectorText(QStringLiteral("Type")), m_type);
    layout->addLayout(top);

    // The order of these calls is the order on screen, since each one appends its hosts to the
    // same layout. The stretch comes last and takes up the spare height, so the visible view stays
    // at the top.
    buildLinkViews(layout);
    buildLightboxView(layout);
    buildActionViews(layout);
    buildLinkChecks(layout);
    layout->addStretch(1);
}

// Makes a registered host through addView, places it at the end of the layout and returns an empty
// form for its rows. The host starts hidden and only fill shows it, so rows can be added without
// any visibility handling here.
QFormLayout *TextInteractionPanel::formView(QVBoxLayout *layout, InteractionView view, const char *name)
{
    QWidget *host = addView(view, name);
    layout->addWidget(host);
    auto *form = new QFormLayout(host);
    form->setContentsMargins(0, 0, 0, 0);
    return form;
}

// Page, URL and scroll-to: where a link goes.
void TextInteractionPanel::buildLinkViews(QVBoxLayout *layout)
{
    QFormLayout *page = formView(layout, V::Page, "interactionPageView");
    m_page = new QComboBox(this);
    m_page->setObjectName(QStringLiteral("interactionPagePopBtn"));
    // The placeholder appears when no row is current, which is what selectValue leaves behind when
    // the stored page is not in the menu.
    m_page->setPlaceholderText(inspectorText(QStringLiteral("Choose a Page")));
    connect(m_page, &QComboBox::activated, this, [this] { send(interactionPageCall(m_page->currentData().toString())); });
    page->addRow(inspectorText(QStringLiteral("Page")), m_page);
    // The page list can be rebuilt on this notification without a new selection. Passing `this`
    // ties the observer to the panel, and the body of the notification is ignored.
    NotificationBus::instance().addObserver(QStringLiteral("populateInteractionPageMenu"), this,
                                            [this](const QVariant &) { populatePageMenu(); });

    QFormLayout *url = formView(layout, V::URL, "interactionURLView");
    m_url = fieldFor("interactionURLField", this);
    url->addRow(inspectorText(QStringLiteral("URL")), m_url);

    QFormLayout *scroll = formView(layout, V::ScrollTo, "interactionScrollToView");
    m_scrollTo = new QComboBox(this);
    m_scrollTo->setObjectName(QStringLiteral("interactionScrollToPopBtn"));
    connect(m_scrollTo, &QComboBox::activated, this,
            [this] { send(interactionScrollTargetCall(m_scrollTo->currentData().toString())); });
    m_speed = fieldFor("interactionScrollToSpeedField", this);
    scroll->addRow(inspectorText(QStringLiteral("Target")), m_scrollTo);
    scroll->addRow(inspectorText(QStringLiteral("Speed")), m_speed);
}

// The lightbox: its kind, the video or alternative image, gallery, caption
// and frame.
void TextInteractionPanel::buildLightboxView(QVBoxLayout *layout)
{
    QFormLayout *lightbox = formView(layout, V::LightBox, "interactionLightBoxView");
    m_lightboxType = presetComboBox(QStringLiteral("interactionLightBoxPopBtn"), this);
    connect(m_lightboxType, &QComboBox::activated, this, [this] {
        const PresetMenu *menu = presetMenu(QStringLiteral("interactionLightBoxPopBtn"));
        const int index = chosenPresetIndex(m_lightboxType);
        if (menu && index >= 0)
            send(lightboxTypeCall(menu->items.at(index).tag));
    });
    m_lightboxPath = new QLabel(this);
    m_lightboxPath->setObjectName(QStringLiteral("lightboxPathLabel"));
    m_lightboxPath->setWordWrap(true);
    m_chooseVideo = new QPushButton(inspectorText(QStringLiteral("Choose Video")), this);
    m_chooseVideo->setObjectName(QStringLiteral("interactionLightBoxVideoBtn"));
    connect(m_chooseVideo, &QPushButton::clicked, this, [this] { send(chooseLightboxVideoCall()); });
    m_chooseImage = new QPushButton(inspectorText(QStringLiteral("Choose Image")), this);
    m_chooseImage->setObjectName(QStringLiteral("interactionLightBoxImageBtn"));
    connect(m_chooseImage, &QPushButton::clicked, this, [this] { send(chooseLightboxImageCall()); });
    m_autoplay = new QCheckBox(inspectorText(QStringLiteral("Autoplay")), this);
    m_autoplay->setObjectName(QStringLiteral("interactionLightBoxVidAutoPlayCheck"));
    // Listens to clicked rather than toggled: setChecked in a fill emits only toggled, so showing
    // a stored state is not sent back as an edit. The two link checks below follow the same rule.
    connect(m_autoplay, &QCheckBox::clicked, this, [this](bool on) { send(lightboxAutoplayCall(on)); });
    m_lightboxID = fieldFor("interactionLightBoxIDField", this);
    m_caption = fieldFor("interactionLightBoxCaptionField", this);
    m_lightboxFrame = presetComboBox(QStringLiteral("interactionLightBoxFramePopBtn"), this);
    // Unlike the lightbox kind, which is sent as a tag, the frame is sent as the item's stored
    // value. An item that has none sends an empty string.
    connect(m_lightboxFrame, &QComboBox::activated, this, [this] {
        const PresetMenu *menu = presetMenu(QStringLiteral("interactionLightBoxFramePopBtn"));
        const int index = chosenPresetIndex(m_lightboxFrame);
        if (menu && index >= 0)
            send(lightboxFrameCall(menu->items.at(index).value.value_or(QString())));
    });
    lightbox->addRow(inspectorText(QStringLiteral("Lightbox")), m_lightboxType);
    lightbox->addRow(m_lightboxPath);
    lightbox->addRow(m_chooseVideo, m_autoplay);
    m_lightboxPreviewHolder = new QWidget(this);
    m_lightboxPreviewHolder->setObjectName(QStringLiteral("lightboxVideoPreviewHolder"));
    (new QHBoxLayout(m_lightboxPreviewHolder))->setContentsMargins(0, 0, 0, 0);
    // A video served from the web says so beside its preview.
    m_lightboxCloud = new QLabel(m_lightboxPreviewHolder);
    setAppIconLabel(m_lightboxCloud, QStringLiteral("cloud"), inspectorText(QStringLiteral("Web video")));
    m_lightboxCloud->setObjectName(QStringLiteral("lightBoxVidCloudIcon"));
    m_lightboxCloud->setAlignment(Qt::AlignTop);
    m_lightboxCloud->hide();
    // The cloud icon is the holder's only widget until showLightboxVideo inserts the preview in
    // front of it at position 0.
    m_lightboxPreviewHolder->layout()->addWidget(m_lightboxCloud);
    lightbox->addRow(m_lightboxPreviewHolder);
    NotificationBus::instance().addObserver(QStringLiteral("updateLightBoxPreview"), this,
                                            [this](const QVariant &body) { lightBoxPreviewChanged(body.toString()); });
    // The alternative image's well: a click asks for an image, a drop sets it.
    m_lightboxImage = new appImageWell(this);
    m_lightboxImage->setObjectName(QStringLiteral("lightboxAltImgView"));
    // This name must stay equal to the one compared in the replaced post handler below. If they
    // differed, a click on the well would go to the earlier handler and no longer ask for an
    // image.
    m_lightboxImage->notifactionToCall = QStringLiteral("setLightboxAltImg");
    m_lightboxImage->clearFunctionName = QStringLiteral("no-close-btn");
    m_lightboxImage->setFixedSize(96, 61);
    m_lightboxImage->awakeFromNib();
    {
        // The existing handler is copied before it is replaced, so the new one can pass on every
        // other notification. Capturing it by value keeps it callable after this block ends.
        auto forward = m_lightboxImage->host().post;
        m_lightboxImage->host().post = [this, forward](const QString &name, const QVariant &object) {
            if (name == QLatin1String("setLightboxAltImg"))
                send(chooseLightboxImageCall());
            else if (forward)
                forward(name, object);
        };
    }
    m_lightboxImageLoader = new WellImageLoader(this);
    lightbox->addRow(m_lightboxImage, m_chooseImage);
    lightbox->addRow(inspectorText(QStringLiteral("Gallery")), m_lightboxID);
    lightbox->addRow(inspectorText(QStringLiteral("Caption")), m_caption);
    lightbox->addRow(inspectorText(QStringLiteral("Frame")), m_lightboxFrame);
}

// The kinds that act on other elements, files, modals, classes, the phone,
// mail and the shop.
void TextInteractionPanel::buildActionViews(QVBoxLayout *layout)
{
    QFormLayout *visibility = formView(layout, V::Visibility, "interactionVisibilityView");
    m_visibilityID = fieldFor("interactionVisibilityField", this);
    visibility->addRow(inspectorText(QStringLiteral("Target ID's")), m_visibilityID);

    QFormLayout *download = formView(layout, V::Download, "interactionDownloadView");
    m_download = new QComboBox(this);
    m_download->setObjectName(QStringLiteral("interactionDownloadFilePopBtn"));
    connect(m_download, &QComboBox::activated, this,
            [this] { send(interactionDownloadCall(m_download->currentData().toString())); });
    download->addRow(inspectorText(QStringLiteral("File")), m_download);
    m_noDownload = new QLabel(inspectorText(QStringLiteral("Add a .pdf or .zip file to the assets to offer it here.")), this);
    m_noDownload->setObjectName(QStringLiteral("interactionNoDownloadBtn"));
    m_noDownload->setWordWrap(true);
    download->addRow(m_noDownload);

    QFormLayout *modal = formView(layout, V::ModalSelect, "interactionModalSelectView");
    m_modal = new QComboBox(this);
    m_modal->setObjectName(QStringLiteral("interactionModalPopBtn"));
    connect(m_modal, &QComboBox::activated, this, [this] { send(interactionModalCall(m_modal->currentData().toString())); });
    modal->addRow(inspectorText(QStringLiteral("Modal ID")), m_modal);

    QFormLayout *wordpress = formView(layout, V::WordpressLink, "interactionWordpressLinkSelectView");
    m_wordpress = presetComboBox(QStringLiteral("interactionWordpressLinkSelectPopBtn"), this);
    connect(m_wordpress, &QComboBox::activated, this, [this] {
        const PresetMenu *menu = presetMenu(QStringLiteral("interactionWordpressLinkSelectPopBtn"));
        const int index = chosenPresetIndex(m_wordpress);
        if (menu && index >= 0)
            send(interactionWordpressCall(menu->items.at(index).type));
    });
    wordpress->addRow(inspectorText(QStringLiteral("Link")), m_wordpress);

    QFormLayout *toggle = formView(layout, V::ToggleClass, "interactionToggleClassView");
    m_toggleID = fieldFor("interactionToggleClassTargetField", this);
    m_toggleClass = fieldFor("interactionToggleClassField", this);
    toggle->addRow(inspectorText(QStringLiteral("Target ID's")), m_toggleID);
    toggle->addRow(inspectorText(QStringLiteral("Class")), m_toggleClass);

    QFormLayout *telephone = formView(layout, V::Telephone, "interactionTelephoneLinkView");
    m_number = fieldFor("interactionTelephoneNumberField", this);
    telephone->addRow(inspectorText(QStringLiteral("Number")), m_number);

    QFormLayout *mail = formView(layout, V::MailTo, "interactionMailToView");
    m_email = fieldFor("interactionEmailField", this);
    mail->addRow(inspectorText(QStringLiteral("Email")), m_email);

    QFormLayout *ecommerce = formView(layout, V::Ecommerce, "interactionEcommerceView");
    m_ecommerce = new eCommerceInteractionVC(this);
    // The sub-panel builds complete scripts itself, so its signal is joined straight to the
    // panel's own signal and does not go through send.
    connect(m_ecommerce, &eCommerceInteractionVC::sendScript, this, &InspectorPanel::sendScript);
    ecommerce->addRow(m_ecommerce);
    // The custom interaction link: the trigger lists, without inline mode.
    m_customInteractions = new customInteractionsVC(false, this);
    connect(m_customInteractions, &customInteractionsVC::sendScript, this, &InspectorPanel::sendScript);
    formView(layout, V::Custom, "interactionCustomView")->addRow(m_customInteractions);
}

// New tab and no follow, below every view.
void TextInteractionPanel::buildLinkChecks(QVBoxLayout *layout)
{
    m_target = new QCheckBox(inspectorText(QStringLiteral("Open in new tab")), this);
    m_target->setObjectName(QStringLiteral("interactionTargetCheck"));
    connect(m_target, &QCheckBox::clicked, this, [this](bool on) { send(interactionTargetCall(on)); });
    m_noFollow = new QCheckBox(inspectorText(QStringLiteral("No follow")), this);
    m_noFollow->setObjectName(QStringLiteral("interactionNoFollowCheck"));
    connect(m_noFollow, &QCheckBox::clicked, this, [this](bool on) { send(interactionNoFollowCall(on)); });
    layout->addWidget(m_target);
    layout->addWidget(m_noFollow);
}

// Registers the host under its view, the key by which fill decides what to show. Each view may be
// added only once: a second insert would replace the first host in m_views, and that first host
// would then stay hidden for good.
QWidget *TextInteractionPanel::addView(InteractionView view, const char *name)
{
    auto *host = new QWidget(this);
    host->setObjectName(QString::fromLatin1(name));
    host->hide();
    m_views.insert(view, host);
    return host;
}

void TextInteractionPanel::registerFills(SidebarModel &model)
{
    registerInteractionFills(model);
}

void TextInteractionPanel::populatePageMenu()
{
    // The namespace has to be spelled out, because the member of the same name hides the free
    // function here.
    zunds::populatePageMenu(m_page, true);
}

// Hides rows in the pop-up list only. The items stay in the box, so an element that already has a
// hidden type can still show it as current. Each row is set either way, which brings back rows
// whose tag has left the set. The item data is an index into the preset items, so the lookup does
// not depend on the row number.
void TextInteractionPanel::showHiddenTags(const QSet<int> &hidden)
{
    auto *view = qobject_cast<QListView *>(m_type->view());
    const PresetMenu *menu = presetMenu(QStringLiteral("interactionTypeBtn"));
    if (!view || !menu)
        return;
    for (int row = 0; row < m_type->count(); ++row) {
        const int tag = menu->items.value(m_type->itemData(row).toInt()).tag;
        view->setRowHidden(row, hidden.contains(tag));
    }
}

// The project's .pdf and .zip files (suffix compared case-sensitively); the
// chosen file stays chosen while it is still there.
void TextInteractionPanel::populateDownloadDropdownMenu()
{
    // Row 0 is the "No Download" entry and counts as no choice, so only a later row is remembered.
    // It is remembered by its text, because the rows may shift when files are added or removed.
    const QString chosen = m_download->currentIndex() > 0 ? m_download->currentText() : QString();
    QList<InteractionMenuItem> files;
    for (const FileMenuItem &item :
         fileMenuItems(assetHooks().projectAssetPaths(), kDownloadSuffixes, QStringLiteral("No Download"),
                       [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); }))
        files << InteractionMenuItem{files.isEmpty() ? inspectorText(item.title) : item.title, item.value};
    // fillMenu has a blocker of its own, but that one ends when it returns. This outer one lasts
    // until the row has been restored, and the inner one puts back the blocked state it found.
    const QSignalBlocker blocker(m_download);
    fillMenu(m_download, files, false);
    // A file that has gone gives -1 from findText, and the maximum turns that into row 0. For
    // example, with "a.pdf" chosen and then removed from the project, the menu falls back to "No
    // Download".
    m_download->setCurrentIndex(std::max(0, chosen.isEmpty() ? 0 : m_download->findText(chosen)));
    // The notice shows only while the project has no file to offer.
    m_noDownload->setVisible(m_download->count() <= 1);
}

// Works from the outside in: first the state of the section and which views show, then the type
// menu, then the controls. Menus that have to be rebuilt are handled only when their view is in
// m_fill.views, while plain fields are set whether their view shows or not.
void TextInteractionPanel::fill(const QVariantMap &selection)
{
    const InteractionSectionState &state = interactionSectionState();
    const QVariantMap interaction = selection.value(QStringLiteral("interaction")).toMap();
    // Kept as a member because lightBoxPreviewChanged needs the lightbox type long after this fill
    // has returned.
    m_fill = interactionFill(interaction, state.expanded);
    markSectionValues(this, m_fill.hasValues);
    // Each view is shown or hidden once: hiding the view that holds the
    // keyboard would hand it to the next field of the sidebar.
    const bool detailed = !m_fill.mixed && !m_fill.none && state.expanded;
    // A mixed selection, an element without an interaction and a collapsed section all make
    // `detailed` false, which hides every view and both checks.
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        it.value()->setVisible(detailed && m_fill.views.contains(it.key()));
    m_target->setVisible(detailed && m_fill.checksShown);
    m_noFollow->setVisible(detailed && m_fill.checksShown);

    // "Mixed" is an item of its own, shown only for a mixed selection.
    const PresetMenu *menu = presetMenu(QStringLiteral("interactionTypeBtn"));
    // The search before adding prevents a second "Mixed" row when two mixed selections follow each
    // other. Its data is the preset index for tag 99, the same kind of value the other rows carry,
    // so the type handler can recognise it.
    if (menu && m_fill.mixed && m_type->findData(presetIndexForTag(*menu, 99)) < 0)
        m_type->addItem(inspectorText(QStringLiteral("Mixed")), presetIndexForTag(*menu, 99));
    if (menu && !m_fill.mixed) {
        const int mixed = m_type->findData(presetIndexForTag(*menu, 99));
        if (mixed >= 0)
            m_type->removeItem(mixed);
    }
    // Comes after the "Mixed" row has been added or removed, so that the loop runs over the final
    // set of rows.
    showHiddenTags(state.hiddenTags);
    // A negative type tag means there is no type to show, and the menu keeps its current row.
    if (menu && m_fill.typeTag >= 0)
        showPresetIndex(m_type, presetIndexForTag(*menu, m_fill.typeTag));
    // Hidden controls keep the values of an earlier fill. They are set again before they next
    // show, because every detailed fill passes this point.
    if (!detailed)
        return;
    {
        const QSignalBlocker a(m_target), b(m_noFollow), c(m_autoplay);
        m_target->setChecked(m_fill.targetChecked);
        m_noFollow->setChecked(m_fill.noFollowChecked);
        m_autoplay->setChecked(m_fill.lightboxAutoplay);
    }
    if (m_fill.views.contains(V::Page)) {
        zunds::populatePageMenu(m_page, true);
        // A link without a stored page names none.
        selectValue(m_page, m_fill.pageID);
    }
    showFieldText(m_url, m_fill.url);
    if (m_fill.views.contains(V::ScrollTo)) {
        fillMenu(m_scrollTo, m_fill.scrollItems, true);
        // The blocker inside fillMenu is gone by now, so the row needs one of its own.
        const QSignalBlocker blocker(m_scrollTo);
        m_scrollTo->setCurrentIndex(m_fill.scrollIndex);
    }
    showFieldText(m_speed, m_fill.speed);
    if (m_fill.views.contains(V::LightBox)) {
        const PresetMenu *types = presetMenu(QStringLiteral("interactionLightBoxPopBtn"));
        if (types)
            showPresetIndex(m_lightboxType, presetIndexForTag(*types, m_fill.lightboxType));
        showPresetIndex(m_lightboxFrame, m_fill.lightboxFrameTag);
        // Type 1 shows neither a path nor a chooser, type 2 shows the image well with its button,
        // and type 3 shows the video button, autoplay and the preview.
        m_lightboxPath->setVisible(m_fill.lightboxType != 1);
        m_lightboxPath->setText(m_fill.lightboxPath.isEmpty() ? inspectorText(QStringLiteral("No file chosen"))
                                                              : QFileInfo(m_fill.lightboxPath).fileName());
        m_chooseVideo->setVisible(m_fill.lightboxType == 3);
        m_chooseImage->setVisible(m_fill.lightboxType == 2);
        m_lightboxImage->setVisible(m_fill.lightboxType == 2);
        if (m_fill.lightboxType == 2)
            showLightboxImage(m_fill.lightboxPath);
        m_autoplay->setVisible(m_fill.lightboxType == 3);
        m_lightboxPreviewHolder->setVisible(m_fill.lightboxType == 3);
        if (m_fill.lightboxType == 3)
            showLightboxVideo(m_fill.lightboxPath);
        showFieldText(m_lightboxID, m_fill.lightboxID);
        showFieldText(m_caption, m_fill.lightboxCaption);
    }
    // One stored target id serves both the visibility and the toggle class view, so it goes into
    // both fields.
    showFieldText(m_visibilityID, m_fill.targetID);
    showFieldText(m_toggleID, m_fill.targetID);
    showFieldText(m_toggleClass, m_fill.toggleClass);
    showFieldText(m_number, m_fill.number);
    showFieldText(m_email, m_fill.email);
    if (m_fill.views.contains(V::Download)) {
        populateDownloadDropdownMenu();
        // The stored title replaces the row that populateDownloadDropdownMenu kept, since that row
        // may belong to the element selected before. "No Download" is stored untranslated but
        // shown translated, so it is translated before the search. A title that is not in the menu
        // gives -1 and ends at row 0.
        const int index = m_download->findText(m_fill.downloadTitle == QLatin1String("No Download")
                                                   ? inspectorText(QStringLiteral("No Download"))
                                                   : m_fill.downloadTitle);
        const QSignalBlocker blocker(m_download);
        m_download->setCurrentIndex(std::max(0, index));
    }
    if (m_fill.views.contains(V::ModalSelect)) {
        fillMenu(m_modal, m_fill.modalItems, false);
        // Only the first entry is a fixed label and is translated; the others keep their titles as
        // given. value(0) yields an empty item for an empty list, where at(0) would be out of
        // range.
        m_modal->setItemText(0, inspectorText(m_fill.modalItems.value(0).title));
        // With a negative index the box stays on its first row, which Qt makes current when an
        // empty box without a placeholder gets items.
        if (m_fill.modalIndex >= 0) {
            const QSignalBlocker blocker(m_modal);
            m_modal->setCurrentIndex(m_fill.modalIndex);
        }
    }
    if (m_fill.views.contains(V::WordpressLink))
        showPresetIndex(m_wordpress, m_fill.wordpressIndex);
    if (m_fill.views.contains(V::Ecommerce))
        m_ecommerce->populateOptionValues(m_fill.interaction);
    if (m_fill.views.contains(V::Custom))
        m_customInteractions->populateOptionValues(m_fill.interaction);
}

// The lightbox video plays in the sidebar's lightbox preview, placed in this
// section on first use; only the project's own video files are served to it.
void TextInteractionPanel::showLightboxVideo(const QString &path)
{
    // Searches each ancestor in turn, from the nearest outwards, until one contains the preview.
    // The panel must therefore already sit inside the sidebar. If nothing is found the method
    // returns without effect and the next call searches again.
    if (!m_lightboxPreview) {
        for (QWidget *up = parentWidget(); up && !m_lightboxPreview; up = up->parentWidget())
            m_lightboxPreview = up->findChild<SidebarPreviewView *>(QStringLiteral("interactionLightBoxVidWebView"));
        if (!m_lightboxPreview)
            return;
        m_lightboxPreview->setParent(m_lightboxPreviewHolder);
        m_lightboxPreview->setFixedSize(220, 124);
        static_cast<QHBoxLayout *>(m_lightboxPreviewHolder->layout())->insertWidget(0, m_lightboxPreview);
        // Needed because setParent hides a widget, even one that was visible before.
        m_lightboxPreview->show();
    }
    m_lightboxCloud->setVisible(path.contains(QLatin1String("http")));
    const MediaEnvironment &env = mediaEnvironment();
    // The address stays empty when there is no path or no previewURL function is set. The script
    // then carries 0 and an empty text; otherwise it carries 1 and the address.
    const QString address = env.previewURL && !path.isEmpty() ? env.previewURL(path) : QString();
    const EditorCall call = EditorCall(QStringLiteral("setVideoPreview")).integer(address.isEmpty() ? 0 : 1).text(address);
    if (call.isValid())
        m_lightboxPreview->executeJS(call.script());
}

// Takes a preview notification between fills. A body that assetPreviewUpdate cannot read changes
// nothing. Kind 1 is a video and plays only while the lightbox type is 3; kind 0 is an image and
// goes to the well whatever the type. The path label is updated in both cases.
void TextInteractionPanel::lightBoxPreviewChanged(const QString &body)
{
    const auto update = assetPreviewUpdate(body);
    if (!update)
        return;
    m_fill.lightboxPath = update->path;
    m_lightboxPath->setText(update->path.isEmpty() ? inspectorText(QStringLiteral("No file chosen"))
                                                   : QFileInfo(update->path).fileName());
    if (update->kind == 1 && m_fill.lightboxType == 3)
        showLightboxVideo(update->path);
    else if (update->kind == 0)
        showLightboxImage(update->path);
}

// The path goes through tempPath when the environment provides it; an empty path skips that and is
// handed on as it is. The well and the loader get the same resolved path, so currentImagePath
// matches the picture shown. No size callback is given, as this section has no label for the pixel
// size.
void TextInteractionPanel::showLightboxImage(const QString &path)
{
    const MediaEnvironment &env = mediaEnvironment();
    const QString resolved = env.tempPath && !path.isEmpty() ? env.tempPath(path) : path;
    m_lightboxImage->currentImagePath = resolved;
    m_lightboxImageLoader->show(m_lightboxImage, resolved, {});
}

} // namespace zunds
