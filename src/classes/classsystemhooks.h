#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the class system. Each call's default body is the
// stand-in, used until the class system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class ClassSystemHooks
{
public:
    virtual ~ClassSystemHooks() = default;

    // Adds the class of a class-library record (a magic link's payload) to the
    // open project, announces it with the message and sound and, when asked,
    // opens the class manager. False when nothing could take it.
    // Stand-in: logs the class name and answers false.
    virtual bool addNewLibraryClassToDocument(const QVariantMap &record, const QString &message, bool openManager,
                                              const QString &soundName);
};

inline ClassSystemHooks &classSystemHooks() { return NeighbourHook<ClassSystemHooks>::get(); }

} // namespace zunds
