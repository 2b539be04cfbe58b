#pragma once

#include "inspector/fesk/feskbuilder.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

class SidebarModel;

// What the component controls read of the active project and the window.
struct FeskEnvironment
{
    // The project's attachments (`projectAttachmentArray`) and the active page's.
    std::function<QVariantList()> projectAttachments;
    std::function<QVariantList()> pageAttachments;
    // The project's home page id.
    std::function<QString()> homePageID;
    // The user default `enableDevMode`.
    std::function<bool()> devMode;
    // The store's home page (a setting).
    std::function<QString()> storeHome;
};
FeskEnvironment &feskEnvironment();

// The selected component instance as the panel builds it.
struct FeskInstanceSelection
{
    QString targetID;              // the component id
    QVariantMap additional;        // the instance's values by attribute (escaped form)
    QStringList attrNames;         // the attributes the instance has
    QVariantMap record;            // the installed component's record, or empty
    std::optional<QVariantMap> data; // its data.fesk
    FeskAttachmentRows attachments;
    bool global = false;

    bool installed() const { return !record.isEmpty(); }
    // A control list to build; otherwise the missing-component panel shows.
    bool hasControls() const;
    QVariantList controls() const;
    QString helpURL() const;
};

// Reads a selection (the whole selection message) of a component instance:
// the component through ComponentHooks, its attachments through the environment.
FeskInstanceSelection readFeskSelection(const QVariantMap &selection);

// The selection the last fill read; the panel builds from it.
FeskInstanceSelection &currentFeskSelection();

// The component branch of the sidebar fill: reads the component, hides the
// standard sections it opts out of, sets the help and edit buttons and the
// tab height of the built panel.
void registerFeskKindFill(SidebarModel &model);

// The tab of the component panel.
inline const QString kFeskTab = QStringLiteral("36");
// The tab height while the working indicator or the store's answer shows.
inline constexpr int kFeskWorkingTabHeight = 90;

} // namespace zunds
