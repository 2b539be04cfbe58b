/*
 * Shows a font picker: a frameless window with a search field, a filter bar and a web page that
 * draws the list. Commands go to the page as scripts through executeJS, and its messages come back
 * through handleMessage, where loadFont fills the list and selectFont ends the choice. A choice
 * goes to the fontSelectBtn that opened the menu, or else to the notification bus under a name
 * picked from the target. The marks in FontMenuMarks are shared by all menus, so they describe one
 * open menu at a time. WebFontMenuContext supplies optional callbacks, and each use here has a
 * fallback for an unset one.
 */
#include "fonts/ui/webfontmenu.h"

#include "canvas/notificationbus.h"
#include "controls/controltheme.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "fonts/fontstore.h"
#include "fonts/fonttext.h"
#include "fonts/fontwindowrules.h"
#include "fonts/ui/fontpageview.h"
#include "fonts/ui/fontselectbtn.h"
#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

// Info level is enabled by default for this category, so the page's debug messages, written with
// qCInfo, appear without extra logging rules.
Q_LOGGING_CATEGORY(lcFontMenu, "zunds.fonts.menu", QtInfoMsg)

namespace zunds {

namespace {

constexpr int kFullHeight = 264;

// The menus now alive, used by reloadAllFontMenus. The constructor adds each menu and the
// destructor removes it, so the set holds no pointer to a deleted one.
QSet<webFontMenu *> &liveMenus()
{
    static QSet<webFontMenu *> menus;
    return menus;
}

QString notificationFor(FontMenuTarget target)
{
    switch (target) {
    case FontMenuTarget::SiteMenu:
        return QStringLiteral("selectNewWebFontSiteMenu");
    case FontMenuTarget::Sidebar:
        return QStringLiteral("selectNewWebFontSideBar");
    case FontMenuTarget::SidebarLogo:
        return QStringLiteral("selectNewWebFontSideBarLogo");
    case FontMenuTarget::CustomFesk:
        return QStringLiteral("selectNewWebFontCustomFesk");
    case FontMenuTarget::SmartStart:
        return QStringLiteral("selectNewWebFontSmartStart");
    // Targets without a notification of their own, Other and Button among them, share the general
    // name.
    default:
        return QStringLiteral("selectNewWebFont");
    }
}

} // namespace

FontMenuMarks &FontMenuMarks::shared()
{
    static FontMenuMarks marks;
    return marks;
}

WebFontMenuContext &WebFontMenuContext::shared()
{
    static WebFontMenuContext context;
    return context;
}

webFontMenu::webFontMenu(QWidget *parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("webFontMenu"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_filter = new appSegmentedControl(this, appSegmentedControl::Style::Plain);
    m_filter->setSegmentCount(4);
    // The order of the labels sets the segment numbers that setFontFilter hands to
    // webFontMenuFilterMode, so the two must change together.
    const char *labels[] = {QT_TR_NOOP("All"), QT_TR_NOOP("Hosted"), QT_TR_NOOP("Local"), QT_TR_NOOP("Liked")};
    for (int i = 0; i < 4; ++i)
        m_filter->setLabel(i, tr(labels[i]));
    m_filter->setSelectedSegment(0);
    m_view = new FontPageView(QStringLiteral("webFontMenu.html"), this);
    layout->addWidget(m_search);
    layout->addWidget(m_filter);
    layout->addWidget(m_view, 1);
    resize(260, kFullHeight);

    fontFilterMode.clear();
    // textEdited reports the user's edits and not setText or clear() called from code. Filling the
    // field in setSearchFieldText or emptying it in closeWindow therefore starts no search.
    connect(m_search, &QLineEdit::textEdited, this, &webFontMenu::filterFonts);
    connect(m_filter, &appSegmentedControl::activated, this, &webFontMenu::setFontFilter);
    connect(m_view, &WebCanvasView::scriptMessageReceived, this, &webFontMenu::handleMessage);
    connect(m_view, &FontPageView::pageReady, this, [this] {
        FontMenuMarks &marks = FontMenuMarks::shared();
        // The mark is shared, so only the first menu page loaded in the program is checked here.
        // fontLoadHandler makes the same check each time a page asks for its fonts.
        if (!marks.firstLoadDone) {
            marks.firstLoadDone = true;
            if (WebFontMenuContext::shared().online && !WebFontMenuContext::shared().online())
                executeJS(QStringLiteral("toggleHostedFonts(false);"));
        }
        const auto &context = WebFontMenuContext::shared();
        // Passes 1 while Google fonts are in use, and also when no callback is set, otherwise 0.
        executeJS(QStringLiteral("hideGoogleFonts(%1);").arg(!context.useGoogleFonts || context.useGoogleFonts() ? 1 : 0));
        setThemeColor();
        FontMenuMarks::shared().anchor = y();
    });
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &webFontMenu::setThemeColor);
    NotificationBus::instance().addObserver(QStringLiteral("networkConnection"), this, [this](const QVariant &object) {
        toggleHostedFonts(object.toString() == QLatin1String("1") || object.toBool());
    });
    NotificationBus::instance().addObserver(QStringLiteral("toggleGoogleFonts"), this, [this](const QVariant &) {
        const auto &context = WebFontMenuContext::shared();
        executeJS(QStringLiteral("hideGoogleFonts(%1);").arg(!context.useGoogleFonts || context.useGoogleFonts() ? 1 : 0));
    });
    liveMenus().insert(this);
    // Loading starts last, when the handlers for pageReady and the page's messages are already
    // connected.
    m_view->loadPage();
}

webFontMenu::~webFontMenu()
{
    liveMenus().remove(this);
}

webFontMenu *webFontMenu::sidebarMenu(QWidget *parentWindow)
{
    // The pointer turns null when the menu is destroyed along with its parent window, and the next
    // call makes a new one. While a menu exists, parentWindow is ignored.
    static QPointer<webFontMenu> menu;
    if (!menu)
        menu = new webFontMenu(parentWindow);
    return menu;
}

void webFontMenu::showSidebarFontMenu(QAbstractButton *button, int tag)
{
    // Tag 1 gives SidebarLogo, 999 gives CustomFesk, and others such as 0 give Sidebar. The target
    // matters only when the button is not a fontSelectBtn, since selectFont looks at the type of
    // the button first.
    const FontMenuTarget target = tag == 1     ? FontMenuTarget::SidebarLogo
                                  : tag == 999 ? FontMenuTarget::CustomFesk
                                               : FontMenuTarget::Sidebar;
    sidebarMenu(button ? button->window() : nullptr)->showFontMenu(button, target);
}

void webFontMenu::reloadAllFontMenus()
{
    for (webFontMenu *menu : std::as_const(liveMenus()))
        menu->reloadFontMenu();
}

void webFontMenu::executeJS(const QString &script)
{
    m_view->executeJS(script);
}

void webFontMenu::showFontMenu(QAbstractButton *button, FontMenuTarget target)
{
    FontMenuMarks &marks = FontMenuMarks::shared();
    // Works as a toggle: when the shared mark says a menu is open, the call clears it, hides this
    // window and opens nothing.
    if (marks.menuShown) {
        marks.menuShown = false;
        hide();
        return;
    }
    parentButton = button;
    if (button) {
        const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
        // Placed right under the button and at least 220 wide: a button of 150 gives 220, one of
        // 300 gives 300.
        setGeometry(below.x(), below.y(), std::max(button->width(), 220), kFullHeight);
    }
    m_targetHeight = kFullHeight;
    // Sent at each opening, as the filter is kept while the window is hidden and the page may have
    // been reloaded since it was chosen.
    executeJS(QStringLiteral("setFilterMode(%1);").arg(jsLiteral(fontFilterMode)));
    show();
    raise();
    activateWindow();
    // Set only after the window is shown and activated. changeEvent closes the menu on lost
    // activation only while this mark is set, so activation changes during the opening do not
    // close it.
    marks.menuShown = true;
    marks.fontChosen = false;
    marks.target = target;
    // Must come before setCurrentActiveFont, which reads the currentFont stored here.
    setSearchFieldText();
    setCurrentActiveFont();
}

void webFontMenu::setSearchFieldText()
{
    FontMenuMarks &marks = FontMenuMarks::shared();
    // The button's text moves into the shared mark and the search field, and the button is blanked
    // while the menu is open. closeWindow puts the text back if nothing was chosen.
    marks.currentFont = parentButton ? parentButton->text() : QString();
    m_search->setFocus();
    m_search->setText(marks.currentFont);
    m_search->selectAll();
    if (parentButton)
        parentButton->setText(QString());
}

void webFontMenu::setCurrentActiveFont()
{
    QString current = FontMenuMarks::shared().currentFont;
    // The page's name for this entry is "Sans Serif"; selectFont turns it back into "sans-serif".
    if (current == QLatin1String("sans-serif"))
        current = QStringLiteral("Sans Serif");
    executeJS(QStringLiteral("setCurrentActiveFont(%1);").arg(jsLiteral(current)));
    FontMenuMarks::shared().anchor = y();
}

void webFontMenu::fontLoadHandler()
{
    // Read afresh on each request, so fonts installed since the last load appear after
    // reloadFontMenu.
    const FontStore store = FontStore::current();
    const QStringList installed = store.readInstalledGoogleFonts();
    const QList<QVariantMap> local = store.readLocalFonts();
    const auto &context = WebFontMenuContext::shared();
    executeJS(fixedFontMenuItemsScript());
    const QString fontsFolder = LocalFileRoots::folderURL(schemeroot::fonts);
    for (const QVariantMap &record : local) {
        // The rule is inserted with text(), so jQuery takes it as plain text and not as markup.
        // Each local font's rule is sent before its menu item.
        executeJS(QStringLiteral("$('head').append($('<style>').text(%1));")
                      .arg(jsLiteral(generateLocalFontCSSRule(record, fontsFolder))));
        executeJS(localFontMenuItemScript(record));
    }
    const QList<QVariantMap> faces = context.typekitFaces ? context.typekitFaces() : QList<QVariantMap>();
    for (const QVariantMap &face : faces)
        executeJS(QStringLiteral("addHostedFontMenuItem(%1,%2,%3,'typekit');")
                      .arg(jsLiteral(face.value(QStringLiteral("family")).toString()),
                           jsLiteral(face.value(QStringLiteral("weight")).toString()),
                           jsLiteral(face.value(QStringLiteral("style")).toString())));
    if (context.hostedFontsCSS)
        executeJS(QStringLiteral("setHostedFontSheet(%1);")
                      .arg(jsLiteral(context.hostedFontsCSS(LocalFileRoots::folderURL(schemeroot::webFontCache)))));
    const bool useGoogle = !context.useGoogleFonts || context.useGoogleFonts();
    // The installed names travel as one string: "Lato" and "Open+Sans:700" become
    // "Lato/,/Open+Sans:700". The last argument tells whether any typekit faces were added above.
    executeJS(QStringLiteral("loadWebFonts(%1,%2,%3,%4,%5);")
                  .arg(jsLiteral(installed.join(QStringLiteral("/,/"))), jsLiteral(FontMenuMarks::shared().currentFont))
                  .arg(useGoogle ? 1 : 0)
                  .arg(jsLiteral(context.kitID ? context.kitID() : QString()))
                  .arg(faces.isEmpty() ? 0 : 1));
    if (context.online && !context.online())
        executeJS(QStringLiteral("toggleHostedFonts(false);"));
}

void webFontMenu::reloadFontMenu()
{
    m_view->loadPage();
}

void webFontMenu::setLikedFonts()
{
    const auto &context = WebFontMenuContext::shared();
    executeJS(likedFontsScript(context.likedFonts ? context.likedFonts() : QStringList()));
}

void webFontMenu::likeMessage(const QVariant &body)
{
    auto &context = WebFontMenuContext::shared();
    // A body that is not a JSON object gives an empty map and so an empty name. The list is then
    // handed back unchanged.
    const QVariantMap like = QJsonDocument::fromJson(body.toString().toUtf8()).toVariant().toMap();
    QStringList liked = context.likedFonts ? context.likedFonts() : QStringList();
    const QString name = like.value(QStringLiteral("name")).toString();
    if (!name.isEmpty()) {
        if (like.value(QStringLiteral("liked")).toBool() && !liked.contains(name))
            liked << name;
        else
            liked.removeAll(name);
    }
    if (context.setLikedFonts)
        context.setLikedFonts(liked);
}

void webFontMenu::selectFont(const QString &font)
{
    FontMenuMarks &marks = FontMenuMarks::shared();
    // Both marks change before hide(), so losing activation does not make changeEvent run
    // closeWindow, which would handle the choice as a dismissal.
    marks.fontChosen = true;
    marks.menuShown = false;
    const QString chosen = QString(font).replace(QStringLiteral("Sans Serif"), QStringLiteral("sans-serif"));
    if (auto *button = qobject_cast<fontSelectBtn *>(parentButton.data())) {
        // "Lato:700" gives name "Lato" and weight "700"; "Lato" alone gives an empty weight. Only
        // the part up to a second colon counts as weight, while value keeps the whole string.
        const qsizetype colon = chosen.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? chosen : chosen.left(colon);
        const QString weight = colon < 0 ? QString() : chosen.mid(colon + 1).section(QLatin1Char(':'), 0, 0);
        button->setTitle(chosen);
        const QVariantMap selected{{QStringLiteral("name"), name},
                                   {QStringLiteral("weight"), weight},
                                   {QStringLiteral("value"), chosen}};
        Q_EMIT fontSelected(selected);
        button->fontSelected(selected);
    } else {
        // The target is read here, before it is reset to Other below.
        NotificationBus::instance().post(notificationFor(marks.target), chosen);
    }
    marks.target = FontMenuTarget::Other;
    hide();
    NotificationBus::instance().post(QStringLiteral("removeFontInputField"));
    executeJS(QStringLiteral("resetSearchFilter();"));
    // The window is hidden by now, so the new size is set at once, without animation, ready for
    // the next opening.
    resizeWindow(100);
}

void webFontMenu::resizeWindow(int visible)
{
    m_targetHeight = webFontMenuHeight(visible, m_search->text().isEmpty(), m_filter->selectedSegment());
    // A visible menu keeps its top edge at the recorded anchor while its height changes. A hidden
    // one uses its own position, because the shared anchor may come from another menu.
    const int anchor = isVisible() ? FontMenuMarks::shared().anchor : y();
    const QRect target(x(), anchor, width(), m_targetHeight);
    if (!isVisible()) {
        setGeometry(target);
        return;
    }
    // No start value is set, so Qt animates from the current geometry. The animation deletes
    // itself when it stops.
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(120);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void webFontMenu::closeWindow()
{
    FontMenuMarks &marks = FontMenuMarks::shared();
    m_search->clear();
    // Leaving without a choice gives the button its old text back and resets the page's filter by
    // script, as clearing the field from code sends no textEdited.
    if (!marks.fontChosen) {
        if (parentButton)
            parentButton->setText(marks.currentFont);
        executeJS(QStringLiteral("resetSearchFilter();"));
    }
    marks.fontChosen = false;
    // Cleared before hide(), so that the activation change caused by hiding does not bring
    // changeEvent back into this method.
    marks.menuShown = false;
    marks.filterTyped = false;
    marks.target = FontMenuTarget::Other;
    hide();
}

void webFontMenu::setThemeColor()
{
    executeJS(appDarkMode() ? QStringLiteral("$('body').removeClass('light-mode');")
                            : QStringLiteral("$('body').addClass('light-mode');"));
    const QColor background = appDarkMode() ? QColor(40, 40, 42, 245) : QColor(246, 246, 248, 245);
    // The selector names this window, so the background does not spread to the child widgets.
    // HexArgb keeps the alpha value: the dark colour is written as #f528282a.
    setStyleSheet(QStringLiteral("#webFontMenu { background: %1; border-radius: 6px; }").arg(background.name(QColor::HexArgb)));
}

void webFontMenu::toggleHostedFonts(bool online)
{
    auto &context = WebFontMenuContext::shared();
    // Asks the context, not the message, about the connection. If it already reports one, or has
    // no callback, the hosted fonts are just switched on; otherwise the whole page is loaded
    // again.
    const bool wasOnline = !context.online || context.online();
    if (!online)
        executeJS(QStringLiteral("toggleHostedFonts(false);"));
    else if (wasOnline)
        executeJS(QStringLiteral("toggleHostedFonts(true);"));
    else
        reloadFontMenu();
}

void webFontMenu::setFontFilter(int segment)
{
    fontFilterMode = webFontMenuFilterMode(segment);
    executeJS(QStringLiteral("setFilterMode(%1);").arg(jsLiteral(fontFilterMode)));
    // After opening, the field holds the button's current font, which is not a search. It is
    // applied as a filter only once the user has typed something.
    if (FontMenuMarks::shared().filterTyped)
        executeJS(QStringLiteral("filterFonts(%1);").arg(jsLiteral(m_search->text())));
}

void webFontMenu::filterFonts(const QString &typed)
{
    QString text = typed;
    // One leading space is dropped and the rest lowered: " Open" becomes "open", while two leading
    // spaces leave one.
    if (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    executeJS(QStringLiteral("filterFonts(%1);").arg(jsLiteral(text.toLower())));
    FontMenuMarks::shared().filterTyped = true;
}

void webFontMenu::handleMessage(const QString &name, const QVariant &body)
{
    // Dispatches by message name and ignores names it does not know. A resizeWindow body that is
    // not a number counts as 0.
    if (name == QLatin1String("debug"))
        qCInfo(lcFontMenu).noquote() << "DEBUG:" << body.toString();
    else if (name == QLatin1String("loadFont"))
        fontLoadHandler();
    else if (name == QLatin1String("selectFont"))
        selectFont(body.toString());
    else if (name == QLatin1String("resizeWindow"))
        resizeWindow(body.toString().toInt());
    else if (name == QLatin1String("selectSearchField"))
        m_search->setFocus();
    else if (name == QLatin1String("setLikedFonts"))
        setLikedFonts();
    else if (name == QLatin1String("like"))
        likeMessage(body);
}

void webFontMenu::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Clicking elsewhere dismisses the menu. The menuShown test leaves out windows that are
    // already closing or not yet fully opened.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() &&
        FontMenuMarks::shared().menuShown)
        closeWindow();
}

void webFontMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    if (event->key() == Qt::Key_Down) {
        // Moves the keyboard focus from the search field into the page, so the next arrow keys go
        // to the list there.
        m_view->setFocus();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The click happens inside the page, so a resulting choice returns through handleMessage
        // and not from this call.
        executeJS(QStringLiteral("if($('.no-match-label').is(':hidden')){$('.selected').click();}"));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zunds
