/*
 * Answers small questions for the page settings sheet: what a counter, tab, menu or label shows,
 * and whether a typed name or chosen picture is acceptable. Each function works from its arguments
 * and fixed tables alone and changes no page, so they can be called in any order. Unknown input
 * falls back to a plain result instead of an error.
 */
#include "pages/pagesettingsrules.h"

#include "model/freenames.h"
#include "pages/pagelanguages.h"
#include "pages/pagenames.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zunds {

QString lengthWarningText(int count, int maximum)
{
    if (count <= 0)
        return QString();
    // The limit itself still fits: with a maximum of 70, a count of 70 shows "70" and 71 shows the
    // warning followed by "71".
    if (count <= maximum)
        return QString::number(count);
    return QCoreApplication::translate("Pages", "Will be truncated at %1 characters").arg(maximum) +
           QStringLiteral(" - ") + QString::number(count);
}

bool settingsNameTaken(const QString &typed, const QString &initialName, const QStringList &names)
{
    if (typed.isEmpty() || typed.compare(initialName, Qt::CaseInsensitive) == 0)
        return false;
    return pageNameTaken(typed, names);
}

int settingsTabWidth(int width, const QString &languageCode)
{
    if (width != 467)
        return width;
    // Two letters are enough, so "pt" and "pt-BR" both give 500. Widths other than 467 were
    // returned above unchanged.
    const QString language = languageCode.left(2);
    if (language == QLatin1String("es") || language == QLatin1String("pt"))
        return 500;
    if (language == QLatin1String("fr") || language == QLatin1String("it"))
        return 490;
    if (language == QLatin1String("de"))
        return 475;
    if (language == QLatin1String("ja"))
        return 480;
    return width;
}

int pageLanguageIndex(const QString &pageLang)
{
    if (pageLang.isEmpty() || pageLang == QLatin1String("Default"))
        return -1;
    const QList<PageLanguage> &languages = pageLanguages();
    for (int i = 0; i < languages.size(); ++i)
        if (languages.at(i).code == pageLang)
            return i;
    return -1;
}

QString socialCardTypeTitle(const QString &type)
{
    // Splits at spaces only, so "summary large image" becomes "Summary Large Image", contains
    // "Image" and gets the special title. The search is case-sensitive and depends on the
    // capitalising done first.
    QStringList words = type.split(QLatin1Char(' '));
    for (QString &word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    const QString title = words.join(QLatin1Char(' '));
    return title.contains(QLatin1String("Image")) ? QStringLiteral("Summary - Large Image") : title;
}

bool isSocialCardImage(const QString &path)
{
    static const QStringList types = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("webp")};
    // Goes by the last suffix of the name, in any case; the file is not opened.
    return types.contains(QFileInfo(path).suffix().toLower());
}

QString imageSizeDetails(int pixelHeight, int pixelWidth)
{
    // Height comes first: a picture 1200 wide and 600 high gives "600x1200px".
    return QStringLiteral("%1x%2px").arg(pixelHeight).arg(pixelWidth);
}

QString codeZoneField(int zone)
{
    switch (zone) {
    case 1:
        return QStringLiteral("footerExtraCode");
    case 2:
        return QStringLiteral("docStartExtraCode");
    case 3:
        return QStringLiteral("docEndExtraCode");
    case 4:
        return QStringLiteral("pageCode");
    // Zone 0 and unknown numbers mean the header. codeZoneInfo() uses the same numbering, so a new
    // zone has to be added to both.
    default:
        return QStringLiteral("headerExtraCode");
    }
}

QString codeZoneInfo(int zone)
{
    switch (zone) {
    case 1:
        return QCoreApplication::translate("Pages",
                                           "Code will appear before the closing </body> tag on this page.");
    case 2:
        return QCoreApplication::translate("Pages",
                                           "Code will appear before the <!doctype html> tag on this page.");
    case 3:
        return QCoreApplication::translate("Pages",
                                           "Code will appear after the closing </html> tag on every page.");
    case 4:
        return QCoreApplication::translate("Pages", "Code will be used for full page.");
    default:
        return QCoreApplication::translate("Pages",
                                           "Code will appear before the closing </head> tag on this page.");
    }
}

bool codeLoadsJQuery(const QString &code)
{
    // Case-sensitive, and the slash is needed: "/jquery.min.js" matches, "jquery" alone does not.
    return code.contains(QLatin1String("/jquery"));
}

} // namespace zunds
