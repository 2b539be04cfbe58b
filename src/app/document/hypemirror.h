#pragma once

#include <QUrl>

namespace zunds {

// The live-mirror address of an outside animation's preview: the same scheme,
// host and port with the path "/live/<identifier>/", where the identifier is
// the second segment of the preview's path. Empty for an empty address or a
// path with fewer than two segments.
QUrl getHypeMirrorURL(const QUrl &previewURL);

} // namespace zunds
