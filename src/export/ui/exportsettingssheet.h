#pragma once

#include "export/exportsettings.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLabel;

namespace zunds {

class appHoverBtn;

// The sheet shown before an export: the thirteen export switches in two
// groups and three project switches that take effect at once.
class exportPrefsWindow : public QDialog
{
    Q_OBJECT
public:
    struct ProjectSwitches
    {
        bool useSiteMap = true;
        bool htaccessUseProductionName = false;
        bool accessibilityEnhancements = false;
        bool webAddressSet = false;
    };

    exportPrefsWindow(const ExportSettings &current, const ProjectSwitches &switches, QWidget *parent = nullptr);

    // The record the check boxes show (`includeJquery` kept from the current
    // record).
    ExportSettings settings() const;
    QCheckBox *checkBox(const QString &key) const { return m_boxes.value(key); }
    bool sitemapWarningShown() const;
    // The sitemap warning: an icon whose tooltip says what is missing.
    QLabel *sitemapWarningIcon() const { return m_sitemapWarning; }
    appHoverBtn *exportButton() const { return m_exportBtn; }

signals:
    // A project switch changed ("useSiteMap", "htaccessUseProductionName",
    // "accessibilityEnhancements").
    void projectSwitchChanged(const QString &key, bool on);

private:
    void toggleSitemapWarning();

    ExportSettings m_current;
    ProjectSwitches m_switches;
    QHash<QString, QCheckBox *> m_boxes;
    QLabel *m_sitemapWarning = nullptr;
    appHoverBtn *m_exportBtn = nullptr;
};

} // namespace zunds
