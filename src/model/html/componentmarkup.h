#pragma once

#include <QString>

#include <vector>

namespace zunds {

// Editor placeholders that storage tidying swaps for their published markup:
// every element matching `selector` is replaced by the nodes of `markup`.
struct ComponentReplacement
{
    QString selector;
    QString (*markup)(); // built only when something matches
};

// In the order they are applied: the "Follow Links" component, then carousels.
std::vector<ComponentReplacement> componentReplacements();

// The profile pages the "Follow Links" icons point to. Outside addresses are
// settings (followLinksTwitterURL, followLinksFacebookURL,
// followLinksInstagramURL) so they can be redirected.
QString followLinksMarkup();
QString carouselMarkup();

} // namespace zunds
