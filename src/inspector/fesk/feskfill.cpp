/*
 * Turns the selected component instance into one shared record and sets the sidebar up from it.
 * registerFeskKindFill installs a handler on the model; when the handler runs, it has
 * readFeskSelection gather the instance's values, the installed record, the component's data and
 * its attachment counts. The result replaces the object behind currentFeskSelection(), and section
 * visibility, buttons and tab height follow from it. The callbacks in feskEnvironment() must be
 * set before a fill that depends on them, as an unset one counts as an empty list or false.
 */
#include "inspector/fesk/feskfill.h"

#include "components/componenthooks.h"
#include "components/feskpaths.h"
#include "inspector/selection.h"
#include "inspector/sidebarmodel.h"

namespace zunds {

FeskEnvironment &feskEnvironment()
{
    static FeskEnvironment environment;
    return environment;
}

FeskInstanceSelection &currentFeskSelection()
{
    static FeskInstanceSelection selection;
    return selection;
}

// Needs a real list: a "UIArray" of another type counts as no controls, while an empty list still
// counts as a control list.
bool FeskInstanceSelection::hasControls() const
{
    return data && data->contains(QStringLiteral("UIArray"))
           && data->value(QStringLiteral("UIArray")).metaType().id() == QMetaType::QVariantList;
}

QVariantList FeskInstanceSelection::controls() const
{
    return data ? data->value(QStringLiteral("UIArray")).toList() : QVariantList();
}

QString FeskInstanceSelection::helpURL() const
{
    return data ? data->value(QStringLiteral("helpURL")).toString() : QString();
}

FeskInstanceSelection readFeskSelection(const QVariantMap &selection)
{
    FeskInstanceSelection s;
    s.additional = selection.value(QStringLiteral("additional")).toMap();
    s.targetID = s.additional.value(QStringLiteral("target-id")).toString();
    // Splitting an empty text gives one empty part, so blanks are dropped here: "a, ,b" gives "a"
    // and "b".
    for (const QString &name : s.additional.value(QStringLiteral("custom-attr-items")).toString().split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            s.attrNames << name.trimmed();
    s.global = selectionFlag(selection.value(QStringLiteral("global")));
    ComponentHooks &hooks = componentHooks();
    s.record = installedFeskRecord(hooks.installedFeskRecords(), s.targetID);
    s.data = hooks.readCustomFeskData(s.targetID);
    // The counts need the record's folder name, so without a record they keep their zero defaults,
    // which means no attachment rows.
    if (s.installed()) {
        const FeskEnvironment &env = feskEnvironment();
        const QVariantList attachments = s.global ? (env.projectAttachments ? env.projectAttachments() : QVariantList())
                                                  : (env.pageAttachments ? env.pageAttachments() : QVariantList());
        const QString dir = s.record.value(QStringLiteral("feskRootDirName")).toString();
        s.attachments.global = s.global;
        s.attachments.matched = countMatchedFeskAttachments(attachments, getFeskRootPath(), dir);
        s.attachments.includeCount = countFeskIncludeFiles(getFeskRootPath(), dir);
    }
    return s;
}

void registerFeskKindFill(SidebarModel &model)
{
    model.registerKindFill(kCustomFesk, [](SidebarModel &m) {
        const QVariantMap additional = m.selection().value(QStringLiteral("additional")).toMap();
        if (!additional.contains(QStringLiteral("custom-fesk-name")))
            return;
        FeskInstanceSelection &current = currentFeskSelection();
        // Assigned through the reference, so every holder of currentFeskSelection() sees the new
        // instance; a fill that returned above leaves the earlier one in place.
        current = readFeskSelection(m.selection());
        // A component offers the custom interaction section (which other
        // kinds get only without the link interaction section) unless its
        // data opts out. A missing data dictionary hides nothing; a missing
        // key shows its section.
        m.setHidden(SidebarSection::CustomInteraction, false);
        // Has to follow the call above, so that a flag for the same section has the last word.
        if (current.data)
            for (const FeskSectionFlag &flag : feskSectionFlags())
                m.setHidden(flag.section, selectionFlag(current.data->value(QLatin1String(flag.key))));
        if (!current.hasControls()) {
            m.setTabHeightCustom(kFeskTab, kFeskWorkingTabHeight);
            return;
        }
        m.setHelpVisible(!current.helpURL().isEmpty());
        const FeskEnvironment &env = feskEnvironment();
        m.setEditComponentVisible(env.devMode && env.devMode());
        // Only the tab height of this plan is used; its pieces are dropped when the handler ends.
        const FeskPanelPlan plan =
            planFeskPanel(current.controls(), current.additional, current.attrNames, 280, current.attachments);
        m.setTabHeightCustom(kFeskTab, plan.tabHeight);
    });
}

} // namespace zunds
