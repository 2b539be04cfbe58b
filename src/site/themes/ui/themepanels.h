#pragma once

#include "inspector/panels/ui/inspectorpanel.h"

class QComboBox;

namespace zunds {

class PanelRegistry;

// The inspector's site theme panel: the selected section's own theme.
class zundsThemeControlsViewController : public InspectorPanel
{
    Q_OBJECT
public:
    explicit zundsThemeControlsViewController(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // Shows the theme with this id ("none" or nothing: No Theme).
    void populateUIValues(const QString &themeID);
    QComboBox *themeButton() const { return m_theme; }

private:
    QComboBox *m_theme = nullptr;
};

// The inspector's framework theme panel: the element's light or dark colour
// mode of the framework (Bootstrap's data-bs-theme).
class bsThemeControlsViewController : public InspectorPanel
{
    Q_OBJECT
public:
    explicit bsThemeControlsViewController(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    void populateUIValues(const QString &mode);
    QComboBox *themeButton() const { return m_mode; }

private:
    QComboBox *m_mode = nullptr;
};

// Both panels, in the inspector's Theme and Framework Theme sections.
void registerSiteThemePanels(PanelRegistry &registry);

} // namespace zunds
