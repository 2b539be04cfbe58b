/*
 * Two inspector panels, each a single combo box, that show the selection's theme or colour mode
 * and send the user's choice as an editor call. Data comes in through fill, which picks the value
 * out of the selection map and hands it to populateUIValues. A choice goes out through send with
 * the item's data, not its title. registerSiteThemePanels ties each panel to its sidebar section
 * through a factory.
 */
#include "site/themes/ui/themepanels.h"

#include "inspector/editorcall.h"
#include "site/themes/themelibrary.h"
#include "site/themes/ui/thememenu.h"

#include <QComboBox>
#include <QFormLayout>

namespace zunds {

zundsThemeControlsViewController::zundsThemeControlsViewController(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("themeControlsViewController"));
    auto *form = new QFormLayout(this);
    m_theme = new QComboBox(this);
    m_theme->setObjectName(QStringLiteral("zundThemeBtn"));
    fillThemeMenu(m_theme, QStringLiteral("none"));
    form->addRow(tr("Site Theme"), m_theme);
    // activated fires only when the user picks an item, so showing a selection's theme in
    // populateUIValues sends no call back to the editor.
    connect(m_theme, &QComboBox::activated, this,
            [this] { send(EditorCall(QStringLiteral("setObjSiteTheme")).text(m_theme->currentData().toString())); });
    // New or removed themes show at once.
    connect(&SiteThemeLibrary::instance(), &SiteThemeLibrary::themesChanged, this,
            [this] { fillThemeMenu(m_theme); });
}

void zundsThemeControlsViewController::populateUIValues(const QString &themeID)
{
    selectThemeMenuItem(m_theme, themeID);
}

void zundsThemeControlsViewController::fill(const QVariantMap &selection)
{
    // The theme inside "additional" wins, and the top-level "theme" is used only when that key is
    // absent. With neither, the id is empty and the pop-up shows No Theme.
    const QVariant theme = selection.value(QStringLiteral("additional")).toMap().value(QStringLiteral("theme"),
                                                                                      selection.value(QStringLiteral("theme")));
    populateUIValues(theme.toString());
}

bsThemeControlsViewController::bsThemeControlsViewController(QWidget *parent) : InspectorPanel(parent)
{
    setObjectName(QStringLiteral("bootstrapThemeControlsViewController"));
    auto *form = new QFormLayout(this);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("bsThemeBtn"));
    // Default carries an empty string, so choosing it sends the call with empty text.
    m_mode->addItem(tr("Default"), QString());
    m_mode->addItem(tr("Light"), QStringLiteral("light"));
    m_mode->addItem(tr("Dark"), QStringLiteral("dark"));
    form->addRow(tr("Colour Mode"), m_mode);
    connect(m_mode, &QComboBox::activated, this, [this] {
        send(EditorCall(QStringLiteral("setObjFrameworkTheme")).text(m_mode->currentData().toString()));
    });
}

void bsThemeControlsViewController::populateUIValues(const QString &mode)
{
    const int index = m_mode->findData(mode);
    // A mode without an entry, for example "auto", gives index -1 and is shown as Default.
    m_mode->setCurrentIndex(index < 0 ? 0 : index);
}

void bsThemeControlsViewController::fill(const QVariantMap &selection)
{
    populateUIValues(selection.value(QStringLiteral("bootstrapTheme")).toString());
}

void registerSiteThemePanels(PanelRegistry &registry)
{
    registry.addSectionPanel(SidebarSection::Theme,
                             [](QWidget *parent) { return new zundsThemeControlsViewController(parent); });
    registry.addSectionPanel(SidebarSection::BootstrapTheme,
                             [](QWidget *parent) { return new bsThemeControlsViewController(parent); });
}

} // namespace zunds
