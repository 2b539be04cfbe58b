#include "app/tabs/ui/hypeicon.h"

#include "app/tabs/hypeapplication.h"
#include "platform/browsers.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace zunds {

QIcon getHypeIcon()
{
    const QString icon = hypeDesktopEntryIcon(applicationDirectories());
    if (!icon.isEmpty()) {
        // An absolute Icon value is a file; anything else is a theme name.
        QIcon found = QFileInfo(icon).isAbsolute() ? QIcon(icon) : QIcon::fromTheme(icon);
        if (!found.isNull())
            return found;
    }
    QIcon folder = QIcon::fromTheme(QStringLiteral("folder"));
    if (folder.isNull())
        folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    return folder;
}

} // namespace zunds
