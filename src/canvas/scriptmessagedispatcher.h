#pragma once

#include "canvas/scriptmessage.h"

#include <QHash>
#include <QLoggingCategory>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcScriptMessages)

namespace zunds {

class ScriptView;

// Routes every script message a canvas or the component API page posts to the
// operation that owns it. Each message name has one row; a row converts the
// body where its owner expects another shape and calls a named operation.
// Owners register their operations by name. Every row declares the
// operations it may call; an operation with no owner is listed in
// awaitedOperationOwners() with the subsystem that will own it, and a call to
// it writes one debug line and does nothing.
class ScriptMessageDispatcher
{
public:
    // Who a message may act on: rows scoped to the active canvas drop messages
    // from any other canvas; sender-project rows act on the sender's project.
    enum class Scope
    {
        ActiveCanvas,
        SenderProject,
    };

    using Operation = std::function<void(const QVariant &argument, const MessageTarget &target)>;
    using RowFunction =
        std::function<void(ScriptMessageDispatcher &, const QVariant &body, const MessageTarget &)>;

    // What a row does and the operations it may call.
    struct RowSpec
    {
        RowFunction run;
        QStringList operations;
    };

    struct Row
    {
        Scope scope = Scope::ActiveCanvas;
        RowFunction run;
        bool apiLog = false; // the component API call log line follows the row
        QStringList operations;
    };

    // Values the rows write and other subsystems read.
    struct SharedState
    {
        bool layerClickSelectionPending = false;
        bool selectAfterLayerTreePop = false;
        bool pageThumbNeedsRefresh = false;
        bool textEditModeActive = false;
        bool horizontalScrollActive = false;
        QString draggedElementTargetID;
        QStringList wpCustomizerSections;
        QStringList hostedWebFontNames;
        bool checkFontsAfterScan = true;
    };

    ScriptMessageDispatcher();

    // The canvas of the active project, asked at every message (may be null).
    void setActiveCanvasProvider(std::function<ScriptView *()> provider)
    {
        m_activeCanvas = std::move(provider);
    }
    // The canvas of an open project by its identifier (may be null); an
    // element dragged between canvases is copied from the one it left.
    void setProjectCanvasProvider(std::function<ScriptView *(const QString &)> provider)
    {
        m_projectCanvas = std::move(provider);
    }
    ScriptView *projectCanvas(const QString &projectID) const
    {
        return m_projectCanvas ? m_projectCanvas(projectID) : nullptr;
    }
    // The hidden component API view; its messages count as the active project's.
    void setAPIView(ScriptView *view) { m_apiView = view; }
    ScriptView *apiView() const { return m_apiView; }
    ScriptView *activeCanvas() const { return m_activeCanvas ? m_activeCanvas() : nullptr; }

    // Notifications the rows post (name, object); unset: the program's
    // NotificationBus.
    void setNotificationPoster(std::function<void(const QString &, const QVariant &)> poster)
    {
        m_postNotification = std::move(poster);
    }
    // Answers whether the active page is a code page (drags between canvases).
    void setCodePageQuery(std::function<bool()> query) { m_activePageIsCodePage = std::move(query); }
    // Prefix of the maker's magic-link addresses, up to and including "?r=".
    void setMagicLinkPrefix(const QString &prefix) { m_magicLinkPrefix = prefix; }

    // Registers the owner of an operation; replaces an earlier owner.
    void setOperation(const QString &operation, Operation function);
    void removeOperation(const QString &operation) { m_operations.remove(operation); }
    bool hasOperation(const QString &operation) const { return m_operations.contains(operation); }

    // Entry point for every posted message.
    void dispatch(const ScriptMessage &message);

    bool hasRow(const QString &name) const { return m_rows.contains(name); }
    Scope scope(const QString &name) const { return m_rows.value(name).scope; }
    QStringList rowNames() const { return m_rows.keys(); }
    // The operations the row of `name` may call (the API log's included).
    QStringList rowOperations(const QString &name) const { return m_rows.value(name).operations; }
    // Canvas names that are registered but deliberately have no row.
    static const QStringList &namesWithoutRow();

    SharedState &state() { return m_state; }
    const SharedState &state() const { return m_state; }

    // Used by the rows.
    void call(const QString &operation, const QVariant &argument, const MessageTarget &target);
    void notify(const QString &name, const QVariant &object);
    bool activePageIsCodePage() const { return m_activePageIsCodePage && m_activePageIsCodePage(); }
    QString magicLinkPrefix() const { return m_magicLinkPrefix; }
    // Expires with the dispatcher; deferred rows check it before they run.
    std::weak_ptr<char> lifetime() const { return m_lifetime; }

private:
    void addRow(const QString &name, Scope scope, RowSpec spec, bool apiLog = false);
    void buildSelectionAndEditingRows();
    void buildLayerAndClassRows();
    void buildPageAndExportRows();
    void buildAssetAndInspectorRows();
    void buildComponentRows();
    void buildAPIRows();
    void buildToolRows();

    QHash<QString, Row> m_rows;
    QHash<QString, Operation> m_operations;
    SharedState m_state;
    std::function<ScriptView *()> m_activeCanvas;
    std::function<ScriptView *(const QString &)> m_projectCanvas;
    std::function<void(const QString &, const QVariant &)> m_postNotification;
    std::function<bool()> m_activePageIsCodePage;
    ScriptView *m_apiView = nullptr;
    QString m_magicLinkPrefix;
    std::shared_ptr<char> m_lifetime = std::make_shared<char>(0);
};

} // namespace zunds
