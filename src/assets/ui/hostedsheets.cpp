// The hosted-asset sheets of the asset manager.
#include "assets/ui/hostedsheets.h"

#include "assets/assetdownload.h"
#include "assets/codecs/imagedecoder.h"
#include "assets/hostedassets.h"
#include "canvas/notificationbus.h"
#include "controls/appicons.h"
#include "controls/ui/appstyle.h"
#include "model/text/displaytexts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace zunds {

assetHostedSheet::assetHostedSheet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("assetHostedSheet"));
    setWindowTitle(tr("Add Hosted Asset"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    urlField = new QLineEdit(this);
    urlField->setObjectName(QStringLiteral("urlField"));
    urlField->setPlaceholderText(QStringLiteral("https://"));
    domainInfo = new QLabel(this);
    fileNameInfo = new QLabel(this);
    form->addRow(tr("URL:"), urlField);
    form->addRow(tr("Domain:"), domainInfo);
    form->addRow(tr("Name:"), fileNameInfo);
    previewImg = new QLabel(this);
    previewImg->setObjectName(QStringLiteral("previewImg"));
    previewImg->setFixedSize(96, 96);
    previewImg->setAlignment(Qt::AlignCenter);
    auto *top = new QHBoxLayout;
    top->addWidget(previewImg);
    top->addLayout(form, 1);
    layout->addLayout(top);
    warningView = new QWidget(this);
    auto *warning = new QHBoxLayout(warningView);
    warning->setContentsMargins(0, 0, 0, 0);
    warningMessage = new QLabel(warningView);
    warningMessage->setWordWrap(true);
    auto *warningIcon = new QLabel(warningView);
    setAppIconLabel(warningIcon, QStringLiteral("exclamation-triangle"), QStringLiteral("!"));
    warning->addWidget(warningIcon);
    warning->addWidget(warningMessage, 1);
    layout->addWidget(warningView);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(tr("Cancel"), this);
    addBtn = new QPushButton(tr("Add"), this);
    addBtn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(addBtn);
    layout->addLayout(buttons);
    connect(urlField, &QLineEdit::textChanged, this, &assetHostedSheet::controlTextDidChange);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The text is posted just as typed, before the sheet ends. The button can be pressed only
    // while controlTextDidChange accepts the address, so there is no second check here.
    connect(addBtn, &QPushButton::clicked, this, [this] {
        NotificationBus::instance().post(QStringLiteral("addNewHostedAsset"), urlField->text());
        accept();
    });
    // The field starts empty and has sent no textChanged, so the first state (Add disabled, no
    // preview) is set by hand.
    controlTextDidChange();
}

// Runs on every edit: it first takes the sheet back to its empty state, then fills it again only
// for an address that is accepted. A refused text therefore never keeps the preview or names of
// the one before.
void assetHostedSheet::controlTextDidChange()
{
    const QString text = urlField->text();
    addBtn->setEnabled(false);
    previewImg->clear();
    // Raised before the early return, so that a fetch still running for the previous address is
    // outdated even when the new text is refused.
    ++m_generation;
    setImageInfo(QString());
    if (!acceptsSingleHostedAddress(text))
        return;
    addBtn->setEnabled(true);
    setPreviewImage(text);
    setImageInfo(text);
}

// Shows either a fixed icon or a fetched picture. Addresses with a preview symbol get the icon at
// once, without a download, and then previewFinished is not emitted.
void assetHostedSheet::setPreviewImage(const QString &address)
{
    const QString symbol = hostedPreviewSymbol(address);
    if (!symbol.isEmpty()) {
        // Maps the symbol name to the name of an icon: "film" stays, "music.note" becomes "music",
        // and every other symbol shows the general file icon.
        const QString glyph = symbol == QLatin1String("film")         ? QStringLiteral("film")
                              : symbol == QLatin1String("music.note") ? QStringLiteral("music")
                                                                      : QStringLiteral("file-o");
        previewImg->setPixmap(appIcon(glyph).pixmap(48, 48));
        return;
    }
    // Fetched in the background with a size cap and a time-out; an answer
    // for an address typed over since is dropped.
    const int generation = m_generation;
    DownloadLimits limits;
    // 10 * 1024 * 1024 = 10485760 bytes, reckoned in 64 bits because of the "ll".
    limits.maxBytes = 10ll * 1024 * 1024;
    limits.timeoutMs = 15000;
    downloadAssetData(QUrl(address), limits, this, [this, generation](DownloadResult result) {
        // Example: a fetch starts at generation 3 and the user types one more letter, which makes
        // it 4. The answer still carries 3, so it is not shown over the newer address. Failed
        // downloads and data that does not decode leave the preview empty.
        if (generation == m_generation && result.data) {
            if (const auto decoded = decodeImageData(*result.data, fileNameInfo->text()))
                previewImg->setPixmap(QPixmap::fromImage(
                    decoded->image.scaled(previewImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        // Counted and signalled for every answer, also for outdated and failed ones, so a waiting
        // caller is not left hanging by them.
        ++previewsFinished;
        Q_EMIT previewFinished();
    });
}

// Also used to clear the rows: controlTextDidChange passes an empty address before it looks at the
// new text.
void assetHostedSheet::setImageInfo(const QString &address)
{
    const HostedAddressInfo info = hostedAddressInfo(address);
    domainInfo->setText(info.domain);
    fileNameInfo->setText(info.fileName);
    warningMessage->setText(info.warning);
    warningView->setVisible(!info.warning.isEmpty());
    // The warning row comes and goes, so the sheet is fitted to its content again each time.
    adjustSize();
}

assetBulkHostedSheet::assetBulkHostedSheet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("assetBulkHostedSheet"));
    setWindowTitle(tr("Add Hosted Assets"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    stringField = new QPlainTextEdit(this);
    stringField->setObjectName(QStringLiteral("stringField"));
    seperatorField = new QLineEdit(this);
    seperatorField->setObjectName(QStringLiteral("seperatorField"));
    // Makes a help button whose text shows as a tooltip on hovering and at once on a click, at the
    // button's top right corner. The click handler holds copies of the pointer and the text,
    // because both locals are gone when it runs.
    auto help = [this](const QString &text) {
        auto *button = new QToolButton(this);
        setAppIcon(button, QStringLiteral("question-circle"), QStringLiteral("?"));
        button->setToolTip(text);
        connect(button, &QToolButton::clicked, this,
                [button, text] { QToolTip::showText(button->mapToGlobal(QPoint(button->width(), 0)), text, button); });
        return button;
    };
    auto *stringRow = new QHBoxLayout;
    stringRow->addWidget(stringField, 1);
    stringRow->addWidget(help(tr("A collection of URL's in plain text format.")), 0, Qt::AlignTop);
    auto *separatorRow = new QHBoxLayout;
    separatorRow->addWidget(seperatorField, 1);
    separatorRow->addWidget(help(tr("The separator for the string, e.g. \\n for new line, \\r for return")));
    form->addRow(tr("String:"), stringRow);
    form->addRow(tr("Separator:"), separatorRow);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    cancelBtn = new QPushButton(tr("Cancel"), this);
    addBtn = new QPushButton(tr("Add"), this);
    // The constructor does not call controlTextDidChange, so the button is disabled here until the
    // first edit.
    addBtn->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(cancelBtn);
    buttons->addWidget(addBtn);
    layout->addLayout(buttons);
    connect(stringField, &QPlainTextEdit::textChanged, this, &assetBulkHostedSheet::controlTextDidChange);
    connect(seperatorField, &QLineEdit::textChanged, this, &assetBulkHostedSheet::controlTextDidChange);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(addBtn, &QPushButton::clicked, this, &assetBulkHostedSheet::processArrayData);
}

// Shared by both fields. A guess is made only while the separator is empty and there is text, so a
// separator the user typed is not overwritten. Deleting it while text remains brings a new guess
// at once.
void assetBulkHostedSheet::controlTextDidChange()
{
    if (seperatorField->text().isEmpty() && !stringField->toPlainText().isEmpty()) {
        // Setting the guess below sends textChanged and enters this method a second time. That
        // inner call finds the separator filled and makes no guess, so it goes no deeper.
        const QString guess = getBulkImportSeperator(stringField->toPlainText());
        if (!guess.isEmpty())
            seperatorField->setText(guess);
    }
    // The field is read anew, so a separator guessed just above enables the button in the same
    // pass.
    addBtn->setEnabled(!seperatorField->text().isEmpty());
}

void assetBulkHostedSheet::processArrayData()
{
    // The separator is handed over as typed, with its escapes. The result is kept in the member,
    // so the owner can still read the list after the sheet has ended.
    importURLArray = bulkHostedAddresses(stringField->toPlainText(), seperatorField->text());
    NotificationBus::instance().post(QStringLiteral("addBulkHostedAssets"), importURLArray);
    accept();
}

} // namespace zunds
