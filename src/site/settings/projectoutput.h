#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

namespace zunds {

struct ProjectState;

// One kind of site output a project can have (`projectCMS`).
struct ProjectOutputType
{
    QString value; // what the project file keeps
    QString title; // what the pop-ups show
    // Offered only while the add-on that makes it is installed (or the project uses it).
    bool needsDulmCore = false;
};

// Every output a project can choose, in the pop-ups' order: None (a static
// site), Wordpress, October CMS, Dulm, Cushy, Surreal.
const QList<ProjectOutputType> &projectOutputTypes();

// The output pop-up's items {value, title} for a project whose output is
// `current`: the types shown now, and `current` itself, titled as it stands,
// when the table lacks it (it stays until the user changes it).
QList<QPair<QString, QString>> projectOutputMenuItems(const QString &current, bool dulmCoreInstalled);

// What changing a project's output touches around it. Unset entries are skipped.
struct ProjectOutputHost
{
    std::function<ProjectState *()> state;
    std::function<void()> setProjectStateUnsaved;
    // The new-page sheet shows or hides its WordPress options.
    std::function<void()> toggleWordpressPageOptions;
    // The window follows the output (WordPress data button, zoom control).
    std::function<void()> outputChanged;
    // Two-button question: true for the first button.
    std::function<bool(const QString &message, const QString &title, const QString &first,
                       const QString &second)>
        question;
    std::function<void(const QString &field, const QString &value)> updateValueForAllPages;
    std::function<void(const QString &key, const QVariant &value)> updateExportSetting;
};

// What the change did besides storing the value.
struct ProjectOutputResult
{
    bool changed = false;      // the project's output is a different one now
    bool dulmSettings = false; // the pages became PHP with clean URLs
};

// Sets the project's output: stores the value, lets the window follow, marks
// the project unsaved and, for Dulm, asks whether every page should become
// PHP with clean URLs. The WordPress records stay whatever the output.
ProjectOutputResult applyProjectOutput(ProjectOutputHost &host, const QString &value);

} // namespace zunds
