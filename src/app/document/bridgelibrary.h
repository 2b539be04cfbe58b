#pragma once

#include "ai/bridge/bridgedocumenthost.h"

#include <functional>

namespace zunds {

class ProjectTabs;
class ScriptView;

// The section and component libraries and the active canvas for the
// automation bridge: libraries through the section system's hooks, inserts
// through the section insertion and the canvas's page functions.
class DocumentBridgeLibrary : public BridgeLibraryHost
{
public:
    DocumentBridgeLibrary(ProjectTabs &tabs, std::function<ScriptView *()> activeCanvas)
        : m_tabs(tabs), m_activeCanvas(std::move(activeCanvas))
    {
    }

    QList<QVariantMap> sections() const override;
    QList<QVariantMap> components() const override;
    QString customComponentHTML(const QString &feskID) const override;
    bool activePageShowsNav() const override;
    bool activePageShowsFooter() const override;
    void runCanvasScript(const QString &script) override;
    void insertSection(const QString &path, qlonglong position) override;

private:
    bool activePageFlag(const QString &key) const;

    ProjectTabs &m_tabs;
    std::function<ScriptView *()> m_activeCanvas;
};

} // namespace zunds
