// The batch processing sheet of the asset manager.
#include "assets/batch/ui/batchsheet.h"

#include "assets/assetmanagermodel.h"
#include "assets/batch/batchprocessing.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/labels.h"
#include "controls/ui/valuefields.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

// Builds the form, then connects the signals, then runs setCheckbox for the four boxes. The order
// matters: values set during building cannot reach handlers that are not connected yet, and the
// last pass needs all the fields to exist. Widgets made with this as parent are deleted by Qt
// together with the sheet.
batchAssetProcessingSheet::batchAssetProcessingSheet(AssetManagerModel &manager, QWidget *parent)
    : QDialog(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("batchAssetProcessingSheet"));
    setWindowTitle(tr("Batch Processing"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    newfileCheckbox = new prefsCheckBox(tr("Create new assets"), this);
    nameCheckbox = new prefsCheckBox(tr("Rename"), this);
    sizeCheckbox = new prefsCheckBox(tr("Resize"), this);
    sharpenCheckbox = new prefsCheckBox(tr("Sharpen"), this);
    nameField = new QLineEdit(this);
    nameField->setPlaceholderText(tr("Name"));
    widthField = new QLineEdit(this);
    widthField->setPlaceholderText(tr("Width"));
    widthField->setValidator(new QIntValidator(0, 16383, widthField));
    heightField = new QLineEdit(this);
    heightField->setPlaceholderText(tr("Height"));
    heightField->setValidator(new QIntValidator(0, 16383, heightField));
    // The field's text and the stepper's value are two copies of one amount. Their starting values
    // are set separately, so a new default must be changed in both places.
    sharpenField = new QLineEdit(QStringLiteral("0.4"), this);
    sharpenStepper = new appStepper(this);
    sharpenStepper->setRange(0, 1);
    sharpenStepper->setIncrement(0.1);
    sharpenStepper->setValue(0.4);
    grid->addWidget(newfileCheckbox, 0, 0, 1, 4);
    grid->addWidget(nameCheckbox, 1, 0);
    grid->addWidget(nameField, 1, 1, 1, 3);
    grid->addWidget(sizeCheckbox, 2, 0);
    grid->addWidget(widthField, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("×"), this), 2, 2);
    grid->addWidget(heightField, 2, 3);
    grid->addWidget(sharpenCheckbox, 3, 0);
    grid->addWidget(sharpenField, 3, 1);
    grid->addWidget(sharpenStepper, 3, 2);
    layout->addLayout(grid);
    alert = new alertView(this);
    alert->setObjectName(QStringLiteral("alert"));
    alert->hide();
    layout->addWidget(alert);
    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(tr("Close"), this);
    processButton = new QPushButton(tr("Process"), this);
    processButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(processButton);
    layout->addLayout(buttons);

    // Each box passes itself along, because setCheckbox does extra work when the new-assets box is
    // the one that changed.
    for (prefsCheckBox *box : {newfileCheckbox, nameCheckbox, sizeCheckbox, sharpenCheckbox})
        connect(box, &QCheckBox::toggled, this, [this, box] { setCheckbox(box); });
    connect(nameField, &QLineEdit::textChanged, this, &batchAssetProcessingSheet::updateProcessButton);
    // textEdited fires for typing but not for setText, so putting the cleaned text back does not
    // start this handler again. An emptied field sets the stepper to 0.
    connect(sharpenField, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString clean = cleanSharpenFieldText(text);
        if (clean != text)
            sharpenField->setText(clean);
        sharpenStepper->setValue(clean.toDouble());
    });
    // One decimal hides the rounding error of repeated 0.1 steps: 0.30000000000000004 is shown as
    // "0.3".
    connect(sharpenStepper, &appStepper::stepped, this,
            [this] { sharpenField->setText(QString::number(sharpenStepper->value(), 'f', 1)); });
    connect(processButton, &QPushButton::clicked, this, &batchAssetProcessingSheet::startBatchEdit);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // toggled fires only on a change, so the starting state has to be applied by hand.
    for (prefsCheckBox *box : {newfileCheckbox, nameCheckbox, sizeCheckbox, sharpenCheckbox})
        setCheckbox(box);
}

// Brings the fields in line with the boxes after any box changes. The enabling below runs for
// every box, so a call with any of them leaves the whole form consistent.
void batchAssetProcessingSheet::setCheckbox(QObject *box)
{
    if (box == newfileCheckbox) {
        // The rename box is hidden while new assets are asked for, yet its state still counts: it
        // enables the name field here and is sent as the rename option. Checking it below emits
        // toggled and so enters this method a second time, which is harmless because the nested
        // call skips this branch. It stays checked when the new-assets box is cleared again.
        nameCheckbox->setVisible(!newfileCheckbox->isChecked());
        // New assets always get new names.
        if (newfileCheckbox->isChecked() && !nameField->isEnabled())
            nameCheckbox->setChecked(true);
    }
    nameField->setEnabled(nameCheckbox->isChecked());
    widthField->setEnabled(sizeCheckbox->isChecked());
    heightField->setEnabled(sizeCheckbox->isChecked());
    sharpenField->setEnabled(sharpenCheckbox->isChecked());
    sharpenStepper->setEnabled(sharpenCheckbox->isChecked());
    updateProcessButton();
}

void batchAssetProcessingSheet::updateProcessButton()
{
    // A name is required only for new assets. With that box off the button stays enabled, even
    // with an empty name.
    processButton->setEnabled(!newfileCheckbox->isChecked() || !nameField->text().isEmpty());
}

// Copies the form into a BatchOptions, runs the batch before returning, and shows the outcome
// without closing the sheet.
void batchAssetProcessingSheet::startBatchEdit()
{
    BatchOptions options;
    options.newFiles = newfileCheckbox->isChecked();
    options.rename = nameCheckbox->isChecked();
    options.name = nameField->text();
    options.resize = sizeCheckbox->isChecked();
    // An empty field converts to 0. A width of "800" with no height is passed as 800 and 0, which
    // batchprocessing.h describes as keeping the proportions. The texts are read even when their
    // box is off; the resize and sharpen flags carry that choice.
    options.width = widthField->text().toInt();
    options.height = heightField->text().toInt();
    options.sharpen = sharpenCheckbox->isChecked();
    options.amount = sharpenField->text().toDouble();
    const BatchResult result = runBatchAssetProcessing(m_manager, options);
    // With no type there is nothing to report, so the strip keeps its present state and no sound
    // is played.
    if (result.type.isEmpty())
        return;
    alert->setType(result.type);
    alert->label()->setText(result.text);
    alert->show();
    // Calling an empty std::function throws, so a sheet opened without a sound handler must skip
    // this.
    if (playSound)
        playSound(result.sound);
}

} // namespace zunds
