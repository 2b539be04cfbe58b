/*
 * Builds the status report as a list of text entries and joins them with line feeds at the end.
 * appStatusReportText lays down the sections in a fixed order, handing the settings, asset and
 * code sections to helpers that append to the same list. The project pointer may be null
 * throughout: the headings and labels still appear, with "Not Valid", 0 or empty text in place of
 * the values. Containers that are printed whole go through describe, which is where secrets are
 * redacted.
 */
#include "app/help/statusreport.h"

#include "model/archive/jsondump.h"
#include "model/project/projectstate.h"
#include "model/project/storagehooks.h"

#include <QFileInfo>
#include <QSysInfo>

namespace zunds {

namespace {

const QString kNotValid = QStringLiteral("Not Valid");

// Keeps an unset text visible in the report instead of leaving a bare label.
QString orNotValid(const QString &text)
{
    return text.isEmpty() ? kNotValid : text;
}

QString onOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The textual description of a container; secrets never reach the report.
QString describe(const archive::Value &value)
{
    if (value.isNull())
        return kNotValid;
    // Redaction has to come before the conversion, since it works on keys and the JSON is already
    // flat text. A new section that prints a container should therefore call describe and not the
    // JSON function directly.
    return QString::fromUtf8(archive::toOrderedJson(redactedForReport(value), true));
}

// Wraps the strings in an array value so that lists are printed in the same JSON form as the
// project's containers; an empty list is still an array, not a null value.
QString describeList(const QStringList &list)
{
    archive::Value array = archive::Value::array();
    for (const QString &item : list)
        array.append(archive::Value::string(item));
    return describe(array);
}

int countOf(const archive::Value &value)
{
    // A missing container or one of an unexpected type counts as 0, so callers can pass in
    // whatever the project holds.
    return value.isArray() || value.isDictionary() ? value.size() : 0;
}

// The text under `key` of every item of an array (dictionaries or records).
QStringList fieldOfItems(const archive::Value &array, const QString &key)
{
    QStringList out;
    if (!array.isArray())
        return out;
    for (const archive::Value &item : array.items()) {
        const archive::Value &entry = item.deref();
        // Items of other types are skipped, so the result can be shorter than the array. A record
        // without a usable text under the key still passes this test, and the counts in the report
        // are taken from the array, not from this list.
        if (entry.isDictionary() || entry.isObject())
            out << entry.value(key).deref().toString();
    }
    return out;
}

QString embeddedAssetEntry(const archive::Value &item)
{
    const archive::Value &asset = item.deref();
    const archive::Value modDate = asset.value(QStringLiteral("modDate")).deref();
    // A new dictionary is built from chosen fields instead of printing the asset itself, which
    // would put its embedded data into the report. The order of the calls is the order of the
    // lines in the output.
    archive::Value d = archive::Value::dictionary();
    d.appendEntry(QStringLiteral("name"), asset.value(QStringLiteral("name")).deref());
    d.appendEntry(QStringLiteral("path"), asset.value(QStringLiteral("path")).deref());
    // The date keeps its own value type when there is one; only a null date is replaced by a text.
    d.appendEntry(QStringLiteral("Mod Date"),
                  modDate.isNull() ? archive::Value::string(QStringLiteral("No Mod Date")) : modDate);
    // Tells whether there is a data value at all, not how large it is; data that is present but
    // empty still counts as true.
    d.appendEntry(QStringLiteral("Has Data"),
                  archive::Value::boolean(!asset.value(QStringLiteral("data")).isNull()));
    return describe(d);
}

void appendProjectSettings(QStringList &e, const ProjectState *p)
{
    // These two lambdas take a pointer to a member, so the null check on the project is made in
    // one place for all the settings below. With no project, text gives "Not Valid" and on gives
    // "0".
    const auto text = [p](QString ProjectState::*member) { return orNotValid(p ? p->*member : QString()); };
    const auto on = [p](bool ProjectState::*member) { return onOff(p && p->*member); };
    e << QStringLiteral("\n\n-- Project Settings --\n");
    e << QStringLiteral("Structure Type: ") + text(&ProjectState::fileStructureType);
    e << QStringLiteral("Framework Version: ") + text(&ProjectState::frameworkVersion);
    e << QStringLiteral("Layout Type: ") + text(&ProjectState::layoutType);
    e << QStringLiteral("Language: ") + text(&ProjectState::projectLang);
    e << QStringLiteral("Default Page Ext: ") + text(&ProjectState::defaultPageExt);
    e << QStringLiteral("Site Address: ") + text(&ProjectState::siteWebAddress);
    e << QStringLiteral("Disqus Name: ") + text(&ProjectState::disqusShortname);
    e << QStringLiteral("CMS: ") + text(&ProjectState::projectCMS);
    e << QStringLiteral("Analytics Snippet: ") + text(&ProjectState::googleTrackingCode);
    e << QStringLiteral("Active Link Class: ") + text(&ProjectState::activeLinkClass);
    e << QStringLiteral("Body Classes: ") + text(&ProjectState::bodyTagClasses);
    e << QStringLiteral("Background Color: ") + text(&ProjectState::bgColor);
    e << QStringLiteral("Enable Google Fonts: ") + on(&ProjectState::useGoogleFonts);
    e << QStringLiteral("Use Sitemap: ") + on(&ProjectState::useSiteMap);
    e << QStringLiteral("Use Production htaccess name: ") + on(&ProjectState::htaccessUseProductionName);
    e << QStringLiteral("Use Accessibility Enhancements: ") + on(&ProjectState::accessibilityEnhancements);
    e << QStringLiteral("Embed Assets: ") + on(&ProjectState::embedAssetsByDefault);

    // Asset settings name embedded assets by their stored path.
    const auto resolve = [p](const QString &path) {
        // Checked here because the lookup needs the project's embedded asset array. The callers'
        // own null checks only protect the reading of the path.
        if (!p)
            return kNotValid;
        // The lookup's result is what gets printed, and an empty result shows as "Not Valid".
        return orNotValid(
            defaultStorageHooks().checkForEmbededStorageString(path, p->projectEmbeddedAssetArray));
    };
    e << QStringLiteral("\n\n-- Project Settings Assets --\n");
    e << QStringLiteral("Favicon Path: ") + resolve(p ? p->favicon : QString());
    e << QStringLiteral("Logo Path: ") + resolve(p ? p->projectLogo : QString());
    e << QStringLiteral("Preloader Path: ") + resolve(p ? p->preloader : QString());
}

void appendAssets(QStringList &e, const StatusReportFacts &f)
{
    const ProjectState *p = f.project;
    // Passed on wherever a container is wanted but no project is open, which spares the helpers a
    // null pointer.
    const archive::Value none;
    e << QStringLiteral("\n\n-- Asset Groups --\n");
    e << QStringLiteral("Asset Group Count: %1").arg(countOf(p ? p->assetGroupArray : none));
    e << QStringLiteral("Current Active Group: ") + orNotValid(p ? p->activeAssetGroup : QString());
    e << QStringLiteral("Asset Group Data: ") + describe(p ? p->assetGroupArray : none);
    e << QStringLiteral("\n\n-- Assets Files --\n");
    e << QStringLiteral("Asset Count: %1").arg(countOf(p ? p->projectAssetArray : none));
    e << QStringLiteral("Asset Data: ") + describe(p ? p->projectAssetArray : none);
    const archive::Value embedded = p ? p->projectEmbeddedAssetArray : none;
    e << QStringLiteral("Embed Asset Count: %1").arg(countOf(embedded));
    // The label stands on a line of its own because each embedded asset follows as a separate
    // entry; with no assets, the next label comes straight after it.
    e << QStringLiteral("Embed Asset Data:");
    if (embedded.isArray()) {
        for (const archive::Value &item : embedded.items())
            e << embeddedAssetEntry(item);
    }
    e << QStringLiteral("Temp Asset Data:");
    // The temporary and external lists come from the facts, not from the project, so they are
    // printed even when the project is null.
    e << QStringLiteral("Temp Asset Count: %1").arg(f.tempAssets.size());
    e << QStringLiteral("Exernal Drive Asset Count: %1").arg(f.externalDriveAssets.size());
    e << QStringLiteral("Exernal Escaped Drive Asset Count: %1").arg(f.externalDriveAssetsEscaped.size());
    e << QStringLiteral("Temp Assets: ") + describeList(f.tempAssets);
    e << QStringLiteral("External Assets: ") + describeList(f.externalDriveAssets);
    e << QStringLiteral("External Escaped Assets: ") + describeList(f.externalDriveAssetsEscaped);
    // The two lists are compared by position, so both have to be passed in the order they were
    // collected; sorting one of them would report false mismatches.
    e << QStringLiteral("Mismatched Temp Asset Paths: ") +
             mismatchedTempAssetPaths(f.tempAssets, f.externalDriveAssetsEscaped);
}

void appendCode(QStringList &e, const ProjectState *p)
{
    const archive::Value widgets = p ? p->codeSnippetData : archive::Value();
    e << QStringLiteral("\n\n-- Code Widgets --\n");
    e << QStringLiteral("Widgets Used: %1").arg(countOf(widgets));
    if (widgets.isArray()) {
        // Numbers start at 1, as the counter is raised before it is used. A widget without text
        // still takes a number, which keeps the numbering in step with the count above.
        int number = 0;
        for (const archive::Value &item : widgets.items()) {
            const archive::Value data = item.deref().value(QStringLiteral("data")).deref();
            // The order of the two arg calls matters. The number fills %1 first and the widget's
            // code goes in last, so a "%1" or "%2" inside that code is printed as it is and not
            // taken for a marker.
            e << QStringLiteral(
                     "\n\n-------- WIDGET %1 CONTENT BEGIN -------\n\n %2\n\n------- WIDGET CONTENT END "
                     "-------\n")
                     .arg(++number)
                     .arg(data.isString() ? data.toString() : kNotValid);
        }
    }
    e << QStringLiteral("\n\n-- Additional Code --\n");
    e << QStringLiteral("Global Doc Start Code: %1\n")
             .arg(orNotValid(p ? p->docStartExtraCodeGlobal : QString()));
    e << QStringLiteral("Global Header Code: %1\n").arg(orNotValid(p ? p->headerExtraCodeGlobal : QString()));
    e << QStringLiteral("Global Footer Code: %1\n").arg(orNotValid(p ? p->footerExtraCodeGlobal : QString()));

    QStringList feskIDs;
    if (p && p->usedCustomFeskIDs.isArray()) {
        for (const archive::Value &id : p->usedCustomFeskIDs.items()) {
            const archive::Value &v = id.deref();
            // Numeric IDs are formatted as integers; IDs of other types are printed through their
            // text form. With the IDs 12 and "abc" the line reads "12, abc".
            feskIDs << (v.isNumber() ? QString::number(v.toInteger()) : v.toString());
        }
    }
    e << QStringLiteral("\n\n-- Custom Fesks --\n");
    e << QStringLiteral("Custom Fesks Used: %1").arg(feskIDs.size());
    e << QStringLiteral("Custom Fesks IDs: ") + feskIDs.join(QStringLiteral(", "));
}

} // namespace

QString statusReportOSName()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("Mac OS");
#else
    return QStringLiteral("OS");
#endif
}

QString mismatchedTempAssetPaths(const QStringList &tempAssets, const QStringList &escapedAssets)
{
    QString out;
    // Stops at the end of the shorter list, so surplus entries are not reported. For "/t/a.png",
    // "/t/b.png" against "/v/a.png", "/v/c.png" the result is ", 1": the folders may differ, only
    // the file names count.
    for (int i = 0; i < tempAssets.size() && i < escapedAssets.size(); ++i) {
        if (QFileInfo(tempAssets[i]).fileName() != QFileInfo(escapedAssets[i]).fileName())
            out += QStringLiteral(", %1").arg(i);
    }
    return out;
}

QString appStatusReportText(const StatusReportFacts &f)
{
    const ProjectState *p = f.project;
    const archive::Value none;
    QStringList e;
    // The final join adds one line feed between entries, so those inside the headings make blank
    // lines. "\n\n-- Pages --\n" gets two blank lines above it and one below.
    e << QStringLiteral("*** Zunds Status Report ***\n");
    e << QStringLiteral("\n-- System --\n");
    e << QStringLiteral("Date: ") + f.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The four-argument form of arg fills all the markers in one pass, so a percent sign in the
    // system's name cannot disturb the version numbers. An empty name falls back to the one for
    // the current platform.
    e << QStringLiteral("%1 Version: %2.%3.%4")
             .arg(f.osName.isEmpty() ? statusReportOSName() : f.osName, f.osMajorVersion, f.osMinorVersion,
                  f.osPatchVersion);
    e << QStringLiteral("\n\n-- Application --\n");
    e << QStringLiteral("Zunds Version: ") + f.appVersion;
    e << QStringLiteral("\n\n-- File Location --\n");
    e << QStringLiteral("Project Path: ") + orNotValid(f.projectPath);
    e << QStringLiteral("Save Path: ") + orNotValid(f.savePath);
    // This line asks the file system; an empty path is answered with "0" without asking.
    e << QStringLiteral("Save Location Exists: ") +
             onOff(!f.savePath.isEmpty() && QFileInfo::exists(f.savePath));

    appendProjectSettings(e, p);

    e << QStringLiteral("\n\n-- Pages --\n");
    // Taken from the facts, so it does not depend on the project pointer like the IDs below.
    e << QStringLiteral("Page Count: %1").arg(f.pageCount);
    e << QStringLiteral("Active Page ID: ") + orNotValid(p ? p->currentActivePage : QString());
    e << QStringLiteral("Home Page ID: ") + orNotValid(p ? p->homePageID : QString());
    e << QStringLiteral("\n\n-- Global Swatches --\n");
    e << QStringLiteral("Swatch Count: %1").arg(p ? p->swatchThumb.size() : 0);

    const archive::Value attachments = p ? p->projectAttachmentArray : none;
    const archive::Value media = p ? p->projectMediaAttachmentArray : none;
    e << QStringLiteral("\n\n-- Project Attachments --\n");
    e << QStringLiteral("Attachment Count: %1").arg(countOf(attachments));
    // One path per line; with no attachments the label is followed by an empty line.
    e << QStringLiteral("Attachments: \n%1\n")
             .arg(fieldOfItems(attachments, QStringLiteral("path")).join(u'\n'));
    e << QStringLiteral("Media Attachment Count: %1").arg(countOf(media));
    e << QStringLiteral("Media Attachments: \n%1\n")
             .arg(fieldOfItems(media, QStringLiteral("path")).join(u'\n'));

    e << QStringLiteral("\n\n-- Export Settings --\n");
    e << QStringLiteral("Export Settings: ") + describe(p ? p->exportSettings : none);
    e << QStringLiteral("\n\n-- Menus --\n");
    e << QStringLiteral("Menu Count: %1").arg(countOf(p ? p->menuData : none));
    e << QStringLiteral("Menu Data: ") + describe(p ? p->menuData : none);
    e << QStringLiteral("\n\n-- Classes --\n");
    e << QStringLiteral("Class Names: \n%1")
             .arg(fieldOfItems(p ? p->customClassNameArray : none, QStringLiteral("className")).join(u'\n'));
    e << QStringLiteral("\nClass Descriptions: \n%1")
             .arg(fieldOfItems(p ? p->classDescriptionArray : none, QStringLiteral("description"))
                      .join(u'\n'));

    // These two come last and in this order because they append to the same list, so the order of
    // the calls is the order of the sections.
    appendAssets(e, f);
    appendCode(e, p);
    return e.join(u'\n');
}

} // namespace zunds
