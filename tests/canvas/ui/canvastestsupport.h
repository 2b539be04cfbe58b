#pragma once

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/ui/mainappwindow.h"
#include "platform/ui/webcanvasview.h"
#include "support/testenvironment.h"
#include "support/uitesthelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <optional>

namespace zunds::test {

// Evaluates a script in the view and waits for its value.
inline QVariant evaluateNow(ScriptView &view, const QString &script, bool *answered = nullptr)
{
    bool done = false;
    QVariant result;
    view.evaluate(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    const bool ok = waitUntil([&] { return done; });
    if (answered)
        *answered = ok;
    return result;
}

// Clicks the middle of the canvas element with the id `id` as the mouse
// does, with `modifiers` held; false when the page has no such element.
inline bool clickCanvasElement(WebCanvasView &canvas, const QString &id, Qt::KeyboardModifiers modifiers = {})
{
    const QVariantList box =
        evaluateNow(canvas, QStringLiteral("(function(){ var e = document.getElementById(%1); if (!e) return [];"
                                           " var r = e.getBoundingClientRect();"
                                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                .arg(QLatin1Char('"') + id + QLatin1Char('"')))
            .toList();
    if (box.size() != 2)
        return false;
    const QPoint at(int(box.at(0).toDouble() * canvas.zoomFactor()), int(box.at(1).toDouble() * canvas.zoomFactor()));
    QTest::mouseClick(canvas.focusProxy() ? canvas.focusProxy() : &canvas, Qt::LeftButton, modifiers, at);
    return true;
}

inline QString canvasFixture(const char *name)
{
    return QStringLiteral(ZUNDS_TEST_FIXTURES "/canvas/") + QLatin1String(name);
}

// Copies an archive fixture into `dir` under `name`, writable; "" when it fails.
inline QString copyArchiveFixture(const QTemporaryDir &dir, const QString &fixture, const QString &name)
{
    const QString path = dir.filePath(name);
    if (!QFile::copy(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/") + fixture, path))
        return QString();
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Opens a project file in the window and waits until its canvas has drawn it
// (the layer tree arrives once the content is in the page).
inline bool openAndWait(mainAppWindow &window, const QString &path)
{
    int layers = 0;
    auto connection = QObject::connect(&window.document(), &ZundsDocument::layerTreeReceived,
                                       [&](const QString &, const QString &) { ++layers; });
    const bool opened = window.openProjectFile(path);
    const bool shown = opened && waitUntil([&] { return layers > 0; }, 30000);
    QObject::disconnect(connection);
    return shown;
}

// Saves the active project (or "Save As" it) and waits for the outcome.
inline bool saveAndWait(ProjectFiles &files, bool saveAs = false)
{
    std::optional<bool> outcome;
    auto connection = QObject::connect(&files, &ProjectFiles::saveFinished,
                                       [&](const QString &, bool ok, const QString &) { outcome = ok; });
    saveAs ? files.saveAsDoc() : files.saveDoc();
    const bool finished = waitUntil([&] { return outcome.has_value(); }, 20000);
    QObject::disconnect(connection);
    return finished && *outcome;
}

} // namespace zunds::test
