#pragma once

#include <QStringList>

namespace zunds {

// Every name the editor page of a canvas may post, in registration order.
const QStringList &canvasMessageNames();

// Every name the custom-component API page may post.
const QStringList &apiMessageNames();

} // namespace zunds

namespace zunds {

// The keys of the seven screenshot parts, in part order.
const QStringList &captureScreenPartKeys();

} // namespace zunds
