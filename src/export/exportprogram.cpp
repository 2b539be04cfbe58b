// What an export reads of the program beside the project: fonts, mail
// servers and the files the user chose as attachments. Asked once on the
// main thread; the worker sees only the copies.
#include "export/exportsnapshot.h"

#include "export/chosenfiles.h"
#include "classes/classrecord.h"
#include "classes/classsystemhooks.h"
#include "classes/cssvalues.h"
#include "fonts/fonthooks.h"
#include "fonts/fontservices.h"
#include "fonts/fontstore.h"
#include "fonts/icons/iconfontsets.h"
#include "platform/preferences.h"
#include "site/themes/themelibrary.h"

#include <QDir>

namespace zunds {

void addSnapshotFonts(ExportSnapshot &s, const ClassRecordList &extraRecords)
{
    QList<ClassRecord> records;
    s.classNames.clear();
    for (const QVariant &v : classSystemHooks().classCoreDataArray()) {
        const QVariantMap m = v.toMap();
        ClassRecord r;
        r.name = m.value(QStringLiteral("name")).toString();
        r.rules = m.value(QStringLiteral("rules")).toString();
        r.breakpoint = m.value(QStringLiteral("breakpoint"), QStringLiteral("1")).toString();
        if (!r.name.isEmpty() && !s.classNames.contains(r.name))
            s.classNames << r.name;
        records << r;
    }
    records << extraRecords;
    FontHooks &fonts = fontHooks();
    const QVariantMap used = collectUsedWebFonts(records, fonts.localWebFonts(), fonts.installedGoogleFonts());
    const QStringList links = fonts.buildGoogleFontLinks(used.value(QStringLiteral("googleFonts")).toList(), true);
    s.googleFontLinks = links.isEmpty() ? QString() : QStringLiteral("\n\t") + links.join(QStringLiteral("\n\t"));
    s.localFontFamilies.clear();
    s.localFontFolders.clear();
    for (const QVariant &v : used.value(QStringLiteral("localFonts")).toList()) {
        const QString family = v.toMap().value(QStringLiteral("familyName")).toString();
        if (family.isEmpty() || s.localFontFamilies.contains(family))
            continue;
        s.localFontFamilies << family;
        const QString folder = FontStore::current().localFontFolder(family);
        if (!folder.isEmpty())
            s.localFontFolders.insert(family, folder);
    }
    s.localFontCSS = fonts.generateLocalFontLiveCSSRule(s.localFontFamilies);
    // The kit's fonts load from its style sheet, as they do in the canvas.
    s.typekitStylesheet = isValidKitID(s.typekitKitID)
                              ? FontServices::fromPreferences(Preferences()).typekitStylesheetURL(s.typekitKitID)
                              : QString();
}

void addProgramValuesToSnapshot(ExportSnapshot &s, const QVariantList &mailServers,
                                const std::function<QString(const QString &, const QString &)> &password)
{
    addSnapshotFonts(s, {});
    s.chosenAttachments = chosenAttachmentFiles();
    // The site themes, copied: the export picks the ones its pages use.
    s.siteThemes = SiteThemeLibrary::instance().themes();

    // Icon-font sets: the support folder's, as the icon font manager lists them.
    s.iconFontSets.clear();
    if (!s.supportFolder.isEmpty()) {
        const QString icons = QDir(s.supportFolder).filePath(QStringLiteral("icons"));
        for (const icons::IconFontSet &set : icons::listIconFontSets(icons)) {
            ExportSnapshot::IconFontSet entry;
            entry.folder = QDir(icons).filePath(set.folderName);
            entry.stylesheet = set.stylesheet;
            for (const icons::IconFontItem &item : set.items)
                entry.iconClasses << item.classes;
            s.iconFontSets << entry;
        }
    }

    s.mailServers.clear();
    for (const QVariant &v : mailServers) {
        const QVariantMap m = v.toMap();
        ExportMailServer server;
        server.id = m.value(QStringLiteral("id")).toString();
        server.host = m.value(QStringLiteral("host")).toString();
        server.username = m.value(QStringLiteral("username")).toString();
        server.port = m.value(QStringLiteral("port")).toString();
        server.protocol = m.value(QStringLiteral("protocol")).toString();
        // A preview never carries a secret.
        if (password && !s.previewExport && !server.host.isEmpty())
            server.password = password(server.host, server.username);
        if (!server.id.isEmpty())
            s.mailServers << server;
    }
}

} // namespace zunds
