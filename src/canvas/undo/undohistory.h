#pragma once

#include "model/archive/archivevalue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace zunds {

// What one undo step changes back.
enum class UndoKind
{
    PageMarkup,    // the top global area, the page's own area and the bottom global area
    WholeDocument, // every page and area at once (#doc-root)
    ClassCSS,      // the class CSS of the four breakpoints
    CodePage,      // the source of a code page
};

// One step of a page's history: the state before the change and after it,
// as the canvas posted them (markup and CSS are kept exactly as posted and
// reach scripts only as literals).
struct UndoStep
{
    UndoKind kind = UndoKind::PageMarkup;
    QString title;      // as posted
    QString actionName; // what the Edit menu shows (the localised title; CSS steps keep theirs)
    // PageMarkup: top area, page area, bottom area. WholeDocument: the document.
    // ClassCSS: desktop, tablet, mobile, small mobile.
    QStringList before;
    QStringList after;
    double scroll = 0; // WholeDocument: the canvas's vertical scroll position
    // PageMarkup: the containers as they were when the snapshot arrived;
    // undo and redo both put these back.
    archive::Value customFeskTemplateDataArray;
    archive::Value projAttachments;
    archive::Value usedCustomFeskArray;
    QVariantList pageAttachments;
    // CodePage: "old", "new", "old-live", "new-live", "htmlDocOld", "htmlDoc",
    // "phpBlocksOld", "phpBlocks", "scrollY", "scrollX", "selection".
    QVariantMap code;

    // The same step with its two sides exchanged (what redo applies).
    UndoStep opposite() const;
};

// A history of undo steps: the undo list and the redo list, an optional
// level limit, and the action name of the step each would apply. A new step
// empties the redo list; beyond the limit the oldest step goes without
// notice. Whole-document steps can be removed from anywhere in either list,
// which a stack of commands cannot do.
class UndoHistory : public QObject
{
    Q_OBJECT
public:
    // 0: no limit.
    explicit UndoHistory(int levelsOfUndo = 0, QObject *parent = nullptr);

    int levelsOfUndo() const { return m_levels; }

    void registerStep(UndoStep step);
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    QString undoActionName() const { return m_undo.isEmpty() ? QString() : m_undo.last().actionName; }
    QString redoActionName() const { return m_redo.isEmpty() ? QString() : m_redo.last().actionName; }
    const QList<UndoStep> &undoSteps() const { return m_undo; }
    const QList<UndoStep> &redoSteps() const { return m_redo; }

    // Takes the newest step off the undo list, hands its "before" side to
    // `apply` and keeps the step on the redo list; false when there is none.
    bool undo(const std::function<void(const UndoStep &toApply)> &apply);
    // The same for redo, applying the "after" side.
    bool redo(const std::function<void(const UndoStep &toApply)> &apply);

    // Removes every whole-document step from both lists.
    void removeWholeDocumentSteps();
    void removeAllActions();

Q_SIGNALS:
    // Either list or an action name changed (the Edit menu retitles).
    void changed();

private:
    int m_levels = 0;
    bool m_applying = false;
    QList<UndoStep> m_undo;
    QList<UndoStep> m_redo;
};

using UndoHistoryPtr = std::shared_ptr<UndoHistory>;

} // namespace zunds

Q_DECLARE_METATYPE(zunds::UndoHistoryPtr)
