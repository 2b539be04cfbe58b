#pragma once

#include "export/exportsnapshot.h"
#include "export/sitelinks.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zunds {

// What the site carries of the project's custom interactions and buy
// buttons: the functions appended to the site script with the code that
// binds elements to them, the page hooks, and the shop services' scripts.

struct SiteInteractions
{
    QString functions;  // appended to the site script ("" when none is exported)
    QString init;       // %%customInteractionsInit%%
    QString pageLoad;   // %%customInteractionsPageLoad%%
    QString menu;       // %%customInteractionMenu%%
    QStringList downloads, sounds;
    // interaction-id -> function name, for the pages' trigger attributes and hooks.
    QHash<QString, QString> functionNames;
};

// Runs the interaction script generator over the snapshot; nothing when the
// project has no interaction.
SiteInteractions siteInteractions(const ExportSnapshot &snapshot, const SiteLinks &links, bool cleanURL);

// On a page that holds a trigger or a form success interaction, every
// attribute whose value is an interaction id names that interaction's
// function instead; ids no interaction has stay as they are.
QString applyCustomInteractionFunctions(const QString &html, const QHash<QString, QString> &functionNames);
// The page's load interaction as the body's onload, its scroll interaction
// as a listener in `scripts`.
QString applyPageInteractionHooks(const QString &html, const ExportPage &page,
                                  const QHash<QString, QString> &functionNames, QString *scripts);

// The shop services' style sheet (Snipcart) for a page's head, and their
// scripts for its end, for the buy buttons `content` holds.
QString shopHeadLinks(const QString &content, const ExportSnapshot &snapshot);
QString shopFooterScripts(const QString &content, const ExportSnapshot &snapshot);
// A buy button's redirect and product pages as the site's addresses: page
// ids become the page's address under the site's web address (or relative
// to the site's root without one).
QString shopPageAddresses(const QString &html, const ExportSnapshot &snapshot, const SiteLinks &links,
                          const QString &levelPrefix);

} // namespace zunds
