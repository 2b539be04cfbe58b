/*
 * Builds the modal question about an edited project and turns the clicked button into a
 * SaveChoice, which travels as a dynamic property on the button so that neither labels nor
 * pointers need comparing.
 */
#include "app/ui/savequestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace zunds {

namespace {
const char *const kChoice = "zundsSaveChoice";
}

std::unique_ptr<QMessageBox> saveProjectAlertQuit(const QString &message, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Zunds"),
                                             QStringLiteral("Zunds"), QMessageBox::NoButton, parent);
    box->setInformativeText(message);
    box->setWindowModality(Qt::ApplicationModal);
    // One role for all three keeps them in the order they were added; the
    // platform's layout would otherwise sort them by role.
    QPushButton *save = box->addButton(QObject::tr("Save"), QMessageBox::ActionRole);
    QPushButton *cancel = box->addButton(QObject::tr("Cancel"), QMessageBox::ActionRole);
    QPushButton *dontSave = box->addButton(QObject::tr("Don't Save"), QMessageBox::ActionRole);
    save->setProperty(kChoice, int(SaveChoice::Save));
    cancel->setProperty(kChoice, int(SaveChoice::Cancel));
    dontSave->setProperty(kChoice, int(SaveChoice::DontSave));
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    return box;
}

SaveChoice runSaveProjectAlertQuit(const QString &message, QWidget *parent)
{
    // The box owns its buttons, so it must live until the property has been read from the clicked
    // one.
    const std::unique_ptr<QMessageBox> box = saveProjectAlertQuit(message, parent);
    box->exec();
    QAbstractButton *clicked = box->clickedButton();
    // When no button was clicked the answer is Cancel, so a box that ends without a choice never
    // counts as permission to discard work.
    return clicked ? SaveChoice(clicked->property(kChoice).toInt()) : SaveChoice::Cancel;
}

} // namespace zunds
