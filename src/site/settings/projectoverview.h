#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <functional>

namespace zunds {

struct ProjectState;

// A component the project uses, with what the program knows of it.
struct OverviewComponent
{
    QString id;
    QString title;          // the installed component's title, or the name the page reports
    bool installed = false;
};

// One logged editing session of the project.
struct OverviewSession
{
    QString date, start, end;
    double seconds = 0;
};

// What the project overview shows, gathered from the project's containers.
struct ProjectOverview
{
    QList<QPair<QString, QString>> facts; // label, value
    QList<OverviewComponent> components;
    QList<OverviewSession> sessions;
    double totalSeconds = 0;
};

struct OverviewLookups
{
    // A theme's name by id; "" when it is not installed.
    std::function<QString(const QString &themeID)> themeName;
    // The installed components' records (`feskID`, `title`).
    QVariantList installedComponents;
    // Names the page reported for components that are not installed.
    std::function<QString(const QString &feskID)> reportedName;
};

ProjectOverview projectOverview(const ProjectState &state, const OverviewLookups &lookups);
// Whole seconds as "2h:05m", "4m:00s", "35s".
QString overviewDuration(double seconds);

} // namespace zunds
