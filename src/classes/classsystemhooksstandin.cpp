// The stand-ins of ClassSystemHooks, used until the class system installs its own.
#include "classes/classsystemhooks.h"

#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcClassStandIn, "zunds.classes.standin")

bool ClassSystemHooks::addNewLibraryClassToDocument(const QVariantMap &record, const QString &message,
                                                    bool openManager, const QString &soundName)
{
    Q_UNUSED(message);
    Q_UNUSED(openManager);
    Q_UNUSED(soundName);
    qCInfo(lcClassStandIn).noquote() << "No class system to add the library class"
                                     << record.value(QStringLiteral("name")).toString();
    return false;
}

} // namespace zunds
