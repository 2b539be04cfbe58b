#pragma once

#include <QString>

#include <functional>

namespace zunds {

struct ProjectState;

struct FrameworkMigrationHost
{
    std::function<ProjectState *()> state;
    // Two-button question: true for the first button.
    std::function<bool(const QString &message, const QString &title, const QString &first,
                       const QString &second)>
        question;
    std::function<void(const QString &script)> executeJS;
    std::function<void()> setProjectStateUnsaved;
    // The component bars list the components of the new framework.
    std::function<void()> reloadFeskBars;
};

enum class FrameworkMigration
{
    NothingToDo, // same framework, or a target that cannot be migrated to
    Migrated,
    Declined,
};

// Upgrades the project's framework to `target` after the user agreed (only
// Bootstrap 4 to Bootstrap 5 exists): the canvas rewrites the pages, the
// project is marked unsaved and the component bars reload.
FrameworkMigration migrateProjectFramework(FrameworkMigrationHost &host, const QString &target);

} // namespace zunds
