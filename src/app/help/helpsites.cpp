/*
 * Turns stored preferences into the addresses, host lists and page scripts the help windows use,
 * and keeps one export flag. Address settings are read afresh on each call, trimmed and tested
 * with isOpenableWebLink, so an unusable value gives way to the built-in default. The same test
 * comes first in academyNavigationAllowed, before hosts are compared. The flag is the only state
 * here that outlives a call.
 */
#include "app/help/helpsites.h"

#include "platform/preferences.h"

#include <utility>

namespace zunds {

static QUrl addressSetting(const Preferences &prefs, const QString &key, const QString &fallback)
{
    const QUrl stored = QUrl(prefs.stringValue(key).trimmed());
    // A stored "example" has neither scheme nor host, so the fallback wins; the fallback itself is
    // not tested.
    return isOpenableWebLink(stored) ? stored : QUrl(fallback);
}

QUrl userDocsHomeURL(const Preferences &prefs)
{
    const QString own = prefs.stringValue(QStringLiteral("userDocsURL")).trimmed();
    if (isOpenableWebLink(QUrl(own)))
        return QUrl(own);
    QString base =
        addressSetting(prefs, QStringLiteral("helpSiteBaseURL"), QStringLiteral("https://zunds.app/"))
            .toString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + QStringLiteral("docs/"));
}

QUrl academyHomeURL(const Preferences &prefs)
{
    return addressSetting(prefs, QStringLiteral("academySiteURL"),
                          QStringLiteral("https://academy.zunds.app"));
}

QStringList academyVideoHosts(const Preferences &prefs)
{
    const QVariant stored = prefs.value(QStringLiteral("academyVideoHosts"));
    // Text such as "a.com, ,B.com" splits into three parts, one of them a blank. Trimming turns
    // that one into an empty string, which is removed below, so a setting of only commas and
    // blanks ends up with the defaults.
    QStringList hosts = stored.typeId() == QMetaType::QVariantList
                            ? stored.toStringList()
                            : stored.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &host : hosts)
        host = host.trimmed().toLower();
    hosts.removeAll(QString());
    if (hosts.isEmpty())
        hosts = {QStringLiteral("player.vimeo.com"), QStringLiteral("vimeo.com")};
    return hosts;
}

QUrl academySearchURL(const QUrl &site, const QString &text)
{
    QString base = site.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text.trimmed()));
    return QUrl(base + QStringLiteral("/?s=") + encoded, QUrl::StrictMode);
}

bool academyNavigationAllowed(const QUrl &url, const QString &siteHost, const QStringList &videoHosts)
{
    if (!isOpenableWebLink(url))
        return false;
    const QString host = url.host().toLower();
    // Whole host names are compared, so a subdomain of an allowed host is refused unless it is
    // listed itself.
    return host == siteHost.toLower() || videoHosts.contains(host, Qt::CaseInsensitive);
}

bool isOpenableWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

QString userDocsHideHeaderScript()
{
    return QStringLiteral(
        "jQuery('#site-header').hide();jQuery('#live-search').css('top',0); "
        "jQuery('#primary.sidebar-off #content, #primary.sidebar-right #content, .fullwidth "
        "#content').css('padding-top',40);");
}

QString academyInAppModeScript()
{
    return QStringLiteral("document.body.classList.add(\"in-app-mode\");");
}

QString academyPauseVideoScript()
{
    // Takes the first matching iframe and relies on the page having loaded the library that
    // defines Vimeo.Player.
    return QStringLiteral("var iframe = document.querySelector('.video-container iframe');var player = new "
                          "Vimeo.Player(iframe);player.pause();");
}

namespace {
bool g_exportCompletionSoundPending = false;
} // namespace

QString aboutCreditsHtml()
{
    static const char *const parts[][2] = {
        {"Qt", "The Qt Company and contributors (LGPL 3)"},
        {"Qt WebEngine / Chromium", "The Chromium authors (BSD and others)"},
        {"libplist", "libimobiledevice project (LGPL 2.1)"},
        {"gumbo", "Google (Apache 2.0)"},
        {"libwebp", "Google (BSD)"},
        {"libcurl", "Daniel Stenberg and contributors (curl licence)"},
        {"OpenSSL", "The OpenSSL Project (Apache 2.0)"},
        {"QtKeychain", "Frank Osterfeld and contributors (BSD)"},
        {"zlib", "Jean-loup Gailly and Mark Adler (zlib licence)"},
        {"jQuery", "OpenJS Foundation (MIT)"},
        {"Bootstrap", "The Bootstrap authors (MIT)"},
    };
    QString html = QStringLiteral("<p><b>Zunds</b> &copy; pelmora</p><p>Built with:</p><ul>");
    for (const auto &part : parts)
        html +=
            QStringLiteral("<li><b>%1</b> &mdash; %2</li>")
                .arg(QString::fromUtf8(part[0]).toHtmlEscaped(), QString::fromUtf8(part[1]).toHtmlEscaped());
    return html + QStringLiteral("</ul>");
}

QUrl helpSiteURL(const Preferences &prefs, const QString &path)
{
    QString base =
        addressSetting(prefs, QStringLiteral("helpSiteBaseURL"), QStringLiteral("https://zunds.app/"))
            .toString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The base already ends in a slash, so path is given without a leading one; an empty path
    // yields the site's home.
    return QUrl(base + path);
}

void setExportCompletionSoundPending(bool pending)
{
    g_exportCompletionSoundPending = pending;
}

bool exportCompletionSoundPending()
{
    return g_exportCompletionSoundPending;
}

bool takeExportCompletionSoundPending()
{
    // Reads and clears in one step, so a second call returns false until the flag is raised again.
    return std::exchange(g_exportCompletionSoundPending, false);
}

} // namespace zunds
