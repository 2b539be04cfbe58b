#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the component system. Each call's default body is the
// stand-in, used until the component system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class ComponentHooks
{
public:
    virtual ~ComponentHooks() = default;

    // A custom component's markup made ready for the canvas from its folder
    // (resource paths, editor containers). Stand-in: the stored component-root
    // placeholder becomes the components' folder (the folder's parent).
    virtual QString prepareFeskHTML(const QString &markup, const QString &componentFolder)
    {
        QString out = markup;
        const qsizetype slash = componentFolder.lastIndexOf(QLatin1Char('/'));
        out.replace(QStringLiteral("<**app-support-fesk-root-path**>"),
                    slash > 0 ? componentFolder.left(slash) : componentFolder);
        return out;
    }
};

inline ComponentHooks &componentHooks() { return NeighbourHook<ComponentHooks>::get(); }

} // namespace zunds
