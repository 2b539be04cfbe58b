/*
 * Builds small in-memory projects, encodes their state as an archive and waits for work that needs
 * the event loop. The canvas parts for the archive are derived from the same state that is
 * written, so a caller passes only that. Waiting pumps events on the calling thread until a
 * condition holds or time runs out.
 */
#pragma once

#include "model/cache/openprojectcache.h"
#include "model/project/projectwriter.h"
#include "support/recordingscriptview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace zunds::test {

// A project with something in most kinds of container.
inline LiveProject sampleProject(const QString &id, const QString &name, int pages = 3)
{
    LiveProject p;
    p.state.projectID = id;
    p.state.siteName = name;
    p.state.webpExportQuality = 63;
    p.state.zoomLevel = QStringLiteral("85");
    p.state.embedAssetsByDefault = false;
    p.state.zundData = QStringLiteral("<section id=\"%1\"><p>%2</p></section>").arg(id, name);
    p.state.likedFonts = archive::Value::array({archive::Value::string(name + QStringLiteral(" Sans"))});
    for (int i = 0; i < pages; ++i) {
        auto page = pageObj::create();
        // Ids count from 1 but names from 0: with three pages the last one has id 3 and a name
        // ending in "page 2".
        page->setValue(QStringLiteral("pageId"), QString::number(i + 1));
        page->setValue(QStringLiteral("name"), QStringLiteral("%1 page %2").arg(name).arg(i));
        p.state.pageData.append(page);
    }
    p.state.swatchThumb.append(swatchObject::create());
    p.session.pageObjects = p.state.pageData;
    p.session.projectName = name + QStringLiteral(".zund");
    p.session.saveLocation = QStringLiteral("/projects/%1.zund").arg(name);
    return p;
}

inline QByteArray encodeProject(const ProjectState &state)
{
    return writeProjectArchive(state, canvasPartsFromState(state));
}

inline bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    // Asked once more after the loop, so a condition that came true during the last sleep still
    // counts.
    return done();
}

} // namespace zunds::test
