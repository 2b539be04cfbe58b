#include "cms/october/octobertransforms.h"

#include <QRegularExpression>

namespace zunds {

namespace {

QString octoberFileName(const QString &entry)
{
    return entry.mid(entry.lastIndexOf(QLatin1Char('/')) + 1).replace(QStringLiteral("%27"), QStringLiteral("'"));
}

// Every attribute `attribute`="<folder>/<name>" of a used file as the theme
// filter of `themeFolder`.
void octoberThemeFiles(QString &text, const char *attribute, const char *folder, const char *themeFolder,
                       const QStringList &used)
{
    const QString start = QLatin1String(attribute) + QStringLiteral("=\"") + QLatin1String(folder);
    if (!text.contains(start))
        return;
    for (const QString &entry : used) {
        const QString name = octoberFileName(entry);
        if (name.isEmpty())
            continue;
        text.replace(QStringLiteral("%1=\"%2/%3\"").arg(QLatin1String(attribute), QLatin1String(folder), name),
                     QStringLiteral("%1=\"{{ 'assets/%2/%3'|theme }}\"").arg(QLatin1String(attribute),
                                                                           QLatin1String(themeFolder), name));
    }
}

} // namespace

QString addOctoberCMSPathTags(const QString &text, const QStringList &usedImages, const QStringList &usedVideos,
                              const std::function<QString(const QString &link)> &slugForLink)
{
    QString out = text;
    octoberThemeFiles(out, "src", "img", "images", usedImages);
    octoberThemeFiles(out, "data-lightbox", "img", "images", usedImages);
    octoberThemeFiles(out, "src", "vid", "vid", usedVideos);
    octoberThemeFiles(out, "data-lightbox", "vid", "vid", usedVideos);
    out.replace(QStringLiteral("{{cms_page_title}}"), QStringLiteral("{{ this.page.title }}"));
    out.replace(QStringLiteral("{{cms_page_desc}}"), QStringLiteral("{{ this.page.meta_description }}"));
    // Page links, by lookup, in one scan.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"<>{}']*)\""));
    QString linked;
    qsizetype copied = 0;
    auto it = href.globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString slug = slugForLink(m.captured(1));
        if (slug.isNull() || slug.contains(QLatin1Char('\'')) || slug.contains(QLatin1Char('\\')))
            continue;
        linked += QStringView(out).mid(copied, m.capturedStart() - copied);
        linked += QStringLiteral("href=\"{{ '%1'|page }}\"").arg(slug);
        copied = m.capturedEnd();
    }
    if (copied > 0) {
        linked += QStringView(out).mid(copied);
        out = linked;
    }
    return out;
}

QString addOctoberCMSClassTags(const QString &css)
{
    QString out = css;
    out.replace(QStringLiteral("\"img/"), QStringLiteral("\"images/"));
    out.replace(QStringLiteral("'img/"), QStringLiteral("'images/"));
    return out;
}

QString minifyOctoberDescription(const QString &text)
{
    QString out = text;
    for (const char *s : {"\r\n", "\n", "\t", "\r"})
        out.remove(QLatin1String(s));
    return out;
}

} // namespace zunds
