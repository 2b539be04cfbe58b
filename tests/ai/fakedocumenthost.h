/*
 * Keeps a list of projects in memory in place of a real document host, so tests can drive code
 * that talks to one. Queries and actions share the project list and the active ID, so a project
 * added, created, opened or duplicated shows up in later queries. A test sets the public fields
 * first to choose what exists and whether creating, opening or duplicating works, then reads the
 * call log for what was asked and in which order. Open and duplicate report through a callback
 * that runs before the method returns, or does not run at all.
 */
#pragma once

#include "ai/bridge/bridgedocumenthost.h"
#include "ai/bridge/projectfacts.h"

#include <QMap>
#include <QStringList>

namespace zunds::test {

// A document host with open projects kept in memory; records every call.
class FakeDocumentHost : public BridgeDocumentHost
{
public:
    struct Project
    {
        QString id;
        QString name;
        QString path;
        QMap<QString, QString> settings;
        QStringList pages;
        bool unsaved = false;
    };

    enum class Completion
    {
        Succeed,
        Fail,
        // The callback is dropped without being called, which lets a test see how a caller copes
        // with an answer that does not come.
        Never
    };

    bool windowOpen = true;
    QString active;
    QList<Project> projects; // tab order
    QJsonArray recents;
    Completion openBehaviour = Completion::Succeed;
    Completion duplicateBehaviour = Completion::Succeed;
    bool newProjectWorks = true;
    int created = 0;
    // Mutable because const queries add their lines too.
    mutable QStringList calls;
    // Not owned: the test keeps the object alive, and null is handed out until it sets one.
    BridgeResourceHost *fakeResources = nullptr;
    BridgePageHost *fakePages = nullptr;

    BridgeResourceHost *resources() override { return fakeResources; }
    BridgePageHost *pages() override { return fakePages; }
    BridgeLibraryHost *fakeLibrary = nullptr;
    BridgeLibraryHost *library() override { return fakeLibrary; }

    // Becomes active only if nothing is active yet. The path is built from the ID, so "A1" gives
    // "/projects/A1.zund".
    void addProject(const QString &id, const QString &name, QStringList pages = {})
    {
        projects.append({id, name, QStringLiteral("/projects/%1.zund").arg(id), {}, pages, false});
        if (active.isEmpty())
            active = id;
    }
    // The pointer goes into the list, so do not keep it across an append. With duplicate IDs the
    // first in tab order wins.
    Project *find(const QString &id)
    {
        for (Project &project : projects) {
            if (project.id == id)
                return &project;
        }
        return nullptr;
    }

    bool projectWindowOpen() const override { return windowOpen; }
    QString activeOpenProjectID() const override { return windowOpen ? active : QString(); }

    // Two passes put the active project first and leave the rest in tab order: tabs A, B, C with B
    // active give B, A, C.
    QJsonArray getOpenProjectInfo() const override
    {
        calls << QStringLiteral("getOpenProjectInfo");
        QJsonArray list;
        for (const Project &p : projects) {
            if (p.id == active)
                list.prepend(openProjectEntry(p.name, p.path, p.id, true));
        }
        for (const Project &p : projects) {
            if (p.id != active)
                list.append(openProjectEntry(p.name, p.path, p.id, false));
        }
        return list;
    }

    std::optional<QJsonObject> getProjectInfo(const QString &id) const override
    {
        calls << QStringLiteral("getProjectInfo ") + id;
        for (const Project &p : projects) {
            if (p.id != id)
                continue;
            BridgeProjectFacts facts;
            facts.name = p.name;
            facts.path = p.path;
            facts.projectID = p.id;
            for (auto it = p.settings.begin(); it != p.settings.end(); ++it)
                facts.settings.insert(it.key(), it.value());
            facts.pages = p.pages.size();
            return projectInfoRecord(facts);
        }
        return std::nullopt;
    }

    // The call is logged before the lookup, so an unknown ID still leaves a line. Stored texts and
    // returned keys come from the planned writes, not straight from the given values.
    QStringList updateProjectSettingsForID(const QString &id, const BridgeSettingValues &values) override
    {
        QStringList keys;
        for (const auto &entry : values)
            keys << entry.first;
        calls << QStringLiteral("update %1 %2").arg(id, keys.join(u','));
        Project *project = find(id);
        if (!project)
            return {};
        QStringList applied;
        for (const auto &write : planProjectSettingsUpdate(values).writes) {
            project->settings.insert(write.target.key, write.text);
            applied << write.target.key;
        }
        return applied;
    }

    QStringList pageIDsOfProject(const QString &id) const override
    {
        for (const Project &p : projects) {
            if (p.id == id)
                return p.pages;
        }
        return {};
    }

    void setProjectStateUnsaved(const QString &id) override
    {
        calls << QStringLiteral("setProjectStateUnsaved ") + id;
        if (Project *project = find(id))
            project->unsaved = true;
    }

    QJsonArray recentProjects() const override
    {
        calls << QStringLiteral("recentProjects");
        return recents;
    }

    void newProject() override
    {
        calls << QStringLiteral("newProject");
        if (!newProjectWorks)
            return;
        windowOpen = true;
        // Counts up from 1 and pads to five digits, so the first ID is NEW00001.
        const QString id = QStringLiteral("NEW%1").arg(++created, 5, 10, QLatin1Char('0'));
        projects.append({id, QString(), QString(), {}, {QStringLiteral("page1")}, true});
        active = id;
    }

    // The project is in the list before the callback runs, so the callback can already query it.
    // It does not take over from a project that is already active.
    void processOpenRecentProject(const QString &path, std::function<void(bool, QString)> done) override
    {
        calls << QStringLiteral("open ") + path;
        if (openBehaviour == Completion::Succeed) {
            windowOpen = true;
            addProject(QStringLiteral("OPENED01"), QStringLiteral("Opened"));
            done(true, QString());
        } else if (openBehaviour == Completion::Fail) {
            done(false, QStringLiteral("The file is damaged."));
        }
    }

    void selectProjectWithID(const QString &id) override
    {
        calls << QStringLiteral("select ") + id;
        if (find(id))
            active = id;
    }

    void processDuplicateProject(const QString &id, std::function<void(QJsonObject)> done) override
    {
        calls << QStringLiteral("duplicate ") + id;
        if (duplicateBehaviour == Completion::Never)
            return;
        // An unknown ID fails even when the behaviour is set to succeed.
        if (duplicateBehaviour == Completion::Fail || !find(id)) {
            done(QJsonObject{{QStringLiteral("success"), false},
                             {QStringLiteral("message"),
                              QStringLiteral("Duplicate project failed, couldn't find project with ID.")}});
            return;
        }
        // The copy gets a fixed ID and name, and takes over no settings or pages.
        addProject(QStringLiteral("COPY0001"), QStringLiteral("Copy"));
        done(QJsonObject{{QStringLiteral("success"), true},
                         {QStringLiteral("originalProjectID"), id},
                         {QStringLiteral("newProjectID"), QStringLiteral("COPY0001")}});
    }
};

} // namespace zunds::test
