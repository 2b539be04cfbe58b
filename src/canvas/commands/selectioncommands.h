#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace zunds {

// One menu command that moves, nudges, aligns, scales or fades the canvas
// selection by calling one function of the editor page.
struct SelectionCommand
{
    QString operation;      // "selectAbove", "nudgeUp", ...
    QString script;         // run in the canvas
    QString codePageScript; // while a code page is active, run in its view instead (empty: the canvas)
    bool needsKeyWindow = false; // only while the document window is the key window
};

// The commands in menu order (the opacity command builds its script from
// the menu item's title and is not listed).
const QList<SelectionCommand> &selectionCommands();
const SelectionCommand *findSelectionCommand(const QString &operation);

// The opacity values the Opacity menu offers; each title is the value the
// page receives.
const QStringList &opacityMenuTitles();

// Runs the commands against the document window's canvas.
class SelectionCommands
{
public:
    struct Host
    {
        std::function<void(const QString &script)> executeJS;
        std::function<void(const QString &script)> executeCodePageJS;
        std::function<bool()> activePageIsCodePage;
        std::function<bool()> documentWindowKey;
    };

    explicit SelectionCommands(Host host) : m_host(std::move(host)) {}

    // False when the operation is unknown or its condition does not hold.
    bool run(const QString &operation) const;
    bool setObjOpacity(const QString &title) const;

private:
    bool keyWindow() const { return m_host.documentWindowKey && m_host.documentWindowKey(); }
    Host m_host;
};

} // namespace zunds
