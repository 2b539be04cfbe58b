#include "components/feskpaths.h"

#include "platform/supportpaths.h"

namespace zunds {

QString getFeskRootPath()
{
    return supportFolderPath() + QStringLiteral("/fesks");
}

} // namespace zunds
