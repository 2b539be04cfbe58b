#include "platform/ui/qtfilepanels.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <memory>

namespace zunds {

namespace {

// A save panel whose answer may be a folder the caller writes into (an
// export's site folder): an existing folder named there is the answer,
// where Qt's own panel would open it instead, so a site could never be
// exported over its last export.
class FolderSavePanel : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        // The name typed is the answer, whatever the list has selected.
        const auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = field ? field->text().trimmed() : QString();
        if (!typed.isEmpty()) {
            const QString path = QDir(directory().absolutePath()).absoluteFilePath(typed);
            selectFile(path);
            if (QFileInfo(path).isDir()) {
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

QStringList QtFilePanels::choose(const FilePanelRequest &request)
{
    QFileDialog dialog(m_parent ? m_parent.data() : QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.folders ? QFileDialog::Directory
                                       : (request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    if (!request.fileTypes.isEmpty()) {
        QStringList patterns;
        for (const QString &type : request.fileTypes)
            patterns << QStringLiteral("*.") + type;
        dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(request.title, patterns.join(QLatin1Char(' '))));
    }
    if (!request.message.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, request.message);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtFilePanels::chooseSaveLocation(const FilePanelRequest &request)
{
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    const std::unique_ptr<QFileDialog> panel = request.folders ? std::make_unique<FolderSavePanel>(parent, request.title)
                                                               : std::make_unique<QFileDialog>(parent, request.title);
    QFileDialog &dialog = *panel;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The rule above is this panel's own: a desktop's panel would open the folder.
    if (request.folders)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The caller asks about every file it would replace, not only this one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.message.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, request.message);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace zunds
