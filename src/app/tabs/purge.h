#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zunds {

struct ProjectState;

// The Purge commands: each asks first and, when the user confirms, removes
// one kind of content from the active project and marks it unsaved. A
// declined question changes nothing. Kinds whose owner (class system, asset
// manager) is not connected report themselves unavailable, so their menu
// items can be disabled.
class ProjectPurge
{
public:
    struct Host
    {
        // Two-button alert; true when the first (confirming) button was chosen.
        std::function<bool(const QString &message, const QString &title, const QString &firstButton,
                           const QString &secondButton)>
            callBackAlert;
        // Runs a script in the active project's canvas.
        std::function<void(const QString &script)> executeJS;
        // The active project's containers; null when no project is open.
        std::function<ProjectState *()> activeProjectState;
        std::function<void()> setProjectStateUnsaved;

        // Colour tools, after the swatch list became the single white swatch:
        // regenerate the swatch CSS variables, clear the active swatch and
        // reload the colour manager's active colour set.
        std::function<void()> globalSwatchesPurged;

        // Class system: the project's class names, deleting one class without
        // refreshing, and the refresh after the batch. All three or the purge
        // is unavailable.
        std::function<QStringList()> classNamesArray;
        std::function<void(const QString &className)> bulkDeleteClass;
        std::function<void()> refreshUIAfterBulkClassEdit;

        // Asset manager: its own purge, with its own confirmation; true when it
        // removed the assets. Unset: unavailable.
        std::function<bool()> removeAllProjectAssets;
    };

    explicit ProjectPurge(Host host) : m_host(std::move(host)) {}

    bool hasActiveProject() const;
    bool canRemoveAllCustomClasses() const;
    bool canRemoveAllProjectAssets() const;

    // Each returns true when the purge was confirmed and applied.
    bool removeAllCustomClasses();
    bool removeAllGlobalSwatches();
    bool removeAllBackgroundImages();
    bool removeAllProjectAssets();

    struct PurgeAllResult
    {
        bool projectAssets = false;
        bool backgroundImages = false;
        bool globalSwatches = false;
        bool customClasses = false;
    };
    // Assets, background images, global swatches, custom classes, in that
    // order, each asking on its own; unavailable kinds are skipped.
    PurgeAllResult purgeAll();

    // The canvas scripts of the swatch purge: one per swatch but the built-in
    // white one ("-1"), every value a script literal.
    static QStringList globalSwatchPurgeScripts(const ProjectState &state);
    static QString backgroundImagePurgeScript();

private:
    bool confirm(const QString &title, const QString &message, const QString &confirmButton) const;

    Host m_host;
};

} // namespace zunds
