// The colour manager's edit pane and the tiles' menu.
#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "colours/swatchtile.h"
#include "colours/ui/colormanager.h"
#include "colours/ui/colourpanels.h"
#include "controls/appicons.h"
#include "controls/ui/appassetcollectionview.h"
#include "platform/pasteboard.h"

#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

// Builds the edit pane, keeps its controls in step with the selected swatch, and makes the tiles'
// context menu. A colour changed in one of the three panels goes to the model as a record; the
// model answers with syncColorControls, which refreshes the panels that did not make the change.
// populateEditControls fills the pane from the model's edit state, and menu actions end in model
// calls or in editColour and copyHexValue. buildEditPane has to run before the other pane methods,
// as they use its widgets unchecked.
void colorManager::buildEditPane()
{
    QWidget *container = editControlsContainer();
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tabs = new QHBoxLayout;
    const QStringList titles = {tr("RGBA"), tr("Palettes"), tr("HSB")};
    for (int i = 0; i < 3; ++i) {
        m_tabs[i] = new QToolButton(container);
        m_tabs[i]->setText(titles.at(i));
        m_tabs[i]->setCheckable(true);
        m_tabs[i]->setAutoRaise(true);
        tabs->addWidget(m_tabs[i]);
        connect(m_tabs[i], &QToolButton::clicked, this, [this, i] { setTab(i); });
    }
    tabs->addStretch(1);
    layout->addLayout(tabs);
    m_modeTitle = new QLabel(container);
    layout->addWidget(m_modeTitle);
    m_pages = new QStackedWidget(container);
    m_rgba = new rgbaColourControls(m_pages);
    m_rgba->setSidebarMode(true);
    m_palettes = new systemColorPalettes(m_pages);
    m_palettes->setSidebarMode(true);
    m_hsb = new HSBColorControls(m_pages);
    m_hsb->setSidebarMode(true);
    // The pages are added in the order of the tabs, because setTab uses one index for both.
    m_pages->addWidget(m_rgba);
    m_pages->addWidget(m_palettes);
    m_pages->addWidget(m_hsb);
    layout->addWidget(m_pages);
    // Without colour lists there is no palette tab.
    m_tabs[1]->setHidden(systemColorPalettes::availableColorLists().isEmpty());

    auto *nameRow = new QHBoxLayout;
    m_nameField = new QLineEdit(container);
    m_nameField->setObjectName(QStringLiteral("swatchName"));
    m_lock = new QToolButton(container);
    m_lock->setAccessibleName(QStringLiteral("lock"));
    m_lock->setCheckable(true);
    nameRow->addWidget(m_nameField, 1);
    nameRow->addWidget(m_lock);
    layout->addLayout(nameRow);
    m_deleteBtn = new QPushButton(tr("Delete"), container);
    // Nothing is selected yet; populateEditControls and the model's selection signals enable it
    // later.
    m_deleteBtn->setEnabled(false);
    layout->addWidget(m_deleteBtn);
    layout->addStretch(1);

    // The panels share one handler, so the model receives their records in the same way whichever
    // panel was used.
    auto deliver = [this](const QVariantMap &record) { m_model.colourUpdated(record); };
    connect(m_rgba, &rgbaColourControls::colourUpdated, this, deliver);
    connect(m_palettes, &systemColorPalettes::colourUpdated, this, deliver);
    connect(m_hsb, &HSBColorControls::colourUpdated, this, deliver);
    connect(m_palettes, &systemColorPalettes::importColorPalette, this,
            [this](const ColourPalette &list) { m_model.colours().importPaletteAsSwatches(list); });
    // Sent on Return or when the field loses focus, so the name is not written with each letter
    // typed.
    connect(m_nameField, &QLineEdit::editingFinished, this,
            [this] { m_model.updateSwatchName(m_nameField->text()); });
    connect(m_lock, &QToolButton::clicked, this, [this] { m_model.toggleLockSwatchName(); });
    connect(m_deleteBtn, &QPushButton::clicked, this, [this] { m_model.deleteColour(); });
    // The text names the control that made the change. "rgba" updates only the HSB panel, "hsba"
    // only the RGBA panel, and "palette" both. The source is left alone, so its values are not
    // overwritten while the user is working with it.
    connect(&m_model, &ColourManagerModel::syncColorControls, this,
            [this](const QString &control, const QColor &colour) {
                const Colour shown = Colour::fromQColor(colour);
                if (control == QLatin1String("rgba") || control == QLatin1String("palette"))
                    m_hsb->populateControls(shown);
                if (control == QLatin1String("hsba") || control == QLatin1String("palette"))
                    m_rgba->populateControls(shown);
            });
    connect(&m_model, &ColourManagerModel::nameFieldChanged, this, [this](const QString &name) {
        // A name being typed is not replaced by one from the model.
        if (isEditSidebarOpen() && !m_nameField->hasFocus())
            m_nameField->setText(name);
    });
    // The pane starts on the RGBA tab, with its controls hidden behind the "No Selection" text.
    setTab(0);
    setEditControlsShown(false, tr("No Selection"));
}

void colorManager::setTab(int index)
{
    // An index outside 0 to 2 would reach past the end of m_tabs, so it changes nothing.
    if (index < 0 || index > 2)
        return;
    // The buttons are in no exclusive group, so this loop keeps exactly one checked. It also
    // checks the current tab again when it is clicked, as that click has just unchecked it.
    // setChecked does not send clicked, so setTab is not called again.
    for (int i = 0; i < 3; ++i)
        m_tabs[i]->setChecked(i == index);
    m_pages->setCurrentIndex(index);
    m_modeTitle->setText(m_tabs[index]->text());
}

// Shows the controls for a single ordinary swatch only; the other modes show a text in their
// place.
void colorManager::populateEditControls()
{
    const ColourEditState edit = m_model.editState();
    switch (edit.mode) {
    case ColourEditState::OneSwatch: {
        // The swatch's value is resolved against the project's swatches, and both panels get the
        // same result.
        const Colour colour = allToNSColor(edit.swatch->rgbaValue(), m_model.projectSwatches());
        m_rgba->populateControls(colour);
        m_hsb->populateControls(colour);
        // The field is left as it is while the user is typing in it.
        if (!m_nameField->hasFocus())
            m_nameField->setText(edit.swatch->swatchName());
        const bool locked = edit.swatch->isNameLocked();
        m_lock->setChecked(locked);
        m_lock->setText(locked ? tr("Unlock") : tr("Lock"));
        m_lock->setToolTip(locked ? tr("Unlock Name") : tr("Lock Name"));
        // A locked name can be read but not edited. The lock button stays enabled, so it can be
        // unlocked again.
        m_nameField->setEnabled(!locked);
        setEditControlsShown(true);
        break;
    }
    case ColourEditState::Multiple:
        setEditControlsShown(false, tr("Multiple Colours Selected"));
        break;
    case ColourEditState::DefaultSwatch:
    case ColourEditState::NoSelection:
        setEditControlsShown(false, tr("No Selection"));
        break;
    }
    // Depends on the selection and not on the mode, so several selected colours can be deleted
    // although their controls are hidden.
    m_deleteBtn->setEnabled(!m_model.selection().isEmpty());
}

void colorManager::editColour(int row)
{
    // A row without a swatch leaves both the selection and the pane as they were.
    if (!m_model.swatchAt(row))
        return;
    // The grid and the model are both told, so that they agree on the single selected tile before
    // the pane opens.
    grid()->selectRows({row});
    m_model.gridSelected({row});
    if (!isEditSidebarOpen())
        processToggleEditSidebar();
}

void colorManager::copyHexValue(const QString &hex)
{
    ClipboardPasteboard().writeToPasteBoard(hex);
    // The callback is set from outside and may be empty, and calling an empty std::function
    // throws.
    if (showSystemNotification)
        showSystemNotification(tr("%1 copied to clipboard.").arg(hex));
}

// Returns null when the row has no swatch or swatchTileMenu gives no entries, so callers must
// check. Otherwise the menu belongs to the window and deletes itself on closing.
QMenu *colorManager::menuForTile(int row)
{
    const swatchObjectPtr swatch = m_model.swatchAt(row);
    if (!swatch)
        return nullptr;
    const QList<SwatchTileMenuItem> items = swatchTileMenu(*swatch, m_model.activeColorSetID());
    if (items.isEmpty())
        return nullptr;
    auto *menu = new QMenu(tr("Context Menu"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const SwatchTileMenuItem &item : items) {
        // An empty title stands for a separator and has no action to connect.
        if (item.title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.title);
        // The action can be found by this name, which unlike the title does not depend on the
        // language.
        action->setObjectName(item.action);
        // Each item but the hex copy shows its symbol.
        static const QHash<QString, QString> symbols = {
            {QStringLiteral("editColour"), QStringLiteral("sliders")},
            {QStringLiteral("duplicateColour"), QStringLiteral("clone")},
            {QStringLiteral("addDarkVariant"), QStringLiteral("moon")},
            {QStringLiteral("addLightVariant"), QStringLiteral("sun")},
            {QStringLiteral("removeColorFromSet"), QStringLiteral("folder")},
            {QStringLiteral("deleteColor"), QStringLiteral("trash")},
            {QStringLiteral("deleteAllUnusedColors"), QStringLiteral("trash")},
        };
        // value returns an empty string for an action that is not in the table, such as
        // copyHexValue, and that action then gets no icon.
        if (const QString symbol = symbols.value(item.action); !symbol.isEmpty())
            action->setIcon(appIcon(symbol));
        // The ID and hex value are read as the menu is built, so the hex copied is the one the
        // swatch had at that moment.
        const QString id = swatch->swatchID();
        const QString hex = swatch->hexValue();
        connect(action, &QAction::triggered, this, [this, row, id, hex, swatch, what = item.action] {
            if (what == QLatin1String("editColour")) {
                editColour(row);
            } else if (what == QLatin1String("duplicateColour")) {
                m_model.duplicateSwatch(swatch);
            } else if (what == QLatin1String("addDarkVariant") || what == QLatin1String("addLightVariant")) {
                // addVariantSwatch takes no swatch, so the tile is selected first in the model and
                // the grid. It is then told 1 for a dark variant and 2 for a light one.
                m_model.gridSelected({row});
                grid()->selectRows({row});
                m_model.addVariantSwatch(what == QLatin1String("addDarkVariant") ? 1 : 2);
            } else if (what == QLatin1String("copyHexValue")) {
                copyHexValue(hex);
            } else if (what == QLatin1String("removeColorFromSet")) {
                m_model.removeColorFromSet(id);
            } else if (what == QLatin1String("deleteColor")) {
                // The row is looked up again from the ID, since the grid may have changed while
                // the menu was open and the old row could belong to another swatch.
                m_model.deleteColourAtIndex(m_model.gridIndexOf(id));
            } else if (what == QLatin1String("deleteAllUnusedColors")) {
                m_model.deleteAllUnusedColors();
            }
        });
    }
    return menu;
}

} // namespace zunds
