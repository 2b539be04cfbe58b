#pragma once

#include "model/layertreelayer.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

class CodePageSource;

// What a code-page selection dictionary is built from: plain values read on
// the main thread, so the dictionary can be built on another thread.
struct CodeSelectionInputs
{
    QVariantList records;     // the editor page's selection records
    QString pageCode;         // the page's code as the view holds it
    bool phpWithBlocks = false; // a PHP page that has PHP blocks
    QString elementHTML;      // with one element selected: its content as stored
    QString frameworkVersion; // the project's
};

// The inspector's selection dictionary of a code-page selection ("codeElement").
QVariantMap codePageSelectionDictionary(const CodeSelectionInputs &inputs);
// "No Selection".
QVariantMap codePageNoSelection();

// The layer tree of a code page: the body's elements as layers (not the
// html, head, meta, link, style, script or title elements, and nothing
// inside them).
layerTreeLayerList codePageLayers(const CodePageSource &source);

} // namespace zunds
