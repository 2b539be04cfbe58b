#pragma once

// What a code field's own page holds, read from the page itself.
#include "code/editor/ui/codetextfield.h"
#include "support/uitesthelpers.h"

#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace zunds::test {

// The editor's selection ranges as the page reports them, "[[from,to],…]".
inline QString editorSelectionRanges(CodeTextField &field)
{
    bool done = false;
    QString ranges;
    field.webView()->page()->runJavaScript(QStringLiteral("JSON.stringify(zundsCodeEditor.selectionRanges())"),
                                           [&](const QVariant &v) {
                                               ranges = v.toString();
                                               done = true;
                                           });
    waitUntil([&] { return done; });
    return ranges;
}

} // namespace zunds::test
