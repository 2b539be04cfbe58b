#pragma once

#include "ai/bridge/bridgedocumenthost.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zunds {

// What the bridge reports about one open project, gathered by the document
// from the active project's state or from a cached tab's snapshot.
struct BridgeProjectFacts
{
    QString name; // "" is reported as "Unsaved Project"
    QString path;
    QString projectID;
    QString activePageID;
    // Project-file settings by key: frameworkVersion, projHomePageID,
    // projectLang, siteWebAddress, siteName, siteAuthor, siteVersion, siteDesc,
    // siteTags, projectThemeID, bodyTagClasses, activeLinkClass,
    // googleTrackingCode and the code zones. Missing keys are reported as "".
    QHash<QString, QString> settings;
    QString socialCardTitle; // entries of globalSocialCardData
    QString socialCardDesc;
    qint64 pages = 0;
    qint64 assets = 0;
    qint64 classes = 0;
};

// The project info record of getProjectInfo (29 members; htaccessCode is never reported).
QJsonObject projectInfoRecord(const BridgeProjectFacts &facts);

// One element of getOpenProjectInfo.
QJsonObject openProjectEntry(const QString &name, const QString &path, const QString &projectID, bool active);

// One setting the bridge may write: the key it is sent under and where it is stored.
struct BridgeProjectSetting
{
    QString key;
    QString setting;         // project-file key written ("globalSocialCardData" for the social card)
    QString socialCardEntry; // "socialCardTitle"/"socialCardDesc" inside globalSocialCardData, else ""
    bool codeZone = false;   // text that may be open in a code editor, which must hear of the change
};

// The 22 settings updateProjectSettingsForID accepts, in table order.
const QList<BridgeProjectSetting> &bridgeProjectSettingsTable();
const BridgeProjectSetting *findBridgeProjectSetting(const QString &key);

// What one update does, worked out before anything is written.
struct BridgeSettingsPlan
{
    struct Write
    {
        BridgeProjectSetting target;
        QString text;
    };
    QList<Write> writes;          // in the order given; their keys are the result
    bool themeTouched = false;    // projectThemeID was among the keys, whatever its value
    bool homePageTouched = false; // projHomePageID was among the keys, whatever its value
};

// Update of the active project: keys of the table with text values.
BridgeSettingsPlan planProjectSettingsUpdate(const BridgeSettingValues &values);
// Update of a cached project: as above, but only settings the snapshot holds an entry for.
BridgeSettingsPlan planProjectSettingsUpdate(const BridgeSettingValues &values,
                                             const std::function<bool(const QString &setting)> &snapshotHas);

} // namespace zunds
