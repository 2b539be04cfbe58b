#include "controls/controlimages.h"

#include "platform/supportpaths.h"

#include <QDir>
#include <QFileInfo>

namespace zunds {

static std::function<QImage(const QString &)> &provider()
{
    static std::function<QImage(const QString &)> current;
    return current;
}

void setControlImageProvider(std::function<QImage(const QString &name)> p)
{
    provider() = std::move(p);
}

QImage controlImage(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        return {};
    if (provider())
        return provider()(name);
    const QDir folder(resourceRootPath() + QStringLiteral("/images"));
    for (const char *extension : {".png", ".svg"}) {
        const QString path = folder.filePath(name + QLatin1String(extension));
        if (QFileInfo::exists(path))
            return QImage(path);
    }
    return {};
}

} // namespace zunds
