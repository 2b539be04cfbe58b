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
};

inline PageHooks &pageHooks() { return NeighbourHook<PageHooks>::get(); }

} // namespace zunds
