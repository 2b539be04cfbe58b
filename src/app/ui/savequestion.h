#pragma once

#include "app/tabs/closechain.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace zunds {

// The alert asked before an edited project closes: titled "Zunds", the
// question as its text, and the buttons "Save" (the default), "Cancel" (also
// Escape) and "Don't Save", in that order.
std::unique_ptr<QMessageBox> saveProjectAlertQuit(const QString &message, QWidget *parent);
// Runs that alert and answers with the button chosen.
SaveChoice runSaveProjectAlertQuit(const QString &message, QWidget *parent);

} // namespace zunds
