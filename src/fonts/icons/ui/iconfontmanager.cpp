/*
 * Shows the icon font sets in a web page below a search field and hands the icon chosen there to a
 * callback. Control reaches the page as script calls through executeJS and comes back as named
 * messages in handleMessage. The sets and the theme are sent once the page reports that it is
 * ready. Both callbacks, activeIconClasses and chooseClasses, may be left unset.
 */
#include "fonts/icons/ui/iconfontmanager.h"

#include "canvas/notificationbus.h"
#include "controls/controltheme.h"
#include "fonts/icons/iconfontsets.h"
#include "fonts/ui/fontpageview.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace zunds {

Q_LOGGING_CATEGORY(lcIconFontManager, "zunds.icons.fontmanager")

iconFontManager::iconFontManager(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("iconFontManager"));
    setWindowTitle(QCoreApplication::translate("iconFontManager", "Icon Font Manager"));
    auto *layout = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QCoreApplication::translate("iconFontManager", "Search"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    m_view = new FontPageView(QStringLiteral("iconFontManager.html"), this);
    layout->addWidget(m_view, 1);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The search text is sent in lower case, so typing "Home" filters by "home"; clearing the
        // field sends an empty string.
        executeJS(QStringLiteral("filterIcons(%1);").arg(jsLiteral(text.toLower())));
    });
    connect(m_view, &WebCanvasView::scriptMessageReceived, this, &iconFontManager::handleMessage);
    connect(m_view, &FontPageView::pageReady, this, [this] {
        generateIconSets();
        executeJS(QStringLiteral("setIconManagerTheme(%1);")
                      .arg(jsLiteral(appDarkMode() ? QStringLiteral("dark") : QStringLiteral("light"))));
    });
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, [this] {
        executeJS(QStringLiteral("setIconManagerTheme(%1);")
                      .arg(jsLiteral(appDarkMode() ? QStringLiteral("dark") : QStringLiteral("light"))));
    });
    // The sidebar names the selected font icon's classes; the page marks that icon.
    NotificationBus::instance().addObserver(QStringLiteral("setActiveIcon"), this,
                                            [this](const QVariant &classes) { setActiveIcon(classes.toString()); });
    resize(560, 520);
    // Loading comes last, when the connections above are in place, so neither pageReady nor an
    // early message is missed.
    m_view->loadPage();
}

void iconFontManager::executeJS(const QString &script)
{
    if (!script.isEmpty())
        m_view->executeJS(script);
}

void iconFontManager::setActiveIcon(const QString &classes)
{
    executeJS(QStringLiteral("setActiveIcon(%1)").arg(jsLiteral(classes)));
}

// Lists the folder and asks for the active classes anew on each call, then runs the scripts in the
// order they were built. setsListed follows them and is emitted with 0 when there are no sets.
void iconFontManager::generateIconSets()
{
    const QList<icons::IconFontSet> sets = icons::listIconFontSets(supportFolderPath() + QStringLiteral("/icons"));
    const QString active = activeIconClasses ? activeIconClasses() : QString();
    for (const QString &script : icons::iconFontManagerScripts(sets, active))
        executeJS(script);
    emit setsListed(int(sets.size()));
}

void iconFontManager::handleMessage(const QString &name, const QVariant &body)
{
    if (name == QLatin1String("debug")) {
        qCDebug(lcIconFontManager).noquote() << "DEBUG:" << body.toString();
    } else if (name == QLatin1String("select")) {
        // A body that is not a JSON object parses to an empty object, which leaves an empty class
        // string for the check below.
        const QJsonObject item = QJsonDocument::fromJson(body.toString().toUtf8()).object();
        const QString classes = item.value(QStringLiteral("classes")).toString();
        // The classes come from the page, so they are passed on only if they pass as a class list
        // and a callback is set; otherwise the message is dropped.
        if (icons::isIconFontClassList(classes) && chooseClasses)
            chooseClasses(classes);
    }
    // "selectSet" needs nothing.
}

void iconFontManager::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // window() is the top-level widget, so Escape closes the surrounding window when this
        // widget is embedded in one.
        window()->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zunds
