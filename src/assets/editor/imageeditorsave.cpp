// Saving edited images: the plain and "@2x" files, written whole or not at
// all, then handed to the asset manager.
#include "assets/editor/imageeditormodel.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace zunds {

void ImageEditorModel::checkForUnsavedChanges()
{
    if (!m_edited)
        return;
    // Without an alert callback the answer counts as no, and nothing is saved.
    const bool save =
        m_host.callBackAlert &&
        m_host.callBackAlert(tr("The current image has been edited. Would you like to save these changes?"),
                             QStringLiteral("Zunds"), tr("Save Changes"), tr("Cancel"));
    if (save)
        processSaveEditedImage();
    // Cleared after a refusal too, so the same edits are not asked about a second time.
    m_edited = false;
}

QString ImageEditorModel::destinationFolderForEmbedding()
{
    // One folder serves all embedding saves of this editor and is made again only if it is not
    // valid. QTemporaryDir removes it with its contents when the editor goes, so handed-over files
    // last no longer than that in this place.
    if (!m_privateFolder || !m_privateFolder->isValid()) {
        const QString root = m_host.privateTempRoot.isEmpty() ? QDir::tempPath() : m_host.privateTempRoot;
        QDir().mkpath(root);
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_privateFolder = std::make_unique<QTemporaryDir>(QDir(root).filePath(QStringLiteral("edited-XXXXXX")));
    }
    // An empty string tells the caller that no folder could be made.
    return m_privateFolder->isValid() ? m_privateFolder->path() : QString();
}

void ImageEditorModel::processSaveEditedImage()
{
    auto fail = [this](const QString &message) {
        if (m_host.showErrorAlert)
            m_host.showErrorAlert(tr("Save Failed"), message);
    };
    if (!hasImage())
        return;
    // The estimate comes from the bytes of the last finished load or render, so the refusal needs
    // no encoding here.
    if (m_estimate.tooLarge) {
        fail(tr("The image file size is too big to save. Aim to keep images under 1MB."));
        return;
    }
    // The name is one file name: a typed folder part would write elsewhere.
    const QString name = m_fileName.section(QLatin1Char('/'), -1).trimmed();
    // A typed "icons/logo" is saved as "logo", while "icons/" leaves nothing after the slash and
    // ends here.
    if (name.isEmpty()) {
        fail(tr("You need to set the name for the image."));
        return;
    }
    // Crop mode is left before the parameters are read, because leaving it writes the cropped size
    // into the fields that renderParams uses. Every return after this point has to call
    // restoreCropMode.
    const bool wasCropMode = m_cropMode;
    if (wasCropMode)
        toggleCropMode();
    auto restoreCropMode = [this, wasCropMode] {
        if (wasCropMode && !m_cropMode)
            toggleCropMode();
    };
    const QString ext = editedImageExtension(m_source);
    const QString plain = name + QLatin1Char('.') + ext;
    bool existing = false;
    // Only the last part of each project path is compared, ignoring case, and only with the plain
    // name. The result does not stop the save; it just decides whether "Image Saved" is announced.
    if (m_host.projectAssetPaths)
        for (const QString &path : m_host.projectAssetPaths())
            existing = existing || path.section(QLatin1Char('/'), -1).compare(plain, Qt::CaseInsensitive) == 0;

    EditedImageTargets targets;
    const QString sourceWithPlain = QFileInfo(m_source).dir().filePath(plain);
    const bool embedding = sourceWithPlain.contains(QLatin1String("/embedded-zunds-assets/")) ||
                           (m_host.embedAssetsByDefault && m_host.embedAssetsByDefault());
    if (embedding) {
        const QString folder = destinationFolderForEmbedding();
        if (folder.isEmpty()) {
            fail(tr("There is no folder to save the image into."));
            restoreCropMode();
            return;
        }
        targets = editedImageTargetsInFolder(folder, name, ext, m_multiRes);
    } else {
        // A missing panel callback is treated like a cancelled panel.
        const QString chosen = m_host.selectSaveImgLocation ? m_host.selectSaveImgLocation(plain) : QString();
        if (chosen.isEmpty()) {
            restoreCropMode();
            return;
        }
        targets = editedImageTargetsFromPanel(chosen, ext, m_multiRes);
        // Never replace a file without asking, the "@1x" copy included.
        for (const QString &target : {targets.full, targets.half}) {
            if (target.isEmpty() || !QFileInfo::exists(target))
                continue;
            // Without a callback to ask, the answer is no, so an existing file is kept. One
            // refusal ends the whole save, and at this point nothing has been written.
            const bool replace =
                m_host.callBackAlert &&
                m_host.callBackAlert(tr("“%1” already exists. Do you want to replace it?").arg(QFileInfo(target).fileName()),
                                     tr("Save Image"), tr("Replace"), tr("Cancel"));
            if (!replace) {
                restoreCropMode();
                return;
            }
        }
    }

    EditorRenderParams params = renderParams(true);
    // The adjustments are taken out of the parameters so that the render below comes out
    // unadjusted. The smaller copy is scaled from that picture, and leaving them in would apply
    // them twice to each file.
    const QList<ImageAdjustment> adjustments = params.adjustments;
    const bool adjustmentsOn = params.adjustmentsOn;
    params.adjustments.clear();
    const QSize fields(m_widthText.toInt(), m_heightText.toInt());
    const QSize half = savedImageSize(fields, m_scale, true);
    const bool multiRes = m_multiRes;
    // The order matters: writeSavedImages pairs paths and encoded files by index, the full size
    // first and the half size second.
    QStringList paths = {targets.full};
    if (multiRes)
        paths << targets.half;
    jobStarted();
    post([this, params, adjustments, adjustmentsOn, half, multiRes, paths, existing](WorkerState &state) {
        // The adjustments run once on each written size.
        const QImage drawn = renderEditedImage(state.working, params);
        QList<QByteArray> files;
        files << encodeEditedImage(applyImgFilters(drawn, adjustments, adjustmentsOn), params.png, params.quality);
        if (multiRes) {
            const QImage small = drawn.isNull() || half.isEmpty()
                                     ? QImage()
                                     : drawn.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            files << encodeEditedImage(applyImgFilters(small, adjustments, adjustmentsOn), params.png, params.quality);
        }
        QMetaObject::invokeMethod(
            this,
            [this, paths, files, existing] {
                // The job is counted as finished before writing, so the busy state does not last
                // through an error alert.
                jobFinished();
                writeSavedImages(paths, files, existing);
            },
            Qt::QueuedConnection);
    });
    // Cleared as soon as the save is queued. If writing fails, writeSavedImages sets it again.
    m_edited = false;
    // Crop mode can return while the job is still waiting, because the job holds its own copies of
    // the parameters.
    restoreCropMode();
}

void ImageEditorModel::writeSavedImages(const QStringList &targets, const QList<QByteArray> &bytes, bool existing)
{
    for (int i = 0; i < targets.size(); ++i) {
        // value() gives an empty array for a missing index, and empty data counts as a failed
        // write below.
        const QByteArray data = bytes.value(i);
        QSaveFile file(targets.at(i));
        // QSaveFile writes to a temporary file and replaces the target only in commit(). If an
        // earlier check fails, commit() is not reached and the file already at the target stays as
        // it was.
        const bool written = !data.isEmpty() && file.open(QIODevice::WriteOnly) &&
                             file.write(data) == data.size() && file.commit();
        if (!written) {
            // Nothing is handed over when any file is missing.
            if (m_host.showErrorAlert)
                m_host.showErrorAlert(tr("Save Failed"),
                                      tr("The image could not be written to %1.").arg(QDir::toNativeSeparators(targets.at(i))));
            m_edited = true;
            Q_EMIT saveFinished(false, {});
            return;
        }
    }
    // A separate loop, so the asset manager hears of the first file only after the last one is
    // written.
    for (const QString &path : targets)
        if (m_host.addNewAssetFromImageEditor)
            m_host.addNewAssetFromImageEditor(path);
    if (!existing)
        Q_EMIT statusMarker(tr("Image Saved"));
    Q_EMIT saveFinished(true, targets);
}

} // namespace zunds
