#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zunds {

class AssetManagerModel;
class alertView;
class appStepper;
class prefsCheckBox;

// The batch sheet: a name pattern, a size and a sharpening amount for the
// asset manager's chosen images, applied in place or as new assets. It stays
// open after a run and shows the result in its message strip.
class batchAssetProcessingSheet : public QDialog
{
    Q_OBJECT
public:
    explicit batchAssetProcessingSheet(AssetManagerModel &manager, QWidget *parent = nullptr);

    prefsCheckBox *sizeCheckbox = nullptr;
    prefsCheckBox *nameCheckbox = nullptr;
    prefsCheckBox *newfileCheckbox = nullptr;
    prefsCheckBox *sharpenCheckbox = nullptr;
    QLineEdit *nameField = nullptr;
    QLineEdit *widthField = nullptr;
    QLineEdit *heightField = nullptr;
    appStepper *sharpenStepper = nullptr;
    QLineEdit *sharpenField = nullptr;
    QPushButton *processButton = nullptr;
    alertView *alert = nullptr;

    void startBatchEdit();
    // Plays one of the program's sounds (set by the opener).
    std::function<void(const QString &name)> playSound;

private:
    void setCheckbox(QObject *box);
    void updateProcessButton();

    AssetManagerModel &m_manager;
};

} // namespace zunds
