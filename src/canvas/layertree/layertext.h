#pragma once

#include <QString>

namespace zunds {

// The reading of a stored text flag: after leading white space, an optional
// sign and leading zeros, it is true when it starts with "Y", "y", "T", "t" or
// a digit 1 to 9 ("true", "1", "YES"); "false", "0" and "" are false.
bool layerFlag(const QString &text);

// The image name of a row's icon from the element's type and tag; only
// sections and groups look different inside a global area.
QString getLayerTreeIconName(const QString &type, const QString &tag, bool isGlobal);

// A colour label: empty reads as "None".
QString checkLayerColor(const QString &label);

// The missing-files list's title of an attachment.
QString getMissingFileTitle(const QString &fileName, const QString &kind);

// `text` as the content of a double-quoted CSS string (an attribute value in
// a selector): backslash, quote and line breaks escaped.
QString cssStringContent(const QString &text);

} // namespace zunds
