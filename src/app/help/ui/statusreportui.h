#pragma once

#include "app/help/statusreport.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zunds {

// What the report flow asks of the screen; tests answer both without dialogs.
struct StatusReportPrompts
{
    // Where to put the report; nothing when the user cancels.
    std::function<std::optional<QString>(QWidget *parent)> selectSaveLocation;
    // Shows one error message.
    std::function<void(QWidget *parent, const QString &message)> errorAlert;
};

// The save panel of the report: titled "Generate Status Report", proposing
// "Zunds Status Report" in the home folder.
std::optional<QString> selectStatusReportLocation(QWidget *parent);

// What the report says about the running program and the document window's
// active project (no project when no document window is open). The project
// pointer stays valid while that project stays open.
StatusReportFacts currentStatusReportFacts();

// The Help menu's "Generate App Status Report": asks for a place, then writes the report folder
// with a copy of the runtime log. Nothing happens when the user cancels;
// nothing that exists is replaced. Returns how it went.
StatusReportOutcome generateAppStatusReport(QWidget *parent, const StatusReportPrompts &prompts = {});

} // namespace zunds
