/*
 * Builds the dialog that offers a newer release and wires up its two answers. The text comes from
 * the update record: the version goes into a plain-text message, and the notes pass through the
 * sanitizer into a view that loads no resources. Download opens the release's address and accepts
 * the dialog, while the other button rejects it.
 */
#include "app/delegate/ui/softwareupdatewindow.h"

#include "model/html/notessanitizer.h"
#include "platform/ui/qtprompter.h"
#include "platform/workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zunds {

namespace {
// The notes view shows the feed's text and nothing else: no pictures or
// style sheets are fetched, from the network or from disk.
class ReleaseNotesView : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};
} // namespace

SoftwareUpdateWindow::SoftwareUpdateWindow(const SoftwareUpdate &update, const QString &runningVersion,
                                           bool darkInterface, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("softwareUpdateWindow"));
    setWindowTitle(tr("Software Update"));
    // The dialog deletes itself when closed, so it must be created with new, and pointers to it
    // end there.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *headline = new QLabel(tr("A new version of Zunds is available!"), this);
    QFont bold = headline->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    headline->setFont(bold);
    layout->addWidget(headline);
    // Both values go in through one arg() call, so a "%2" inside the version text would not be
    // taken for a placeholder.
    m_message = new QLabel(tr("Zunds %1 is now available (you have %2). Would you like to download it now?")
                               .arg(update.version, runningVersion),
                           this);
    m_message->setObjectName(QStringLiteral("updateMessage"));
    // Keeps the label from reading markup in the version text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    layout->addWidget(new QLabel(tr("Release Notes:"), this));
    m_notes = new ReleaseNotesView(this);
    m_notes->setObjectName(QStringLiteral("releaseNotes"));
    // Stops the view from navigating to a clicked link itself; anchorClicked is still emitted and
    // decides below.
    m_notes->setOpenLinks(false);
    m_notes->setHtml(html::sanitizeUpdateNotes(update.notes));
    // Links in the notes open in the browser, and only web links.
    connect(m_notes, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            Workspace::instance().openWebAddress(url.toString());
    });
    layout->addWidget(m_notes, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_later = new QPushButton(tr("Remind Me Later"), this);
    m_later->setObjectName(QStringLiteral("remindLaterButton"));
    m_download = new QPushButton(tr("Download"), this);
    m_download->setObjectName(QStringLiteral("downloadUpdateButton"));
    m_download->setDefault(true);
    // Without an address there is nothing to open, which leaves the other button as the answer.
    m_download->setEnabled(!update.downloadURL.isEmpty());
    buttons->addWidget(m_later);
    buttons->addWidget(m_download);
    layout->addLayout(buttons);
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    // Copied because the update is a reference that may be gone by the time the button is clicked.
    const QString address = update.downloadURL;
    connect(m_download, &QPushButton::clicked, this, [this, address] {
        Workspace::instance().openWebAddress(address);
        accept();
    });
    if (darkInterface)
        QtPrompter::applyDarkAppearance(this);
    resize(480, 360);
}

} // namespace zunds
