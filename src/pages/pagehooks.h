#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of pages and navigation. Each call's default body is the
// stand-in, used until pages and navigation installs its implementation; a
// stand-in's comment says what it does meanwhile.
class PageHooks
{
public:
    virtual ~PageHooks() = default;

    // An older project (the JSON form) is in its canvas: its page table text
    // and the title, keywords and description its pages were given, under
    // "pageTableText", "oldProjectPageTitle", "oldProjectKeyWords" and
    // "oldProjectDescription". Answers the pages the project keeps, each as
    // record fields by name ("pageId", "name", "title", "keywords",
    // "pageDescription"); an empty answer leaves the project's pages as they
    // are (an implementation that rebuilds them through the canvas adds them
    // itself).
    // Stand-in: reads the table as JSON, an object from page id to name or a
    // list of objects with "pageID"/"pageId"/"id" and "name", and answers one
    // page per entry with the old title, keywords and description, so the
    // pages survive the next save.
    virtual QVariantList triggerPopulatePageMenuForOldProjects(const QString &projectID,
                                                               const QVariantMap &oldProject);
    // A page-name-safe form of a text. Stand-in: " - " becomes "-", "&"
    // "and", spaces "-", and characters other than letters, digits, "-" and "_" go.
    virtual QString checkPageName(const QString &text)
    {
        QString name = text;
        name.replace(QStringLiteral(" - "), QStringLiteral("-"));
        name.replace(QLatin1Char('&'), QStringLiteral("and"));
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        QString kept;
        for (const QChar c : name)
            if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
                kept.append(c);
        return kept;
    }
    // Deletes the page being edited (the user has confirmed). Stand-in: nothing.
    virtual void deleteActivePage() {}
    // Hands a chosen image to the open page settings sheet's social card.
    // Stand-in: nothing.
    virtual void processSocialPreviewImgChange(const QString &path) { Q_UNUSED(path) }
    // A section's (isPage false) or page template's swatch records
    // {swatchID, swatchHex, swatchRGBA, swatchName} join the project's
    // swatches; ids that had to change are rewritten in `markup` and answered
    // as [{oldID, newID}]. Stand-in: the colour system's paste import (a
    // clashing id reuses a swatch of the same colour or gets a new number),
    // the markup rewritten in one pass; useTemplateColors is not applied.
    virtual QVariantList addPageTemplateGlobalSwatches(const QVariantList &swatchData, bool isPage,
                                                       bool useTemplateColors, QString *markup);
    // A section's or template's code widgets get new ids and join the
    // project's code widgets; `markup` follows the new ids. Stand-in: there
    // are no code widgets yet, so nothing is added and the markup stays.
    virtual void addTemplateHTMLWidgets(const QVariantList &widgets, bool isZund, QString *markup)
    {
        Q_UNUSED(widgets) Q_UNUSED(isZund) Q_UNUSED(markup)
    }
};

inline PageHooks &pageHooks() { return NeighbourHook<PageHooks>::get(); }

} // namespace zunds
