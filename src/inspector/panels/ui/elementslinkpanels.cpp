#include "inspector/panels/ui/elementslinkpanels.h"

#include "assets/assethooks.h"
#include "assets/assetnames.h"
#include "assets/ui/imagewell.h"
#include "canvas/notificationbus.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "fonts/fonthooks.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/panels/mediavalues.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarlabels.h"
#include "model/text/valuechecks.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zunds {

namespace {

// "undefined" and the like show as empty.
QString shownText(const QVariantMap &map, const char *key)
{
    return checkForEmptyObjValues(selectionText(map, key));
}

// A plain text field edits the element's attribute as the user types.
void bindAttributeField(ElementsPanel *panel, QLineEdit *edit, const QString &attribute,
                        const std::function<void(const EditorCall &)> &send)
{
    QObject::connect(edit, &QLineEdit::textEdited, panel, [edit, attribute, send] {
        send(EditorCall(QStringLiteral("sidebarFieldDataChanged")).attribute(attribute).text(edit->text()));
    });
}

} // namespace

// --- buttons ---

ButtonPanel::ButtonPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("btnObjView"));
    m_label = field();
    m_label->setObjectName(QStringLiteral("btnLabelField"));
    // The text is edited on the canvas; the field shows it.
    m_label->setReadOnly(true);
    row(QStringLiteral("Label"), m_label);
    m_style = presetPopup(QStringLiteral("btnStyleBtn"));
    m_style->setObjectName(QStringLiteral("btnStyleBtn"));
    row(QStringLiteral("Style"), m_style);
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        const PresetMenu *menu = presetMenu(QStringLiteral("btnStyleBtn"));
        if (menu && index >= 0 && index < menu->items.size())
            send(EditorCall(QStringLiteral("SCBS")).text(menu->items.at(index).value.value_or(QString())));
    });
    m_shape = segments({QStringLiteral("Rounded"), QStringLiteral("Round"), QStringLiteral("Square")},
                       {QStringLiteral("none"), QStringLiteral("btn-rd"), QStringLiteral("btn-sq")});
    m_shape->setObjectName(QStringLiteral("btnShapeSeg"));
    row(QStringLiteral("Corners"), m_shape);
    connect(m_shape, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("SBCS")).text(selectedClass(m_shape))); });
    m_icon = check(QStringLiteral("Icon"));
    m_icon->setObjectName(QStringLiteral("btnIconCheck"));
    m_iconAlign = segments({QStringLiteral("Left"), QStringLiteral("Right")},
                           {QStringLiteral("btn-icon-left"), QStringLiteral("btn-icon-right")});
    m_iconAlign->setObjectName(QStringLiteral("btnIconAlignSeg"));
    row(QString(), m_icon);
    row(QStringLiteral("Icon Side"), m_iconAlign);
    connect(m_icon, &QCheckBox::clicked, this, [this](bool on) {
        m_iconAlign->setEnabled(on);
        send(EditorCall(QStringLiteral("setElementIcon")).integer(on ? 1 : 0));
    });
    connect(m_iconAlign, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("setElementIconAlignment")).text(selectedClass(m_iconAlign))); });
}

void ButtonPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    if (!m_label->hasFocus())
        m_label->setText(shownText(additional, "text"));
    const PresetMenu *menu = presetMenu(QStringLiteral("btnStyleBtn"));
    m_style->setCurrentIndex(menu ? presetIndexForValue(*menu, selectionText(additional, "style")) : -1);
    m_shape->selectSegmentWithTag(btnShapeIndex(selectionText(additional, "shape")));
    m_icon->setChecked(selectionFlag(additional.value(QStringLiteral("icon"))));
    m_iconAlign->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("icon-align"))));
    m_iconAlign->setEnabled(m_icon->isChecked());
}

// --- the share button ---

SharePanel::SharePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("tweetObjView"));
    m_url = field(QStringLiteral("Address"));
    m_message = field(QStringLiteral("Message"));
    m_via = field(QStringLiteral("Via"));
    row(QStringLiteral("Share"), m_url);
    row(QStringLiteral("Message"), m_message);
    row(QStringLiteral("Via"), m_via);
    auto sender = [this](const EditorCall &call) { send(call); };
    bindAttributeField(this, m_url, QStringLiteral("data-share"), sender);
    bindAttributeField(this, m_message, QStringLiteral("data-message"), sender);
    bindAttributeField(this, m_via, QStringLiteral("data-via"), sender);
}

void SharePanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    m_url->setText(shownText(additional, "share"));
    m_message->setText(shownText(additional, "message"));
    m_via->setText(shownText(additional, "via"));
}

// --- links and logos ---

LinkLogoPanel::LinkLogoPanel(QWidget *parent) : ElementsPanel(parent)
{
    m_linkLabel = field();
    m_linkLabel->setObjectName(QStringLiteral("linkLabelField"));
    m_linkLabel->setReadOnly(true);
    row(QStringLiteral("Label"), m_linkLabel);
    m_linkIcon = check(QStringLiteral("Icon"));
    m_linkIcon->setObjectName(QStringLiteral("linkIconCheck"));
    m_linkIconAlign = segments({QStringLiteral("Left"), QStringLiteral("Right")},
                               {QStringLiteral("btn-icon-left"), QStringLiteral("btn-icon-right")});
    m_linkIconAlign->setObjectName(QStringLiteral("linkIconAlignSeg"));
    row(QString(), m_linkIcon);
    row(QStringLiteral("Icon Side"), m_linkIconAlign);
    connect(m_linkIcon, &QCheckBox::clicked, this, [this](bool on) {
        m_linkIconAlign->setEnabled(on);
        send(EditorCall(QStringLiteral("setElementIcon")).integer(on ? 1 : 0));
    });
    connect(m_linkIconAlign, &appSegmentedControl::activated, this, [this] {
        send(EditorCall(QStringLiteral("setElementIconAlignment")).text(selectedClass(m_linkIconAlign)));
    });

    m_logoType = segments({QStringLiteral("Text"), QStringLiteral("Image"), QStringLiteral("Both")});
    m_logoType->setObjectName(QStringLiteral("logoTypeSeg"));
    for (int i = 0; i < 3; ++i)
        m_logoType->setTag(i, i + 1);
    row(QStringLiteral("Logo"), m_logoType);
    // The logo picture's well: a click asks for a picture, a drop sets it.
    m_logoThumb = new appImageWell(this);
    m_logoThumb->setObjectName(QStringLiteral("logoThumbView"));
    m_logoThumb->notifactionToCall = QStringLiteral("selectLogoImage");
    m_logoThumb->clearFunctionName = QStringLiteral("no-close-btn");
    m_logoThumb->setFixedSize(96, 61);
    m_logoThumb->awakeFromNib();
    {
        auto forward = m_logoThumb->host().post;
        m_logoThumb->host().post = [this, forward](const QString &name, const QVariant &object) {
            if (name == QLatin1String("selectLogoImage"))
                send(EditorCall(QStringLiteral("chooseLogoImage")));
            else if (forward)
                forward(name, object);
        };
    }
    m_logoLoader = new WellImageLoader(this);
    row(QString(), m_logoThumb);
    // A picture placed on the canvas shows at once.
    NotificationBus::instance().addObserver(QStringLiteral("updateLogoImgThumb"), this, [this](const QVariant &path) {
        if (m_kind == 2 || m_kind == 3)
            showLogoImage(path.toString());
    });
    connect(m_logoType, &appSegmentedControl::activated, this, [this] {
        const ElementsEnvironment &env = elementsEnvironment();
        send(logoTypeCall(m_logoType->selectedTag(), env.projectLogo ? env.projectLogo() : QString()));
    });
    m_logoTitle = field();
    m_logoTitle->setObjectName(QStringLiteral("logoTitleField"));
    m_logoTitle->setReadOnly(true);
    row(QStringLiteral("Title"), m_logoTitle);
    m_logoAlt = field();
    m_logoAlt->setObjectName(QStringLiteral("logoAltField"));
    m_logoAlt->setReadOnly(true);
    row(QStringLiteral("Alt Text"), m_logoAlt);
    m_logoHeight = field();
    m_logoHeight->setReadOnly(true);
    m_logoHeight->setObjectName(QStringLiteral("logoHeightField"));
    row(QStringLiteral("Height"), m_logoHeight);
    m_logoWidth = field();
    m_logoWidth->setReadOnly(true);
    m_logoWidth->setObjectName(QStringLiteral("logoWidthField"));
    row(QStringLiteral("Width"), m_logoWidth);
    m_logoFont = new QLabel(this);
    m_logoFont->setObjectName(QStringLiteral("logoTypeFaceBtn"));
    row(QStringLiteral("Font"), m_logoFont);
    m_logoSize = new QLabel(this);
    m_logoSize->setObjectName(QStringLiteral("logoTextSize"));
    row(QStringLiteral("Size"), m_logoSize);
    m_logoLineHeight = new QLabel(this);
    m_logoLineHeight->setObjectName(QStringLiteral("logoTextHeight"));
    row(QStringLiteral("Line Height"), m_logoLineHeight);
    auto *clear = new QPushButton(inspectorText(QStringLiteral("Clear Text Style")), this);
    clear->setObjectName(QStringLiteral("clearLogoTextStyleBtn"));
    m_clearLogoStyle = row(QString(), clear);
    connect(clear, &QPushButton::clicked, this, [this] { send(EditorCall(QStringLiteral("CLTIS"))); });
}

void LinkLogoPanel::showRows(const QList<QWidget *> &rows, bool visible)
{
    for (QWidget *w : rows)
        showRow(w, visible);
}

void LinkLogoPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    m_kind = selectionInteger(additional.value(QStringLiteral("type")));
    const LinkPanelState state = linkPanelState(m_kind);
    if (state.panel == LinkPanel::None)
        return;
    const bool link = state.panel == LinkPanel::Link;
    showRows({m_linkLabel, m_linkIcon, m_linkIconAlign}, link);
    showRows({m_logoType}, !link);
    showRows({m_logoTitle, m_logoFont, m_logoSize, m_logoLineHeight, m_clearLogoStyle}, !link && state.textShown);
    showRows({m_logoAlt, m_logoHeight, m_logoWidth, m_logoThumb}, !link && state.pictureShown);
    if (link) {
        if (!m_linkLabel->hasFocus())
            m_linkLabel->setText(shownText(additional, "label"));
        m_linkIcon->setChecked(selectionFlag(additional.value(QStringLiteral("icon"))));
        m_linkIconAlign->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("icon-align"))));
        m_linkIconAlign->setEnabled(m_linkIcon->isChecked());
        return;
    }
    m_logoType->selectSegmentWithTag(m_kind);
    if (state.pictureShown)
        showLogoImage(selectionText(additional, "image"));
    if (!m_logoTitle->hasFocus())
        m_logoTitle->setText(shownText(additional, "label"));
    m_logoAlt->setText(shownText(additional, "logoAlt"));
    m_logoHeight->setText(selectionText(additional, "logoHeight"));
    m_logoWidth->setText(selectionText(additional, "logoWidth"));
    const ElementsEnvironment &env = elementsEnvironment();
    const LogoMeasures measures =
        logoTextMeasures(env.records(), selectionText(selection.value(QStringLiteral("styleAutoClass"))),
                         env.breakpoint(), selectionText(additional, "textSize"), selectionText(additional, "textHeight"));
    const QString family = selectionText(additional, "typeface");
    m_logoFont->setText(family.isEmpty() ? inspectorText(QStringLiteral("Default"))
                                         : fontHooks().getFontWithWeightName(family, selectionText(additional, "textWeight")));
    m_logoSize->setText(measures.size);
    m_logoLineHeight->setText(measures.height);
    showRow(m_clearLogoStyle, state.textShown && selectionFlag(additional.value(QStringLiteral("showClear"))));
}

void LinkLogoPanel::showLogoImage(const QString &path)
{
    const MediaEnvironment &env = mediaEnvironment();
    const QString image = checkImagePath(path, mediaProjectValues().resourceRoot);
    const QString resolved = env.tempPath && !image.isEmpty() ? env.tempPath(image) : image;
    m_logoThumb->currentImagePath = resolved;
    m_logoLoader->show(m_logoThumb, resolved, {});
    assetHooks().selectActiveObjAsset(assetPathToHighlight(path, resolved));
}

// --- the code page's link ---

QString &CodeLinkPanel::selectedLinkPage()
{
    static QString page;
    return page;
}

CodeLinkPanel::CodeLinkPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("linkHTMLControlsViewController"));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("typeSelectionBtn"));
    m_mode->addItem(inspectorText(QStringLiteral("Page")), QStringLiteral("page"));
    m_mode->addItem(inspectorText(QStringLiteral("URL")), QStringLiteral("url"));
    row(QStringLiteral("Link"), m_mode);
    m_page = new QComboBox(this);
    m_page->setObjectName(QStringLiteral("pageSelectionBtn"));
    row(QStringLiteral("Page"), m_page);
    m_url = field(QStringLiteral("https://"));
    m_url->setObjectName(QStringLiteral("urlField"));
    row(QStringLiteral("URL"), m_url);
    m_newTab = check(QStringLiteral("Open In New Tab"));
    m_newTab->setObjectName(QStringLiteral("newTabCheck"));
    m_noFollow = check(QStringLiteral("No Follow"));
    m_noFollow->setObjectName(QStringLiteral("noFollowCheck"));
    row(QString(), m_newTab);
    row(QString(), m_noFollow);

    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        const bool page = m_mode->itemData(index).toString() == QLatin1String("page");
        // Choosing the mode already shown does nothing.
        if (page == !m_page->isHidden())
            return;
        const ElementsEnvironment &env = elementsEnvironment();
        selectedLinkPage() = env.homePageID ? env.homePageID() : QString();
        if (page) {
            populatePageMenu();
            setPageMode(true);
            sendAddress(QStringLiteral("zundspageID_") + selectedLinkPage());
        } else {
            m_url->setText(QStringLiteral("#"));
            setPageMode(false);
            sendAddress(QStringLiteral("#"));
        }
    });
    connect(m_page, &QComboBox::activated, this, [this](int index) {
        selectedLinkPage() = m_page->itemData(index).toString();
        sendAddress(QStringLiteral("zundspageID_") + selectedLinkPage());
    });
    connect(m_url, &QLineEdit::textEdited, this, [this] { sendAddress(m_url->text()); });
    connect(m_newTab, &QCheckBox::clicked, this,
            [this] { sendFlag(m_newTab, QStringLiteral("target"), QStringLiteral("_blank")); });
    connect(m_noFollow, &QCheckBox::clicked, this,
            [this] { sendFlag(m_noFollow, QStringLiteral("rel"), QStringLiteral("nofollow")); });
}

void CodeLinkPanel::fill(const QVariantMap &selection)
{
    const QVariantMap data = selection.value(QStringLiteral("link_details")).toMap();
    const QString url = selectionText(data, "url");
    const CodeLinkAddress address = codeLinkAddress(url);
    m_mode->setCurrentIndex(address.page ? 0 : 1);
    if (!m_url->hasFocus())
        m_url->setText(url);
    if (address.page)
        selectedLinkPage() = address.pageID;
    populatePageMenu();
    m_newTab->setChecked(selectionFlag(data.value(QStringLiteral("new_tab"))));
    m_noFollow->setChecked(selectionFlag(data.value(QStringLiteral("no_follow"))));
    setPageMode(address.page);
}

void CodeLinkPanel::populatePageMenu()
{
    QList<PageMenuItem> pages;
    const ElementsEnvironment &env = elementsEnvironment();
    for (const QVariant &entry : env.pages ? env.pages() : QVariantList()) {
        const QVariantMap page = entry.toMap();
        pages << PageMenuItem{page.value(QStringLiteral("name")).toString(), page.value(QStringLiteral("id")).toString()};
    }
    m_page->clear();
    for (const PageMenuItem &item : pageMenuItems(pages))
        m_page->addItem(item.title, item.pageID);
    m_page->setCurrentIndex(m_page->findData(selectedLinkPage()));
}

void CodeLinkPanel::setPageMode(bool page)
{
    showRow(m_page, page);
    showRow(m_url, !page);
    m_page->setHidden(!page);
    m_url->setEnabled(!page);
}

void CodeLinkPanel::sendAddress(const QString &address)
{
    const EditorCall call = EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection"))
                                .json(QJsonArray{linkAttributeObject(QStringLiteral("href"), address)})
                                .flag(false);
    const ElementsEnvironment &env = elementsEnvironment();
    if (call.isValid() && env.executeCodePageJS)
        env.executeCodePageJS(call.script());
}

void CodeLinkPanel::sendFlag(QCheckBox *box, const QString &attribute, const QString &value)
{
    const EditorCall call = EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection"))
                                .json(QJsonArray{linkAttributeObject(attribute, value, !box->isChecked())})
                                .flag(true);
    const ElementsEnvironment &env = elementsEnvironment();
    if (call.isValid() && env.executeCodePageJS)
        env.executeCodePageJS(call.script());
}

} // namespace zunds
