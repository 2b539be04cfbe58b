/*
 * Maps a View menu class name to the document flag it flips, and builds the JavaScript that
 * switches classes. Canvas scripts hand the whole name string to jQuery in one call, while code
 * page scripts come from a shared helper that emits one statement per class. The set variants
 * differ from the toggle ones only by a second argument that forces the result.
 */
#include "app/shell/canvascontrols.h"

#include "model/text/jsliteral.h"

namespace zunds {

std::optional<CanvasControlToggle> canvasControlToggleForClass(const QString &className)
{
    if (className == QLatin1String("showLineReturns"))
        return CanvasControlToggle{CanvasToggleFlag::DisplayLineReturns,
                                   QStringLiteral("displayLineReturns")};
    if (className == QLatin1String("wireframe-mode"))
        return CanvasControlToggle{CanvasToggleFlag::WireframeMode, QStringLiteral("canvasWireframeMode")};
    if (className == QLatin1String("outline-mode"))
        return CanvasControlToggle{CanvasToggleFlag::OutlineMode, QStringLiteral("canvasOutlineMode")};
    // Matches only the two classes together, in this order and with one space; either one alone
    // gives none. The empty key means no preference, and the last value marks the project unsaved.
    if (className == QLatin1String("site-dark-mode dark-theme"))
        return CanvasControlToggle{CanvasToggleFlag::DarkSiteMode, QString(), true};
    return std::nullopt;
}

QString canvasClassToggleScript(const QString &className)
{
    return QStringLiteral("$('#doc-root').toggleClass(%1)").arg(jsLiteral(className));
}

QString canvasClassSetScript(const QString &className, bool on)
{
    return QStringLiteral("$('#doc-root').toggleClass(%1, %2)")
        .arg(jsLiteral(className), on ? QStringLiteral("true") : QStringLiteral("false"));
}

namespace {

// `force` is empty or starts with a comma, because it is appended right after the quoted name as
// the second argument of toggle. With "site-dark-mode dark-theme" and ", false", the first class
// comes off documentElement and the second off body. An empty name gives an empty script.
QString codePageClassScript(const QString &className, const QString &force)
{
    QString script;
    // The site's dark theme class belongs on the code page's body; the
    // others on its root element.
    for (const QString &name : className.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        script += QStringLiteral("document.%1.classList.toggle(%2);")
                      .arg(name.contains(QLatin1String("dark-theme")) ? QStringLiteral("body")
                                                                      : QStringLiteral("documentElement"),
                           jsLiteral(name) + force);
    return script;
}

} // namespace

QString codePageClassToggleScript(const QString &className)
{
    return codePageClassScript(className, QString());
}

QString codePageClassSetScript(const QString &className, bool on)
{
    return codePageClassScript(className, on ? QStringLiteral(", true") : QStringLiteral(", false"));
}

} // namespace zunds
