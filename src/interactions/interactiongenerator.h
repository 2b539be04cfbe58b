#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace zunds {

// What one run of the interaction script generator reads: plain copies,
// safe to use off the main thread.
struct InteractionScriptRun
{
    // The project's interaction records (`customInteractionArray` as plain maps).
    QVariantList interactions;
    // A page's address from the site's root as the site links it ("about.html",
    // "blog/about/", "" for the home page with clean addresses); nothing for
    // an id no page has.
    std::function<std::optional<QString>(const QString &pageID)> pagePath;
    QString frameworkVersion, siteWebAddress;
    bool cleanURL = false;
    bool inAppPreview = false;   // the run makes the in-app preview
    bool browserPreview = false; // the run makes the preview for an outside browser
    bool previewMode = false;    // the design window is in its preview mode
    // The program's sample sound ("" when the program has none).
    QString sampleSound;
};

struct InteractionScript
{
    QString script;        // "" when no interaction is exported
    QStringList downloads; // files download rules offer, first use first
    QStringList sounds;    // files play-sound rules play, first use first
};

// One script function per exported interaction, in list order, then the
// helpers they need, each once, in the order a rule first needed it.
// Every value a user typed reaches the script as a string literal (element
// data joined with "+"), numbers as whole numbers; a rule's statement comes
// from its kind, never from the `code` a record carries; kinds without a
// statement give none. The same input gives the same text.
InteractionScript generateCustomInteractions(const InteractionScriptRun &run);

// A target text tidied: commas as blanks, blank-separated parts, "#" put in
// front of a part with neither "#" nor "." (a text with element data stays
// as it is). ", #a,,b ." gives "#a #b".
QString checkTargetItemArrayValue(const QString &target);

} // namespace zunds
