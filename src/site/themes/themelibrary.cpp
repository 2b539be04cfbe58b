#include "site/themes/themelibrary.h"

#include "platform/supportpaths.h"
#include "site/sitelog.h"
#include "site/themes/themefile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zunds {

namespace {

void readThemeFolder(const QString &folder, bool core, QList<SiteTheme> &into)
{
    // Read in name order: of two files with one id, the first one named wins.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.zundstheme")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        // A link could point anywhere on the disk.
        if (info.isSymLink()) {
            qCWarning(lcSite).noquote() << "Theme file refused:" << info.filePath() << "(a link)";
            continue;
        }
        QString error;
        ThemeReadNotes notes;
        std::optional<SiteTheme> theme = readSiteThemeFile(info.filePath(), &error, &notes);
        for (const QString &dropped : std::as_const(notes.dropped))
            qCWarning(lcSite).noquote() << "Theme" << info.filePath() << "left out" << dropped;
        if (!theme) {
            qCWarning(lcSite).noquote() << "Theme file refused:" << info.filePath() << "-" << error;
            continue;
        }
        const auto same = std::find_if(into.cbegin(), into.cend(),
                                       [&](const SiteTheme &t) { return t.id == theme->id; });
        if (same != into.cend()) {
            qCWarning(lcSite).noquote() << "Theme file refused:" << info.filePath() << "- the id" << theme->id
                                        << "is taken by" << same->path;
            continue;
        }
        theme->core = core;
        into << std::move(*theme);
    }
}

} // namespace

SiteThemeLibrary &SiteThemeLibrary::instance()
{
    static SiteThemeLibrary library;
    return library;
}

void SiteThemeLibrary::loadAllSiteThemes()
{
    loadAllSiteThemes(m_supportFolder.isEmpty() ? supportFolderPath() : m_supportFolder);
}

void SiteThemeLibrary::loadAllSiteThemes(const QString &supportFolder)
{
    m_supportFolder = supportFolder;
    QList<SiteTheme> themes;
    readThemeFolder(coreFolder(), true, themes);
    readThemeFolder(userFolder(), false, themes);
    std::stable_sort(themes.begin(), themes.end(), [](const SiteTheme &a, const SiteTheme &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    m_themes = std::move(themes);
    m_loaded = true;
    Q_EMIT themesChanged();
}

void SiteThemeLibrary::unload()
{
    m_themes.clear();
    m_supportFolder.clear();
    m_loaded = false;
}

void SiteThemeLibrary::ensureLoaded()
{
    if (!m_loaded)
        loadAllSiteThemes();
}

const QList<SiteTheme> &SiteThemeLibrary::themes()
{
    ensureLoaded();
    return m_themes;
}

const SiteTheme *SiteThemeLibrary::themeWithID(const QString &id)
{
    for (const SiteTheme &theme : themes())
        if (theme.id == id)
            return &theme;
    return nullptr;
}

QVariantList SiteThemeLibrary::installedSiteThemes()
{
    QVariantList list;
    for (const SiteTheme &theme : themes())
        list << theme.listEntry();
    list << QVariantMap{{QStringLiteral("name"), tr("Add Theme")},
                        {QStringLiteral("id"), QString()},
                        {QStringLiteral("core"), false},
                        {QStringLiteral("action"), true}};
    return list;
}

void SiteThemeLibrary::removeThemeFromList(const QString &id)
{
    const qsizetype removed =
        m_themes.removeIf([&](const SiteTheme &theme) { return theme.id == id && !theme.core; });
    if (removed > 0)
        Q_EMIT themesChanged();
}

QString SiteThemeLibrary::coreFolder() const
{
    return (m_supportFolder.isEmpty() ? supportFolderPath() : m_supportFolder) + QStringLiteral("/themes-core");
}

QString SiteThemeLibrary::userFolder() const
{
    return (m_supportFolder.isEmpty() ? supportFolderPath() : m_supportFolder) + QStringLiteral("/themes");
}

QString SiteThemeLibrary::userThemePath(const QString &id) const
{
    return userFolder() + QLatin1Char('/') + id + QStringLiteral(".zundstheme");
}

} // namespace zunds
