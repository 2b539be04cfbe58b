/*
 * Builds the sidebar panels that edit a button, a share button, a link or logo, and the link of a
 * code page. Each constructor creates its controls once and wires them so that a user's action
 * becomes an EditorCall; fill() then writes the values of the selected element into those same
 * controls. The first three panels hand their calls to send(), while the code page's panel runs
 * the script itself through the environment's executeCodePageJS. Label text, logo pictures and
 * font choices also arrive as notifications, which the observers filter before touching a control.
 * The link and logo panel keeps the kind from its last fill() for that filtering, and the code
 * page's panel shares one selected page id program-wide.
 */
#include "inspector/panels/ui/elementslinkpanels.h"

#include "assets/assethooks.h"
#include "assets/assetnames.h"
#include "assets/ui/imagewell.h"
#include "canvas/notificationbus.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "fonts/fonthooks.h"
#include "fonts/ui/webfontmenu.h"
#include "inspector/editorcall.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/panels/layoutvalues.h"
#include "inspector/panels/mediavalues.h"
#include "inspector/panels/textpanel.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/panels/ui/textrows.h"
#include "inspector/presetmenus.h"
#include "inspector/selection.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarlabels.h"
#include "inspector/ui/sidebarpagemenu.h"
#include "model/text/valuechecks.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsOpacityEffect>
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
    // QLineEdit emits textEdited for typing but not for setText(), so filling the field from a
    // selection sends nothing back. The function is captured by copy because the caller's own is a
    // local that is gone by the time the user types. With the panel as context, the connection
    // ends when the panel is destroyed.
    QObject::connect(edit, &QLineEdit::textEdited, panel, [edit, attribute, send] {
        send(EditorCall(QStringLiteral("sidebarFieldDataChanged")).attribute(attribute).text(edit->text()));
    });
}

} // namespace

// --- buttons ---

ButtonPanel::ButtonPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("btnObjView"));
    // Typing edits the label; text typed on the canvas comes back through
    // "updatedLinkLabel".
    m_label = plainSidebarField(QStringLiteral("btnLabelField"), QStringLiteral("element-label"), this);
    row(QStringLiteral("Label"), m_label);
    m_style = presetPopup(QStringLiteral("btnStyleBtn"));
    m_style->setObjectName(QStringLiteral("btnStyleBtn"));
    row(QStringLiteral("Style"), m_style);
    // QComboBox emits activated only for a user's choice, so setCurrentIndex() in fill() does not
    // send the style again.
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        const PresetMenu *menu = presetMenu(QStringLiteral("btnStyleBtn"));
        // An index outside the preset list sends nothing, while an item that has no value sends an
        // empty string.
        if (menu && index >= 0 && index < menu->items.size())
            send(EditorCall(QStringLiteral("SCBS")).text(menu->items.at(index).value.value_or(QString())));
    });
    // Titles and classes are paired by position, so an entry added to one list needs its partner
    // at the same place in the other.
    m_shape = segments({QStringLiteral("Rounded"), QStringLiteral("Round"), QStringLiteral("Square")},
                       {QStringLiteral("none"), QStringLiteral("btn-rd"), QStringLiteral("btn-sq")});
    m_shape->setObjectName(QStringLiteral("btnShapeSeg"));
    row(QStringLiteral("Corners"), m_shape);
    connect(m_shape, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("SBCS")).text(selectedClass(m_shape))); });
    // Four sizes fit the sidebar as short titles; the tool tips name them.
    m_size = segments({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("XL")},
                      {QStringLiteral("btn-sm"), QStringLiteral("none"), QStringLiteral("btn-lg"),
                       QStringLiteral("btn-xl")});
    const char *sizeTitles[] = {"Small", "Medium", "Large", "Extra Large"};
    // The count of four ties this loop to both sizeTitles and the segments made above; a fifth
    // size has to be added in all three places.
    for (int i = 0; i < 4; ++i)
        m_size->setSegmentToolTip(i, inspectorText(QString::fromLatin1(sizeTitles[i])));
    m_size->setObjectName(QStringLiteral("btnSizeSeg"));
    row(QStringLiteral("Size"), m_size);
    connect(m_size, &appSegmentedControl::activated, this,
            [this] { send(objectSizeCall(selectedClass(m_size))); });
    m_width = widthSegments(QStringLiteral("btnWidthSeg"));
    m_icon = check(QStringLiteral("Icon"));
    m_icon->setObjectName(QStringLiteral("btnIconCheck"));
    m_iconAlign = segments({QStringLiteral("Left"), QStringLiteral("Right")},
                           {QStringLiteral("btn-icon-left"), QStringLiteral("btn-icon-right")});
    m_iconAlign->setObjectName(QStringLiteral("btnIconAlignSeg"));
    row(QString(), m_icon);
    row(QStringLiteral("Icon Side"), m_iconAlign);
    // clicked, unlike toggled, is not emitted by setChecked(), so fill() can set the box without
    // sending a call. The side control follows the box at once instead of waiting for the next
    // fill().
    connect(m_icon, &QCheckBox::clicked, this, [this](bool on) {
        m_iconAlign->setEnabled(on);
        send(EditorCall(QStringLiteral("setElementIcon")).integer(on ? 1 : 0));
    });
    connect(m_iconAlign, &appSegmentedControl::activated, this,
            [this] { send(EditorCall(QStringLiteral("setElementIconAlignment")).text(selectedClass(m_iconAlign))); });
    NotificationBus::instance().addObserver(
        QStringLiteral("updatedLinkLabel"), this, [this](const QVariant &label) {
            // The link panel listens to the same notification, so the type in the map decides
            // which panel takes the text: "Button" here, "Link" there.
            if (label.toMap().value(QStringLiteral("type")).toString() == QLatin1String("Button"))
                showFieldText(m_label, label.toMap().value(QStringLiteral("text")).toString());
        });
}

// Loads the stored values into the controls. The preset lookup and the btn...Index() helpers turn
// stored text into the index or tag that a control selects by, while the icon side is already
// stored as a number.
void ButtonPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    showFieldText(m_label, shownText(additional, "text"));
    const PresetMenu *menu = presetMenu(QStringLiteral("btnStyleBtn"));
    // Without the preset menu the index is -1, which leaves the combo box with nothing selected.
    m_style->setCurrentIndex(menu ? presetIndexForValue(*menu, selectionText(additional, "style")) : -1);
    m_shape->selectSegmentWithTag(btnShapeIndex(selectionText(additional, "shape")));
    m_size->selectSegmentWithTag(btnSizeIndex(selectionText(additional, "size")));
    m_width->selectSegmentWithTag(btnWidthIndex(selectionText(additional, "width")));
    m_icon->setChecked(selectionFlag(additional.value(QStringLiteral("icon"))));
    m_iconAlign->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("icon-align"))));
    // setChecked() does not run the clicked handler, so the side control's state is set by hand,
    // and only after the box has its new value.
    m_iconAlign->setEnabled(m_icon->isChecked());
}

// --- the share button ---

SharePanel::SharePanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("tweetObjView"));
    m_url = field(QStringLiteral("Address"));
    m_url->setObjectName(QStringLiteral("tweetURLField"));
    m_message = field(QStringLiteral("Message"));
    m_message->setObjectName(QStringLiteral("tweetMSGField"));
    m_via = field(QStringLiteral("Via"));
    m_via->setObjectName(QStringLiteral("tweetViaField"));
    row(QStringLiteral("URL"), m_url);
    row(QStringLiteral("Message"), m_message);
    row(QStringLiteral("Via"), m_via);
    // The attributes the platform's share-button script reads.
    auto sender = [this](const EditorCall &call) { send(call); };
    // Each field is tied to one attribute name, and every keystroke sends the field's whole text,
    // not just the change.
    bindAttributeField(this, m_url, QStringLiteral("data-url"), sender);
    bindAttributeField(this, m_message, QStringLiteral("data-text"), sender);
    bindAttributeField(this, m_via, QStringLiteral("data-via"), sender);
}

// setText() does not emit textEdited, so showing a selection here leaves its attributes untouched.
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
    // Both sets of rows are built whatever will be selected, because the kind is known only in
    // fill(), which then shows one set and hides the other.
    buildLinkRows();
    buildLogoRows();
}

void LinkLogoPanel::buildLinkRows()
{
    m_linkLabel = plainSidebarField(QStringLiteral("linkLabelField"), QStringLiteral("element-label"), this);
    row(QStringLiteral("Label"), m_linkLabel);
    m_linkWidth = widthSegments(QStringLiteral("linkWidthSeg"));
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
    NotificationBus::instance().addObserver(
        QStringLiteral("updatedLinkLabel"), this, [this](const QVariant &label) {
            // The type alone is not enough: this panel may be showing a logo at the moment, so the
            // kind from the last fill() must also stand for the link controls.
            if (label.toMap().value(QStringLiteral("type")).toString() == QLatin1String("Link") &&
                linkPanelState(m_kind).panel == LinkPanel::Link)
                showFieldText(m_linkLabel, label.toMap().value(QStringLiteral("text")).toString());
        });
}

void LinkLogoPanel::buildLogoRows()
{
    m_logoType = segments({QStringLiteral("Text"), QStringLiteral("Image"), QStringLiteral("Both")});
    m_logoType->setObjectName(QStringLiteral("logoTypeSeg"));
    // The tags run from 1 to 3 so that they equal the logo kinds. Kind 2, for example, selects the
    // segment at index 1, "Image", and fillLogo() can pass m_kind straight to
    // selectSegmentWithTag().
    for (int i = 0; i < 3; ++i)
        m_logoType->setTag(i, i + 1);
    row(QStringLiteral("Logo"), m_logoType);
    connect(m_logoType, &appSegmentedControl::activated, this, [this] {
        const ElementsEnvironment &env = elementsEnvironment();
        // The project's logo is asked for at the moment of the click, not when the panel is built;
        // when no projectLogo function is set, an empty string goes along instead.
        send(logoTypeCall(m_logoType->selectedTag(), env.projectLogo ? env.projectLogo() : QString()));
    });
    // The logo picture's well: a click asks for a picture, a drop sets it.
    m_logoThumb = new appImageWell(this);
    m_logoThumb->setObjectName(QStringLiteral("logoThumbView"));
    // This is the name the replaced post function below compares with, so the two strings have to
    // stay the same.
    m_logoThumb->notifactionToCall = QStringLiteral("selectLogoImage");
    m_logoThumb->clearFunctionName = QStringLiteral("no-close-btn");
    m_logoThumb->setFixedSize(96, 61);
    m_logoThumb->awakeFromNib();
    {
        // The well's existing post function is kept and wrapped. A request for a logo picture is
        // turned into an editor call and stops here; every other name goes on to the old function
        // with its object, provided there is one.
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
        // Only kinds 2 and 3, "Image" and "Both", have a picture. For a link or a text logo the
        // notification is ignored, so the well is not changed behind hidden rows.
        if (m_kind == 2 || m_kind == 3)
            showLogoImage(path.toString());
    });
    m_logoTitle = plainSidebarField(QStringLiteral("logoTitleField"), QStringLiteral("logo-text"), this);
    row(QStringLiteral("Title"), m_logoTitle);
    m_logoAlt = plainSidebarField(QStringLiteral("logoAltField"), QStringLiteral("logo-alt"), this);
    row(QStringLiteral("Alt Text"), m_logoAlt);
    m_logoHeight = plainSidebarField(QStringLiteral("logoHeightField"), QStringLiteral("logo-height"), this);
    row(QStringLiteral("Height"), m_logoHeight);
    m_logoWidth = plainSidebarField(QStringLiteral("logoWidthField"), QStringLiteral("logo-width"), this);
    row(QStringLiteral("Width"), m_logoWidth);

    m_logoFont = new QPushButton(this);
    m_logoFont->setObjectName(QStringLiteral("logoTypeFaceBtn"));
    row(QStringLiteral("Font"), m_logoFont);
    // The click only opens the menu; the panel changes its font when a family name is posted to
    // the observer below.
    connect(m_logoFont, &QPushButton::clicked, this,
            [this] { webFontMenu::showSidebarFontMenu(m_logoFont, 1); });
    NotificationBus::instance().addObserver(
        QStringLiteral("selectNewWebFontSideBarLogo"), this, [this](const QVariant &family) {
            // Tabs "6" and "7" each hold this panel: the one shown acts.
            const QString name = family.toString().remove(QLatin1Char('"'));
            // The double quotes are already removed, so a name consisting of nothing but quotes
            // counts as empty. isVisible() is also false while a parent widget is hidden, and that
            // keeps the panel on the other tab from sending the same font a second time.
            if (name.isEmpty() || !isVisible())
                return;
            m_logoFont->setText(name);
            send(setTypeFaceCall(name));
        });
    m_logoSize = new TextMeasureField(QStringLiteral("logoTextSize"), QStringLiteral("logo-text-size"), this);
    row(QStringLiteral("Size"), m_logoSize);
    m_logoLineHeight =
        new TextMeasureField(QStringLiteral("logoTextHeight"), QStringLiteral("logo-text-height"), this);
    row(QStringLiteral("Line Height"), m_logoLineHeight);
    auto *clear = new QPushButton(inspectorText(QStringLiteral("Clear Text Style")), this);
    clear->setObjectName(QStringLiteral("clearLogoTextStyleBtn"));
    // What row() returns is kept, not the button, because this is the widget later given to
    // showRow().
    m_clearLogoStyle = row(QString(), clear);
    connect(clear, &QPushButton::clicked, this, [this] { send(EditorCall(QStringLiteral("CLTIS"))); });
    // A typed size or line height is an inline style the button clears.
    for (TextMeasureField *measure : {m_logoSize, m_logoLineHeight})
        connect(measure, &TextMeasureField::posted, this,
                [this] { showRow(m_clearLogoStyle, true); });
}

void LinkLogoPanel::showRows(const QList<QWidget *> &rows, bool visible)
{
    for (QWidget *w : rows)
        showRow(w, visible);
}

// Stores the kind, lets linkPanelState() translate it into what may be shown, sets the visibility
// of all the rows and then fills only the half in use. The kind is stored first because the
// observers and fillLogo() read it from m_kind.
void LinkLogoPanel::fill(const QVariantMap &selection)
{
    const QVariantMap additional = additionalOf(selection);
    m_kind = selectionInteger(additional.value(QStringLiteral("type")));
    const LinkPanelState state = linkPanelState(m_kind);
    // A kind that belongs to neither half leaves the rows and their values as the previous
    // selection set them, though m_kind already holds the new number.
    if (state.panel == LinkPanel::None)
        return;
    const bool link = state.panel == LinkPanel::Link;
    showRows({m_linkLabel, m_linkWidth, m_linkIcon, m_linkIconAlign}, link);
    showRows({m_logoType}, !link);
    // The clear row's visibility is only provisional here. fillLogo() narrows it further by
    // "showClear", so it has to run after this line.
    showRows({m_logoTitle, m_logoFont, m_logoSize, m_logoLineHeight, m_clearLogoStyle}, !link && state.textShown);
    showRows({m_logoAlt, m_logoHeight, m_logoWidth, m_logoThumb}, !link && state.pictureShown);
    if (link)
        fillLink(additional, !state.widthEnabled);
    else
        fillLogo(selection, additional, state.textShown);
}

void LinkLogoPanel::fillLink(const QVariantMap &additional, bool fixedWidth)
{
    showFieldText(m_linkLabel, shownText(additional, "label"));
    // A navigation link keeps its width: the control is dimmed and both
    // segments are off.
    m_linkWidth->setEnabled(true);
    // The control as a whole stays enabled and only its segments are switched, so a link that
    // follows a navigation link gets both segments back here.
    for (int segment = 0; segment < 2; ++segment)
        m_linkWidth->setEnabledSegment(segment, !fixedWidth);
    // The cast gives null both when there is no effect and when the effect is of another class.
    // The opacity effect is therefore made on the first fill and reused later, with only its
    // opacity changing. The widget owns the effect and deletes it when it is replaced or
    // destroyed.
    auto *dim = qobject_cast<QGraphicsOpacityEffect *>(m_linkWidth->graphicsEffect());
    if (!dim) {
        dim = new QGraphicsOpacityEffect(m_linkWidth);
        m_linkWidth->setGraphicsEffect(dim);
    }
    dim->setOpacity(fixedWidth ? 0.5 : 1.0);
    // The stored width is selected even when it is fixed, so the dimmed control still shows the
    // link's value.
    m_linkWidth->selectSegmentWithTag(btnWidthIndex(selectionText(additional, "width")));
    m_linkIcon->setChecked(selectionFlag(additional.value(QStringLiteral("icon"))));
    m_linkIconAlign->selectSegmentWithTag(selectionInteger(additional.value(QStringLiteral("icon-align"))));
    m_linkIconAlign->setEnabled(m_linkIcon->isChecked());
}

// Fills the logo's controls, those in hidden rows included, except for the picture, which is
// loaded only for the kinds that have one. The rows' visibility has been settled by fill(), apart
// from the clear row at the end.
void LinkLogoPanel::fillLogo(const QVariantMap &selection, const QVariantMap &additional, bool textShown)
{
    m_logoType->selectSegmentWithTag(m_kind);
    if (m_kind == 2 || m_kind == 3)
        showLogoImage(selectionText(additional, "image"));
    showFieldText(m_logoTitle, shownText(additional, "label"));
    showFieldText(m_logoAlt, shownText(additional, "logoAlt"));
    showFieldText(m_logoHeight, selectionText(additional, "logoHeight"));
    showFieldText(m_logoWidth, selectionText(additional, "logoWidth"));
    const ElementsEnvironment &env = elementsEnvironment();
    // The size and line height are worked out from the style records, the element's automatic
    // class and the active breakpoint, together with the values the selection carries. records()
    // and breakpoint() are called without a test, unlike projectLogo, so the environment must
    // supply both before a logo is filled.
    const LogoMeasures measures =
        logoTextMeasures(env.records(), selectionText(selection.value(QStringLiteral("styleAutoClass"))),
                         env.breakpoint(), selectionText(additional, "textSize"), selectionText(additional, "textHeight"));
    const QString family = selectionText(additional, "typeface");
    // A logo with no typeface of its own shows the translated word "Default"; otherwise family and
    // weight together give the name on the button.
    m_logoFont->setText(family.isEmpty() ? inspectorText(QStringLiteral("Default"))
                                         : fontHooks().getFontWithWeightName(family, selectionText(additional, "textWeight")));
    // textMeasure() splits each value into a number and a unit, which the measure field takes
    // separately.
    const TextMeasure size = textMeasure(measures.size);
    const TextMeasure height = textMeasure(measures.height);
    m_logoSize->show(size.number, size.unit);
    m_logoLineHeight->show(height.number, height.unit);
    // This has the last word on the row: the text controls must be shown and the selection must
    // also report that there is something to clear.
    showRow(m_clearLogoStyle,
                          textShown && selectionFlag(additional.value(QStringLiteral("showClear"))));
}

// Turns a stored or posted path into the one to load and shows it. The path is first checked
// against the project's resource root, and then mapped by tempPath when that function is set.
void LinkLogoPanel::showLogoImage(const QString &path)
{
    const MediaEnvironment &env = mediaEnvironment();
    const QString image = checkImagePath(path, mediaProjectValues().resourceRoot);
    // An empty path skips the mapping and stays empty, so tempPath is never asked about a logo
    // without a picture.
    const QString resolved = env.tempPath && !image.isEmpty() ? env.tempPath(image) : image;
    m_logoThumb->currentImagePath = resolved;
    m_logoLoader->show(m_logoThumb, resolved, {});
    // The path as it came in is passed along with the resolved one, since the asset to highlight
    // is worked out from both.
    assetHooks().selectActiveObjAsset(assetPathToHighlight(path, resolved));
}

// --- the code page's link ---

QString &CodeLinkPanel::selectedLinkPage()
{
    // One string serves every code link panel and lives until the program ends. It is returned by
    // reference, so callers assign to the call itself to change the page.
    static QString page;
    return page;
}

CodeLinkPanel::CodeLinkPanel(QWidget *parent) : ElementsPanel(parent)
{
    setObjectName(QStringLiteral("linkHTMLControlsViewController"));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("typeSelectionBtn"));
    // The item data stays untranslated, so the handler below can compare it in any language. The
    // order matters too: fill() selects index 0 for a page and 1 for an address.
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
        // A change of mode starts afresh from the home page, or from an empty id when no
        // homePageID function is set. This comes before populatePageMenu(), which selects the
        // entry by this id.
        selectedLinkPage() = env.homePageID ? env.homePageID() : QString();
        if (page) {
            populatePageMenu();
            setPageMode(true);
            // A link to a page is written as a prefix followed by the page's id, so id 12 gives
            // "zundspageID_12".
            sendAddress(QStringLiteral("zundspageID_") + selectedLinkPage());
        } else {
            // setText() does not emit textEdited, so the new address has to be sent explicitly
            // below.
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
    // The values come from "link_details" in the selection itself, not from the additional values
    // that the other panels read.
    const QVariantMap data = selection.value(QStringLiteral("link_details")).toMap();
    const QString url = selectionText(data, "url");
    const CodeLinkAddress address = codeLinkAddress(url);
    m_mode->setCurrentIndex(address.page ? 0 : 1);
    // While the user is typing in the field its text is left alone, because setText() would move
    // the cursor to the end and could overwrite newer typing.
    if (!m_url->hasFocus())
        m_url->setText(url);
    // The page is stored before the menu is rebuilt, so that populatePageMenu() can select it. An
    // address that is not a page leaves the earlier id in place.
    if (address.page)
        selectedLinkPage() = address.pageID;
    populatePageMenu();
    m_newTab->setChecked(selectionFlag(data.value(QStringLiteral("new_tab"))));
    m_noFollow->setChecked(selectionFlag(data.value(QStringLiteral("no_follow"))));
    setPageMode(address.page);
}

void CodeLinkPanel::populatePageMenu()
{
    // The qualified name reaches the free function that fills the combo box; inside this class the
    // bare name would find this method instead.
    zunds::populatePageMenu(m_page, false);
    // The selected link page titles the pop-up.
    const QSignalBlocker blocker(m_page);
    // findData() gives -1 for an id that is not in the menu, and the combo box then shows no page
    // at all.
    m_page->setCurrentIndex(m_page->findData(selectedLinkPage()));
}

void CodeLinkPanel::setPageMode(bool page)
{
    showRow(m_page, page);
    showRow(m_url, !page);
    // The mode handler asks m_page itself whether it is hidden, so the combo box is hidden
    // explicitly as well as through its row.
    m_page->setHidden(!page);
    m_url->setEnabled(!page);
}

// Sends the link's address as an array with a single href object. The closing flag is false here
// and true in sendFlag(). Nothing runs when the call is invalid or the code page has no script
// function.
void CodeLinkPanel::sendAddress(const QString &address)
{
    const EditorCall call = EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection"))
                                .json(QJsonArray{linkAttributeObject(QStringLiteral("href"), address)})
                                .flag(false);
    const ElementsEnvironment &env = elementsEnvironment();
    if (call.isValid() && env.executeCodePageJS)
        env.executeCodePageJS(call.script());
}

// Sends one attribute of the link after its box was clicked. The box already has its new state by
// then, so the third argument is false after ticking and true after unticking: ticking the new tab
// box passes "target", "_blank" and false.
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
