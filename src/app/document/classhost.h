#pragma once

#include "classes/classstore.h"
#include "model/cache/projectsnapshot.h"

#include <QHash>
#include <functional>
#include <memory>

namespace zunds {

class ZundsDocument;

// The class store's view of the document: the active project's containers
// (through the window's tabs when it has them), its canvas and the window
// services the class operations use.
class DocumentClassHost : public ClassStoreHost
{
public:
    explicit DocumentClassHost(ZundsDocument &document);
    ZundsDocument &document() const { return m_document; }

    // Where each open project's session and file containers live; without a
    // lookup the host keeps them itself (a document without tabs).
    using SessionLookup = std::function<SessionContainers *(const QString &projectID)>;
    using StateLookup = std::function<ProjectState *(const QString &projectID)>;
    void setLookups(SessionLookup sessions, StateLookup states);
    // The class editor shows these when the canvas changes breakpoint.
    void setBreakpointObservers(std::function<void(int)> shown, std::function<void()> refresh)
    {
        m_breakpointShown = std::move(shown);
        m_refreshActiveClass = std::move(refresh);
    }
    void showActiveBreakpoint(int breakpoint) const
    {
        if (m_breakpointShown)
            m_breakpointShown(breakpoint);
    }
    void refreshActiveClassData() const
    {
        if (m_refreshActiveClass)
            m_refreshActiveClass();
    }
    void setEditorWindowVisible(std::function<bool()> visible) { m_editorWindowVisible = std::move(visible); }

    QString activeProjectID() const override;
    ClassRecordList *classRecords() override;
    ProjectState *projectState() override;
    QVariantMap *renderedProjCSS() override;
    std::optional<ClassRecordList> projectClassRecords(const QString &projectID) override;
    void executeJS(const QString &script) override;
    void executeJS(const QString &script, const QVariantMap &values) override;
    void executeCodePageJS(const QString &script) override;
    void setProjectStateUnsaved() override;
    // The canvas's breakpoint: value edits change the rules of this one.
    int activeBreakpoint() const override;
    bool activePageIsCodePage() const override;
    QString selectedPageID() const override;
    QStringList selectionClassNames() const override;
    bool callBackAlert(const QString &message, const QString &title, const QString &first,
                       const QString &second) override;
    QString projectAssetFile(const QString &address) const override;
    bool classEditorWindowVisible() const override { return m_editorWindowVisible && m_editorWindowVisible(); }

    // The project's session containers (its records), or null.
    SessionContainers *session(const QString &projectID);
    ProjectState *state(const QString &projectID);

private:
    ZundsDocument &m_document;
    SessionLookup m_sessions;
    StateLookup m_states;
    QHash<QString, SessionContainers> m_ownSessions;
    QHash<QString, ProjectState> m_ownStates;
    std::function<void(int)> m_breakpointShown;
    std::function<void()> m_refreshActiveClass;
    std::function<bool()> m_editorWindowVisible;
};

// Builds the document's class store, registers its canvas operations with the
// dispatcher and installs the class system's hooks. `openEditor` shows the
// class editor on a class (the window's; may be empty).
ClassStore &installClassSystem(ZundsDocument &document, DocumentClassHost &host,
                               std::function<void(const QString &name)> openEditor);

} // namespace zunds
