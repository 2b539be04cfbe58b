#include "platform/ui/qtfilepanels.h"

#include <QApplication>
#include <QFileDialog>

namespace zunds {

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
    QFileDialog dialog(m_parent ? m_parent.data() : QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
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
