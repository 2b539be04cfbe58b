#pragma once

#include "app/delegate/softwareupdate.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace zunds {

// Tells the user a newer release is out: its version beside the running one,
// its release notes (reduced to safe formatting; nothing in them runs or is
// fetched), "Download" to open its page in the browser and "Remind Me Later".
class SoftwareUpdateWindow : public QDialog
{
    Q_OBJECT
public:
    SoftwareUpdateWindow(const SoftwareUpdate &update, const QString &runningVersion, bool darkInterface,
                         QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    QTextBrowser *notesView() const { return m_notes; }
    QPushButton *downloadButton() const { return m_download; }
    QPushButton *laterButton() const { return m_later; }

private:
    QLabel *m_message = nullptr;
    QTextBrowser *m_notes = nullptr;
    QPushButton *m_download = nullptr;
    QPushButton *m_later = nullptr;
};

} // namespace zunds
