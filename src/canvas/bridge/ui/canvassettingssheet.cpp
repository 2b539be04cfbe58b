/*
 * Builds the settings dialog from the option and filter tables and passes the user's choices to
 * the owner through hooks. Check boxes carry their class name to toggleOption, and the pop-up
 * carries its class as item data into a script for executeJS. The dialog stores no option state
 * itself: windowDidLoad reads it from optionState. Hooks may be left empty, as each is tested
 * before it is called.
 */
#include "canvas/bridge/ui/canvassettingssheet.h"

#include "canvas/bridge/canvassettings.h"
#include "controls/ui/checkboxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

canvasSettings::canvasSettings(Hooks hooks, QWidget *parent) : QDialog(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("canvasSettings"));
    setWindowTitle(tr("Canvas Settings"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(8);
    auto *title = new QLabel(tr("Canvas Settings"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    for (const CanvasSettingOption &option : canvasSettingOptions()) {
        // tr() takes a C string, so the table's title is converted to UTF-8 to serve as the lookup
        // key.
        auto *check = new prefsCheckBox(tr(option.title.toUtf8().constData()), this);
        check->setObjectName(option.check);
        check->itemClassName = option.className;
        // clicked, unlike toggled, is not emitted by setChecked, so windowDidLoad can set the
        // boxes without calling toggleOption back.
        connect(check, &QCheckBox::clicked, this, [this, check] { toggleCheckBox(check); });
        layout->addWidget(check);
        m_checks.insert(option.check, check);
    }

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(tr("Visual Impairment"), this));
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("impairmentFilterDropdown"));
    for (const ImpairmentFilter &filter : impairmentFilters())
        m_filter->addItem(tr(filter.title.toUtf8().constData()), filter.className);
    // activated fires only on a user's choice, so selecting "None" below runs no script.
    connect(m_filter, &QComboBox::activated, this, &canvasSettings::setVisualImpairmentFilter);
    filterRow->addWidget(m_filter, 1);
    layout->addLayout(filterRow);

    auto *buttons = new QHBoxLayout;
    auto *help = new QPushButton(tr("Help"), this);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_hooks.openHelpURL)
            m_hooks.openHelpURL();
    });
    auto *done = new QPushButton(tr("Done"), this);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &canvasSettings::closeWindow);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    m_filter->setCurrentIndex(0); // "None"
    windowDidLoad();
}

// Without an optionState hook every box ends up unchecked.
void canvasSettings::windowDidLoad()
{
    for (prefsCheckBox *check : std::as_const(m_checks))
        check->setChecked(m_hooks.optionState && m_hooks.optionState(check->itemClassName));
}

void canvasSettings::toggleCheckBox(prefsCheckBox *check)
{
    if (check && m_hooks.toggleOption)
        m_hooks.toggleOption(check->itemClassName, check->isChecked());
}

void canvasSettings::setVisualImpairmentFilter(int index)
{
    // The range check keeps an index such as -1 from sending an empty class, which would look like
    // "None".
    if (m_hooks.executeJS && index >= 0 && index < m_filter->count())
        m_hooks.executeJS(impairmentFilterScript(m_filter->itemData(index).toString()));
}

void canvasSettings::closeWindow()
{
    done(1);
}

// Does nothing for a null popover.
void setPopoverWidth(QWidget *popover, int width)
{
    if (popover)
        popover->resize(width, popover->height());
}

} // namespace zunds
