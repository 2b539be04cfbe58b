#pragma once

#include "code/codepages/codepagesource.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace zunds {

// What the edit needs besides the page.
struct CodeEditContext
{
    // Node ids of the elements selected in the view.
    QStringList selection;
    // A "textChanged" of the one selected element: its HTML for the element
    // HTML panel ("&nbsp;" as plain spaces).
    std::function<void(const QString &html, const QString &id)> textChanged;
    // Markup the page hands back with the addresses the preview loads from
    // written as the code writes them ("./img/...").
    std::function<QString(const QString &markup)> storedAssetPaths;
};

// Applies one edit record the editor page sent (or the layer tree made) to
// the page: "delete", "setText", "setHTML", "setHTMLBatch", "textChanged",
// "setAttribute", "setAttributesBatch", "renameClassBatch", "move",
// "moveBatch", "insertHTML", "insertHTMLBatch", "replaceHTMLBatch". True
// when the page's code was rewritten. A record of another kind, or whose
// fields are of the wrong kind, changes nothing.
bool applyCodeEdit(CodePageSource &source, const QVariantMap &edit, const CodeEditContext &context = {});

// Whether the layer tree must be filled again after an edit of this kind.
bool codeEditChangesLayers(const QString &type);

// An attribute name an edit may write: no space, quote, "<", ">", "/", "="
// or control character, and not one of the editor's own attributes.
bool isWritableAttributeName(const QString &name);

} // namespace zunds
