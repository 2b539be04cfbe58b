#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLineEdit;

namespace zunds {

class FontPageView;
class appSegmentedControl;

// Who receives the font chosen in a menu: a font selection button gets it
// itself; every other opener names the notification that carries it.
enum class FontMenuTarget
{
    Button,      // a fontSelectBtn: no notification
    SiteMenu,    // "selectNewWebFontSiteMenu"
    Sidebar,     // "selectNewWebFontSideBar"
    SidebarLogo, // "selectNewWebFontSideBarLogo"
    CustomFesk,  // "selectNewWebFontCustomFesk"
    SmartStart,  // "selectNewWebFontSmartStart"
    Other,       // "selectNewWebFont"
};

// The state every font menu of the program shares.
struct FontMenuMarks
{
    QString currentFont;
    bool menuShown = false;
    bool fontChosen = false;
    FontMenuTarget target = FontMenuTarget::Other;
    bool filterTyped = false;
    int anchor = 0; // the window's top edge while shown
    bool firstLoadDone = false;
    static FontMenuMarks &shared();
};

// What the menus read and change of the open project and the font state,
// set by the document window.
struct WebFontMenuContext
{
    std::function<QString()> kitID;
    std::function<QList<QVariantMap>()> typekitFaces;
    std::function<QString(const QString &cacheBaseURL)> hostedFontsCSS;
    std::function<QStringList()> likedFonts;
    std::function<void(const QStringList &)> setLikedFonts; // also marks the project unsaved
    std::function<bool()> useGoogleFonts;
    std::function<bool()> online;
    static WebFontMenuContext &shared();
};

// The web font menu: a small floating window below a font button whose page
// (webFontMenu.html) lists Helvetica, Sans Serif, the local web fonts, the
// project's kit fonts and the installed Google fonts, with a search field,
// four filters and likes.
class webFontMenu : public QWidget
{
    Q_OBJECT
public:
    explicit webFontMenu(QWidget *parentWindow = nullptr);
    ~webFontMenu() override;

    // The menu a sidebar font button opens (the document window's one).
    static webFontMenu *sidebarMenu(QWidget *parentWindow);
    // A sidebar font button opens the document window's menu: tag 1 is the
    // logo's button, 999 a component's, any other the element's.
    static void showSidebarFontMenu(QAbstractButton *button, int tag);
    // Opens the menu below `button` for `target` (the opening protocol; a
    // second press while it shows closes it).
    void showFontMenu(QAbstractButton *button, FontMenuTarget target);

    QPointer<QAbstractButton> parentButton;
    QString fontFilterMode;
    int menuOffset = 74;

    void executeJS(const QString &script);
    void fontLoadHandler();
    void reloadFontMenu();
    void setLikedFonts();
    void setCurrentActiveFont();
    void selectFont(const QString &font);
    void resizeWindow(int visible);
    void closeWindow();
    void setThemeColor();
    void toggleHostedFonts(bool online);
    void setFontFilter(int segment);
    void filterFonts(const QString &typed);
    void likeMessage(const QVariant &body);

    // The height the last resize asked for (the change itself is animated).
    int targetHeight() const { return m_targetHeight; }
    FontPageView *webView() const { return m_view; }
    QLineEdit *searchField() const { return m_search; }
    appSegmentedControl *filterControl() const { return m_filter; }

    // Every live menu reloads its page (the font lists changed).
    static void reloadAllFontMenus();

Q_SIGNALS:
    // A choice made for a font selection button: {"name", "weight", "value"}.
    void fontSelected(const QVariantMap &font);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void handleMessage(const QString &name, const QVariant &body);
    void setSearchFieldText();

    FontPageView *m_view = nullptr;
    QLineEdit *m_search = nullptr;
    appSegmentedControl *m_filter = nullptr;
    int m_targetHeight = 264;
};

} // namespace zunds
