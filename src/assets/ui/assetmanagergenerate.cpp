// The asset manager's on-device generators: names, descriptions and keywords
// for the selected image, and images from the system's generation sheet.
#include "assets/ui/newassetmanager.h"

#include "ai/generators/imageplayground.h"
#include "assets/assetrecords.h"
#include "assets/ondevicenaming.h"
#include "assets/ui/assetgrid.h"
#include "controls/ui/aibutton.h"
#include "export/exportfolder.h"
#include "platform/imagegenerationsheet.h"
#include "platform/workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageWriter>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

namespace {

// Hands the sheet's images to the manager; the bridge holds it weakly.
class PlaygroundImport : public ImageGenerationViewControllerDelegate
{
public:
    explicit PlaygroundImport(newAssetManager *manager)
        : ImageGenerationViewControllerDelegate(manager), m_manager(manager)
    {
    }
    void imagePlaygroundDidCreateImage(const QImage &image) override { m_manager->imagePlaygroundDidCreateImage(image); }

private:
    // Not owned; the manager must outlive this object.
    newAssetManager *m_manager;
};

// Writes the image as a JPEG of quality 90; the error text, empty on success.
QString writeJpeg(const QImage &image, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // leaves no half-written JPEG. This runs on a worker thread and therefore uses nothing but its
    // arguments.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "jpg");
    writer.setQuality(90);
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString();
    }
    return file.commit() ? QString() : file.errorString();
}

// Copies a file over any file at `to`; the error text, empty on success.
QString copyReplacing(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    // The source is read completely before the target is opened. A short write below counts as
    // failure, and a file already at the target then stays as it was.
    const QByteArray bytes = source.readAll();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return target.errorString();
    if (target.write(bytes) != bytes.size()) {
        target.cancelWriting();
        return target.errorString();
    }
    return target.commit() ? QString() : target.errorString();
}

} // namespace

// The generators get the picture the tile shows, not the full file. With several assets selected
// the first counts; with none, or while a hosted picture is still loading, the image is null.
QImage newAssetManager::selectedImage() const
{
    const QList<int> selection = m_model.selection();
    if (selection.isEmpty())
        return QImage();
    return m_gridModel->index(selection.first()).data(AssetGridModel::ThumbnailRole).value<QImage>();
}

newAssetManager::GeneratorTarget newAssetManager::generatorTarget() const
{
    const auto record = m_model.selectedRecord();
    return {m_model.selection(), record ? assetPath(*record) : QString()};
}

bool newAssetManager::stillSelected(const GeneratorTarget &target) const
{
    const GeneratorTarget now = generatorTarget();
    // Both parts are needed: after a filter change the same row can hold another asset, which only
    // the path reveals.
    return now.selection == target.selection && now.path == target.path;
}

void newAssetManager::markProjectEdited()
{
    Q_EMIT m_model.projectChanged();
    const auto &host = m_model.document().host();
    // The host's functions are optional, so both are tested before either is called.
    if (host.setProjectStateUnsaved && host.activeProjectID)
        host.setProjectStateUnsaved(host.activeProjectID());
}

std::function<void(std::optional<QString>)> newAssetManager::generatorAnswer(aiButton *button,
                                                                              std::function<void(const QString &)> apply)
{
    // Taken when the request starts, so the answer can be compared with the selection at that
    // moment. The button and the apply function are used only after the check that the manager
    // still exists, because apply refers to it without a guard.
    const GeneratorTarget target = generatorTarget();
    const QPointer<newAssetManager> self(this);
    return [self, button, target, apply](std::optional<QString> text) {
        if (!self)
            return;
        // An answer for an asset no longer selected changes nothing.
        if (!self->stillSelected(target)) {
            button->setTaskState(false);
            return;
        }
        if (!text) {
            button->taskFailed();
            return;
        }
        button->setTaskState(false);
        apply(*text);
    };
}

void newAssetManager::generateImageName()
{
    const QPointer<newAssetManager> self(this);
    // The namespace is spelled out because this method hides the free function of the same name.
    // If the manager is gone, the test calls each name taken.
    zunds::generateImageName(selectedImage(),
                             [self](const QString &name) { return self && self->m_model.assetNameFree(name); },
                             generatorAnswer(m_generateName, [this](const QString &name) {
                                 m_name->setText(name);
                                 // Runs the same step as a typed name, so a generated one is
                                 // stored the same way.
                                 nameEditingFinished();
                             }));
}

void newAssetManager::generateImageDescription()
{
    describeImage(selectedImage(), 10, true, generatorAnswer(m_generateDescription, [this](const QString &text) {
                      m_description->setText(text);
                      // Stored like a typed description; the pages get it when
                      // the field's editing ends. The project is marked, so the
                      // text is never lost.
                      m_model.updateSelectedItemData(QStringLiteral("description"), text);
                      markProjectEdited();
                  }));
}

void newAssetManager::generateImageTags()
{
    imageTags(selectedImage(), false, generatorAnswer(m_generateTags, [this](const QString &tags) {
                  m_keywords->setText(tags);
                  m_model.updateSelectedItemData(QStringLiteral("keywords"), tags);
                  markProjectEdited();
              }));
}

void newAssetManager::generatePlaygroundImage(const std::optional<QImage> &source)
{
    if (!imageGenerationAvailable())
        return;
    // The bridge and its delegate are made on first use and serve later sheets too.
    if (!m_playgroundBridge) {
        m_playgroundBridge = new imagePlaygroundObj(this);
        m_playgroundDelegate = new PlaygroundImport(this);
        m_playgroundBridge->setSheetDelegate(m_playgroundDelegate);
    }
    m_playgroundBridge->showImgPlaygroundWindowFrom(this, source);
}

void newAssetManager::imagePlaygroundDidCreateImage(const QImage &image)
{
    // Generated images stay for the session, in a folder no other user can
    // reach: an embedded asset still names its file.
    if (!m_playgroundFolder) {
        QString error;
        m_playgroundFolder = makePrivateRunFolder(QStringLiteral("playground"), &error);
        // The folder stays unset after a failure, so the next image tries again; this one is
        // dropped with a log entry.
        if (!m_playgroundFolder) {
            qCWarning(lcAssets).noquote() << "Error:" << error;
            return;
        }
        // A temporary folder is deleted with its object by default. Turned off, the files remain
        // when this manager is destroyed.
        m_playgroundFolder->setAutoRemove(false);
    }
    // A fresh UUID gives each image its own file, so images still being written do not overwrite
    // one another.
    const QString file = m_playgroundFolder->filePath(
        QStringLiteral("playground-%1.jpg").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    auto *watcher = new QFutureWatcher<QString>(this);
    // Connected before setFuture(), so a quick finish is not missed. With this as context, the
    // handler does not run once the manager is destroyed.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, file] {
        watcher->deleteLater();
        const QString error = watcher->result();
        if (!error.isEmpty()) {
            qCWarning(lcAssets).noquote() << "Error:" << error;
            return;
        }
        placeGeneratedImage(file);
    });
    // Encoding happens on a pool thread to keep the window responsive. The image and path are
    // captured by value, so the task does not depend on the manager.
    watcher->setFuture(QtConcurrent::run([image, file] { return writeJpeg(image, file); }));
}

void newAssetManager::placeGeneratedImage(const QString &file)
{
    // An embedded asset can use the session's file as it is, so no place has to be chosen.
    if (m_model.embedAssetsByDefault()) {
        m_model.addNewAssets({file});
        return;
    }
    // A linked asset needs a lasting home: the user picks it.
    FilePanels *panels = FilePanels::instance();
    if (!panels)
        return;
    FilePanelRequest request;
    request.title = tr("Save Generated Image");
    request.fileTypes = {QStringLiteral("jpg")};
    request.proposedName = QFileInfo(file).fileName();
    QString chosen = panels->chooseSaveLocation(request);
    if (chosen.isEmpty())
        return;
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    // Done before the check for an existing file, so the question is about the final name:
    // "photo.png" becomes "photo.png.jpg", while "photo.JPEG" stays.
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        chosen += QStringLiteral(".jpg");
    const auto &host = m_model.document().host();
    if (QFileInfo::exists(chosen)) {
        // Without a way to ask, the answer counts as no, and an existing file is left alone.
        const bool replace =
            host.callBackAlert &&
            host.callBackAlert(tr("“%1” already exists. Do you want to replace it?").arg(QFileInfo(chosen).fileName()),
                               tr("Save Image"), tr("Replace"), tr("Cancel"));
        if (!replace)
            return;
    }
    const QString error = copyReplacing(file, chosen);
    if (!error.isEmpty()) {
        qCWarning(lcAssets).noquote() << "Error:" << error;
        return;
    }
    // Added only after the copy succeeded, so the project does not link to a file that was never
    // written.
    m_model.addNewAssets({chosen});
}

} // namespace zunds
