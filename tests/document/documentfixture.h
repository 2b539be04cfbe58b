/*
 * Gives the document tests a real document whose outside contacts are replaced: canvases record
 * scripts and return prepared answers, the prompter records messages, and the save panel returns a
 * stored path. A test copies a fixture into a temporary folder, opens it through the project files
 * object, prepares the canvas answer and then saves. The free helpers read the result back from
 * disk, so checks cover what was written and not just what is in memory.
 */
#pragma once

// A document with recording canvases in place of web views, and the helpers
// the document tests share.
#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "support/recordingscriptview.h"
#include "support/scriptedprompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zunds::test {

inline const QString kStoreError =
    QStringLiteral("Sorry there was an error and Zunds was unable to store your HTML content.");
inline const QString kCorrupt = QStringLiteral(
    "Zunds was unable to open this file due to a data corruption issue with the files content.");

// The outcomes of the saves that finish while it lives.
struct SaveOutcomes
{
    QList<bool> results;
    QMetaObject::Connection connection;
    explicit SaveOutcomes(ProjectFiles &files)
    {
        // The slot captures this object, so an instance must stay where it was built. The
        // destructor disconnects because the sender lives longer.
        connection =
            QObject::connect(&files, &ProjectFiles::saveFinished,
                             [this](const QString &, bool ok, const QString &) { results.append(ok); });
    }
    ~SaveOutcomes() { QObject::disconnect(connection); }
};

// A file that cannot be opened gives the same empty result as an empty file.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The ten-part answer a canvas gives for these parts.
inline QString saveString(const CanvasSaveParts &p)
{
    const QString sep = QString::fromUtf16(kSaveDataSeparator);
    const QStringList parts = {
        p.customClassData,   p.customClassDataTablet, p.customClassDataMobile,  p.customClassDataMobileSmall,
        p.globalButtonStyle, p.swatchClassData,       p.customBackgroundStyles, p.customBackgroundStylesLive,
        p.zundData,          p.mobAutoLayout};
    // The separator also follows the last part, so ten parts carry ten separators.
    return parts.join(sep) + sep;
}

inline ProjectState loadState(const QString &path, ProjectFileForm *form = nullptr)
{
    ProjectState state;
    ProjectReadOptions options;
    options.freshProjectID = QStringLiteral("ZZZZZZZZ");
    QString error;
    const auto load = loadProjectFile(path, state, options, &error);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a failure the
    // caller still gets a state, and form keeps its earlier value.
    EXPECT_TRUE(load.has_value()) << error.toStdString();
    if (load && form)
        *form = load->form;
    return state;
}

struct DocumentFixture : ::testing::Test
{
    QTemporaryDir dir;
    ZundsDocument document;
    ScriptedPrompter prompter;
    std::vector<std::unique_ptr<RecordingScriptView>> views;
    ProjectFiles &files = ProjectFiles::of(document);
    // Empty stands for a cancelled save panel, which is the default for each test.
    std::optional<QString> nextSaveLocation;

    DocumentFixture()
    {
        document.setPrompter(&prompter);
        // The vector owns the canvases through pointers, so the raw pointer handed out stays valid
        // when later projects make the vector grow.
        files.setCanvasFactory([this](const QString &id) {
            views.push_back(std::make_unique<RecordingScriptView>(id));
            return views.back().get();
        });
        files.setSaveLocationChooser([this](const QString &) { return nextSaveLocation; });
    }

    QString copyFixture(const char *name, const QString &as = QString())
    {
        const QString target = dir.filePath(as.isEmpty() ? QLatin1String(name) : as);
        QFile::copy(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/") + QLatin1String(name), target);
        // A copy takes over the permissions of its source, so a read-only fixture would otherwise
        // refuse the save.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    RecordingScriptView &activeView()
    {
        for (auto &v : views)
            if (v->projectID() == document.activeOpenProjectID())
                return *v;
        // Falls back to the newest canvas. At least one must exist, as back on an empty vector is
        // undefined.
        return *views.back();
    }

    // The active canvas answers the next save with `parts` changed by `edit`.
    void answerSave(const std::function<void(CanvasSaveParts &)> &edit)
    {
        // Starts from the stored state, so parts that edit leaves alone come back unchanged. A
        // project must be open and active.
        CanvasSaveParts parts = canvasPartsFromState(*files.projectState(document.activeOpenProjectID()));
        edit(parts);
        activeView().answers.insert(createSaveJSCall(), saveString(parts));
    }

    QStringList alerts() const
    {
        QStringList texts;
        for (const auto &s : prompter.shown)
            texts << s.message;
        return texts;
    }
};

} // namespace zunds::test
