/*
 * Reads icon-font sets from disk and turns them into the HTML fragments and scripts that show them
 * in the canvas and the manager page. listIconFontSets checks folder names, style sheet names and
 * class lists once, and the other functions work on the sets it returns. The tab header and the
 * tab pane of a set find each other through setID. Nothing is cached, so each listing reads the
 * folders again.
 */
#include "fonts/icons/iconfontsets.h"

#include "fonts/icons/iconlibrary.h"
#include "model/archive/keyedarchive.h"
#include "model/project/projectreader.h"
#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"

#include <QDir>
#include <QRegularExpression>

namespace zunds::icons {

// "Font Awesome" becomes "Font-Awesome", because an HTML id may not hold spaces. Two sets named
// "My Icons" and "My-Icons" would share one id.
QString IconFontSet::setID() const
{
    return QString(name).replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString IconFontSet::stylesheetPath(const QString &iconsFolder) const
{
    return QStringLiteral("%1/%2/styles/%3.css").arg(iconsFolder, folderName, stylesheet);
}

QString IconFontSet::stylesheetURL() const
{
    // Fully encoded, so a blank in a folder name appears as "%20" in the scripts that carry the
    // address.
    return LocalFileRoots::fileURL(schemeroot::icons,
                                   folderName + QStringLiteral("/styles/") + stylesheet + QStringLiteral(".css"))
        .toString(QUrl::FullyEncoded);
}

bool isIconFontClassList(const QString &classes)
{
    // A blank is allowed only between two class names, so an empty text, a leading blank and a
    // double blank are all rejected.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+( [A-Za-z0-9_-]+)*$"));
    return plain.match(classes).hasMatch();
}

QList<IconFontSet> listIconFontSets(const QString &iconsFolder)
{
    QList<IconFontSet> sets;
    const QDir folder(iconsFolder);
    const QStringList entries = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        // A linked folder is passed over because it could lead outside the icons folder.
        if (!isPlainIconFileName(entry) || QFileInfo(folder.filePath(entry)).isSymLink())
            continue;
        const auto data = readIconFontData(folder.filePath(entry) + QStringLiteral("/iconSetData"));
        if (!data || !data->isDictionary())
            continue;
        const QVariantMap root = data->toVariant().toMap();
        IconFontSet set;
        set.folderName = entry;
        set.name = root.value(QStringLiteral("name")).toString();
        set.stylesheet = root.value(QStringLiteral("stylesheet")).toString();
        // With ".css" added the name is not empty for the file name check, so an empty style sheet
        // name needs its own test.
        if (!isPlainIconFileName(set.stylesheet + QStringLiteral(".css")) || set.stylesheet.isEmpty())
            continue;
        for (const QVariant &v : root.value(QStringLiteral("items")).toList()) {
            const QVariantMap item = v.toMap();
            const QString classes = item.value(QStringLiteral("classes")).toString();
            // A bad item is dropped by itself; the set stays, even when no item is left.
            if (isIconFontClassList(classes))
                set.items.append({classes, item.value(QStringLiteral("keywords")).toString()});
        }
        sets.append(set);
    }
    return sets;
}

QStringList iconSetCanvasScripts(const QList<IconFontSet> &sets)
{
    QStringList scripts;
    for (const IconFontSet &set : sets)
        scripts << QStringLiteral("AISCSS(%1);").arg(jsLiteral(set.stylesheetURL()));
    return scripts;
}

QString iconFontItemHTML(const IconFontItem &item, const QString &setID)
{
    // All three values go in with one arg() call, so a "%2" among the keywords is left as text and
    // not filled in.
    return QStringLiteral("<div class=\"icon-tab col-sm-2\" data-keywords=\"%1\" data-set-id=\"%2\"><icon class=\"%3\"></icon></div>")
        .arg(item.keywords.toHtmlEscaped(), setID.toHtmlEscaped(), item.classes.toHtmlEscaped());
}

// The link target "#" plus setID must equal the id that iconFontTabPaneHTML gives the pane, or the
// tab opens nothing. The number in the pill counts the items that passed the class check.
QString iconFontTabHeaderHTML(const IconFontSet &set)
{
    return QStringLiteral("<li><a href=\"#%1\" role=\"tab\" data-toggle=\"tab\">%2 <span class=\"pill\">%3</span></a></li>")
        .arg(set.setID().toHtmlEscaped(), set.name.toHtmlEscaped())
        .arg(set.items.size());
}

QString iconFontTabPaneHTML(const IconFontSet &set)
{
    QString items;
    for (const IconFontItem &item : set.items)
        items += iconFontItemHTML(item, set.setID());
    return QStringLiteral("<div class=\"tab-pane\" id=\"%1\"><div class=\"row\">%2</div></div>")
        .arg(set.setID().toHtmlEscaped(), items);
}

// The scripts must run in list order: each set adds its header, its pane and its style sheet.
QStringList iconFontManagerScripts(const QList<IconFontSet> &sets, const QString &activeClasses)
{
    QStringList scripts;
    for (const IconFontSet &set : sets) {
        scripts << QStringLiteral("addNewIconItem(%1);").arg(jsLiteral(iconFontTabHeaderHTML(set)))
                << QStringLiteral("addNewIconSetTab(%1);").arg(jsLiteral(iconFontTabPaneHTML(set)))
                << QStringLiteral("addIconStyleSheet(%1);").arg(jsLiteral(set.stylesheetURL()));
    }
    // Comes after the loop, since a tab or an icon can be marked only once it is in the page.
    if (!sets.isEmpty())
        scripts << QStringLiteral("setActiveTab();")
                << QStringLiteral("setActiveIcon(%1)").arg(jsLiteral(activeClasses));
    return scripts;
}

QString setNewIconFontItemScript(const QString &classes)
{
    // Returns an empty script for a class list that fails the check, so nothing is passed to the
    // page.
    if (!isIconFontClassList(classes))
        return {};
    return QStringLiteral("setNewIconFontItem(%1);").arg(jsLiteral(classes));
}

} // namespace zunds::icons
