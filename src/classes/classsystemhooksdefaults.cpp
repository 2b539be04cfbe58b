// The headless defaults of ClassSystemHooks (the export tool and tests without a document window).
#include "classes/classsystemhooks.h"

#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcClassHooksDefault, "zunds.classes.hooks")

bool ClassSystemHooks::addNewLibraryClassToDocument(const QVariantMap &record, const QString &message,
                                                    bool openManager, const QString &soundName)
{
    Q_UNUSED(message);
    Q_UNUSED(openManager);
    Q_UNUSED(soundName);
    qCInfo(lcClassHooksDefault).noquote() << "No class system to add the library class"
                                     << record.value(QStringLiteral("name")).toString();
    return false;
}

} // namespace zunds
