/*
 * Builds the modal dialog that collects the export choices as check boxes and hands them back as a
 * settings record. The constructor makes the boxes through one helper and files them in m_boxes by
 * key; that map then serves both the first fill and the reading in settings(). Export settings are
 * read out when the caller asks for them, while the three project switches are announced through
 * projectSwitchChanged as soon as they are toggled, so Cancel sends nothing to take them back.
 */
#include "export/ui/exportsettingssheet.h"

#include "controls/appicons.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/ui/settingsviews.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace zunds {

exportPrefsWindow::exportPrefsWindow(const ExportSettings &current, const ProjectSwitches &switches, QWidget *parent)
    : QDialog(parent)
    , m_current(current)
    , m_switches(switches)
{
    setWindowTitle(tr("Export Settings"));
    setModal(true);
    // The sheet lies on the plain background of the program's settings screens.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new settingsModalBG(this);
    background->setObjectName(QStringLiteral("settingsModalBG"));
    outer->addWidget(background);
    auto *layout = new QVBoxLayout(background);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    auto *heading = new QLabel(tr("Export Settings"), this);
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(12);
    // Returns the group's layout so that the caller can still rearrange its rows. The key becomes
    // both object name and map key, so it must match the strings used in the lookups further down.
    auto group = [&](const QString &title, const QList<QPair<QString, QString>> &rows) {
        auto *box = new QGroupBox(title, this);
        auto *v = new QVBoxLayout(box);
        for (const auto &[key, label] : rows) {
            auto *check = new QCheckBox(label, box);
            check->setObjectName(key);
            v->addWidget(check);
            m_boxes.insert(key, check);
        }
        // The stretch keeps the boxes at the top when the other group is taller, here six rows
        // against nine.
        v->addStretch();
        columns->addWidget(box);
        return v;
    };
    group(tr("Minify"), {{QStringLiteral("html"), tr("Minify HTML")},
                         {QStringLiteral("stylesheet"), tr("Minify Main CSS")},
                         {QStringLiteral("bootstrap"), tr("Minify Bootstrap")},
                         {QStringLiteral("jquery"), tr("Minify Jquery")},
                         {QStringLiteral("zundsJS"), tr("Minify Zunds.js")},
                         {QStringLiteral("animateCSS"), tr("Minify Animate.css")}});
    QVBoxLayout *misc = group(tr("Misc"), {{QStringLiteral("cacheBust"), tr("Cache Bust CSS and JS")},
                                           {QStringLiteral("lazyLoad"), tr("Enable Lazy Loading")},
                                           {QStringLiteral("cleanURL"), tr("Clean Page URL's")},
                                           {QStringLiteral("combineJS"), tr("Combine All JS")},
                                           {QStringLiteral("combineCSS"), tr("Combine All CSS")},
                                           {QStringLiteral("generateWebP"), tr("Generate WebP")},
                                           {QStringLiteral("useSiteMap"), tr("Generate Sitemap")},
                                           {QStringLiteral("htaccessUseProductionName"), tr("Htaccess Production Mode")},
                                           {QStringLiteral("accessibilityEnhancements"), tr("Accessibility Enhancements")}});
    layout->addLayout(columns);
    // A warning icon beside "Generate Sitemap"; its tooltip says why.
    QCheckBox *siteMap = m_boxes.value(QStringLiteral("useSiteMap"));
    // The position must be read before removeWidget, because indexOf gives -1 for a widget that
    // has left the layout. "useSiteMap" is the seventh row, so row is 6, and inserting at 6 puts
    // the new line back between "generateWebP" and "htaccessUseProductionName".
    const int row = misc->indexOf(siteMap);
    auto *siteMapRow = new QHBoxLayout;
    siteMapRow->setContentsMargins(0, 0, 0, 0);
    misc->removeWidget(siteMap);
    siteMapRow->addWidget(siteMap);
    m_sitemapWarning = new QLabel(this);
    m_sitemapWarning->setObjectName(QStringLiteral("sitemapWarningIcon"));
    m_sitemapWarning->setPixmap(appIcon(QStringLiteral("exclamation-triangle"), QColor(0xE8, 0xA3, 0x17)).pixmap(16, 16));
    m_sitemapWarning->setToolTip(tr("The sitemap feature requires that the web address is set."));
    // The label shows only a picture, so a screen reader needs this text to have something to
    // read.
    m_sitemapWarning->setAccessibleName(m_sitemapWarning->toolTip());
    siteMapRow->addWidget(m_sitemapWarning);
    siteMapRow->addStretch(1);
    misc->insertLayout(row, siteMapRow);

    for (const QString &key : ExportSettings::keys())
        if (QCheckBox *box = m_boxes.value(key))
            box->setChecked(current.value(key));
    // Set after the loop, so the project's value wins if the export record holds one under the
    // same key.
    m_boxes.value(QStringLiteral("useSiteMap"))->setChecked(switches.useSiteMap);
    m_boxes.value(QStringLiteral("htaccessUseProductionName"))->setChecked(switches.htaccessUseProductionName);
    QCheckBox *access = m_boxes.value(QStringLiteral("accessibilityEnhancements"));
    access->setChecked(switches.accessibilityEnhancements);
    access->setToolTip(tr("Enhances link and button focus visibility for better keyboard navigation."));
    // Connected only after the boxes are filled, so the initial setChecked calls emit no
    // projectSwitchChanged. The handler outlives the loop and therefore captures its own copy of
    // the name.
    for (const char *key : {"useSiteMap", "htaccessUseProductionName", "accessibilityEnhancements"}) {
        const QString name = QLatin1String(key);
        connect(m_boxes.value(name), &QCheckBox::toggled, this, [this, name](bool on) {
            if (name == QLatin1String("useSiteMap")) {
                m_switches.useSiteMap = on;
                toggleSitemapWarning();
            }
            // Emitted last, so a listener that asks sitemapWarningShown() already gets the new
            // state.
            emit projectSwitchChanged(name, on);
        });
    }
    // The fill above ran without handlers, so the icon's first state has to be worked out here.
    toggleSitemapWarning();

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelBtn"));
    m_exportBtn = new appHoverBtn(tr("Export"), this);
    m_exportBtn->setObjectName(QStringLiteral("exportBtn"));
    m_exportBtn->setDefault(true);
    buttons->addButton(m_exportBtn, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The Export button's sheen starts just after the sheet opens.
    QTimer::singleShot(10, m_exportBtn, &appHoverBtn::startHighlight);
}

ExportSettings exportPrefsWindow::settings() const
{
    // Starting from the record passed in keeps the value of a key that has no check box; the loop
    // replaces only what the sheet shows.
    ExportSettings s = m_current;
    for (const QString &key : ExportSettings::keys())
        if (QCheckBox *box = m_boxes.value(key))
            s = s.with(key, box->isChecked());
    return s;
}

bool exportPrefsWindow::sitemapWarningShown() const
{
    // Asks isHidden() rather than isVisible(), which would also be false while the dialog itself
    // is not on screen.
    return !m_sitemapWarning->isHidden();
}

void exportPrefsWindow::toggleSitemapWarning()
{
    // The icon shows only with the sitemap on and no web address set. The struct's defaults, true
    // and false, therefore show it; either switching the sitemap off or having an address hides
    // it.
    m_sitemapWarning->setHidden(!(m_switches.useSiteMap && !m_switches.webAddressSet));
}

} // namespace zunds
