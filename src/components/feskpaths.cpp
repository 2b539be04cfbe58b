#include "components/feskpaths.h"

#include "platform/supportpaths.h"

namespace zunds {

QString getFeskRootPath()
{
    return supportFolderPath() + QStringLiteral("/fesks");
}

bool isFeskDirName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString feskFolderPath(const QString &rootDirName)
{
    return isFeskDirName(rootDirName) ? getFeskRootPath() + QLatin1Char('/') + rootDirName : QString();
}

} // namespace zunds
